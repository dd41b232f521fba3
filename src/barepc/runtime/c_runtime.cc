// What a C and C++ library would give the program and a bare PC has not, in the program's own
// terms: allocation from the arena, the byte functions, the helpers the standard library's
// headers call where they would throw (the program has no exceptions), assert's failure, and
// raise, by which the software unit delivers its pending exception as the x87 does. Linked
// only into the bare PC's image: a hosted program has its C library's.
#include <bits/functexcept.h>

#include <csignal>
#include <cstdarg>
#include <new>

#include "barepc/machine.h"
#include "barepc/runtime/runtime.h"
#include "freestanding/arena.h"
#include "freestanding/byte_functions.h"
#include "freestanding/number_digits.h"
#include "freestanding/wide_division.h"

namespace torvanix::bare {

namespace {

alignas(Arena) unsigned char gArenaStorage[sizeof(Arena)];
Arena* gArena = nullptr;

// Writes why to the debug port, which an emulator may log even where nothing else shows it.
void WriteToDebugPort(std::string_view why) {
  for (const char c : why) WritePort8(0xE9, static_cast<std::uint8_t>(c));
  WritePort8(0xE9, '\n');
}
void (*gStopHandler)(std::string_view why) = WriteToDebugPort;
bool gStopping = false;

// Returns a piece of size bytes, or stops the program: there is nothing else to do without
// exceptions. The words of the stop allocate nothing.
void* AllocateOrStop(std::size_t size) {
  void* piece = gArena != nullptr ? gArena->Allocate(size) : nullptr;
  if (piece == nullptr) StopProgram("torvanix: out of memory");
  return piece;
}

}  // namespace

void StartArena(void* base, std::size_t size) {
  gArena = new (gArenaStorage) Arena(base, size);
}

std::size_t ArenaPeak() {
  return gArena != nullptr ? gArena->PeakBytes() : 0;
}

void StopProgram(std::string_view why) {
  // A stop inside the handler (its own allocation failing) goes straight to the halt.
  if (!gStopping) {
    gStopping = true;
    gStopHandler(why);
  }
  StopProcessor();
}

void SetStopHandler(void (*handler)(std::string_view why)) {
  gStopHandler = handler;
}

}  // namespace torvanix::bare

using torvanix::bare::AllocateOrStop;
using torvanix::bare::StopProgram;

void* operator new(std::size_t size) {
  return AllocateOrStop(size);
}
void* operator new[](std::size_t size) {
  return AllocateOrStop(size);
}
void operator delete(void* piece) noexcept {
  torvanix::bare::gArena->Free(piece);
}
void operator delete[](void* piece) noexcept {
  torvanix::bare::gArena->Free(piece);
}
void operator delete(void* piece, std::size_t) noexcept {
  torvanix::bare::gArena->Free(piece);
}
void operator delete[](void* piece, std::size_t) noexcept {
  torvanix::bare::gArena->Free(piece);
}

// The C library's names, declared here: no header of a C library belongs to a bare build.
extern "C" {
void* memcpy(void* destination, const void* source, std::size_t count);
void* memmove(void* destination, const void* source, std::size_t count);
void* memset(void* destination, int value, std::size_t count);
int memcmp(const void* a, const void* b, std::size_t count);
void* memchr(const void* bytes, int value, std::size_t count);
std::size_t strlen(const char* text);
int __cxa_atexit(void (*destructor)(void*), void* object, void* module);
void __cxa_pure_virtual();
void __assert_fail(const char* assertion, const char* file, unsigned line, const char* function);
std::uint64_t __udivdi3(std::uint64_t dividend, std::uint64_t divisor);
std::uint64_t __umoddi3(std::uint64_t dividend, std::uint64_t divisor);
std::uint64_t __udivmoddi4(std::uint64_t dividend, std::uint64_t divisor, std::uint64_t* remainder);
std::int64_t __divdi3(std::int64_t dividend, std::int64_t divisor);
std::int64_t __moddi3(std::int64_t dividend, std::int64_t divisor);
}

extern "C" {

void* memcpy(void* destination, const void* source, std::size_t count) {
  return torvanix::CopyBytes(destination, source, count);
}
void* memmove(void* destination, const void* source, std::size_t count) {
  return torvanix::MoveBytes(destination, source, count);
}
void* memset(void* destination, int value, std::size_t count) {
  return torvanix::FillBytes(destination, value, count);
}
int memcmp(const void* a, const void* b, std::size_t count) {
  return torvanix::CompareBytes(a, b, count);
}
void* memchr(const void* bytes, int value, std::size_t count) {
  return const_cast<void*>(torvanix::FindByte(bytes, value, count));
}
std::size_t strlen(const char* text) {
  return torvanix::TextLength(text);
}

// The 64-bit divisions the compiler calls.
std::uint64_t __udivdi3(std::uint64_t dividend, std::uint64_t divisor) {
  std::uint64_t remainder;
  return torvanix::DivideWide(dividend, divisor, remainder);
}
std::uint64_t __umoddi3(std::uint64_t dividend, std::uint64_t divisor) {
  std::uint64_t remainder;
  torvanix::DivideWide(dividend, divisor, remainder);
  return remainder;
}
std::uint64_t __udivmoddi4(std::uint64_t dividend, std::uint64_t divisor,
                           std::uint64_t* remainder) {
  std::uint64_t rest;
  const std::uint64_t quotient = torvanix::DivideWide(dividend, divisor, rest);
  if (remainder != nullptr) *remainder = rest;
  return quotient;
}
// The signed ones on the magnitudes: the quotient truncated, the remainder of the dividend's sign.
std::int64_t __divdi3(std::int64_t dividend, std::int64_t divisor) {
  const auto a = static_cast<std::uint64_t>(dividend), b = static_cast<std::uint64_t>(divisor);
  std::uint64_t remainder;
  const std::uint64_t quotient =
      torvanix::DivideWide(dividend < 0 ? ~a + 1 : a, divisor < 0 ? ~b + 1 : b, remainder);
  return static_cast<std::int64_t>((dividend < 0) != (divisor < 0) ? ~quotient + 1 : quotient);
}
std::int64_t __moddi3(std::int64_t dividend, std::int64_t divisor) {
  const auto a = static_cast<std::uint64_t>(dividend), b = static_cast<std::uint64_t>(divisor);
  std::uint64_t remainder;
  torvanix::DivideWide(dividend < 0 ? ~a + 1 : a, divisor < 0 ? ~b + 1 : b, remainder);
  return static_cast<std::int64_t>(dividend < 0 ? ~remainder + 1 : remainder);
}

// Static objects' destructors: the program never exits, so none need run.
void* __dso_handle = nullptr;
int __cxa_atexit(void (*)(void*), void*, void*) {
  return 0;
}
void __cxa_pure_virtual() {
  StopProgram("torvanix: a pure virtual function was called");
}

void __assert_fail(const char* assertion, const char* file, unsigned line, const char* function) {
  StopProgram(std::string("torvanix: ") + file + ":" + torvanix::DecimalText(std::uint64_t{line}) +
              ": " + function + ": Assertion `" + assertion + "' failed.");
}
void abort() {
  StopProgram("torvanix: aborted");
}

// The software unit's FWAIT raises SIGFPE for an unmasked exception; here that is #MF.
int raise(int signalNumber) {
  if (signalNumber == SIGFPE) RaiseArithmeticTrap();
  return 0;
}
}

// The standard library's headers call these where they would throw.
namespace std {
void __throw_bad_alloc() {
  StopProgram("torvanix: out of memory");
}
void __throw_bad_array_new_length() {
  StopProgram("torvanix: an array too long to allocate");
}
void __throw_length_error(const char* what) {
  StopProgram(std::string("torvanix: length error: ") + what);
}
void __throw_logic_error(const char* what) {
  StopProgram(std::string("torvanix: logic error: ") + what);
}
void __throw_out_of_range(const char* what) {
  StopProgram(std::string("torvanix: out of range: ") + what);
}
void __throw_out_of_range_fmt(const char* what, ...) {
  StopProgram(std::string("torvanix: out of range: ") + what);
}
void __throw_invalid_argument(const char* what) {
  StopProgram(std::string("torvanix: invalid argument: ") + what);
}
}  // namespace std

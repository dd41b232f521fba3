#include "freestanding/byte_functions.h"

#include <cstdint>

// These loops are the byte functions themselves: the compiler must not turn them into calls
// of the functions they stand for, which would call themselves on a bare PC.
#define TORVANIX_PLAIN_LOOPS [[gnu::optimize("no-tree-loop-distribute-patterns")]]

namespace torvanix {

namespace {

// A word of memory that may hold any type's bytes, for the copies and fills a word at a time.
using Word [[gnu::may_alias]] = std::uintptr_t;
constexpr std::size_t kWord = sizeof(Word);

// Returns true when both addresses sit at the same offset within a word.
bool SameAlignment(const void* a, const void* b) {
  return ((reinterpret_cast<std::uintptr_t>(a) ^ reinterpret_cast<std::uintptr_t>(b)) &
          (kWord - 1)) == 0;
}

}  // namespace

TORVANIX_PLAIN_LOOPS void* CopyBytes(void* destination, const void* source, std::size_t count) {
  auto* to = static_cast<unsigned char*>(destination);
  const auto* from = static_cast<const unsigned char*>(source);
  // Step 1: where both are aligned alike, bytes up to a word boundary, then whole words.
  if (SameAlignment(to, from)) {
    while (count > 0 && (reinterpret_cast<std::uintptr_t>(to) & (kWord - 1)) != 0) {
      *to++ = *from++;
      --count;
    }
    for (; count >= kWord; count -= kWord, to += kWord, from += kWord) {
      *reinterpret_cast<Word*>(to) = *reinterpret_cast<const Word*>(from);
    }
  }
  // Step 2: the rest byte by byte.
  while (count-- > 0) *to++ = *from++;
  return destination;
}

TORVANIX_PLAIN_LOOPS void* MoveBytes(void* destination, const void* source, std::size_t count) {
  auto* to = static_cast<unsigned char*>(destination);
  const auto* from = static_cast<const unsigned char*>(source);
  // A destination below the source, or clear of it, copies forward; otherwise backward, so
  // that no byte is overwritten before it is read.
  if (to <= from || to >= from + count) return CopyBytes(destination, source, count);
  while (count-- > 0) to[count] = from[count];
  return destination;
}

TORVANIX_PLAIN_LOOPS void* FillBytes(void* destination, int value, std::size_t count) {
  auto* to = static_cast<unsigned char*>(destination);
  const auto byte = static_cast<unsigned char>(value);
  while (count > 0 && (reinterpret_cast<std::uintptr_t>(to) & (kWord - 1)) != 0) {
    *to++ = byte;
    --count;
  }
  const Word word = byte * (~Word{0} / 0xFF);  // the byte in every lane
  for (; count >= kWord; count -= kWord, to += kWord) *reinterpret_cast<Word*>(to) = word;
  while (count-- > 0) *to++ = byte;
  return destination;
}

TORVANIX_PLAIN_LOOPS int CompareBytes(const void* a, const void* b, std::size_t count) {
  const auto* left = static_cast<const unsigned char*>(a);
  const auto* right = static_cast<const unsigned char*>(b);
  for (std::size_t i = 0; i < count; ++i) {
    if (left[i] != right[i]) return left[i] < right[i] ? -1 : 1;
  }
  return 0;
}

TORVANIX_PLAIN_LOOPS const void* FindByte(const void* bytes, int value, std::size_t count) {
  const auto* from = static_cast<const unsigned char*>(bytes);
  const auto byte = static_cast<unsigned char>(value);
  for (std::size_t i = 0; i < count; ++i) {
    if (from[i] == byte) return from + i;
  }
  return nullptr;
}

TORVANIX_PLAIN_LOOPS std::size_t TextLength(const char* text) {
  std::size_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

}  // namespace torvanix

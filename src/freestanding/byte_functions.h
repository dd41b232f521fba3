// The byte functions a C library gives and a compiler calls on its own (copies, fills and
// comparisons of memory, the length of a text), for a machine that has no C library: the bare
// PC's runtime names them memcpy, memmove, memset, memcmp, memchr and strlen.
#pragma once

#include <cstddef>

namespace torvanix {

// Copies count bytes from source to destination, which do not overlap; returns destination.
void* CopyBytes(void* destination, const void* source, std::size_t count);
// Copies count bytes from source to destination, which may overlap; returns destination.
void* MoveBytes(void* destination, const void* source, std::size_t count);
// Sets count bytes at destination to value's low byte; returns destination.
void* FillBytes(void* destination, int value, std::size_t count);
// Returns how the first count bytes of a and b order, byte by byte as unsigned values:
// negative, zero or positive.
int CompareBytes(const void* a, const void* b, std::size_t count);
// Returns the first of count bytes at bytes that equals value's low byte, or nullptr.
const void* FindByte(const void* bytes, int value, std::size_t count);
// Returns the bytes of text before its terminating zero.
std::size_t TextLength(const char* text);

}  // namespace torvanix

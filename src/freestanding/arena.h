// The allocator of a machine without an operating system: one fixed block of memory handed
// out in pieces. Each piece is rounded up to a power of two and goes back, when freed, to the
// list of its size, which the next request of that size takes first; nothing is merged, as
// the program's few kinds of allocation reuse their sizes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace torvanix {

class Arena {
 public:
  // The alignment of every piece, enough for any type the program holds.
  static constexpr std::size_t kAlignment = 16;
  // The largest piece is 2^kLargestShift bytes, header included.
  static constexpr int kLargestShift = 28;

  // base and size: the block, which the arena owns from now on; base is aligned here.
  Arena(void* base, std::size_t size);
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  // Returns a piece of at least size bytes aligned to kAlignment, or nullptr when the block
  // has no room left for it (a request of 0 bytes gets a piece of its own).
  void* Allocate(std::size_t size);
  // Takes back a piece Allocate gave (nullptr: nothing).
  void Free(void* piece);

  // Returns the bytes of the pieces given out and not freed, headers and rounding included.
  std::size_t BytesInUse() const { return inUse_; }
  // Returns the most BytesInUse has been.
  std::size_t PeakBytes() const { return peak_; }
  // Returns the bytes of the block never yet given out.
  std::size_t BytesUntouched() const { return static_cast<std::size_t>(end_ - next_); }

 private:
  static constexpr int kSmallestShift = 5;  // 32 bytes: a header and 16 bytes
  static constexpr int kClasses = kLargestShift - kSmallestShift + 1;

  // A free piece's link to the next free piece of its size.
  struct FreePiece {
    FreePiece* next;
  };

  std::uintptr_t next_;  // the first byte never given out
  std::uintptr_t end_;
  FreePiece* free_[kClasses] = {};
  std::size_t inUse_ = 0;
  std::size_t peak_ = 0;
};

}  // namespace torvanix

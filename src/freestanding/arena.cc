#include "freestanding/arena.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace torvanix {

namespace {

// What stands in front of every piece: the size class it came from. Its size keeps the piece
// after it aligned.
struct alignas(Arena::kAlignment) PieceHeader {
  std::uint32_t sizeClass;
  std::uint32_t check;  // kPieceCheck while the piece is given out
};
constexpr std::uint32_t kPieceCheck = 0x41524E41;  // "ANRA"

}  // namespace

Arena::Arena(void* base, std::size_t size) {
  const auto start = reinterpret_cast<std::uintptr_t>(base);
  next_ = (start + kAlignment - 1) & ~(kAlignment - 1);
  end_ = start + size;
  if (next_ > end_) next_ = end_;
}

void* Arena::Allocate(std::size_t size) {
  // Step 1: the size class, the smallest power of two that holds the header and the piece.
  if (size > (std::size_t{1} << kLargestShift) - sizeof(PieceHeader)) return nullptr;
  const std::size_t whole = std::bit_ceil(size + sizeof(PieceHeader));
  const int shift = std::max(kSmallestShift, std::countr_zero(whole));
  const int sizeClass = shift - kSmallestShift;
  const std::size_t bytes = std::size_t{1} << shift;
  // Step 2: a freed piece of that size, or fresh bytes from the block.
  std::uintptr_t address;
  if (free_[sizeClass] != nullptr) {
    address = reinterpret_cast<std::uintptr_t>(free_[sizeClass]) - sizeof(PieceHeader);
    free_[sizeClass] = free_[sizeClass]->next;
  } else {
    if (end_ - next_ < bytes) return nullptr;
    address = next_;
    next_ += bytes;
  }
  // Step 3: the header, then the piece.
  auto* header = reinterpret_cast<PieceHeader*>(address);
  header->sizeClass = static_cast<std::uint32_t>(sizeClass);
  header->check = kPieceCheck;
  inUse_ += bytes;
  peak_ = std::max(peak_, inUse_);
  return header + 1;
}

void Arena::Free(void* piece) {
  if (piece == nullptr) return;
  auto* header = static_cast<PieceHeader*>(piece) - 1;
  assert(header->check == kPieceCheck && header->sizeClass < kClasses);
  header->check = 0;  // a second free of the same piece fails the assertion above
  const std::uint32_t sizeClass = header->sizeClass;
  inUse_ -= std::size_t{1} << (sizeClass + kSmallestShift);
  auto* freed = static_cast<FreePiece*>(piece);
  freed->next = free_[sizeClass];
  free_[sizeClass] = freed;
}

}  // namespace torvanix

// The arena: pieces aligned, within the block, apart and keeping their bytes, freed pieces
// reused by size, and a full block saying so, under a workload like the program's.
#include "freestanding/arena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace torvanix {
namespace {

// A block of memory for an arena, its bytes 0xEE to start with.
struct Block {
  explicit Block(std::size_t size) : bytes(size, 0xEE) {}
  std::uintptr_t Begin() const { return reinterpret_cast<std::uintptr_t>(bytes.data()); }
  std::uintptr_t End() const { return Begin() + bytes.size(); }
  std::vector<unsigned char> bytes;
};

// One live piece and the byte it was filled with.
struct Live {
  unsigned char* piece;
  std::size_t size;
  unsigned char fill;
};

// Checks every live piece: aligned, inside the block, clear of the others, its bytes whole.
void ExpectSound(const std::vector<Live>& live, const Block& block) {
  std::vector<std::pair<std::uintptr_t, std::uintptr_t>> spans;
  for (const Live& l : live) {
    const auto begin = reinterpret_cast<std::uintptr_t>(l.piece);
    EXPECT_EQ(begin % Arena::kAlignment, 0U);
    EXPECT_GE(begin, block.Begin());
    EXPECT_LE(begin + l.size, block.End());
    for (std::size_t i = 0; i < l.size; ++i) ASSERT_EQ(l.piece[i], l.fill) << l.size;
    spans.push_back({begin, begin + l.size});
  }
  std::sort(spans.begin(), spans.end());
  for (std::size_t i = 1; i < spans.size(); ++i) EXPECT_LE(spans[i - 1].second, spans[i].first);
}

TEST(ArenaTest, PiecesOfEverySizeAreAlignedApartAndKeepTheirBytes) {
  Block block(1 << 20);
  Arena arena(block.bytes.data() + 3, block.bytes.size() - 3);  // an unaligned base
  std::vector<Live> live;
  const std::size_t sizes[] = {0, 1, 15, 16, 17, 31, 32, 100, 4095, 4096, 4097, 100000};
  unsigned char fill = 1;
  for (const std::size_t size : sizes) {
    auto* piece = static_cast<unsigned char*>(arena.Allocate(size));
    ASSERT_NE(piece, nullptr) << size;
    std::memset(piece, fill, size);
    live.push_back({piece, size, fill++});
  }
  ExpectSound(live, block);
}

TEST(ArenaTest, AFreedPieceGoesToTheNextRequestOfItsSize) {
  Block block(1 << 16);
  Arena arena(block.bytes.data(), block.bytes.size());
  void* first = arena.Allocate(40);
  void* other = arena.Allocate(200);
  const std::size_t inUse = arena.BytesInUse();
  arena.Free(first);
  EXPECT_LT(arena.BytesInUse(), inUse);
  EXPECT_EQ(arena.Allocate(48), first) << "40 and 48 bytes share a size";
  EXPECT_EQ(arena.BytesInUse(), inUse);
  arena.Free(other);
  arena.Free(first);
  arena.Free(nullptr);
  EXPECT_EQ(arena.BytesInUse(), 0U);
  EXPECT_EQ(arena.PeakBytes(), inUse);
}

TEST(ArenaTest, AFullBlockAnswersNothingAndKeepsWhatItGave) {
  Block block(4096);
  Arena arena(block.bytes.data(), block.bytes.size());
  EXPECT_EQ(arena.Allocate(std::size_t{1} << Arena::kLargestShift), nullptr) << "too large";
  EXPECT_EQ(arena.Allocate(~std::size_t{0}), nullptr) << "no overflow of the rounding";
  std::vector<Live> live;
  while (void* piece = arena.Allocate(100)) {
    std::memset(piece, 0x5A, 100);
    live.push_back({static_cast<unsigned char*>(piece), 100, 0x5A});
  }
  EXPECT_EQ(live.size(), 4096U / 128);
  EXPECT_EQ(arena.BytesUntouched(), 0U);
  ExpectSound(live, block);
  arena.Free(live.back().piece);
  live.pop_back();
  EXPECT_NE(arena.Allocate(50), nullptr) << "a freed piece serves a smaller size of its class";
}

// A workload like the report's: strings and vectors growing and going, some kept, which
// asks for far more bytes in all than the block holds.
TEST(ArenaTest, ARandomWorkloadLeavesEveryLivePieceWhole) {
  Block block(8 << 20);
  Arena arena(block.bytes.data(), block.bytes.size());
  std::mt19937 random(7);
  std::vector<Live> live;
  std::size_t asked = 0;
  for (int step = 0; step < 20000; ++step) {
    if (!live.empty() && random() % 2 == 0) {
      const std::size_t which = random() % live.size();
      arena.Free(live[which].piece);
      live[which] = live.back();
      live.pop_back();
      continue;
    }
    const std::size_t size = std::size_t{1} << (random() % 13);
    const std::size_t bytes = size + random() % size;
    asked += bytes;
    auto* piece = static_cast<unsigned char*>(arena.Allocate(bytes));
    ASSERT_NE(piece, nullptr) << step;
    const auto fill = static_cast<unsigned char>(step);
    std::memset(piece, fill, bytes);
    live.push_back({piece, bytes, fill});
  }
  ExpectSound(live, block);
  EXPECT_GT(asked, block.bytes.size());
  for (const Live& l : live) arena.Free(l.piece);
  EXPECT_EQ(arena.BytesInUse(), 0U);
}

}  // namespace
}  // namespace torvanix

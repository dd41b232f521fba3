// The byte functions against the C library's on this machine: every length, alignment and
// overlap of a table of cases.
#include "freestanding/byte_functions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

namespace torvanix {
namespace {

// A buffer of distinct bytes, so that a byte in the wrong place shows.
std::vector<unsigned char> Counting(std::size_t size) {
  std::vector<unsigned char> bytes(size);
  std::iota(bytes.begin(), bytes.end(), static_cast<unsigned char>(1));
  return bytes;
}

constexpr std::size_t kCounts[] = {0, 1, 3, 4, 7, 8, 9, 15, 16, 17, 31, 64, 100};

TEST(ByteFunctionsTest, CopiesMovesAndFillsAsTheCLibraryDoes) {
  for (const std::size_t count : kCounts) {
    for (std::size_t from = 0; from < 8; ++from) {
      for (std::size_t to = 0; to < 8; ++to) {
        SCOPED_TRACE(testing::Message() << count << " bytes from +" << from << " to +" << to);
        // Apart: CopyBytes and MoveBytes give memcpy's bytes.
        const std::vector<unsigned char> source = Counting(count + 16);
        std::vector<unsigned char> ours(count + 16, 0), theirs(count + 16, 0);
        EXPECT_EQ(CopyBytes(ours.data() + to, source.data() + from, count), ours.data() + to);
        std::memcpy(theirs.data() + to, source.data() + from, count);
        EXPECT_EQ(ours, theirs);
        // Overlapping, either way: MoveBytes gives memmove's.
        std::vector<unsigned char> oursMoved = Counting(count + 16), theirsMoved = oursMoved;
        EXPECT_EQ(MoveBytes(oursMoved.data() + to, oursMoved.data() + from, count),
                  oursMoved.data() + to);
        std::memmove(theirsMoved.data() + to, theirsMoved.data() + from, count);
        EXPECT_EQ(oursMoved, theirsMoved);
      }
      std::vector<unsigned char> ours = Counting(count + 16), theirs = ours;
      EXPECT_EQ(FillBytes(ours.data() + from, 0x1A5, count), ours.data() + from);
      std::memset(theirs.data() + from, 0x1A5, count);
      EXPECT_EQ(ours, theirs) << count << " bytes filled from +" << from;
    }
  }
}

// The sign of a comparison, which is all the C library promises.
int Sign(int value) {
  return (value > 0) - (value < 0);
}

TEST(ByteFunctionsTest, ComparesFindsAndMeasuresAsTheCLibraryDoes) {
  struct Case {
    const char* a;
    const char* b;
    std::size_t count;
  };
  const Case cases[] = {
      {"", "", 0},         {"abc", "abd", 3},     {"abd", "abc", 3},
      {"abc", "abd", 2},   {"a\x80", "a\x7f", 2},  // bytes compare unsigned
      {"same", "same", 5}, {"x", "y", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sign(CompareBytes(c.a, c.b, c.count)), Sign(std::memcmp(c.a, c.b, c.count)))
        << c.a << " " << c.b << " " << c.count;
    EXPECT_EQ(TextLength(c.a), std::strlen(c.a)) << c.a;
    for (const int value : {int{'a'}, int{'c'}, 0x80, 0x180, 0})
      EXPECT_EQ(FindByte(c.a, value, c.count), std::memchr(c.a, value, c.count)) << value;
  }
}

}  // namespace
}  // namespace torvanix

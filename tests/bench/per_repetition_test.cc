// The time per repetition: one rounding of the exact quotient, on every target.
#include "bench/per_repetition.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <random>

namespace torvanix {
namespace {

TEST(PerRepetitionTest, RoundsTheExactQuotientOnce) {
  struct Case {
    std::int64_t elapsed;
    std::int64_t repetitions;
    std::uint64_t expected;
  };
  const Case cases[] = {
      {0, 20000, 0x0000000000000000},
      {1000000, 20000, 0x4049000000000000},  // 50
      {1, 3, 0x3FD5555555555555},            // 1/3, rounded down
      {2, 3, 0x3FE5555555555555},            // 2/3, rounded down
      {1, 10, 0x3FB999999999999A},           // .1, rounded up
      // Rounded to 64 bits first, these land on a halfway point between two Doubles, and
      // the second rounding goes the wrong way.
      {5001, 10007, 0x3FDFFBE828513FAD},
      {13871, 20001, 0x3FE631470C9B7C93},
      // Exact halves go to the even neighbour, and a carry makes the next power of two.
      {(std::int64_t{1} << 53) + 1, 1, 0x4340000000000000},
      {(std::int64_t{1} << 53) + 3, 1, 0x4340000000000002},
      {(std::int64_t{1} << 54) - 1, 2, 0x4340000000000000},
      // A quotient too long already: whatever lies below the rounding bit still counts.
      {(std::int64_t{1} << 60) + 128, 1, 0x43B0000000000000},
      {(std::int64_t{1} << 60) + 129, 1, 0x43B0000000000001},
      {INT64_MAX, 1, 0x43E0000000000000},
      {1, INT64_MAX, 0x3C00000000000000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DoubleBits(NanosecondsPerRepetition(c.elapsed, c.repetitions)), c.expected)
        << c.elapsed << " / " << c.repetitions;
  }
}

#if FLT_EVAL_METHOD == 0
// Where the host divides in Double alone (SSE, aarch64), its one correctly rounded
// division is the reference.
TEST(PerRepetitionTest, MatchesADivisionRoundedOnce) {
  std::mt19937_64 random(13);
  for (int i = 0; i < 200000; ++i) {
    const auto elapsed = static_cast<std::int64_t>(random() >> (11 + random() % 53));
    const auto repetitions = static_cast<std::int64_t>(1 + (random() >> (33 + random() % 31)));
    const Double quotient = static_cast<Double>(elapsed) / static_cast<Double>(repetitions);
    ASSERT_EQ(DoubleBits(NanosecondsPerRepetition(elapsed, repetitions)), DoubleBits(quotient))
        << elapsed << " / " << repetitions;
  }
}
#endif

}  // namespace
}  // namespace torvanix

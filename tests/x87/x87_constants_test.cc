// The constants the x87 loads after a reset are those of base/x87_constants.h, and LnTwo64
// is 1 / Log2e64 rounded; FPREM, repeated, finishes the remainder of a huge quotient.
#include <gtest/gtest.h>

#include <bit>

#include "base/ieee.h"
#include "base/x87_constants.h"

#if TORVANIX_HAS_X87
#include "x87/x87.h"

namespace torvanix {
namespace {

// The 80-bit pattern of an Extended, as FSTP m80 stores it; the padding after it maps onto
// ExtendedBits' own.
ExtendedBits BitsOf(x87::Extended value) {
  static_assert(sizeof(ExtendedBits) == sizeof(x87::Extended));
  return std::bit_cast<ExtendedBits>(value);
}

TEST(X87ConstantsTest, PiLog2eAndLnTwoHaveTheirPatterns) {
  x87::Reset();
  const ExtendedBits pi = BitsOf(x87::LoadPi());
  const ExtendedBits log2e = BitsOf(x87::LoadLog2e());
  const ExtendedBits lnTwo = BitsOf(x87::Divide(x87::LoadOne(), x87::LoadLog2e()));
  EXPECT_EQ(pi, kPi64);
  EXPECT_EQ(log2e, kLog2e64);
  EXPECT_EQ(lnTwo, kLnTwo64);
  EXPECT_EQ(BitsOf(x87::LoadOne()), kExtendedOne);
}

TEST(X87ConstantsTest, RemainderIsCompleteForAHugeQuotient) {
  // One FPREM step reduces the exponent by at most 63, so these need many; the exact
  // remainders of the integers 1E300 and 1E22 come from big-integer arithmetic.
  struct Case {
    Double dividend, divisor, remainder;
  };
  for (const Case& c : {Case{1e300, 7, 1}, Case{1e300, 3, 0}, Case{1e22, 7, 4}}) {
    x87::Reset();
    Double result;
    x87::Store(x87::Remainder(x87::Load(c.dividend), x87::Load(c.divisor)), result);
    EXPECT_EQ(result, c.remainder) << c.dividend << " rem " << c.divisor;
  }
}

}  // namespace
}  // namespace torvanix

#endif  // TORVANIX_HAS_X87

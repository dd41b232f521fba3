// FSQRT: the integer square root of the significand, scaled to 64 bits, with its remainder,
// which tells the rounding exactly, rounded once.
#include <array>
#include <cassert>

#include "fpu/soft_extended.h"
#include "fpu/soft_special.h"

namespace torvanix::soft {
namespace {

constexpr std::uint64_t kHalf = 0x8000000000000000;  // one half, as guard bits below bit 64

// Returns the integer square root of n, rounded down, by bisection (for the table only).
constexpr std::uint64_t FloorSquareRoot(std::uint64_t n) {
  std::uint64_t low = 0, high = 0x100000000;  // the root of any 64-bit number is below 2^32
  while (high - low > 1) {
    const std::uint64_t middle = (low + high) / 2;
    (middle * middle <= n ? low : high) = middle;
  }
  return low;
}

// First guesses at 1 / sqrt(x) for x = X / 2^62 in [1, 4), X's top eight bits as the index
// i (64 to 255), as 16-bit fractions: 2^16 / sqrt((2i + 1) / 128) = sqrt(2^39 / (2i + 1)),
// the reciprocal root at the middle of the index's interval, computed here by integer
// bisection. The guess is within 2^-8 of the reciprocal root across its interval.
constexpr int kFirstIndex = 64;
constexpr std::array<std::uint16_t, 192> kReciprocalRootGuesses = [] {
  std::array<std::uint16_t, 192> guesses{};
  for (int i = 0; i < 192; ++i) {
    const std::uint64_t twiceMiddle = 2 * static_cast<std::uint64_t>(i + kFirstIndex) + 1;
    guesses[i] =
        static_cast<std::uint16_t>(FloorSquareRoot((std::uint64_t{1} << 39) / twiceMiddle));
  }
  return guesses;
}();

// Returns y close to 2^63 / sqrt(x) for x = top / 2^62 in [1, 4), a little below it.
inline std::uint64_t ReciprocalRoot(std::uint64_t top) {
  assert(top >> 62 != 0);
  std::uint64_t y = std::uint64_t{kReciprocalRootGuesses[(top >> 56) - kFirstIndex]} << 47;
  // Newton's step y += y (1 - x y^2) / 2, in fixed point: y^2 in Q62, x y^2 in Q124. Each
  // step doubles the correct bits: 8, 16, 32, then the 60 or so the truncations leave.
  constexpr UInt128 kOne = UInt128(std::uint64_t{1} << 60, 0);  // 1.0 in Q124
  for (int step = 0; step < 3; ++step) {
    const std::uint64_t ySquared = UInt128::MultiplyFull(y, y).High();
    const UInt128 product = UInt128::MultiplyFull(top, ySquared);
    const bool below = product <= kOne;
    const std::uint64_t error = ((below ? kOne - product : product - kOne) >> 60).Low();
    const std::uint64_t correction = (UInt128::MultiplyFull(y, error) >> 65).Low();
    y = below ? y + correction : y - correction;
  }
  return y;
}

// Returns floor(sqrt(m)) for m from 2^126 to 2^128, and the remainder m - root^2.
inline std::uint64_t SquareRootWithRemainder(UInt128 m, UInt128& remainder) {
  // Step 1: root ~ m x (1 / sqrt m), from the top 64 bits, a few units off at most.
  const std::uint64_t top = m.High();
  const UInt128 estimate = UInt128::MultiplyFull(top, ReciprocalRoot(top)) >> 62;
  std::uint64_t root = estimate.High() != 0 ? ~std::uint64_t{0} : estimate.Low();
  // Step 2: walk to the exact floor.
  while (UInt128::MultiplyFull(root, root) > m) --root;
  while (root != ~std::uint64_t{0} && UInt128::MultiplyFull(root + 1, root + 1) <= m) ++root;
  remainder = m - UInt128::MultiplyFull(root, root);
  return root;
}

// Returns the root of a finite positive value.
inline ExtendedBits SquareRootPositive(const Unpacked& x) {
  // Step 1: an even exponent halves; an odd one lends its factor 2 to the significand.
  const std::uint64_t significand = x.significand.High();
  const bool odd = (x.exponent & 1) != 0;
  const UInt128 scaled = odd ? UInt128(significand, 0) : UInt128(significand) << 63;
  // Step 2: the root; it lies halfway between two integers never, so a remainder above the
  // root means above half, and a non-zero one below it means below half.
  UInt128 remainder;
  const std::uint64_t root = SquareRootWithRemainder(scaled, remainder);
  std::uint64_t guard = 0;
  if (!remainder.IsZero()) guard = remainder > UInt128(root) ? kHalf | 1 : 1;
  return RoundToExtended({false, x.exponent >> 1, UInt128(root, guard), false});
}

// Returns the root for an operand that is not a positive normal value.
[[gnu::noinline]] ExtendedBits SquareRootSpecial(ExtendedBits x, const Operand& operand) {
  if (IsNaNOrUnsupported(operand.kind)) return NaNResult(x, operand.kind);
  if (operand.kind == ExtendedClass::Zero) return x;  // -0 stays -0
  if (operand.value.negative) return DefaultNaN();
  if (operand.kind == ExtendedClass::Infinity) return x;
  return SquareRootPositive(operand.value);
}

}  // namespace

ExtendedBits SquareRoot(ExtendedBits x) {
  // Step 1: unpack; step 2: all but positive normals out of line; steps 3 and 4: the root.
  const Operand operand = Unpack(x);
  if (operand.kind != ExtendedClass::Normal || operand.value.negative) {
    return SquareRootSpecial(x, operand);
  }
  return SquareRootPositive(operand.value);
}

}  // namespace torvanix::soft

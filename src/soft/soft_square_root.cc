// FSQRT: the integer square root of the significand, scaled to 64 bits, with its remainder,
// which tells the rounding exactly, rounded once.
#include <array>
#include <cassert>

#include "soft/soft_extended.h"
#include "soft/soft_round.h"

namespace torvanix::soft {
namespace {

// Returns the integer square root of n, rounded down, by bisection (for the table only).
constexpr std::uint64_t FloorSquareRoot(std::uint64_t n) {
  std::uint64_t low = 0, high = 0x100000000;  // the root of any 64-bit number is below 2^32
  while (high - low > 1) {
    const std::uint64_t middle = (low + high) / 2;
    (middle * middle <= n ? low : high) = middle;
  }
  return low;
}

// The reciprocal root 1 / sqrt(x) for x = X / 2^62 in [1, 4) at the 1537 points x = i / 512,
// i from 512 to 2048 (X's top eleven bits), as 32-bit fractions: 2^32 / sqrt(i / 512) =
// sqrt(2^73 / i), rounded down, computed here by integer bisection (2^32 itself, at i =
// 512, is held at 2^32 - 1). Between two points the chord is within 2^-21 of the curve.
constexpr int kFirstIndex = 512;
constexpr int kIndexShift = 53;  // X's bits below the index
constexpr std::array<std::uint32_t, 1537> kReciprocalRoots = [] {
  std::array<std::uint32_t, 1537> roots{};
  roots[0] = 0xFFFFFFFF;
  for (int i = 1; i < 1537; ++i) {
    // 2^73 / i in 64-bit steps: 2^73 = (2^63 / i x i + 2^63 mod i) x 2^10.
    const std::uint64_t divisor = static_cast<std::uint64_t>(i + kFirstIndex);
    const std::uint64_t high = std::uint64_t{1} << 63;
    const std::uint64_t quotient = ((high / divisor) << 10) + ((high % divisor) << 10) / divisor;
    roots[i] = static_cast<std::uint32_t>(FloorSquareRoot(quotient));
  }
  return roots;
}();

// Returns y close to 2^32 / sqrt(x) for x = top / 2^62 in [1, 4), within about 2^-21: the
// chord between the two table points around x.
inline std::uint64_t ReciprocalRoot(std::uint64_t top) {
  assert(top >> 62 != 0);
  const std::size_t index = (top >> kIndexShift) - kFirstIndex;
  const std::uint64_t left = kReciprocalRoots[index];
  const std::uint64_t fall = left - kReciprocalRoots[index + 1];
  const std::uint64_t along = (top >> (kIndexShift - 32)) & 0xFFFFFFFF;  // 32 bits of the way
  return left - ((fall * along) >> 32);
}

// Returns root moved by Heron's correction (m - root^2) / (2 root), formed as
// (m - root^2) y / 2^96 with the difference cut by cut bits to fit in 64; square is root^2
// before and after.
inline std::uint64_t CorrectRoot(UInt128 m, std::uint64_t root, std::uint64_t y, int cut,
                                 UInt128& square) {
  const bool rootBelow = square <= m;
  const UInt128 gap = rootBelow ? m - square : square - m;
  assert((gap >> cut).High() == 0);
  const std::uint64_t step = (UInt128::MultiplyFull((gap >> cut).Low(), y) >> (96 - cut)).Low();
  const std::uint64_t corrected = rootBelow ? root + step : root - step;
  root = rootBelow && corrected < root ? ~std::uint64_t{0} : corrected;  // a carry: held
  square = UInt128::MultiplyFull(root, root);
  return root;
}

// Returns floor(sqrt(m)) for m from 2^126 to 2^128, and the remainder m - root^2.
[[gnu::always_inline]] inline std::uint64_t SquareRootWithRemainder(UInt128 m, UInt128& remainder) {
  // Step 1: root ~ m x (1 / sqrt m) from the top 64 bits (Q62 times Q32, to Q63), good to
  // about 21 bits.
  const std::uint64_t top = m.High();
  const std::uint64_t y = ReciprocalRoot(top);
  const UInt128 estimate = UInt128::MultiplyFull(top, y) >> 31;
  std::uint64_t root = estimate.High() != 0 ? ~std::uint64_t{0} : estimate.Low();
  // Step 2: two of Heron's corrections with the same y: each leaves an error of about
  // 1.5 root e^2 plus the old error times e, for y's error e: 2^21 units, then a unit or so.
  // The differences they start from lie below 2^108 and 2^86.
  UInt128 square = UInt128::MultiplyFull(root, root);
  root = CorrectRoot(m, root, y, 44, square);
  root = CorrectRoot(m, root, y, 32, square);
  // Step 3: walk to the exact floor, keeping the remainder by sums: (r + 1)^2 = r^2 + 2r + 1.
  while (square > m) {
    square -= UInt128(root) + UInt128(root) - UInt128(1);
    --root;
  }
  remainder = m - square;
  while (root != ~std::uint64_t{0} && remainder > UInt128(root) + UInt128(root)) {
    remainder -= UInt128(root) + UInt128(root) + UInt128(1);
    ++root;
  }
  return root;
}

// Returns the root of a finite positive value.
inline ExtendedBits SquareRootPositive(const Unpacked& x) {
  // Step 1: an even exponent halves; an odd one lends its factor 2 to the significand.
  const std::uint64_t significand = x.significand.High();
  const bool odd = (x.exponent & 1) != 0;
  const UInt128 scaled = odd ? UInt128(significand, 0) : UInt128(significand) << 63;
  // Step 2: the root, and what is left of the significand.
  UInt128 remainder;
  std::uint64_t rounded = SquareRootWithRemainder(scaled, remainder);
  // Step 3: round. A root never lies halfway between two integers ((r + 1/2)^2 is no
  // integer), so it rounds up exactly when the remainder exceeds it; and the root of any
  // 80-bit value lies well inside the normal range.
  int exponent = x.exponent >> 1;
  if (remainder > UInt128(rounded) && ++rounded == 0) {
    rounded = ExtendedFormat::kIntegerBit;
    ++exponent;
  }
  return {rounded, static_cast<std::uint16_t>(exponent + ExtendedFormat::kBias)};
}

// Returns the root of a finite positive value under env's control word: the root's 64 bits
// and a guard word that says whether the rest lies above or below half (never at it).
ExtendedBits SquareRootPositive(const Unpacked& x, Environment& env) {
  const std::uint64_t significand = x.significand.High();
  const bool odd = (x.exponent & 1) != 0;
  const UInt128 scaled = odd ? UInt128(significand, 0) : UInt128(significand) << 63;
  UInt128 remainder;
  const std::uint64_t root = SquareRootWithRemainder(scaled, remainder);
  std::uint64_t guard = 0;
  if (!remainder.IsZero()) guard = remainder > UInt128(root) ? kGuardHalf | 1 : 1;
  return RoundUnderControl({false, x.exponent >> 1, UInt128(root, guard), false}, env);
}

// Returns the root for an operand that is not a positive normal value.
[[gnu::noinline]] ExtendedBits SquareRootSpecial(ExtendedBits x, Environment& env) {
  const Operand operand = Unpack(x);
  if (IsNaNOrUnsupported(operand.kind)) {
    RaiseForNaN(x, operand.kind, env);
    return NaNResult(x, operand.kind);
  }
  if (operand.kind == ExtendedClass::Zero) return x;  // -0 stays -0
  if (operand.value.negative) return Invalid(env);
  if (operand.kind == ExtendedClass::Infinity) return x;
  if (IsDenormalClass(operand.kind)) env.Raise(StatusWord::kDenormal);
  return SquareRootPositive(operand.value, env);
}

}  // namespace

ExtendedBits SquareRoot(ExtendedBits x) {
  // Steps 1 and 2: all but positive normals out of line; steps 3 and 4: the root.
  if (!IsNormal(x) || (x.signExponent & ExtendedFormat::kSignBit) != 0) [[unlikely]] {
    Environment reset;
    return SquareRootSpecial(x, reset);
  }
  return SquareRootPositive(UnpackNormal(x));
}

ExtendedBits SquareRoot(ExtendedBits x, Environment& env) {
  if (!IsNormal(x) || (x.signExponent & ExtendedFormat::kSignBit) != 0) {
    return SquareRootSpecial(x, env);
  }
  return SquareRootPositive(UnpackNormal(x), env);
}

}  // namespace torvanix::soft

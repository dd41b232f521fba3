// FYL2XP1: y log2(1 + x) in one rounding, as 2 y atanh(z) / ln 2 with z = x / (2 + x), on the
// careful path's words: the logarithm keeps its relative precision however small x is. The
// manuals define the instruction for |x| below 1 - sqrt(2) / 2; the unit rounds correctly
// from -1/2 to 1 (|z| up to 1/3), and beyond gives y log2(1 + x) with 1 + x rounded first,
// where the result is the maker's anyway.
#include "soft/soft_careful.h"
#include "soft/soft_extended.h"
#include "soft/soft_round.h"

namespace torvanix::soft {
namespace {

// ln 2 in BigFixed words, truncated (0, then 16 words of fraction), from 2 atanh(1/3) in
// exact integers; the soft_log2_plus_one test holds it against BigLnTwo.
constexpr std::uint64_t kLnTwoWords[kBigMaxWords - 1] = {
    0x0000000000000000, 0xB17217F7D1CF79AB, 0xC9E3B39803F2F6AF, 0x40F343267298B62D,
    0x8A0D175B8BAAFA2B, 0xE7B876206DEBAC98, 0x559552FB4AFA1B10, 0xED2EAE35C1382144,
    0x27573B291169B825, 0x3E96CA16224AE8C5, 0x1ACBDA11317C387E, 0xB9EA9BC3B136603B,
    0x256FA0EC7657F74B, 0x72CE87B19D6548CA, 0xF5DFA6BD38303248, 0x655FA1872F20E3A2,
    0xDA2D97C50F3FD5C6};
// The ends of the careful evaluation's domain, -1/2 and 1.
constexpr ExtendedBits kCarefulLowest = {0x8000000000000000, 0xBFFE};
constexpr ExtendedBits kCarefulHighest = {0x8000000000000000, 0x3FFF};

// Returns y log2(1 + x) for finite non-zero y and x from -1/2 to 1, with count words.
BigApproximation CarefulYLog2XPlusOne(const FiniteOperand& y, const FiniteOperand& x, int count) {
  // Step 1: z = x / (2 + x) = zMagnitude x 2^exponent, zMagnitude from 1/2 to 1.
  const BigFixed xMagnitude = BigFromBits(count, x.significand, 63);
  const int shift = -x.exponent;
  const BigFixed xAbsolute =
      shift >= 64 * count ? BigFromInteger(count, 0) : BigShiftRight(xMagnitude, shift);
  const BigFixed two = BigFromInteger(count, 2);
  const BigFixed denominator = x.negative ? BigSubtract(two, xAbsolute) : BigAdd(two, xAbsolute);
  const BigFixed zMagnitude = BigDivide(xMagnitude, denominator);
  // Step 2: atanh(z) / z from z^2, then 2 z that over ln 2, times y.
  const int squareShift = 2 * shift;
  const BigFixed product = BigMultiply(zMagnitude, zMagnitude);
  const BigFixed square =
      squareShift >= 64 * count ? BigFromInteger(count, 0) : BigShiftRight(product, squareShift);
  const BigFixed logarithm =
      BigDivide(BigMultiply(zMagnitude, AtanhSeries(square)), TabledLnTwo(count));
  const BigFixed value = BigMultiply(logarithm, BigFromBits(count, y.significand, 63));
  // 2 z log factor: the 2 is one more in the exponent.
  return {x.negative != y.negative, x.exponent + y.exponent + 1, value, kCarefulError};
}

// True for an x from -1/2 to 1, where the unit rounds correctly.
bool InCarefulDomain(ExtendedBits x) {
  return Compare(x, kCarefulLowest) != Order::Below && Compare(x, kCarefulHighest) != Order::Above;
}

}  // namespace

BigFixed TabledLnTwo(int count) {
  BigFixed lnTwo = BigFromInteger(count, 0);
  for (int i = 0; i < count; ++i) lnTwo.words[i] = kLnTwoWords[i];
  return lnTwo;
}

ExtendedBits YLog2XPlusOne(ExtendedBits y, ExtendedBits x, Environment& env) {
  // Step 1: unpack; step 2: NaNs, zeros and infinities.
  const UnpackedPair pair = UnpackPair(y, x);
  if (pair.HasNaN()) return NaNResult(y, x, pair, env);
  const bool negative = pair.SignsDiffer();
  if ((pair.leftInfinite && pair.rightZero) || (pair.leftZero && pair.rightInfinite)) {
    return Invalid(env);  // inf x log2 1, 0 x log2 inf
  }
  if (!InCarefulDomain(x) && !pair.rightInfinite) {
    const ExtendedBits result = YLog2X(y, Add(LoadOne(), x));
    RaiseForDenormals(pair, env);
    return Classify(result) == ExtendedClass::NaN ? Invalid(env) : result;
  }
  RaiseForDenormals(pair, env);
  if (pair.rightInfinite)
    return x.signExponent & ExtendedFormat::kSignBit ? Invalid(env)
                                                     : Infinity(pair.left.value.negative);
  if (pair.leftZero || pair.rightZero) return Zero(negative);
  if (pair.leftInfinite) return Infinity(negative);
  // Step 3: the careful evaluation, rounded once; never exact for x not zero.
  const FiniteOperand finiteY = FiniteFrom(pair.left.value);
  const FiniteOperand finiteX = FiniteFrom(pair.right.value);
  const ExtendedBits result =
      RoundCarefully([&](int count) { return CarefulYLog2XPlusOne(finiteY, finiteX, count); });
  env.Raise(StatusWord::kPrecision);
  const ExtendedClass kind = Classify(result);
  if (kind == ExtendedClass::Denormal || kind == ExtendedClass::Zero) {
    env.Raise(StatusWord::kUnderflow);
  }
  return result;
}

}  // namespace torvanix::soft

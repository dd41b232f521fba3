#include "operands/instruction_operands.h"

#include <cassert>
#include <utility>

#include "base/x87_constants.h"
#include "base/x87_words.h"
#include "soft/soft_extended.h"
#include "soft/soft_round.h"

namespace torvanix {

namespace {

constexpr ExtendedBits kHalf = {0x8000000000000000, 0x3FFE};  // 1/2, the largest |f| of 2 to the t

// Returns the 80-bit value of significand with an unbiased exponent and a sign.
ExtendedBits WithExponent(std::uint64_t significand, int exponent, bool negative) {
  const int biased = exponent + ExtendedFormat::kBias;
  return {significand, static_cast<std::uint16_t>((negative ? ExtendedFormat::kSignBit : 0) |
                                                  static_cast<std::uint16_t>(biased))};
}

// The arithmetic: half any patterns, else nearby values of everyday size, so that sums
// cancel and round, or Doubles, as the operations load them.
void DrawArithmetic(OperandSource& source, ExtendedBits& a, ExtendedBits& b) {
  const int choice = source.Below(4);
  if (choice < 2) {
    a = source.AnyPattern();
    b = source.AnyPattern();
  } else if (choice == 2) {
    const int exponent = source.Below(129) - 64;
    a = source.Normal(exponent, exponent, true);
    b = source.Normal(exponent - source.Below(70), exponent, true);
    if (source.Below(2)) std::swap(a, b);
  } else {
    a = source.DoubleValue();
    b = source.DoubleValue();
  }
}

// Values around the narrow formats' ranges, where stores overflow and go subnormal.
ExtendedBits DrawStored(OperandSource& source, int highestExponent) {
  if (source.Below(2)) return source.AnyPattern();
  const int exponent = source.Below(2 * highestExponent + 71) - highestExponent - 60;
  return source.Normal(exponent, exponent, true);
}

// An argument of the tangent, from 0 to Pi64 / 4.
ExtendedBits DrawTangentArgument(OperandSource& source) {
  for (;;) {
    const ExtendedBits t = source.Normal(-70, -1);
    if (t.signExponent < kQuarterPi64.signExponent || t.significand <= kQuarterPi64.significand) {
      return t;
    }
  }
}

// The primitives' operands, always in the ranges the operations use.
void DrawPrimitiveOperands(Instruction instruction, OperandSource& source, ExtendedBits& a,
                           ExtendedBits& b) {
  switch (instruction) {
    case Instruction::TwoToXMinusOne:  // |f| from 0 to 1/2
      a = source.Below(100) == 0 ? kHalf : source.Normal(-70, -2);
      return;
    case Instruction::YLog2X:  // ln x, and y log2 x of the power
      a = source.Below(3) == 0 ? kLnTwo64 : source.DoubleValue();
      b = source.Below(3) == 0 ? source.Normal(-64, -1) : source.DoubleValue();
      b.signExponent &= ExtendedFormat::kExponentMask;  // x above 0
      return;
    case Instruction::PartialTangent:
      a = DrawTangentArgument(source);
      return;
    default:  // FPATAN: a over 1 below 1, 1 over a above it
      assert(instruction == Instruction::PartialArctangent);
      a = source.Below(2) ? source.Normal(-70, -1) : kExtendedOne;
      b = a == kExtendedOne ? source.Normal(0, 1023) : kExtendedOne;
      return;
  }
}

// An argument of FSIN, FCOS and FSINCOS: any encoding, a value of any size up to beyond
// 2^63, or one near a multiple of pi / 2.
ExtendedBits DrawTrigonometric(OperandSource& source) {
  const int choice = source.Below(4);
  if (choice == 0) return source.AnyEncoding();
  if (choice == 1) return source.Normal(-70, 64, true);
  // k x pi / 2 with k up to 2^40, then a few units from it: Pi64 / 2 is the reduction's
  // 66-bit pi over 2 rounded to 64 bits, so its multiples are where FSIN and FCOS meet their
  // hard cases.
  const ExtendedBits multiple = source.Integer(1 << 20);
  ExtendedBits x = soft::Multiply(soft::Multiply(multiple, kHalfPi64), source.Normal(0, 20));
  if (soft::Classify(x) == soft::ExtendedClass::Normal) {
    x.significand += static_cast<std::uint64_t>(source.Below(9)) - 4;
    x.significand |= ExtendedFormat::kIntegerBit;
  }
  return x;
}

// A value that an integer store of bits bits rounds near its ends and at its halves.
ExtendedBits DrawIntegerStore(OperandSource& source, int bits) {
  const int choice = source.Below(4);
  if (choice == 0) return source.AnyEncoding();
  if (choice == 1) return source.Normal(-3, bits + 1, true);
  // An integer of up to bits bits plus one half, a quarter or nothing.
  ExtendedBits x = source.Normal(bits - 2, bits - 1, true);
  const int shift = 63 - (bits - 1);
  if (shift > 2) x.significand &= ~std::uint64_t{0} << (shift - 2);
  return x;
}

// A packed decimal of random digits and sign, at any number of digits.
ExtendedBits DrawPacked(OperandSource& source) {
  std::uint64_t low = 0;
  const int digits = 1 + source.Below(18);
  std::uint16_t high = 0;
  for (int digit = 0; digit < digits; ++digit) {
    const std::uint64_t value = static_cast<std::uint64_t>(source.Below(10));
    if (digit < 16) {
      low |= value << (4 * digit);
    } else {
      high = static_cast<std::uint16_t>(high | value << (4 * (digit - 16)));
    }
  }
  return {low, static_cast<std::uint16_t>(high | (source.Below(2) ? 0x8000 : 0))};
}

// The operands of the instructions beyond the operations': any encodings half the time, the
// ranges each instruction's hard cases lie in the rest.
bool DrawMoreOperands(Instruction instruction, OperandSource& source, ExtendedBits& a,
                      ExtendedBits& b) {
  switch (instruction) {
    case Instruction::Sine:
    case Instruction::Cosine:
    case Instruction::SineCosine:
      a = DrawTrigonometric(source);
      return true;
    case Instruction::YLog2XPlusOne:  // y any, x mostly within |x| < 1 - sqrt(2) / 2
      a = source.Below(4) == 0 ? source.AnyEncoding() : source.Normal(-40, 40, true);
      b = source.Below(4) == 0 ? source.AnyEncoding() : source.Normal(-70, -2, true);
      return true;
    case Instruction::PartialRemainderNearest:
      a = source.Below(2) ? source.AnyEncoding() : source.Normal(-2, 1023, true);
      b = source.Below(2) ? source.AnyEncoding() : source.Normal(-4, 4, true);
      return true;
    case Instruction::StoreInteger16Pop:
      a = DrawIntegerStore(source, 16);
      return true;
    case Instruction::StoreInteger32Pop:
      a = DrawIntegerStore(source, 32);
      return true;
    case Instruction::StoreInteger64Pop:
    case Instruction::StoreTruncated64:
      a = DrawIntegerStore(source, 64);
      return true;
    case Instruction::LoadPackedDecimal:
      a = DrawPacked(source);
      return true;
    case Instruction::StorePackedDecimal:
      a = source.Below(2) ? source.AnyEncoding() : source.Normal(-3, 60, true);
      return true;
    case Instruction::Extract:
    case Instruction::Examine:
      a = source.AnyEncoding();
      return true;
    case Instruction::CompareStatus:
    case Instruction::CompareQuietFlags:
      a = source.AnyEncoding();
      b = source.Below(4) == 0 ? a : source.AnyEncoding();
      return true;
    default:
      return false;
  }
}

}  // namespace

ExtendedBits OperandSource::AnyEncoding() {
  if (Below(5) != 0) return AnyPattern();
  const std::uint16_t sign = Below(2) ? ExtendedFormat::kSignBit : 0;
  const std::uint64_t fraction = random_.Next() & ~ExtendedFormat::kIntegerBit;
  switch (Below(4)) {
    case 0:  // an unnormal
      return {fraction >> Below(64), static_cast<std::uint16_t>(sign | (1 + Below(0x7FFE)))};
    case 1:  // a pseudo-infinity
      return {0, static_cast<std::uint16_t>(sign | ExtendedFormat::kExponentAllOnes)};
    case 2:  // a pseudo-NaN
      return {fraction | 1, static_cast<std::uint16_t>(sign | ExtendedFormat::kExponentAllOnes)};
    default:  // a pseudo-denormal
      return {fraction | ExtendedFormat::kIntegerBit, sign};
  }
}

std::uint64_t OperandSource::Significand() {
  std::uint64_t bits = random_.Next();
  const int shape = Below(4);
  const int run = Below(64);
  if (shape == 1) bits &= ~std::uint64_t{0} << run;
  if (shape == 2) bits |= (std::uint64_t{1} << run) - 1;
  return bits | ExtendedFormat::kIntegerBit;
}

ExtendedBits OperandSource::AnyPattern() {
  const bool negative = (random_.Next() & 1) != 0;
  const int kind = Below(100);
  if (kind < 50) return Normal(-16382, 16383, true);
  if (kind < 60) return Normal(16383 - 80, 16383, true);    // near overflow
  if (kind < 70) return Normal(-16382, -16382 + 80, true);  // near underflow
  const std::uint16_t sign = negative ? ExtendedFormat::kSignBit : 0;
  if (kind < 80) {  // denormals of every size
    return {(random_.Next() & ~ExtendedFormat::kIntegerBit) >> Below(64), sign};
  }
  if (kind < 85) return {0, sign};
  const std::uint16_t allOnes = sign | ExtendedFormat::kExponentAllOnes;
  if (kind < 92) return {ExtendedFormat::kIntegerBit, allOnes};
  std::uint64_t nan = random_.Next() | ExtendedFormat::kIntegerBit;  // quiet or signalling
  if (nan == ExtendedFormat::kIntegerBit) nan |= 1;
  return {nan, allOnes};
}

ExtendedBits OperandSource::Normal(int lowest, int highest, bool withSign) {
  const int exponent = lowest + Below(highest - lowest + 1);
  return WithExponent(Significand(), exponent, withSign && (random_.Next() & 1) != 0);
}

ExtendedBits OperandSource::DoubleValue() {
  for (;;) {
    const std::uint64_t bits = random_.Next();
    const std::uint64_t fraction = bits & DoubleFormat::kFractionMask;
    const int biased = static_cast<int>((bits & DoubleFormat::kExponentField) >> 52);
    if (biased == DoubleFormat::kExponentAllOnes) continue;
    const bool negative = (bits & DoubleFormat::kSignBit) != 0;
    if (biased != 0) {
      return WithExponent(ExtendedFormat::kIntegerBit | fraction << 11,
                          biased - DoubleFormat::kBias, negative);
    }
    if (fraction == 0) return {0, static_cast<std::uint16_t>(negative ? 0x8000 : 0)};
    const int shift = __builtin_clzll(fraction);
    return WithExponent(fraction << shift, -DoubleFormat::kBias - shift + 12, negative);
  }
}

ExtendedBits OperandSource::Integer(int limit) {
  const int value = Below(2 * limit + 1) - limit;
  if (value == 0) return {0, 0};
  const std::uint64_t magnitude = static_cast<std::uint64_t>(value < 0 ? -value : value);
  const int shift = __builtin_clzll(magnitude);
  return WithExponent(magnitude << shift, 63 - shift, value < 0);
}

void DrawOperands(Instruction instruction, std::uint16_t control, OperandSource& source,
                  ExtendedBits& a, ExtendedBits& b) {
  if (DrawMoreOperands(instruction, source, a, b)) return;
  if (ShapeOf(instruction).primitive) return DrawPrimitiveOperands(instruction, source, a, b);
  // Under another control word, the unsupported encodings too, a quarter of the time.
  if (control != ControlWord::kReset && source.Below(4) == 0) {
    a = source.AnyEncoding();
    b = source.AnyEncoding();
    return;
  }
  const bool anyPattern = source.Below(2) == 0;
  switch (instruction) {
    case Instruction::Add:
    case Instruction::Subtract:
    case Instruction::Multiply:
    case Instruction::Divide:
      return DrawArithmetic(source, a, b);
    case Instruction::SquareRoot:
      a = anyPattern ? source.AnyPattern() : source.Normal(-16382, 16383);
      return;
    case Instruction::StoreSingle:
    case Instruction::StoreDouble:
      a = DrawStored(source, instruction == Instruction::StoreSingle ? SingleFormat::kBias
                                                                     : DoubleFormat::kBias);
      return;
    case Instruction::RoundToInteger:  // the t of 2 to the t, fractions at every place
      a = anyPattern ? source.AnyPattern() : source.Normal(-3, 66, true);
      return;
    case Instruction::Scale:  // 2^|f| or its reciprocal, times 2 to an integer
      a = anyPattern ? source.AnyPattern() : source.Normal(-1, 0);
      b = anyPattern ? source.AnyPattern() : source.Integer(16600);
      return;
    case Instruction::PartialRemainder:  // |x| by 2 x Pi64, partial steps included
      a = anyPattern ? source.AnyPattern() : source.Normal(-2, 1023);
      b = anyPattern ? source.AnyPattern() : kTwoPi64;
      return;
    default:
      a = source.AnyPattern();
      b = source.AnyPattern();
      return;
  }
}

}  // namespace torvanix

#include "probes/acceptance.h"

#include "base/x87_constants.h"
#include "probes/probe_runner.h"
#include "probes/units_apart.h"
#include "soft/soft_extended.h"

namespace torvanix {

namespace {

constexpr ExtendedBits kPositiveZero = {0, 0x0000};
constexpr ExtendedBits kInfinity = {ExtendedFormat::kIntegerBit, 0x7FFF};
// The largest 80-bit value below 1 - sqrt(2) / 2, the end of FYL2XP1's range.
constexpr ExtendedBits kLogPlusOneRangeEnd = {0x95F619980C4336F7, 0x3FFD};

// Returns true for x finite and of a supported encoding.
bool IsFinite(ExtendedBits x) {
  return soft::Compare(soft::Absolute(x), kInfinity) == soft::Order::Below;
}

// Returns true for an x from 2^63 on in magnitude, infinities excluded.
bool BeyondReduction(ExtendedBits x) {
  return IsFinite(x) &&
         soft::Compare(soft::Absolute(x), kTrigonometricRangeEnd) != soft::Order::Below;
}

// Returns true for a finite t outside FPTAN's documented range, 0 <= t <= Pi64 / 4, below
// the range end where the unit leaves t alone.
bool BeyondTangentRange(ExtendedBits t) {
  return IsFinite(t) && !BeyondReduction(t) &&
         (soft::Compare(t, kPositiveZero) == soft::Order::Below ||
          soft::Compare(t, kQuarterPi64) == soft::Order::Above);
}

// Returns true for a finite x outside F2XM1's range, -1 <= x <= 1.
bool BeyondTwoToXRange(ExtendedBits x) {
  return IsFinite(x) && soft::Compare(soft::Absolute(x), kExtendedOne) == soft::Order::Above;
}

// Returns true for an x outside FYL2XP1's range, |x| < 1 - sqrt(2) / 2, infinities included.
bool BeyondLogPlusOneRange(ExtendedBits x) {
  const soft::Order order = soft::Compare(soft::Absolute(x), kLogPlusOneRangeEnd);
  return order == soft::Order::Above;
}

// Returns true when result is one partial FPREM step of a by divisor that develops from 32
// to 63 quotient bits: the remainder, with C2 set and the exceptions expected.
bool IsPartialStep(ExtendedBits a, ExtendedBits divisor, const ProbeResult& result,
                   const ProbeResult& expected) {
  constexpr std::uint16_t kCompared = StatusWord::kExceptions | StatusWord::kCondition2;
  if ((result.status & kCompared) != (expected.status & kCompared)) return false;
  for (int bits = kFewestPartialStepBits; bits <= kMostPartialStepBits; ++bits) {
    bool incomplete = false;
    const ExtendedBits value = soft::PartialRemainderWithStep(a, divisor, bits, incomplete);
    if (incomplete && result.value == value) return true;
  }
  return false;
}

// Returns the status bits a primitive's result may leave as its maker chose: C1 always, PE
// as well where the correctly rounded result is exact (an AMD EPYC raises it for FYL2X of a
// power of two).
std::uint16_t MakersStatus(const ProbeResult& expected) {
  const bool exact = (expected.status & StatusWord::kPrecision) == 0;
  return StatusWord::kCondition1 | (exact ? StatusWord::kPrecision : 0);
}

// Returns true for an instruction whose result is one of its operands' NaNs when both are.
bool TakesANaNOfTwo(Instruction instruction) {
  switch (instruction) {
    case Instruction::Add:
    case Instruction::Subtract:
    case Instruction::Multiply:
    case Instruction::Divide:
    case Instruction::PartialRemainder:
    case Instruction::RepeatedRemainder:
    case Instruction::PartialRemainderNearest:
    case Instruction::Scale:
    case Instruction::PartialArctangent:
    case Instruction::YLog2X:
    case Instruction::YLog2XPlusOne:
    case Instruction::DivideAndWait:
      return true;
    default:
      return false;
  }
}

// Returns true for two NaNs whose quiet patterns differ in the sign alone: the manuals give
// the NaN of the larger significand, and name neither of these.
bool NaNsApartInSignAlone(ExtendedBits a, ExtendedBits b) {
  if (soft::Classify(a) != soft::ExtendedClass::NaN ||
      soft::Classify(b) != soft::ExtendedClass::NaN) {
    return false;
  }
  return (a.significand | ExtendedFormat::kQuietBit) ==
             (b.significand | ExtendedFormat::kQuietBit) &&
         (a.signExponent ^ b.signExponent) == ExtendedFormat::kSignBit;
}

}  // namespace

Acceptance AcceptanceOf(const ProbeInput& input) {
  const ExtendedBits a = input.a;
  if (TakesANaNOfTwo(input.instruction) && NaNsApartInSignAlone(a, input.b)) {
    return Acceptance::EitherNanSign;
  }
  switch (input.instruction) {
    case Instruction::PartialRemainder:
    case Instruction::PartialRemainderNearest: {
      bool incomplete = false;
      soft::PartialRemainderWithStep(a, input.b, kFewestPartialStepBits, incomplete);
      return incomplete ? Acceptance::AnyPartialStep : Acceptance::ExpectedOnly;
    }
    case Instruction::PartialTangent:
      if (BeyondReduction(a)) return Acceptance::ExpectedOnly;
      return BeyondTangentRange(a) ? Acceptance::AnyResult : Acceptance::EitherNeighbour;
    case Instruction::TwoToXMinusOne:
      return BeyondTwoToXRange(a) ? Acceptance::AnyResult : Acceptance::EitherNeighbour;
    case Instruction::Sine:
    case Instruction::Cosine:
    case Instruction::SineCosine:
      return BeyondReduction(a) ? Acceptance::ExpectedOnly : Acceptance::EitherNeighbour;
    case Instruction::YLog2XPlusOne:
      return BeyondLogPlusOneRange(input.b) ? Acceptance::AnyResult : Acceptance::EitherNeighbour;
    case Instruction::PartialArctangent:
    case Instruction::YLog2X:
      return Acceptance::EitherNeighbour;
    case Instruction::DivideAndWait:
      return (input.control & ControlWord::kExceptionMasks) != ControlWord::kExceptionMasks
                 ? Acceptance::Trap
                 : Acceptance::ExpectedOnly;
    default:
      return Acceptance::ExpectedOnly;
  }
}

Verdict JudgeResult(Acceptance acceptance, const ProbeInput& input, const ProbeResult& result,
                    const ProbeResult& expected) {
  if (result == expected) return Verdict::Exact;
  const ResultForm form = ShapeOf(input.instruction).resultForm;
  // A primitive's maker's status bits: equal once they are left out.
  ProbeResult chosen = result;
  const bool primitive =
      acceptance == Acceptance::EitherNeighbour || acceptance == Acceptance::AnyResult;
  if (primitive) {
    const std::uint16_t makers = MakersStatus(expected);
    chosen.status =
        static_cast<std::uint16_t>((result.status & ~makers) | (expected.status & makers));
    if (chosen == expected) return Verdict::Exact;
  }
  const bool neighbour =
      chosen.status == expected.status && ResultsApart(form, chosen, expected) == 1;
  switch (acceptance) {
    case Acceptance::EitherNeighbour:
      return neighbour ? Verdict::OneUnit : Verdict::Failed;
    case Acceptance::AnyResult:
      return neighbour ? Verdict::OneUnit : Verdict::MakersChoice;
    case Acceptance::AnyPartialStep:
      return IsPartialStep(input.a, input.b, result, expected) ? Verdict::MakersChoice
                                                               : Verdict::Failed;
    case Acceptance::EitherNanSign: {
      ProbeResult otherSign = result;
      otherSign.value.signExponent ^= ExtendedFormat::kSignBit;
      return otherSign == expected ? Verdict::MakersChoice : Verdict::Failed;
    }
    case Acceptance::ExpectedOnly:
    case Acceptance::Trap:
      break;
  }
  return Verdict::Failed;
}

}  // namespace torvanix

// FXTRACT: a value taken apart into its significand, scaled to [1, 2), and its exponent.
#include "soft/soft_extended.h"
#include "soft/soft_round.h"

namespace torvanix::soft {

StackPair Extract(ExtendedBits x, Environment& env) {
  // Step 1: unpack; step 2: the classes without an exponent.
  const Operand operand = Unpack(x);
  if (IsNaNOrUnsupported(operand.kind)) {
    RaiseForNaN(x, operand.kind, env);
    const ExtendedBits nan = NaNResult(x, operand.kind);
    return {nan, nan};
  }
  if (operand.kind == ExtendedClass::Infinity) return {x, Infinity(false)};
  if (operand.kind == ExtendedClass::Zero) {
    env.Raise(StatusWord::kZeroDivide);
    return {x, Infinity(true)};
  }
  // Step 3: a denormal is normalized first; both parts are exact.
  if (IsDenormalClass(operand.kind)) env.Raise(StatusWord::kDenormal);
  Unpacked significand = operand.value;
  const int exponent = significand.exponent;
  significand.exponent = 0;
  const std::uint64_t magnitude = static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent);
  Unpacked power{exponent < 0, kLeadingBit, UInt128(magnitude), false};
  return {RoundToExtended(significand), magnitude == 0 ? Zero(false) : RoundToExtended(power)};
}

}  // namespace torvanix::soft

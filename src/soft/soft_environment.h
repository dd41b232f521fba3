// What an instruction of the software unit reads from the x87's environment and what it
// leaves there: the control word it runs under, and the status bits it raises (the six
// exception flags, C1 as the round-up indicator, C0 to C3 where the instruction sets them).
// Every exception is answered as the x87 answers it masked; an unmasked one is only noted, by
// the flag, for the unit's next waiting instruction to trap on.
#pragma once

#include <cstdint>

#include "base/x87_words.h"

namespace torvanix::soft {

// The rounding control's four directions, by the field's value.
enum class Rounding : std::uint8_t { Nearest, Down, Up, TowardZero };

struct Environment {
  std::uint16_t control = ControlWord::kReset;
  std::uint16_t raised = 0;  // status bits set by the instruction

  // Returns the significand bits FADD, FSUB, FMUL, FDIV and FSQRT round to: 24, 53 or 64
  // (the reserved setting 01 rounds to 64, as an AMD EPYC does).
  constexpr int PrecisionBits() const {
    const std::uint16_t field = control & ControlWord::kPrecisionField;
    if (field == ControlWord::kPrecision24) return 24;
    return field == ControlWord::kPrecision53 ? 53 : 64;
  }
  constexpr Rounding RoundingMode() const {
    return static_cast<Rounding>((control & ControlWord::kRoundingField) >> 10);
  }
  constexpr void Raise(std::uint16_t bits) { raised = static_cast<std::uint16_t>(raised | bits); }
  constexpr bool Raised(std::uint16_t bits) const { return (raised & bits) != 0; }
};

}  // namespace torvanix::soft

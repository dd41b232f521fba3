// Operands as --eval reads them, written as the reports write them: an 80-bit value as
// sign and exponent, a colon and the significand ("3FFF:8000000000000000"), a Single as 8
// hex digits and a Double as 16.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/ieee.h"
#include "base/types.h"
#include "probes/instruction_probe.h"

namespace torvanix {

// Returns the operand of the form that text writes, upper or lower case, or nothing.
std::optional<ExtendedBits> ParseOperand(OperandForm form, std::string_view text);

// A Single or Double pattern, the precision told by its 8 or 16 digits.
struct TypedPattern {
  Precision type;
  std::uint64_t bits;
};

// Returns the pattern that 8 or 16 hex digits write, or nothing.
std::optional<TypedPattern> ParsePattern(std::string_view text);

}  // namespace torvanix

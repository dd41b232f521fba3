// The texts of the probe report: 80-bit patterns as sign-exponent and significand, the
// narrower patterns, each result form, and the verdicts.
#pragma once

#include <string>

#include "base/ieee.h"
#include "probes/acceptance.h"
#include "probes/instruction_probe.h"

namespace torvanix {

// Returns "exact", "1 ulp", "maker's choice" or "FAIL".
const char* VerdictText(Verdict verdict);

// Returns an 80-bit pattern as 4 + 16 upper-case hex digits, "3FFF:8000000000000000".
std::string ExtendedText(ExtendedBits bits);

// Returns an operand in its form: the 80-bit text, or 4, 8, 16 or (a packed decimal) 20 hex
// digits.
std::string OperandText(OperandForm form, ExtendedBits bits);

// Returns status bits as letters in a fixed order, "ZE PE C1" ("" for none).
std::string StatusText(std::uint16_t status);

// Returns how the status bits of a result differ from those expected, in the same order:
// "C1 missing, DE missing, IE extra" ("" where they agree).
std::string StatusDifferenceText(std::uint16_t status, std::uint16_t expected);

// Returns a result's value in its form, without its status: a pair is "ST(1)/ST(0)"; FCOMI's
// flags are "above", "below", "equal" or "unordered", and any other combination lists the
// flags set ("ZF+CF"); a status-only result is ""; a tag word follows "tags ".
std::string ProbeValueText(ResultForm form, const ProbeResult& result);

// Returns a result in its form with its status letters after it ("3FFF:8000000000000000 PE
// C1"), or the letters alone, or "-" for a status-only result with none.
std::string ProbeResultText(ResultForm form, const ProbeResult& result);

}  // namespace torvanix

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

// Returns an operand in its form: the 80-bit text, or 8 or 16 hex digits.
std::string OperandText(OperandForm form, ExtendedBits bits);

// Returns a result in its form. A pair is "y/x"; C2 follows its value as " C2=0" or " C2=1";
// FCOMI's flags are "above", "below", "equal" or "unordered", and any other combination
// lists the flags set ("ZF+CF"); a control word is 4 hex digits.
std::string ProbeResultText(ResultForm form, const ProbeResult& result);

}  // namespace torvanix

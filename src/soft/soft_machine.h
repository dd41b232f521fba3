// The software unit as a whole x87: each function runs one instruction on a frame (its control
// word, status word, tag word, register stack and memory operand), with the stack's faults
// and the masked responses the x87 gives: a read of an empty register raises IE and SF with C1
// clear and leaves the indefinite in the destination; a push onto a full stack raises IE and
// SF with C1 set and pushes the indefinite. The exception flags it raises accumulate in the
// status word; ES (and B) are set when one of them is unmasked, for the unit's next waiting
// instruction to trap on. The instructions themselves are those of soft_extended.h.
#pragma once

#include "base/x87_frame.h"

namespace torvanix::soft {

// Register forms: ST(0) = ST(0) op ST(1).
void RunAdd(X87Frame& frame);
void RunSubtract(X87Frame& frame);
void RunMultiply(X87Frame& frame);
void RunDivide(X87Frame& frame);
void RunScale(X87Frame& frame);
// FPREM and FPREM1: C2 while partial, else the quotient's bits 2, 1, 0 in C0, C3, C1.
void RunPartialRemainder(X87Frame& frame);
void RunPartialRemainderNearest(X87Frame& frame);
// ST(0) = f(ST(0)).
void RunSquareRoot(X87Frame& frame);
void RunChangeSign(X87Frame& frame);
void RunAbsolute(X87Frame& frame);
void RunRoundToInteger(X87Frame& frame);
void RunTwoToXMinusOne(X87Frame& frame);
// FSIN and FCOS: C2 and ST(0) unchanged from 2^63 on.
void RunSine(X87Frame& frame);
void RunCosine(X87Frame& frame);
// ST(1) = f(ST(1), ST(0)), then a pop: FPATAN, FYL2X, FYL2XP1.
void RunPartialArctangent(X87Frame& frame);
void RunYLog2X(X87Frame& frame);
void RunYLog2XPlusOne(X87Frame& frame);
// Two results from ST(0), one of them pushed: FPTAN (1 over tan), FSINCOS (cos over sin),
// FXTRACT (significand over exponent).
void RunPartialTangent(X87Frame& frame);
void RunSineCosine(X87Frame& frame);
void RunExtract(X87Frame& frame);
// Loads that push: FLD m32, FLD m64, FILD m16/m32/m64, FBLD from the memory operand; FLD1,
// FLDZ and the five rounded constants.
void RunLoadSingle(X87Frame& frame);
void RunLoadDouble(X87Frame& frame);
void RunLoadInteger16(X87Frame& frame);
void RunLoadInteger32(X87Frame& frame);
void RunLoadInteger64(X87Frame& frame);
void RunLoadPackedDecimal(X87Frame& frame);
void RunLoadOne(X87Frame& frame);
void RunLoadZero(X87Frame& frame);
void RunLoadPi(X87Frame& frame);
void RunLoadLog2e(X87Frame& frame);
void RunLoadLog2Ten(X87Frame& frame);
void RunLoadLog10Two(X87Frame& frame);
void RunLoadLnTwo(X87Frame& frame);
// Stores of ST(0) to the memory operand: FSTP m32, FSTP m64, FIST m16/m32, FISTP
// m16/m32/m64, FISTTP m16/m32/m64 and FBSTP (all but FIST pop).
void RunStoreSingle(X87Frame& frame);
void RunStoreDouble(X87Frame& frame);
void RunStoreInteger16(X87Frame& frame);
void RunStoreInteger32(X87Frame& frame);
void RunStoreInteger16Pop(X87Frame& frame);
void RunStoreInteger32Pop(X87Frame& frame);
void RunStoreInteger64Pop(X87Frame& frame);
void RunStoreTruncated16(X87Frame& frame);
void RunStoreTruncated32(X87Frame& frame);
void RunStoreTruncated64(X87Frame& frame);
void RunStorePackedDecimal(X87Frame& frame);
// Comparisons of ST(0) with ST(1): FCOMI and FUCOMI in EFLAGS; FCOM, FCOMP, FCOMPP and FUCOM
// in C3 C2 C0; FTST of ST(0) with +0; FXAM of ST(0), the empty register included.
void RunCompareFlags(X87Frame& frame);
void RunCompareQuietFlags(X87Frame& frame);
void RunCompare(X87Frame& frame);
void RunComparePop(X87Frame& frame);
void RunComparePopTwice(X87Frame& frame);
void RunCompareQuiet(X87Frame& frame);
void RunTest(X87Frame& frame);
void RunExamine(X87Frame& frame);
// The stack and the environment: FXCH ST(1), FFREE ST(1), FNSTENV (the tag word to the memory
// operand), FLDCW and FNSTCW (the memory operand's control word loaded and stored back).
void RunExchange(X87Frame& frame);
void RunFree(X87Frame& frame);
void RunStoreTagWord(X87Frame& frame);
void RunLoadControlWord(X87Frame& frame);

}  // namespace torvanix::soft

// The software unit: an 80-bit x87 in integer arithmetic. Each function here is one x87
// instruction on 80-bit values as the unit runs it after a reset (64-bit precision, round to
// nearest even, every exception masked), and gives the bits the x87 gives wherever its
// manuals fix them, the same on every machine. Where they leave the maker a choice, it takes
// one: the four elementary primitives are correctly rounded, FPREM's partial step develops
// 32 + D mod 32 quotient bits, and beyond the primitives' ranges F2XM1 returns its operand and
// FPTAN the default NaN. It keeps no state and raises no exception; the only status it gives
// is FPREM's C2 and FCOMI's order. It needs nothing above base/ (the formats, the 128-bit
// integer and the x87's constants), so that it can be lifted out whole: soft/ is a library
// that includes and links nothing else.
//
// Values travel as ExtendedBits, the layout FSTP m80 writes. Operands may be any encoding:
// zeros, denormals, normals, infinities and NaNs; pseudo-denormals (exponent 0, integer bit
// set) count as the value they have with exponent 1; unnormals, pseudo-infinities and
// pseudo-NaNs are invalid operands, as on every x87 since the 387, and give the default NaN
// even beside a NaN (only FCHS and FABS pass them, changing the sign bit alone). NaN
// operands propagate as the x87 propagates them: quieted; of two NaNs the one with the
// larger significand, and of two with equal significands the positive one. Every invalid
// operation gives the default NaN (sign set, quiet bit only).
#pragma once

#include <cstdint>

#include "base/ieee.h"

namespace torvanix::soft {

// FLD m32 and FLD m64: the value exactly (a signalling NaN comes back quieted).
ExtendedBits LoadSingle(std::uint32_t bits);
ExtendedBits LoadDouble(std::uint64_t bits);

// FSTP m32 and FSTP m64: rounded to nearest even; beyond the range an infinity, below the
// normal range a subnormal or zero; a NaN keeps its sign and top fraction bits, quieted.
std::uint32_t StoreSingle(ExtendedBits x);
std::uint64_t StoreDouble(ExtendedBits x);

// FLDPI, FLDL2E, FLD1, FLDZ as the unit loads them after a reset.
ExtendedBits LoadPi();
ExtendedBits LoadLog2e();
ExtendedBits LoadOne();
ExtendedBits LoadZero();

// FADD, FSUB, FMUL, FDIV: a op b correctly rounded to 64 bits, ties to even.
ExtendedBits Add(ExtendedBits a, ExtendedBits b);
ExtendedBits Subtract(ExtendedBits a, ExtendedBits b);
ExtendedBits Multiply(ExtendedBits a, ExtendedBits b);
ExtendedBits Divide(ExtendedBits a, ExtendedBits b);
// FSQRT: correctly rounded; -0 stays -0; below zero the default NaN.
ExtendedBits SquareRoot(ExtendedBits x);

// FCHS and FABS: the sign bit flipped or cleared, nothing else.
ExtendedBits ChangeSign(ExtendedBits x);
ExtendedBits Absolute(ExtendedBits x);

// FRNDINT: x rounded to an integer, ties to even.
ExtendedBits RoundToInteger(ExtendedBits x);
// FSCALE: x times 2 to n truncated towards zero, rounded once (however large n is, so an
// infinity or a zero beyond the range); an infinite n gives an infinity or a zero of x's
// sign, and zero times 2^+inf and infinity times 2^-inf are invalid.
ExtendedBits Scale(ExtendedBits x, ExtendedBits n);

// One FPREM step: the remainder of a by divisor with the quotient truncated towards zero.
// When the exponents differ by 64 or more the step is partial, as the x87's is, and
// incomplete is set (C2): with the exponents D apart, the step reduces a modulo the divisor
// times 2^(D - N), N = 32 + D mod 32, leaving the rest a multiple of 32 binades; repeating
// the step on its result finishes the remainder.
ExtendedBits PartialRemainder(ExtendedBits a, ExtendedBits divisor, bool& incomplete);
// The same step, but a partial step develops stepBits quotient bits (1 to 63) in place of
// N = 32 + D mod 32: the step of an x87 whose maker chose another N (the manuals allow 32
// to 63), or of one that goes wrong outside that range.
ExtendedBits PartialRemainderWithStep(ExtendedBits a, ExtendedBits divisor, int stepBits,
                                      bool& incomplete);

// FCOMI: how a orders against b.
enum class Order { Below, Equal, Above, Unordered };
Order Compare(ExtendedBits a, ExtendedBits b);

// The four elementary primitives, each correctly rounded to 64 bits (nearest, ties to even)
// wherever it is defined, denormal results included; NaN operands and unsupported encodings
// give what every operation gives them.
// F2XM1: 2 to the x, minus 1, for |x| up to 1 (-1 at -inf, +inf at +inf). Beyond |x| = 1,
// where the manuals leave the result undefined, the operand comes back unchanged.
ExtendedBits TwoToXMinusOne(ExtendedBits x);
// FYL2X: y times log2 x in one rounding, for every x >= 0 (denormals and +inf included) and
// every y. For x = +-0: -inf times the sign of y (the default NaN for y = 0); for x = 1: a
// zero of y's sign (the default NaN for an infinite y); for x = +inf: an infinity of y's
// sign (the default NaN for y = 0); for x below 0, -inf included: the default NaN.
ExtendedBits YLog2X(ExtendedBits y, ExtendedBits x);
// FPTAN on |t| <= Pi64 / 4: x = 1 and y = tan t (a zero keeps its sign). Beyond Pi64 / 4,
// and for an infinite t, both are the default NaN: the operations reduce their arguments
// into this range first, so the unit's own reduction is not modelled.
TangentPair<ExtendedBits> PartialTangent(ExtendedBits t);
// FPATAN: the angle of the point (x, y), from -pi to pi, in every quadrant: zeros and
// infinities give the x87's angles (atan2(+-0, -0) = +-pi, atan2(+-inf, -inf) = +-3pi/4).
ExtendedBits PartialArctangent(ExtendedBits y, ExtendedBits x);

}  // namespace torvanix::soft

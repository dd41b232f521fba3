// The software unit: an 80-bit x87 in integer arithmetic. Each function here is one x87
// instruction on 80-bit values as the unit runs it after a reset (64-bit precision, round to
// nearest even, every exception masked), and gives the bits the x87 gives wherever its
// manuals fix them, the same on every machine. Where they leave the maker a choice, it takes
// one: the four elementary primitives are correctly rounded, FPREM's partial step develops
// 32 + D mod 32 quotient bits, and beyond the primitives' ranges F2XM1 returns its operand and
// FPTAN the default NaN. These functions keep no state and raise no exception; the only
// status they give is FPREM's C2 and FCOMI's order. The forms that take an Environment (at
// the end, and in soft_machine.h, the whole unit with its register stack) run under any
// control word and raise the status bits the x87 raises. soft/ needs nothing above base/ (the
// formats, the 128-bit integer, the x87's constants and words), so that it can be lifted out
// whole: it is a library that includes and links nothing else.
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
#include "soft/soft_environment.h"

namespace torvanix::soft {

// FLD m32 and FLD m64: the value exactly (a signalling NaN comes back quieted).
inline ExtendedBits LoadSingle(std::uint32_t bits);
inline ExtendedBits LoadDouble(std::uint64_t bits);

// FSTP m32 and FSTP m64: rounded to nearest even; beyond the range an infinity, below the
// normal range a subnormal or zero; a NaN keeps its sign and top fraction bits, quieted.
inline std::uint32_t StoreSingle(ExtendedBits x);
inline std::uint64_t StoreDouble(ExtendedBits x);

// FLDPI, FLDL2E, FLD1, FLDZ as the unit loads them after a reset.
ExtendedBits LoadPi();
ExtendedBits LoadLog2e();
ExtendedBits LoadOne();
ExtendedBits LoadZero();

// FADD, FSUB, FMUL, FDIV: a op b correctly rounded to 64 bits, ties to even.
inline ExtendedBits Add(ExtendedBits a, ExtendedBits b);
inline ExtendedBits Subtract(ExtendedBits a, ExtendedBits b);
inline ExtendedBits Multiply(ExtendedBits a, ExtendedBits b);
inline ExtendedBits Divide(ExtendedBits a, ExtendedBits b);
// FSQRT: correctly rounded; -0 stays -0; below zero the default NaN.
ExtendedBits SquareRoot(ExtendedBits x);

// FCHS and FABS: the sign bit flipped or cleared, nothing else, so that NaNs stay signalling
// and unsupported encodings pass unchanged, as on the x87.
constexpr ExtendedBits ChangeSign(ExtendedBits x) {
  return {x.significand, static_cast<std::uint16_t>(x.signExponent ^ ExtendedFormat::kSignBit)};
}
constexpr ExtendedBits Absolute(ExtendedBits x) {
  return {x.significand, static_cast<std::uint16_t>(x.signExponent & ~ExtendedFormat::kSignBit)};
}

// FRNDINT: x rounded to an integer, ties to even.
inline ExtendedBits RoundToInteger(ExtendedBits x);
// FSCALE: x times 2 to n truncated towards zero, rounded once (however large n is, so an
// infinity or a zero beyond the range); an infinite n gives an infinity or a zero of x's
// sign, and zero times 2^+inf and infinity times 2^-inf are invalid.
inline ExtendedBits Scale(ExtendedBits x, ExtendedBits n);

// One FPREM step: the remainder of a by divisor with the quotient truncated towards zero.
// When the exponents differ by 64 or more the step is partial, as the x87's is, and
// incomplete is set (C2): with the exponents D apart, the step reduces a modulo the divisor
// times 2^(D - N), N = 32 + D mod 32, leaving the rest a multiple of 32 binades; repeating
// the step on its result finishes the remainder.
inline ExtendedBits PartialRemainder(ExtendedBits a, ExtendedBits divisor, bool& incomplete);
// The same step, but a partial step develops stepBits quotient bits (1 to 63) in place of
// N = 32 + D mod 32: the step of an x87 whose maker chose another N (the manuals allow 32
// to 63), or of one that goes wrong outside that range.
ExtendedBits PartialRemainderWithStep(ExtendedBits a, ExtendedBits divisor, int stepBits,
                                      bool& incomplete);

// FCOMI: how a orders against b.
enum class Order { Below, Equal, Above, Unordered };
inline Order Compare(ExtendedBits a, ExtendedBits b);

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

// The two results of an instruction that pushes one: ST(0) and ST(1) after it.
struct StackPair {
  ExtendedBits top;
  ExtendedBits below;
};

// The instructions under env's control word, raising in env what the x87 raises with every
// exception masked (and the same for an unmasked one, which the unit's next waiting
// instruction then traps on). Operands raise DE when denormal (not beside a NaN or in an
// invalid operation), IE when a signalling NaN or an unsupported encoding.
// FLD m32 and FLD m64: IE for a signalling NaN, DE for a subnormal.
ExtendedBits LoadSingle(std::uint32_t bits, Environment& env);
ExtendedBits LoadDouble(std::uint64_t bits, Environment& env);
// FSTP m32 and FSTP m64, rounded by the rounding control (the precision control does not
// apply): PE, C1, OE, UE; IE for a signalling NaN or an unsupported encoding.
std::uint32_t StoreSingle(ExtendedBits x, Environment& env);
std::uint64_t StoreDouble(ExtendedBits x, Environment& env);
// FLDPI, FLDL2E, FLDL2T, FLDLG2, FLDLN2 rounded by the rounding control; nothing raised.
ExtendedBits LoadPi(Environment& env);
ExtendedBits LoadLog2e(Environment& env);
ExtendedBits LoadLog2Ten(Environment& env);
ExtendedBits LoadLog10Two(Environment& env);
ExtendedBits LoadLnTwo(Environment& env);
// FADD, FSUB, FMUL, FDIV, FSQRT rounded by both fields of the control word; ZE for a finite
// non-zero x / 0. An exact cancellation is -0 when rounding down.
ExtendedBits Add(ExtendedBits a, ExtendedBits b, Environment& env);
ExtendedBits Subtract(ExtendedBits a, ExtendedBits b, Environment& env);
ExtendedBits Multiply(ExtendedBits a, ExtendedBits b, Environment& env);
ExtendedBits Divide(ExtendedBits a, ExtendedBits b, Environment& env);
ExtendedBits SquareRoot(ExtendedBits x, Environment& env);
// FRNDINT by the rounding control, and FSCALE rounded by it at 64 bits: neither obeys the
// precision control.
ExtendedBits RoundToInteger(ExtendedBits x, Environment& env);
ExtendedBits Scale(ExtendedBits x, ExtendedBits n, Environment& env);
// FCOM and FCOMI (quiet false: any NaN raises IE) or FUCOM and FUCOMI (quiet: only a
// signalling NaN or an unsupported encoding does); DE for a denormal.
Order Compare(ExtendedBits a, ExtendedBits b, bool quiet, Environment& env);
// FPREM (nearest false) and FPREM1 (nearest: the quotient rounded to nearest even, an IEEE
// remainder), one step: C2 while partial; complete, the quotient's bits 2, 1, 0 in C0, C3, C1.
ExtendedBits PartialRemainder(ExtendedBits a, ExtendedBits divisor, bool nearest, Environment& env);
// FILD: the integer exactly.
ExtendedBits LoadInteger(std::int64_t value);
// FIST and FISTP of bits 16, 32 or 64: x rounded by the rounding control (towards zero for
// FISTTP, truncating), as a two's-complement pattern; PE when inexact, C1 when rounded up in
// magnitude. A NaN, an infinity, an unsupported encoding or a result beyond the format raise
// IE and give the integer indefinite, the pattern 8000..0.
std::uint64_t StoreInteger(ExtendedBits x, int bits, bool truncating, Environment& env);
// FBLD: 18 packed decimal digits and a sign, in the ExtendedBits layout of the 80-bit memory
// operand (bytes 0 to 7 in the significand, bytes 8 and 9 in the sign and exponent word).
ExtendedBits LoadPackedDecimal(ExtendedBits packed);
// FBSTP: x rounded by the rounding control to 18 packed digits with x's sign (-0 keeps its
// sign byte 80); beyond 18 digits, or a NaN, an infinity or an unsupported encoding, IE and
// the packed indefinite FFFF C000000000000000.
ExtendedBits StorePackedDecimal(ExtendedBits x, Environment& env);
// FXTRACT: x as significand (exponent 0, x's sign) and exponent (an integer value); of a zero,
// ZE, the zero and -inf; of an infinity, it and +inf; a NaN or an unsupported encoding as any
// one-operand instruction gives them, in both.
StackPair Extract(ExtendedBits x, Environment& env);
// FPTAN, F2XM1, FPATAN, FYL2X as above, raising IE (a signalling NaN, an unsupported
// encoding, an invalid operation), DE, ZE (FYL2X of a zero x, y finite), PE when inexact and
// UE for a tiny inexact result; C1 is left clear.
TangentPair<ExtendedBits> PartialTangent(ExtendedBits t, Environment& env);
ExtendedBits TwoToXMinusOne(ExtendedBits x, Environment& env);
ExtendedBits PartialArctangent(ExtendedBits y, ExtendedBits x, Environment& env);
ExtendedBits YLog2X(ExtendedBits y, ExtendedBits x, Environment& env);
// FSIN and FCOS: sin(x pi / p) and cos(x pi / p) correctly rounded, p the x87's 66-bit pi
// C90FDAA22168C234C x 2^-66 (the argument reduced exactly against it, as Intel's and AMD's
// units reduce); from |x| = 2^63 on C2 is set and x comes back unchanged, raising nothing.
// FSINCOS gives the cosine on top of the sine.
ExtendedBits Sine(ExtendedBits x, Environment& env);
ExtendedBits Cosine(ExtendedBits x, Environment& env);
StackPair SineCosine(ExtendedBits x, Environment& env);
// FYL2XP1: y log2(1 + x) correctly rounded for |x| below 1 - sqrt(2) / 2; beyond, the maker's
// (here y log2 of 1 + x rounded).
ExtendedBits YLog2XPlusOne(ExtendedBits y, ExtendedBits x, Environment& env);
// FXAM of a register that holds x: C3 C2 C0 for the class (000 unsupported, 001 NaN, 010
// normal, 011 infinity, 100 zero, 110 denormal, pseudo-denormals included) and C1 for the
// sign. The empty register (101) is the machine's to report.
std::uint16_t Examine(ExtendedBits x);

}  // namespace torvanix::soft

// The inline common paths of the basic instructions declared inline above.
#include "soft/soft_common_path.h"
#include "soft/soft_common_load_store.h"

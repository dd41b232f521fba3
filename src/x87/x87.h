// Thin wrappers around the x87 instructions the floating-point operations use, one each.
//
// Extended values travel as `long double`, which GCC and Clang keep in x87 stack registers:
// "t" is st(0), "u" is st(1), and an input the instruction pops is listed as clobbered. Every
// wrapper is `asm volatile`, so the compiler keeps them in program order, never drops one whose
// result looks unused and never merges or hoists repeated ones out of a loop. Reset empties the
// whole register stack, so it must come first in every operation, before any value is loaded.
// No wrapper reads an exception flag; the only status bit read is C2 of the partial remainder.
#pragma once

#include "base/ieee.h"
#include "base/types.h"

namespace torvanix::x87 {

// The 80-bit working format: 1 sign bit, 15-bit exponent biased by 16383, 64-bit significand.
using Extended = long double;

// FNINIT: 64-bit precision, round to nearest even, every exception masked, stack emptied.
// It also stands as a compiler barrier for memory, so each call of an operation in a loop
// reads its operands afresh and its caller's store of the previous result is not sunk.
inline void Reset() {
  asm volatile("fninit" ::
                   : "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)", "memory");
}

// FNSTCW: the control word as it stands (037F after a reset: 64-bit precision, round to
// nearest, every exception masked).
inline std::uint16_t StoreControlWord() {
  std::uint16_t word;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}
// FLDCW: the control word replaced; a cleared mask bit lets its exception trap.
inline void LoadControlWord(const std::uint16_t& word) {
  asm volatile("fldcw %0" ::"m"(word));
}

// FLD m80: the 80-bit value exactly as stored, whatever its encoding.
inline Extended Load(const ExtendedBits& bits) {
  Extended result;
  asm volatile("fldt %1" : "=t"(result) : "m"(bits));
  return result;
}
// FSTP m80: x exactly, every bit of it, popped.
inline void Store(Extended x, ExtendedBits& destination) {
  asm volatile("fstpt %0" : "=m"(destination) : "t"(x) : "st");
}

// FLD m32: the Single exactly as an Extended.
inline Extended Load(const Single& value) {
  Extended result;
  asm volatile("flds %1" : "=t"(result) : "m"(value));
  return result;
}
// FLD m64: the Double exactly as an Extended.
inline Extended Load(const Double& value) {
  Extended result;
  asm volatile("fldl %1" : "=t"(result) : "m"(value));
  return result;
}

// FSTP m32: x rounded to Single by the current rounding mode, popped.
inline void Store(Extended x, Single& destination) {
  asm volatile("fstps %0" : "=m"(destination) : "t"(x) : "st");
}
// FSTP m64: x rounded to Double by the current rounding mode, popped.
inline void Store(Extended x, Double& destination) {
  asm volatile("fstpl %0" : "=m"(destination) : "t"(x) : "st");
}

// FLDPI: Pi64.
inline Extended LoadPi() {
  Extended result;
  asm volatile("fldpi" : "=t"(result));
  return result;
}
// FLDL2E: Log2e64.
inline Extended LoadLog2e() {
  Extended result;
  asm volatile("fldl2e" : "=t"(result));
  return result;
}
// FLD1: 1.
inline Extended LoadOne() {
  Extended result;
  asm volatile("fld1" : "=t"(result));
  return result;
}
// FLDZ: +0.
inline Extended LoadZero() {
  Extended result;
  asm volatile("fldz" : "=t"(result));
  return result;
}

// The register forms keep st(0) as the destination (st(0) op st(1)), whose AT&T spelling has
// the same meaning in every assembler; the popping forms of FSUB and FDIV differ between
// assemblers. FADDP and FMULP commute, so they mean the same in all of them, and popping b
// spares the compiler a pop of its own when b is not needed afterwards.

// FADDP: a + b rounded to Extended, b popped.
inline Extended Add(Extended a, Extended b) {
  Extended result;
  asm volatile("faddp" : "=t"(result) : "0"(a), "u"(b) : "st(1)");
  return result;
}
// FSUB st(0), st(1): a - b rounded to Extended.
inline Extended Subtract(Extended a, Extended b) {
  Extended result;
  asm volatile("fsub %%st(1), %%st" : "=t"(result) : "0"(a), "u"(b));
  return result;
}
// FMULP: a * b rounded to Extended, b popped.
inline Extended Multiply(Extended a, Extended b) {
  Extended result;
  asm volatile("fmulp" : "=t"(result) : "0"(a), "u"(b) : "st(1)");
  return result;
}
// FDIV st(0), st(1): a / b rounded to Extended.
inline Extended Divide(Extended a, Extended b) {
  Extended result;
  asm volatile("fdiv %%st(1), %%st" : "=t"(result) : "0"(a), "u"(b));
  return result;
}

// FADD m32: a + b, b converted exactly by the instruction.
inline Extended Add(Extended a, const Single& b) {
  asm volatile("fadds %1" : "+t"(a) : "m"(b));
  return a;
}
// FADD m64: a + b, b converted exactly by the instruction.
inline Extended Add(Extended a, const Double& b) {
  asm volatile("faddl %1" : "+t"(a) : "m"(b));
  return a;
}
// FSUB m32: a - b.
inline Extended Subtract(Extended a, const Single& b) {
  asm volatile("fsubs %1" : "+t"(a) : "m"(b));
  return a;
}
// FSUB m64: a - b.
inline Extended Subtract(Extended a, const Double& b) {
  asm volatile("fsubl %1" : "+t"(a) : "m"(b));
  return a;
}
// FMUL m32: a * b.
inline Extended Multiply(Extended a, const Single& b) {
  asm volatile("fmuls %1" : "+t"(a) : "m"(b));
  return a;
}
// FMUL m64: a * b.
inline Extended Multiply(Extended a, const Double& b) {
  asm volatile("fmull %1" : "+t"(a) : "m"(b));
  return a;
}
// FDIV m32: a / b.
inline Extended Divide(Extended a, const Single& b) {
  asm volatile("fdivs %1" : "+t"(a) : "m"(b));
  return a;
}
// FDIV m64: a / b.
inline Extended Divide(Extended a, const Double& b) {
  asm volatile("fdivl %1" : "+t"(a) : "m"(b));
  return a;
}

// FMUL st(0), st(0): x * x rounded to Extended, from one copy of x.
inline Extended Square(Extended x) {
  asm volatile("fmul %%st(0), %%st" : "+t"(x));
  return x;
}
// FSQRT: the square root rounded to Extended (the default NaN for a negative x).
inline Extended SquareRoot(Extended x) {
  asm volatile("fsqrt" : "+t"(x));
  return x;
}
// FCHS: x with its sign flipped.
inline Extended ChangeSign(Extended x) {
  asm volatile("fchs" : "+t"(x));
  return x;
}
// FABS: x with its sign cleared.
inline Extended Absolute(Extended x) {
  asm volatile("fabs" : "+t"(x));
  return x;
}
// FRNDINT: x rounded to an integer by the current rounding mode (nearest even after a reset).
inline Extended RoundToInteger(Extended x) {
  asm volatile("frndint" : "+t"(x));
  return x;
}
// F2XM1: 2 to the x, minus 1, for x from -1 to 1.
inline Extended TwoToXMinusOne(Extended x) {
  asm volatile("f2xm1" : "+t"(x));
  return x;
}
// FSCALE: x times 2 to the power n truncated to an integer.
inline Extended Scale(Extended x, Extended n) {
  asm volatile("fscale" : "+t"(x) : "u"(n));
  return x;
}

// FPREM, repeated while C2 reports a partial remainder: a minus divisor times the quotient
// truncated towards zero, exact, however many steps it takes. For comparisons with the
// hardware; the operations take one step at a time (PartialRemainder), never more than an
// argument of theirs needs, so that a unit whose C2 never clears cannot hold them.
inline Extended Remainder(Extended a, Extended divisor) {
  asm volatile(
      "1:\n\t"
      "fprem\n\t"
      "fnstsw %%ax\n\t"
      "testb $4, %%ah\n\t"  // C2 is bit 10 of the status word
      "jnz 1b"
      : "+t"(a)
      : "u"(divisor)
      : "ax", "cc");
  return a;
}

// FPREM, one step: the partial remainder of a by divisor; incomplete reports C2, set when
// the exponents were too far apart for one step to finish the remainder.
inline Extended PartialRemainder(Extended a, Extended divisor, bool& incomplete) {
  std::uint16_t status;
  asm volatile("fprem\n\tfnstsw %%ax" : "+t"(a), "=a"(status) : "u"(divisor));
  incomplete = (status & 0x0400) != 0;  // C2 is bit 10 of the status word
  return a;
}

// FPTAN: the partial tangent of t, for |t| below 2 to the 63.
// The outputs are plain locals: written straight into the struct's members they made GCC
// keep a copy of the pair in memory as well.
inline TangentPair<Extended> PartialTangent(Extended t) {
  Extended x;
  Extended y;
  asm volatile("fptan" : "=t"(x), "=u"(y) : "0"(t));
  return {x, y};
}
// FPATAN: the arctangent of y / x with the quadrant of (x, y).
inline Extended PartialArctangent(Extended y, Extended x) {
  Extended result;
  asm volatile("fpatan" : "=t"(result) : "0"(x), "u"(y) : "st(1)");
  return result;
}
// FYL2X: y times log2 x in one rounding (-inf for x = 0, the default NaN for x below 0).
inline Extended YLog2X(Extended y, Extended x) {
  Extended result;
  asm volatile("fyl2x" : "=t"(result) : "0"(x), "u"(y) : "st(1)");
  return result;
}

// The comparisons pop both operands (FCOMIP and FSTP, or FCOMPP): the compiler copies a value
// it still needs, and a constant loaded only to be compared with costs no pop of its own.
#if !defined(TORVANIX_X87_387)
// FCOMIP: true when a is above b; false for a NaN on either side.
inline bool IsAbove(Extended a, Extended b) {
  bool above;
  asm volatile("fcomip %%st(1), %%st\n\tfstp %%st(0)"
               : "=@cca"(above)
               : "t"(a), "u"(b)
               : "st", "st(1)");
  return above;
}
// FCOMIP: true when a equals b; false for a NaN on either side.
inline bool IsEqual(Extended a, Extended b) {
  bool zero, ordered;
  asm volatile("fcomip %%st(1), %%st\n\tfstp %%st(0)"
               : "=@cce"(zero), "=@ccnp"(ordered)
               : "t"(a), "u"(b)
               : "st", "st(1)");
  return zero && ordered;
}

// FCOMIP: a compared with b, both popped; the three flags it sets.
inline ComparisonFlags CompareFlags(Extended a, Extended b) {
  ComparisonFlags flags;
  asm volatile("fcomip %%st(1), %%st\n\tfstp %%st(0)"
               : "=@ccc"(flags.carry), "=@cce"(flags.zero), "=@ccp"(flags.parity)
               : "t"(a), "u"(b)
               : "st", "st(1)");
  return flags;
}
#else
// The 387's forms, for a build whose floor is a 386 with a 387 (FCOMI came with the P6):
// FCOMPP and FNSTSW, whose C0, C2 and C3 FCOMI would have put in CF, PF and ZF. FCOMPP raises
// IE for a NaN as FCOMI does.

// FCOMPP: the status word after a compared with b, both popped.
inline std::uint16_t CompareStatus(Extended a, Extended b) {
  std::uint16_t status;
  asm volatile("fcompp\n\tfnstsw %0" : "=a"(status) : "t"(a), "u"(b) : "st", "st(1)");
  return status;
}
inline constexpr std::uint16_t kConditionBits = 0x4500;  // C3, C2 and C0
// True when a is above b (C3, C2 and C0 clear); false for a NaN on either side.
inline bool IsAbove(Extended a, Extended b) {
  return (CompareStatus(a, b) & kConditionBits) == 0;
}
// True when a equals b (C3 alone); false for a NaN on either side.
inline bool IsEqual(Extended a, Extended b) {
  return (CompareStatus(a, b) & kConditionBits) == 0x4000;
}
// a compared with b, both popped; the flags FCOMI would set.
inline ComparisonFlags CompareFlags(Extended a, Extended b) {
  const std::uint16_t status = CompareStatus(a, b);
  ComparisonFlags flags;
  flags.carry = (status & 0x0100) != 0;   // C0
  flags.parity = (status & 0x0400) != 0;  // C2
  flags.zero = (status & 0x4000) != 0;    // C3
  return flags;
}
#endif

}  // namespace torvanix::x87

// The numbers the x87 family fixes for every unit of it, each defined once with its meaning:
// the constants its loads give after a reset (rounding to nearest) and the values the
// operations and the probes form from them exactly, and the sizes of FPREM's steps.
#pragma once

#include "base/ieee.h"

namespace torvanix {

// FLDPI: Pi64, pi rounded to 64 bits, 3.14159265358979323851 (5.0E-20 above pi).
inline constexpr ExtendedBits kPi64 = {0xC90FDAA22168C235, 0x4000};
// FLDL2E: Log2e64, log2 e rounded to 64 bits, 1.4426950408889634074.
inline constexpr ExtendedBits kLog2e64 = {0xB8AA3B295C17F0BC, 0x3FFF};
// FLDL2T: log2 10 rounded to 64 bits, 3.3219280948873623479 (the rest of it lies below half
// a unit, so rounding up gives the next value).
inline constexpr ExtendedBits kLog2Ten64 = {0xD49A784BCD1B8AFE, 0x4000};
// FLDLG2: log10 2 rounded to 64 bits, 0.30102999566398119521.
inline constexpr ExtendedBits kLog10Two64 = {0x9A209A84FBCFF799, 0x3FFD};
// FLD1: 1, exactly.
inline constexpr ExtendedBits kExtendedOne = {ExtendedFormat::kIntegerBit, 0x3FFF};

// LnTwo64: 1 / Log2e64 rounded to 64 bits, 0.69314718055994530943, the factor by which the
// operations turn log2 x into ln x; ln 2 itself rounds to the same value, which FLDLN2 loads.
inline constexpr ExtendedBits kLnTwo64 = {0xB17217F7D1CF79AC, 0x3FFE};

// Pi64 / 4 (the upper end of FPTAN's range as the 8087 family documents it), Pi64 / 2 and
// 2 x Pi64 (the reduction's divisor): Pi64's significand one or two binades apart, exact.
inline constexpr ExtendedBits kQuarterPi64 = {kPi64.significand, 0x3FFE};
inline constexpr ExtendedBits kHalfPi64 = {kPi64.significand, 0x3FFF};
inline constexpr ExtendedBits kTwoPi64 = {kPi64.significand, 0x4001};

// 2^63: from this magnitude on FSIN, FCOS, FSINCOS and FPTAN leave their finite operand
// alone and set C2; kTrigonometricRangeExponent is its unbiased exponent.
inline constexpr int kTrigonometricRangeExponent = 63;
inline constexpr ExtendedBits kTrigonometricRangeEnd = {
    ExtendedFormat::kIntegerBit, ExtendedFormat::kBias + kTrigonometricRangeExponent};

// The packed decimal indefinite FBSTP stores for an invalid operand or an empty register:
// bytes FF FF C0 00 ... 00 from the top.
inline constexpr ExtendedBits kPackedIndefinite = {0xC000000000000000, 0xFFFF};

// One FPREM step finishes the remainder when the operands' exponents lie less than this far
// apart.
inline constexpr int kCompleteStepGap = 64;
// Further apart, by D binades, a step is partial: it develops N bits of the quotient, N
// chosen by the maker from 32 to 63 (the manuals leave it to the implementation), and leaves
// a remainder below the divisor times 2^(D - N) for the steps after it.
inline constexpr int kFewestPartialStepBits = 32;
inline constexpr int kMostPartialStepBits = 63;

}  // namespace torvanix

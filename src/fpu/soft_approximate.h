// The fast paths of the four elementary primitives: each result to about 2^-110 relative in
// 128-bit fixed point, with a proven error bound for the rounding test. Exposed for the
// tests, which hold every bound against MPFR.
#pragma once

#include "fpu/soft_fixed.h"

namespace torvanix::soft {

// 2^x - 1 for a finite x with 0 < |x| < 1.
Approximation ApproximateTwoToXMinusOne(const FiniteOperand& x);
// y log2 x for finite non-zero y and a finite positive x that is not a power of two.
Approximation ApproximateYLog2X(const FiniteOperand& y, const FiniteOperand& x);
// tan t for a finite t with 0 < |t| <= Pi64 / 4.
Approximation ApproximateTangent(const FiniteOperand& t);
// The angle of (x, y) for finite x and y, not both zero and y not zero.
Approximation ApproximateArctangent(const FiniteOperand& y, const FiniteOperand& x);

}  // namespace torvanix::soft

// Every floating-point operation as an inline function over a unit, so a timed loop runs the
// whole computation with no call in between; the FloatUnit tables hold their out-of-line
// copies. The sequences come from the headers below, each resetting the unit, loading its
// operands, settling its domain cases, computing and rounding once more to its type; on the
// x87 every call does all of it, as the wrappers are volatile and the reset is a memory
// barrier. This file adds the two Double operations that need no arithmetic.
#pragma once

#include "base/ieee.h"
#include "base/types.h"
#include "fpu/float_arith.h"
#include "fpu/float_atan.h"
#include "fpu/float_exp_log.h"
#include "fpu/float_power.h"
#include "fpu/float_trig.h"
#include "fpu/float_unit.h"
#include "soft/software_unit.h"
#if TORVANIX_HAS_X87
#include "x87/x87_unit.h"
#endif

namespace torvanix {

// Both units give the sequences every instruction they use.
static_assert(ExtendedUnit<SoftwareUnit>);
#if TORVANIX_HAS_X87
static_assert(ExtendedUnit<X87Unit>);
#endif

// Returns x with its sign bit cleared and every other bit as it was; no unit is involved.
inline Double AbsoluteDouble(const Double& x) {
  return DoubleFromBits(DoubleBits(x) & ~DoubleFormat::kSignBit);
}

// Compares r with v exactly on unit U: unordered when either is a NaN, so a NaN is never
// greater.
template <ExtendedUnit U>
inline Ordering CompareDouble(const Double& r, const Double& v) {
  U::Reset();
  const typename U::Value left = U::Load(r);
  const typename U::Value right = U::Load(v);
  if (U::IsAbove(left, right)) return Ordering::Greater;
  if (U::IsAbove(right, left)) return Ordering::Less;
  if (U::IsEqual(left, right)) return Ordering::Equal;
  return Ordering::Unordered;
}

}  // namespace torvanix

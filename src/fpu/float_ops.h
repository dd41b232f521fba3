// Every floating-point operation as an inline function, so a timed loop runs the whole
// computation with no call in between; the FloatUnit table holds their out-of-line copies.
// The x87 sequences come from the headers below, each resetting the unit, loading its
// operands, settling its domain cases, computing and rounding once more to its type; every
// call does all of it, as the wrappers are volatile and the reset is a memory barrier. This
// file adds the two Double operations that work on the bits alone.
#pragma once

#include "base/ieee.h"
#include "base/types.h"
#include "fpu/float_arith.h"
#include "fpu/float_atan.h"
#include "fpu/float_exp_log.h"
#include "fpu/float_power.h"
#include "fpu/float_trig.h"
#include "fpu/float_unit.h"

namespace torvanix {

// Returns x with its sign bit cleared and every other bit as it was; the unit is not involved.
inline Double AbsoluteDouble(Double x) {
  return DoubleFromBits(DoubleBits(x) & ~DoubleFormat::kSignBit);
}

// Compares r with v exactly: unordered when either is a NaN, so a NaN is never greater.
inline Ordering CompareDouble(Double r, Double v) {
  if (r > v) return Ordering::Greater;
  if (r < v) return Ordering::Less;
  if (r == v) return Ordering::Equal;
  return Ordering::Unordered;
}

}  // namespace torvanix

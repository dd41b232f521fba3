// Every floating-point operation as an inline function, so a timed loop runs the whole
// computation with no call in between; the FloatUnit table holds their out-of-line copies.
// Each x87 operation resets the unit, loads its operands, settles its domain cases, computes
// and rounds once more to its type, and every call does all of it: the wrappers are volatile
// and the reset is a memory barrier, so repeated calls are neither merged nor hoisted.
// Every step is forced inline so that even the long ones (sine, power) carry no call.
#pragma once

#include <cstring>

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
  return DoubleFromBits(DoubleBits(x) & 0x7FFFFFFFFFFFFFFF);
}

// Compares r with v exactly: unordered when either is a NaN, so a NaN is never greater.
inline Ordering CompareDouble(Double r, Double v) {
  if (r > v) return Ordering::Greater;
  if (r < v) return Ordering::Less;
  if (r == v) return Ordering::Equal;
  return Ordering::Unordered;
}

// Stores the bits of a Single result in a variable; no rounding, check or conversion.
inline void StoreSingle(Single result, Single& variable) {
  std::memcpy(&variable, &result, sizeof variable);
}
// Stores, copies or saves the bits of a Double into a variable or temporary, unchanged.
inline void StoreDouble(Double source, Double& variable) {
  std::memcpy(&variable, &source, sizeof variable);
}

}  // namespace torvanix

// The classes of operands that leave an operation's arithmetic core, shared by the software
// unit's operations: which classes are finite, and the result when an operand is a NaN or
// an encoding the unit does not support.
#pragma once

#include "fpu/soft_round.h"

namespace torvanix::soft {

// True for the classes that hold a finite value (zeros, denormals of both kinds, normals).
constexpr bool IsFinite(ExtendedClass kind) {
  return kind <= ExtendedClass::Normal;
}
// True for the classes that make the result a NaN whatever the operation: NaNs and
// unsupported encodings.
constexpr bool IsNaNOrUnsupported(ExtendedClass kind) {
  return kind >= ExtendedClass::NaN;
}

// Returns the result of an operation one of whose operands is a NaN or unsupported: an
// unsupported encoding on either side is an invalid operand and gives the default NaN even
// beside a NaN; otherwise the NaN pick of the two.
inline ExtendedBits NaNResult(ExtendedBits a, ExtendedClass aKind, ExtendedBits b,
                              ExtendedClass bKind) {
  if (aKind == ExtendedClass::Unsupported || bKind == ExtendedClass::Unsupported) {
    return DefaultNaN();
  }
  return PropagateNaN(a, b);
}
// The same for an operation of one operand.
inline ExtendedBits NaNResult(ExtendedBits x, ExtendedClass kind) {
  return kind == ExtendedClass::Unsupported ? DefaultNaN() : QuietNaN(x);
}

// Returns the sign bit of an encoding as a bool.
constexpr bool SignOf(ExtendedBits x) {
  return (x.signExponent & ExtendedFormat::kSignBit) != 0;
}

}  // namespace torvanix::soft

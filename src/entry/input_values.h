// The only line read: a prompt, one edited line, and its comma-separated numbers
// assigned to Single or Double variables.
#pragma once

#include <initializer_list>
#include <span>

#include "base/types.h"
#include "entry/parse_number.h"
#include "screen/console.h"

namespace torvanix {

// A variable that receives one field of the line: a Single or a Double.
struct InputTarget {
  InputTarget(Single& variable) : single(&variable) {}   // NOLINT: converts on purpose
  InputTarget(Double& variable) : double_(&variable) {}  // NOLINT: converts on purpose

  Precision type() const { return single != nullptr ? Precision::Single : Precision::Double; }

  Single* single = nullptr;
  Double* double_ = nullptr;
};

// Writes prompt and "? ", reads a line and assigns its fields to targets in order. A line
// that does not fit the targets gets "?Redo from start" (after "Overflow" for a constant
// wider than 16 bits) and is asked for again; no target changes until a line is accepted.
// The break key ends the program instead of returning.
void InputValues(Console& console, const String& prompt, std::span<const InputTarget> targets);

inline void InputValues(Console& console, const String& prompt,
                        std::initializer_list<InputTarget> targets) {
  InputValues(console, prompt, std::span<const InputTarget>(targets.begin(), targets.size()));
}

}  // namespace torvanix

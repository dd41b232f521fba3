// The texts of the benchmark screens that the tests of their rows compare with.
#pragma once

#include <string>

namespace torvanix::testing {

inline const std::string kTwoSinglePrompt =
    "Please enter two single precision numbers separated by a comma? ";
inline const std::string kTwoDoublePrompt =
    "Please enter two double precision reals separated by a comma? ";
inline const std::string kOneSinglePrompt = "Please enter a single precision real? ";
inline const std::string kOneDoublePrompt = "Please enter a double precision real? ";

// Returns the result row of a phase whose result has the given number text.
inline std::string ResultRow(const std::string& numberText) {
  return "The result is " + numberText + "  Please hit any key to continue";
}

}  // namespace torvanix::testing

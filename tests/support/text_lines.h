// A report's text split into its lines, for the tests of the command-line modes.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace torvanix::testing {

// Returns the lines of text without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace torvanix::testing

// The values of the command line's options, each read into the line by its option: counts,
// seconds, a seed, K/N, the unit and the names and files that the checks look at later.
#pragma once

#include <string>
#include <string_view>

#include "control/command_line.h"

namespace torvanix {

// Each reads the value of its option into line and returns the error, or "" when the value
// is one the option takes.
std::string ReadRepeat(CommandLine& line, std::string_view value);
std::string ReadCompareCount(CommandLine& line, std::string_view value);
std::string ReadPatience(CommandLine& line, std::string_view value);
std::string ReadSeed(CommandLine& line, std::string_view value);
std::string ReadJobs(CommandLine& line, std::string_view value);
std::string ReadShard(CommandLine& line, std::string_view value);
std::string ReadUnit(CommandLine& line, std::string_view value);
// These take the value as it stands; the checks after the whole line has been read look at
// what the names are.
std::string ReadOnly(CommandLine& line, std::string_view value);
std::string ReadExhaustive(CommandLine& line, std::string_view value);
std::string ReadSvg(CommandLine& line, std::string_view value);
std::string ReadMergeFile(CommandLine& line, std::string_view value);
std::string ReadEvalName(CommandLine& line, std::string_view value);
std::string ReadEvalProbe(CommandLine& line, std::string_view value);

}  // namespace torvanix

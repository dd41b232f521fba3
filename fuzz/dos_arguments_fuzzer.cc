// Arbitrary DOS command tails, split into the program's arguments as the DOS program splits
// them: a quote is left in an argument only where the other kind of quote held it, every
// option is in lower case, the split of the arguments written back as a tail (quoted where
// they hold a blank or a quote) is the same arguments, and the command line reads them (a
// refusal in one line of printable text).
//
// Input: the command tail, as DOS passes it after the program's name.
#include <string>
#include <string_view>
#include <vector>

#include "barepc/dos_arguments.h"
#include "control/command_line.h"
#include "fuzz/fuzz_target.h"

namespace torvanix::fuzzing {
namespace {

// Returns argument as a word of a tail: as it is, or in double quotes where it holds a blank
// or a quote, each double quote in it in single quotes between two such stretches.
std::string WordOf(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\r\n\"'") == std::string::npos) {
    return argument;
  }
  std::string word = "\"";
  for (const char c : argument) word += c == '"' ? std::string("\"'\"'\"") : std::string(1, c);
  return word + "\"";
}

// Returns arguments written as a tail that splits into them again.
std::string TailOf(const std::vector<std::string>& arguments) {
  std::string tail;
  for (const std::string& argument : arguments) tail += " " + WordOf(argument);
  return tail;
}

void CheckTail(std::string_view tail) {
  const std::vector<std::string> arguments = bare::DosArguments(tail);
  for (const std::string& argument : arguments) {
    for (const char quote : {'"', '\''}) {
      const char other = quote == '"' ? '\'' : '"';
      Require(argument.find(quote) == std::string::npos ||
                  tail.find(other) != std::string_view::npos,
              "a quote is left only where the other kind held it");
    }
    if (argument.starts_with("-")) {
      for (const char c : argument) Require(c < 'A' || c > 'Z', "an option is in lower case");
    }
  }
  Require(bare::DosArguments(TailOf(arguments)) == arguments,
          "the arguments written back split into themselves");
  std::vector<const char*> line;
  for (const std::string& argument : arguments) line.push_back(argument.c_str());
  const CommandLine read = ParseCommandLine(line);
  if (read.mode == RunMode::Usage) {
    for (const char c : read.error) Require(c >= 0x20 && c < 0x7F, "a refusal is printable");
  }
}

}  // namespace
}  // namespace torvanix::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  torvanix::fuzzing::CheckTail(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}

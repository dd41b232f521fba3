#include "barepc/boot_mode.h"

#include "report/report_text.h"

namespace torvanix::bare {

namespace {

constexpr std::string_view kBlanks = " \t\r\n";
constexpr std::size_t kMostWords = 4;

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Returns text in lower case, ASCII letters alone changed.
std::string Lowered(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// Returns the count of runs that text gives, 1 to kMostRepeats in decimal digits, or 0.
int RepeatCount(const std::string& text) {
  int count = 0;
  for (const char c : text) {
    if (c < '0' || c > '9' || text.size() > 4) return 0;
    count = count * 10 + (c - '0');
  }
  return count <= kMostRepeats ? count : 0;
}

}  // namespace

std::optional<ModeRequest> ModeNamed(std::string_view text) {
  // Step 1: the words, in lower case; one more than any mode has tells of too many.
  std::string words[kMostWords + 1];
  std::size_t count = 0;
  for (std::string_view rest = Trimmed(text); !rest.empty() && count <= kMostWords; ++count) {
    const std::size_t end = rest.find_first_of(kBlanks);
    words[count] = Lowered(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : Trimmed(rest.substr(end));
  }
  // Step 2: the mode, then its unit, then the benchmarks' runs.
  ModeRequest request;
  if (words[0] == "menus") {
    request.mode = BootMode::Menus;
  } else if (words[0] == "check") {
    request.mode = BootMode::Check;
  } else if (words[0] == "bench") {
    request.mode = BootMode::Bench;
  } else {
    return std::nullopt;
  }
  std::size_t next = 1;
  if (words[next] == "software") {
    request.softwareUnit = true;
    ++next;
  }
  if (request.mode == BootMode::Bench && words[next] == "repeat") {
    request.repeat = RepeatCount(words[next + 1]);
    if (request.repeat == 0) return std::nullopt;
    next += 2;
  }
  if (next != count) return std::nullopt;
  return request;
}

std::string ModeWords(std::string_view commandLine) {
  const std::string_view line = Trimmed(commandLine);
  const std::size_t end = line.find_first_of(kBlanks);
  const std::string_view first = line.substr(0, end);
  const bool isFileName = first.find_first_of("./") != std::string_view::npos;
  if (!isFileName) return std::string(line);
  return end == std::string_view::npos ? std::string() : std::string(Trimmed(line.substr(end)));
}

ModeChoice ChoiceOf(const std::optional<std::string>& given, std::string_view origin) {
  ModeChoice choice;
  if (!given) return choice;
  if (const std::optional<ModeRequest> request = ModeNamed(*given)) {
    choice.request = *request;
    return choice;
  }
  choice.note = std::string(origin) + " names no mode ('" + PrintableText(Trimmed(*given)) +
                "'; the modes: menus, check, bench, each with software after it, and bench "
                "repeat N): the menus run";
  return choice;
}

std::optional<BootMode> ModeOfKey(char key) {
  if (key == 'c' || key == 'C') return BootMode::Check;
  if (key == 'm' || key == 'M') return BootMode::Menus;
  return std::nullopt;
}

const char* ModeName(BootMode mode) {
  switch (mode) {
    case BootMode::Menus:
      return "the menus";
    case BootMode::Check:
      return "the check";
    case BootMode::Bench:
      return "the benchmarks";
  }
  return "";
}

}  // namespace torvanix::bare

#include "barepc/boot_mode.h"

#include "report/report_text.h"

namespace torvanix::bare {

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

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

}  // namespace

std::optional<BootMode> ModeNamed(std::string_view text) {
  if (Lowered(Trimmed(text)) == "check") return BootMode::Check;
  return std::nullopt;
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
  if (const std::optional<BootMode> mode = ModeNamed(*given)) {
    choice.mode = *mode;
    return choice;
  }
  choice.note = std::string(origin) + " names no mode ('" + PrintableText(Trimmed(*given)) +
                "'; the modes: check): the check runs";
  return choice;
}

std::optional<BootMode> ModeOfKey(char key) {
  if (key == 'c' || key == 'C') return BootMode::Check;
  return std::nullopt;
}

}  // namespace torvanix::bare

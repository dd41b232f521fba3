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

std::optional<ModeRequest> ModeNamed(std::string_view text) {
  // The words, in lower case.
  std::string words[3];
  std::size_t count = 0;
  for (std::string_view rest = Trimmed(text); !rest.empty() && count < 3; ++count) {
    const std::size_t end = rest.find_first_of(kBlanks);
    words[count] = Lowered(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : Trimmed(rest.substr(end));
  }
  if (words[0] != "check") return std::nullopt;
  if (count == 1) return ModeRequest{};
  if (count == 2 && words[1] == "software") return ModeRequest{BootMode::Check, true};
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
  if (const std::optional<ModeRequest> request = ModeNamed(*given)) {
    choice.request = *request;
    return choice;
  }
  choice.note = std::string(origin) + " names no mode ('" + PrintableText(Trimmed(*given)) +
                "'; the modes: check, check software): the check runs";
  return choice;
}

std::optional<BootMode> ModeOfKey(char key) {
  if (key == 'c' || key == 'C') return BootMode::Check;
  return std::nullopt;
}

}  // namespace torvanix::bare

#include "barepc/dos_arguments.h"

namespace torvanix::bare {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

char Lowered(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Returns the words of tail as typed, quotes taken out: a stretch in double quotes, or in
// single quotes as the report's replay lines give a probe's name, is one word.
std::vector<std::string> Words(std::string_view tail) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  char quote = 0;  // the quote that opened the stretch the word is in, or 0
  for (const char c : tail) {
    if ((c == '"' || c == '\'') && (quote == 0 || quote == c)) {
      quote = quote == 0 ? c : 0;
      inWord = true;
    } else if (IsBlank(c) && quote == 0) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

std::string LowerCase(std::string_view text) {
  std::string lower;
  for (const char c : text) lower += Lowered(c);
  return lower;
}

// Returns the option a DOS switch (its text after the slash) stands for.
std::string OptionOf(std::string_view name) {
  if (name == "?" || name == "h") return "--help";
  if (name == "i") return "--instructions";
  std::string option = "--" + std::string(name);
  if (const std::size_t colon = option.find(':'); colon != std::string::npos) option[colon] = '=';
  return option;
}

}  // namespace

std::vector<std::string> DosArguments(std::string_view tail) {
  std::vector<std::string> arguments;
  // Once --eval and its name have come, the operands that follow keep their case.
  int evalWords = 0;
  for (const std::string& typed : Words(tail)) {
    const bool isOption = typed.size() >= 2 && (typed[0] == '/' || typed[0] == '-');
    if (!isOption && evalWords == 2) {
      arguments.push_back(typed);
      continue;
    }
    const std::string word = LowerCase(typed);
    const std::size_t before = arguments.size();
    if (word.size() < 2 || word[0] != '/') {
      arguments.push_back(word);
    } else {
      // Each switch of the word, from one slash to the next.
      for (std::size_t start = 1; start < word.size();) {
        std::size_t end = word.find('/', start);
        if (end == std::string::npos) end = word.size();
        if (end > start)
          arguments.push_back(OptionOf(std::string_view(word).substr(start, end - start)));
        start = end + 1;
      }
    }
    if (arguments.size() == before) continue;  // slashes alone, no switch between them
    // --eval, then its name (in the same word after "=", or the next), then its operands.
    const std::string& last = arguments.back();
    if (last == "--eval") {
      evalWords = 1;
    } else if (last.starts_with("--eval=") || (evalWords == 1 && !isOption)) {
      evalWords = 2;
    } else if (isOption) {
      evalWords = 0;
    }
  }
  return arguments;
}

const char* DosUsageText() {
  return "usage: TORVANIX [/UNIT HARDWARE|SOFTWARE] [/PATIENCE SECONDS] "
         "[/CHECK [/I | /VERBOSE] | /BENCH [/REPEAT N] | /EVAL NAME OPERAND... | /EVAL /PROBE NAME "
         "| /? | /VERSION]";
}

const char* DosHelpText() {
  return "\n"
         "  TORVANIX [/UNIT U]              the menus on the screen\n"
         "  TORVANIX /CHECK [/VERBOSE]      check the unit's results, one line per case\n"
         "  TORVANIX /CHECK /I              check the unit's instructions, one line each\n"
         "  TORVANIX /BENCH [/REPEAT N]     time the 24 benchmark loops\n"
         "  TORVANIX /EVAL NAME OPERAND...  one instruction or operation on both units\n"
         "  TORVANIX /EVAL /PROBE NAME      one probe of the check, as the check runs it\n"
         "  TORVANIX /?                     this text\n"
         "  TORVANIX /VERSION               the version\n"
         "\n"
         "Each switch is an option of the Linux program's in DOS's form, and either form\n"
         "goes, in either case: /CHECK or --check, /I or --instructions, /? or --help,\n"
         "/UNIT:SOFTWARE or --unit software. The reports are the Linux program's, with\n"
         "the check's heading (the processor, the x87, CR0) and the probes only a machine\n"
         "without an operating system shows, which the program runs from DOS too. They go\n"
         "to standard output, lines ending in CR LF, so that a file keeps them:\n"
         "TORVANIX /CHECK > REPORT.TXT. The last line of the check is \"torvanix exit N\".\n"
         "\n"
         "/UNIT SOFTWARE computes on the software unit, in integer arithmetic alone; with\n"
         "no x87 it is the only unit. /PATIENCE SECONDS is how long one probe may take\n"
         "(5). --json, --compare and --merge are the Linux program's alone.\n"
         "\n"
         "TORVANIX needs a 386 or later with DOS in real mode, and 1.8 MB of extended\n"
         "memory (XMS from HIMEM.SYS, or without it the BIOS's). It leaves DOS as it\n"
         "found it. Where EMM386 or another memory manager, or Windows, runs DOS in\n"
         "virtual-8086 mode, it says so and stops: boot DOS without it.\n"
         "\n"
         "Exit status (ERRORLEVEL): 0 done or every case and probe passed, 1 a case or\n"
         "probe failed, 2 the arguments were not understood or TORVANIX cannot run on\n"
         "this PC, 3 the report could not be written (the disk is full), 4 the program\n"
         "had to stop (the line before says why), 130 Ctrl-C or Ctrl-Break stopped it.\n";
}

}  // namespace torvanix::bare

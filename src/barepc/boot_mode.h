// What runs at boot, and who chose it: the floppy's TORVANIX.CFG (one line) or the Multiboot
// command line names the mode for a script, and a key pressed during the two-second prompt
// at boot chooses for a person. The modes: the menus (the default, as the program starts
// with no argument), the check, and the benchmarks' loops (--bench, its report as the check's
// goes); each on the x87 where there is one, or with "software" on the software unit.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace torvanix::bare {

enum class BootMode { Menus, Check, Bench };

// A mode and its unit, as a configuration names them.
struct ModeRequest {
  BootMode mode = BootMode::Menus;
  bool softwareUnit = false;  // "... software": the software unit, even where there is an x87
  int repeat = 0;             // "bench repeat N": the runs of each loop, 0 for one
};

// The most runs "bench repeat N" takes.
inline constexpr int kMostRepeats = 1000;

// Returns what text asks for, in any case, with blanks and line ends around and between the
// words: "menus", "check" or "bench", then "software" or not, and for "bench" then "repeat N"
// or not; or nothing where it names no mode.
std::optional<ModeRequest> ModeNamed(std::string_view text);

// Returns the words of a Multiboot command line that choose the mode: all but the first where
// the first is the kernel's file name, as QEMU and GRUB put it ("torvanix.elf check").
std::string ModeWords(std::string_view commandLine);

// The choice made at boot.
struct ModeChoice {
  ModeRequest request;
  bool byPerson = false;  // a key at the prompt chose, not a file or command line
  std::string note;       // a line for the prompt where the given text named no mode
};

// Returns the choice that given (the configuration's or command line's text, nothing where
// there was none) and origin ("TORVANIX.CFG") make: its mode, or the menus with a note.
ModeChoice ChoiceOf(const std::optional<std::string>& given, std::string_view origin);

// Returns the mode a key of the prompt chooses ('C' for the check, 'M' for the menus, in
// either case), or nothing.
std::optional<BootMode> ModeOfKey(char key);

// Returns the mode's name as the prompt says it: "the menus", "the check", "the benchmarks".
const char* ModeName(BootMode mode);

}  // namespace torvanix::bare

// What runs at boot, and who chose it: the floppy's TORVANIX.CFG (one line) or the Multiboot
// command line names the mode for a script, and a key pressed during the two-second prompt
// at boot chooses for a person. Today the one mode is the check, on the x87 where there is
// one or, asked for by "check software", on the software unit.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace torvanix::bare {

enum class BootMode { Check };

// A mode and its unit, as a configuration names them.
struct ModeRequest {
  BootMode mode = BootMode::Check;
  bool softwareUnit = false;  // "check software": the software unit, even where there is an x87
};

// Returns what text asks for ("check" or "check software", in any case, with blanks and line
// ends around and between the words), or nothing where it names no mode.
std::optional<ModeRequest> ModeNamed(std::string_view text);

// Returns the words of a Multiboot command line that choose the mode: all but the first where
// the first is the kernel's file name, as QEMU and GRUB put it ("torvanix.elf check").
std::string ModeWords(std::string_view commandLine);

// The choice made at boot.
struct ModeChoice {
  ModeRequest request;
  bool byPerson = false;  // a key at the prompt chose, not a file or command line
  std::string note;       // a line for the report where the given text named no mode
};

// Returns the choice that given (the configuration's or command line's text, nothing where
// there was none) and origin ("TORVANIX.CFG") make: its mode, or the check with a note.
ModeChoice ChoiceOf(const std::optional<std::string>& given, std::string_view origin);

// Returns the mode a key of the prompt chooses ('c' or 'C' for the check), or nothing.
std::optional<BootMode> ModeOfKey(char key);

}  // namespace torvanix::bare

// The DOS program's command line: the command tail DOS passes whole, split into the program's
// own arguments, and the program's help for DOS.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace torvanix::bare {

// Returns the arguments of tail. Words stand between blanks or tabs, a double-quoted stretch
// inside one ("fstp m32"), and every word is taken in lower case, as a DOS user may type
// either (the program's names are lower case), but the operands of --eval, which keep the case
// they were typed in (hex digits are read in both). A DOS switch is
// an option's synonym: /? for --help, /I for --instructions, /NAME for --NAME (/CHECK, /BENCH,
// /EVAL), /NAME:VALUE for --NAME=VALUE (/UNIT:SOFTWARE); several may stand together, as
// /CHECK/I.
std::vector<std::string> DosArguments(std::string_view tail);

// Returns the usage line that follows an error in the arguments.
const char* DosUsageText();
// Returns the help text, after its first line (the program and its version).
const char* DosHelpText();

}  // namespace torvanix::bare

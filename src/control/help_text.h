// The usage line of the command line's errors, and the text of --help.
#pragma once

namespace torvanix {

// Returns the one line that follows every usage error.
const char* UsageText();

// Returns the text of --help, the version in its first line.
const char* HelpText();

}  // namespace torvanix

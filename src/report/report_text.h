// The text pieces that the scriptable reports of --check, --bench and --compare share: bit
// patterns in hex and as number text, padded columns, shares and times, and arguments
// escaped for the command line's errors.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/types.h"

namespace torvanix {

// Returns the pattern as upper-case hex: 8 digits for a Single, 16 for a Double.
std::string PatternText(std::uint64_t bits, Precision type);

// Returns the number text of the Single or Double whose pattern is bits.
String ResultText(std::uint64_t bits, Precision type);

// Returns the name of the type as the reports write it: "Single" or "Double".
const char* TypeName(Precision type);

// Returns text followed by blanks up to width characters; longer text is left whole.
std::string PadRight(std::string_view text, std::size_t width);

// Returns blanks up to width characters followed by text; longer text is left whole.
std::string PadLeft(std::string_view text, std::size_t width);

// Returns part / whole as a percentage with four decimals, rounded down, in integers so that
// the text is the same everywhere: "99.9987" (and "0.0000" for a whole of 0).
std::string ShareText(std::uint64_t part, std::uint64_t whole);

// Returns text as it can be shown on any terminal: printable ASCII as it is, a backslash
// doubled and every other byte (control characters, and all of UTF-8 beyond ASCII) as \xNN,
// so that an argument echoed in an error can neither drive the terminal nor hide a byte.
std::string PrintableText(std::string_view text);
// Returns text in single quotes, escaped as PrintableText escapes it.
std::string QuotedText(std::string_view text);
// Returns text as one word of a shell's command line: as it is without a blank, in single
// quotes with one, in double quotes where it holds a single quote (text holds no double
// quote, backslash, dollar sign or backquote).
std::string CommandWord(std::string_view text);

// Returns text with its ASCII letters in lower case, so that names match in any case.
std::string LowerCase(std::string_view text);

// Returns nanoseconds with two decimals, as "12.34".
std::string NanosecondsText(double nanoseconds);

}  // namespace torvanix

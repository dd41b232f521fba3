// Print statements: strings, numbers and tab stops placed at the cursor by the fit rule.
#pragma once

#include "base/types.h"
#include "screen/screen.h"

namespace torvanix {

// What follows a print item: nothing, the next 14-column zone, or a new line.
enum class PrintSep { Join, Zone, EndLine };

// Starts a print statement on the screen; output goes to the cursor as it stands.
void BeginPrint(Screen& screen);
// Prints text as one item, starting a new row first if it would not fit on this one.
void PrintString(Screen& screen, const String& text, PrintSep sep);
// Prints the Integer's text and one blank.
void PrintInteger(Screen& screen, Integer value, PrintSep sep);
// Prints the Single's text and one blank.
void PrintSingle(Screen& screen, Single value, PrintSep sep);
// Prints the Double's text and one blank.
void PrintDouble(Screen& screen, Double value, PrintSep sep);
// Writes blanks up to column n (folded into the row), starting a new row if n lies behind.
void PrintTab(Screen& screen, int n);

}  // namespace torvanix

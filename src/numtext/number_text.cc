#include "numtext/number_text.h"

namespace torvanix {

String NumberText(Integer value) {
  // Step 1: the sign position; the magnitude of -32768 needs more than 16 bits.
  int magnitude = value;
  String text(1, magnitude < 0 ? '-' : ' ');
  if (magnitude < 0) magnitude = -magnitude;
  // Step 2: the decimal digits without leading zeros.
  char digits[6];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (count > 0) text.push_back(digits[--count]);
  return text;
}

}  // namespace torvanix

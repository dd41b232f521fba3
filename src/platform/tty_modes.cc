/*
 * Edits a copy of the found modes, so whatever is not named here carries over unchanged.
 */
#include "platform/tty_modes.h"

#include <unistd.h>

namespace torvanix {

termios ProgramModes(const termios& found) {
  termios modes = found;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP);
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  modes.c_lflag |= ISIG | NOFLSH;
  modes.c_cc[VINTR] = 0x03;  // Ctrl-C, the break key
  modes.c_cc[VQUIT] = _POSIX_VDISABLE;
  modes.c_cc[VSUSP] = _POSIX_VDISABLE;
  // A read waits, without a timer, until one byte is there.
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

}  // namespace torvanix

#include "platform/curses_terminal.h"

namespace torvanix {

std::unique_ptr<Terminal> OpenCursesTerminal(int& width, std::string& error) {
  width = 80;
  error = "the terminal layer is not built yet";
  return nullptr;
}

}  // namespace torvanix

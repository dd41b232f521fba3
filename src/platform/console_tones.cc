#include "platform/console_tones.h"

namespace torvanix {

String ConsoleTones::Start(std::int64_t nowMs) {
  pending_ = true;
  dueMs_ = nowMs + kTickMs;
  return "\x1b[10;1000]\x1b[11;55]\a";
}

String ConsoleTones::TakeDue(std::int64_t nowMs) {
  if (!pending_ || nowMs < dueMs_) return {};
  pending_ = false;
  return String("\x1b[10;500]\x1b[11;55]\a") + kDefaults;
}

int ConsoleTones::TimeUntilDue(std::int64_t nowMs) const {
  if (!pending_) return -1;
  return nowMs >= dueMs_ ? 0 : static_cast<int>(dueMs_ - nowMs);
}

}  // namespace torvanix

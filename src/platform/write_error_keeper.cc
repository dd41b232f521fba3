#include "platform/write_error_keeper.h"

#include <cerrno>

namespace torvanix {

// errno is cleared before each call on the target, so that a refusal which sets none does
// not pass off an older, unrelated reason as its own.
WriteErrorKeeper::int_type WriteErrorKeeper::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) {
    return sync() == 0 ? traits_type::not_eof(c) : traits_type::eof();
  }
  errno = 0;
  const int_type written = target_.sputc(traits_type::to_char_type(c));
  if (traits_type::eq_int_type(written, traits_type::eof())) KeepReason();
  return written;
}

std::streamsize WriteErrorKeeper::xsputn(const char* text, std::streamsize count) {
  errno = 0;
  const std::streamsize written = target_.sputn(text, count);
  if (written < count) KeepReason();
  return written;
}

int WriteErrorKeeper::sync() {
  errno = 0;
  const int result = target_.pubsync();
  if (result != 0) KeepReason();
  return result;
}

void WriteErrorKeeper::KeepReason() {
  if (writeErrno_ == 0) writeErrno_ = errno != 0 ? errno : EIO;
}

}  // namespace torvanix

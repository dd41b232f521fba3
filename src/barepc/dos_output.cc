#include "barepc/dos_output.h"

#include "freestanding/number_digits.h"

namespace torvanix::bare {

namespace {

constexpr std::uint16_t kIsDevice = 1U << 7;         // device information: a device, not a file
constexpr std::uint16_t kIsConsoleOutput = 1U << 1;  // of a device: the console's output

}  // namespace

DosOutput::DosOutput(DosHandles& dos, std::uint16_t handle) : dos_(dos), handle_(handle) {
  if (const std::optional<std::uint16_t> information = dos.DeviceInformation(handle)) {
    device_ = (*information & kIsDevice) != 0;
    console_ = device_ && (*information & kIsConsoleOutput) != 0;
  }
}

void DosOutput::Write(std::string_view text) {
  if (!error_.empty() || text.empty()) return;
  for (const char c : text) {
    if (c == '\n') held_ += '\r';
    held_ += c;
  }
  atLineStart_ = text.back() == '\n';
  if ((device_ && atLineStart_) || held_.size() >= dos_.MostBytes()) Flush();
}

void DosOutput::Flush() {
  std::string_view rest = held_;
  while (!rest.empty() && error_.empty()) {
    const std::string_view piece = rest.substr(0, dos_.MostBytes());
    const DosHandles::Written written = dos_.Write(handle_, piece);
    ++writes_;
    if (written.error != 0) {
      error_ = "DOS error " + DecimalText(std::uint64_t{written.error});
    } else if (written.count < piece.size()) {
      error_ = "the disk is full";
    }
    rest.remove_prefix(piece.size());
  }
  held_.clear();
}

}  // namespace torvanix::bare

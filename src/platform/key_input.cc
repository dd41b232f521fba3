#include "platform/key_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace torvanix {
namespace {

constexpr int kDefaultEscapeDelayMs = 25;
constexpr std::size_t kMaxPending = 4096;  // a paste beyond this waits in the terminal

}  // namespace

KeyInput::KeyInput(int fd, KeyDecoder decoder, int escapeDelayMs)
    : fd_(fd), decoder_(std::move(decoder)), escapeDelayMs_(escapeDelayMs) {}

bool KeyInput::ReadAvailable(std::int64_t nowMs) {
  while (pending_.size() < kMaxPending) {
    pollfd ready{fd_, POLLIN, 0};
    const int count = poll(&ready, 1, 0);
    if (count < 0) return errno == EINTR;
    if (count == 0) return true;
    if ((ready.revents & POLLIN) == 0) return false;  // hang-up or error with nothing to read
    char bytes[256];
    const ssize_t got = read(fd_, bytes, sizeof bytes);
    if (got == 0) return false;
    if (got < 0) return errno == EINTR || errno == EAGAIN;
    // Bytes that came after the escape delay belong to no sequence begun before it: an
    // Esc whose wait has run out stays Esc, even when nobody took it in time.
    if (nowMs - lastByteMs_ >= escapeDelayMs_) settled_ = pending_.size();
    pending_.append(bytes, static_cast<std::size_t>(got));
    lastByteMs_ = nowMs;
  }
  return true;
}

DecodedKey KeyInput::DecodeFront(std::int64_t nowMs) const {
  if (settled_ > 0) return decoder_.Decode(std::string_view(pending_).substr(0, settled_), false);
  const bool moreMayCome = nowMs - lastByteMs_ < escapeDelayMs_;
  return decoder_.Decode(pending_, moreMayCome);
}

String KeyInput::TakeKey(std::int64_t nowMs) {
  DecodedKey decoded = DecodeFront(nowMs);
  if (decoded.status != DecodeStatus::Key) return {};
  const auto length = static_cast<std::size_t>(decoded.length);
  pending_.erase(0, length);
  settled_ = settled_ > length ? settled_ - length : 0;
  return std::move(decoded.key);
}

bool KeyInput::HasKey(std::int64_t nowMs) const {
  return DecodeFront(nowMs).status == DecodeStatus::Key;
}

int KeyInput::TimeUntilComplete(std::int64_t nowMs) const {
  if (DecodeFront(nowMs).status != DecodeStatus::Incomplete) return -1;
  return static_cast<int>(lastByteMs_ + escapeDelayMs_ - nowMs);
}

int EscapeDelayFromEnvironment(const char* escDelay) {
  if (escDelay == nullptr || *escDelay == '\0') return kDefaultEscapeDelayMs;
  char* end = nullptr;
  const long value = std::strtol(escDelay, &end, 10);
  if (*end != '\0' || value < 0 || value > 10000) return kDefaultEscapeDelayMs;
  return static_cast<int>(value);
}

}  // namespace torvanix

// Where a report's text goes: a standard output stream on Linux, and on a bare PC its serial
// port, its screen and the copy it writes back to its floppy. The report writers write to a
// sink, so that they need no ostream.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "freestanding/number_digits.h"

namespace torvanix {

class TextSink {
 public:
  virtual ~TextSink() = default;
  // Takes text, which may hold line ends ('\n') anywhere.
  virtual void Write(std::string_view text) = 0;
};

inline TextSink& operator<<(TextSink& sink, std::string_view text) {
  sink.Write(text);
  return sink;
}
inline TextSink& operator<<(TextSink& sink, char c) {
  sink.Write(std::string_view(&c, 1));
  return sink;
}
// An integer in decimal, as an ostream writes it.
template <std::integral T>
requires(!std::same_as<T, char> && !std::same_as<T, bool>) TextSink& operator<<(TextSink& sink,
                                                                                T value) {
  if constexpr (std::signed_integral<T>) {
    sink.Write(DecimalText(static_cast<std::int64_t>(value)));
  } else {
    sink.Write(DecimalText(static_cast<std::uint64_t>(value)));
  }
  return sink;
}

// A sink that keeps what it takes.
class StringSink final : public TextSink {
 public:
  void Write(std::string_view text) override { text_.append(text); }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace torvanix

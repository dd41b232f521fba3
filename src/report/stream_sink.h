// A text sink on a standard output stream: the reports' writers on Linux, where they go to
// standard output.
#pragma once

#include <ostream>
#include <string_view>

#include "freestanding/text_sink.h"

namespace torvanix {

class StreamSink final : public TextSink {
 public:
  explicit StreamSink(std::ostream& out) : out_(out) {}
  void Write(std::string_view text) override {
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
  }

 private:
  std::ostream& out_;
};

}  // namespace torvanix

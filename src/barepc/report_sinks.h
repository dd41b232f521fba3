// Where the bare PC's report goes as it is written: the first serial port (COM1, 115200 8N1),
// the debug port E9h that Bochs and QEMU can log, and the VGA text screen; one sink writes to
// them all, and keeps a copy for the floppy and the screen's pages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "freestanding/text_sink.h"

namespace torvanix::bare {

// A 16550 UART, polled: each line end goes as CR LF, as a serial terminal wants it.
class SerialPort final : public TextSink {
 public:
  // Sets the port at base up for 115200 8N1; returns false where no UART answers there.
  bool Open(std::uint16_t base);
  void Write(std::string_view text) override;

 private:
  // Sends one byte once the transmitter holds none; a port that never empties is given up.
  void Send(char byte);

  std::uint16_t base_ = 0;
  bool open_ = false;
};

// The debug port: Bochs writes what reaches port E9h to its console, QEMU to a -debugcon.
class DebugPort final : public TextSink {
 public:
  void Write(std::string_view text) override;
};

// The VGA text screen as a console: 80 x 25 cells written from the top, scrolled up as lines
// come, a line longer than the screen is wide folded onto the next, the cursor after the
// last character. The cells may be the screen's own (B8000h) or any others, as a test's.
class VgaText final : public TextSink {
 public:
  static constexpr int kWidth = 80;
  static constexpr int kHeight = 25;
  static constexpr std::uint8_t kAttribute = 0x07;  // light grey on black

  explicit VgaText(volatile std::uint16_t* cells) : cells_(cells) {}
  void Write(std::string_view text) override;
  // Blanks the screen and puts the cursor at the top left.
  void Clear();
  // Shows lines (at most kHeight, each cut at kWidth) from the top, the rest blank, and puts
  // the cursor on the row after the last.
  void Show(const std::vector<std::string>& lines);
  // Returns row's text, blanks at its end dropped: for tests.
  std::string RowText(int row) const;
  // Leaves the CRT controller's cursor alone: for cells that are not the screen's.
  void WithoutHardwareCursor() { hardwareCursor_ = false; }

 private:
  void NewLine();
  void MoveCursor() const;

  volatile std::uint16_t* cells_;
  int row_ = 0, column_ = 0;
  bool hardwareCursor_ = true;
};

// A sink that hands what it takes to every sink it has, and keeps it.
class ReportSinks final : public TextSink {
 public:
  void Add(TextSink& sink) { sinks_.push_back(&sink); }
  void Write(std::string_view text) override;
  const std::string& Text() const { return text_; }
  // Makes room for bytes more in the copy, in one piece.
  void Reserve(std::size_t bytes) { text_.reserve(text_.size() + bytes); }

 private:
  std::vector<TextSink*> sinks_;
  std::string text_;
};

}  // namespace torvanix::bare

#include "barepc/report_sinks.h"

#include "barepc/machine.h"

namespace torvanix::bare {

namespace {

// The UART's registers, from its base.
constexpr std::uint16_t kData = 0, kInterrupts = 1, kFifo = 2, kLineControl = 3, kModemControl = 4,
                        kLineStatus = 5, kScratch = 7;
constexpr std::uint8_t kTransmitterEmpty = 0x20;
// Polls of the line status a byte may take: at 115200 baud one takes 87 us, a port read
// about 1 us on a real PC.
constexpr int kMostPolls = 100000;

constexpr std::uint16_t kDebugPort = 0xE9;
constexpr std::uint16_t kCrtIndex = 0x3D4, kCrtData = 0x3D5;

}  // namespace

bool SerialPort::Open(std::uint16_t base) {
  base_ = base;
  WritePort8(base + kScratch, 0xA5);
  if (ReadPort8(base + kScratch) != 0xA5) return open_ = false;
  WritePort8(base + kInterrupts, 0x00);   // no interrupts: polled
  WritePort8(base + kLineControl, 0x80);  // DLAB: the divisor follows
  WritePort8(base + kData, 0x01);         // 115200 = 1843200 / 16 / 1
  WritePort8(base + kInterrupts, 0x00);
  WritePort8(base + kLineControl, 0x03);   // 8 bits, no parity, 1 stop bit
  WritePort8(base + kFifo, 0xC7);          // FIFOs on and cleared
  WritePort8(base + kModemControl, 0x03);  // DTR and RTS
  return open_ = true;
}

void SerialPort::Send(char byte) {
  int polls = 0;
  while ((ReadPort8(base_ + kLineStatus) & kTransmitterEmpty) == 0) {
    if (++polls == kMostPolls) {
      open_ = false;
      return;
    }
  }
  WritePort8(base_ + kData, static_cast<std::uint8_t>(byte));
}

void SerialPort::Write(std::string_view text) {
  for (const char c : text) {
    if (!open_) return;
    if (c == '\n') Send('\r');
    Send(c);
  }
}

void DebugPort::Write(std::string_view text) {
  for (const char c : text) WritePort8(kDebugPort, static_cast<std::uint8_t>(c));
}

void VgaText::Write(std::string_view text) {
  for (const char c : text) {
    if (c == '\n') {
      NewLine();
      continue;
    }
    if (column_ == kWidth) NewLine();
    cells_[row_ * kWidth + column_++] =
        static_cast<std::uint16_t>(kAttribute << 8 | static_cast<unsigned char>(c));
  }
  MoveCursor();
}

void VgaText::NewLine() {
  column_ = 0;
  if (++row_ < kHeight) return;
  row_ = kHeight - 1;
  for (int i = 0; i < (kHeight - 1) * kWidth; ++i) cells_[i] = cells_[i + kWidth];
  for (int i = 0; i < kWidth; ++i) cells_[(kHeight - 1) * kWidth + i] = kAttribute << 8 | ' ';
}

void VgaText::Clear() {
  for (int i = 0; i < kWidth * kHeight; ++i) cells_[i] = kAttribute << 8 | ' ';
  row_ = column_ = 0;
  MoveCursor();
}

void VgaText::Show(const std::vector<std::string>& lines) {
  Clear();
  for (std::size_t i = 0; i < lines.size() && i < kHeight; ++i) {
    for (std::size_t j = 0; j < lines[i].size() && j < kWidth; ++j) {
      cells_[i * kWidth + j] =
          static_cast<std::uint16_t>(kAttribute << 8 | static_cast<unsigned char>(lines[i][j]));
    }
  }
  row_ = static_cast<int>(lines.size() < kHeight ? lines.size() : kHeight - 1);
  MoveCursor();
}

std::string VgaText::RowText(int row) const {
  std::string text;
  for (int i = 0; i < kWidth; ++i) text += static_cast<char>(cells_[row * kWidth + i] & 0xFF);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

void VgaText::MoveCursor() const {
  if (!hardwareCursor_) return;
  const auto position = static_cast<std::uint16_t>(row_ * kWidth + column_);
  WritePort8(kCrtIndex, 0x0F);
  WritePort8(kCrtData, static_cast<std::uint8_t>(position));
  WritePort8(kCrtIndex, 0x0E);
  WritePort8(kCrtData, static_cast<std::uint8_t>(position >> 8));
}

void ReportSinks::Write(std::string_view text) {
  text_.append(text);
  for (TextSink* sink : sinks_) sink->Write(text);
}

}  // namespace torvanix::bare

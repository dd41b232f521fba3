// The report's sinks through fake ports and cells: the serial port's CR LF, a missing UART
// given up, the debug port's bytes, and the VGA console's folding and scrolling.
#include "barepc/report_sinks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_ports.h"

namespace torvanix::bare {
namespace {

using testing::Ports;

// The bytes written to port, in order.
std::string Written(std::uint16_t port) {
  std::string bytes;
  for (const auto& [to, value] : Ports().writes) {
    if (to == port) bytes += static_cast<char>(value);
  }
  return bytes;
}

TEST(ReportSinksTest, TheSerialPortSendsLineEndsAsCrLfAndGivesUpAMissingPort) {
  Ports() = {};
  Ports().echoes = {0x3FF};     // COM1's scratch register: a UART there
  Ports().reads[0x3FD] = 0x20;  // the transmitter always empty
  SerialPort serial;
  ASSERT_TRUE(serial.Open(0x3F8));
  Ports().writes.clear();
  serial << "exit 0\n";
  EXPECT_EQ(Written(0x3F8), "exit 0\r\n");
  Ports() = {};  // COM2's scratch register reads FFh whatever is written: no UART
  SerialPort missing;
  EXPECT_FALSE(missing.Open(0x2F8));
  missing << "nothing";
  EXPECT_EQ(Written(0x2F8), "");
  Ports() = {};
  Ports().echoes = {0x3FF};
  Ports().reads[0x3FD] = 0x00;  // a transmitter that never empties
  SerialPort stuck;
  ASSERT_TRUE(stuck.Open(0x3F8));
  Ports().writes.clear();
  stuck << "ab";
  EXPECT_EQ(Written(0x3F8), "") << "given up at the first byte, not waited on for each";
}

TEST(ReportSinksTest, TheDebugPortAndTheFanOutTakeEveryByte) {
  Ports() = {};
  DebugPort debug;
  StringSink copy;
  ReportSinks report;
  report.Add(debug);
  report.Add(copy);
  report << "line\n" << 42;
  EXPECT_EQ(Written(0xE9), "line\n42");
  EXPECT_EQ(copy.Text(), "line\n42");
  EXPECT_EQ(report.Text(), "line\n42");
}

TEST(ReportSinksTest, TheScreenFoldsLongLinesAndScrollsWhenFull) {
  std::vector<std::uint16_t> cells(VgaText::kWidth * VgaText::kHeight, 0);
  VgaText screen(cells.data());
  screen.WithoutHardwareCursor();
  screen.Clear();
  screen << std::string(85, 'a') << '\n';
  EXPECT_EQ(screen.RowText(0), std::string(80, 'a'));
  EXPECT_EQ(screen.RowText(1), "aaaaa");
  EXPECT_EQ(cells[0], 0x0700 | 'a') << "light grey on black";
  for (int i = 0; i < 30; ++i) screen << "row " << i << '\n';
  EXPECT_EQ(screen.RowText(23), "row 29");
  EXPECT_EQ(screen.RowText(24), "") << "the cursor's row, blank after the last line end";
  EXPECT_EQ(screen.RowText(0), "row 6");
  screen.Show({"first", std::string(90, 'b')});
  EXPECT_EQ(screen.RowText(0), "first");
  EXPECT_EQ(screen.RowText(1), std::string(80, 'b')) << "cut, not folded";
  EXPECT_EQ(screen.RowText(2), "");
}

}  // namespace
}  // namespace torvanix::bare

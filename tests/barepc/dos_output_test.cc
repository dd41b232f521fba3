// Standard output and error through DOS's handles, on faked handles: CR LF line ends, a file
// written in pieces the real-mode buffer holds, a device a line at a time, and a disk that is
// full or refuses the write said once, the rest dropped.
#include "barepc/dos_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvanix::bare {
namespace {

constexpr std::uint16_t kFile = 0x0002;     // device information: a file on drive C:
constexpr std::uint16_t kConsole = 0x80D3;  // a device, the console's input and output
constexpr std::uint16_t kPrinter = 0x80C0;  // a device, not the console

// Handles whose writes are kept, each piece as it came; pieces of eight bytes at most.
class FakeHandles final : public DosHandles {
 public:
  std::size_t MostBytes() const override { return 8; }
  Written Write(std::uint16_t handle, std::string_view bytes) override {
    EXPECT_LE(bytes.size(), MostBytes());
    pieces.emplace_back(bytes);
    written[handle] += bytes;
    if (refuseWith != 0) return {0, refuseWith};
    const std::size_t count = std::min(bytes.size(), room);
    room -= count;
    return {count, 0};
  }
  std::optional<std::uint16_t> DeviceInformation(std::uint16_t) override { return information; }

  std::optional<std::uint16_t> information = kFile;
  std::size_t room = 1000;       // what the disk takes before it is full
  std::uint16_t refuseWith = 0;  // a DOS error code for every write
  std::vector<std::string> pieces;
  std::string written[3];
};

TEST(DosOutputTest, AFileTakesCrLfLineEndsInPiecesOfTheBuffer) {
  FakeHandles handles;
  DosOutput out(handles, kStandardOutput);
  EXPECT_FALSE(out.IsConsole());
  out << "one\n";
  EXPECT_TRUE(handles.pieces.empty());  // held until the buffer's worth is there
  out << "two\nthree";
  EXPECT_FALSE(out.AtLineStart());
  EXPECT_EQ(handles.pieces, (std::vector<std::string>{"one\r\ntwo", "\r\nthree"}));
  out << "\n";
  EXPECT_TRUE(out.AtLineStart());
  out.Flush();
  EXPECT_EQ(handles.written[kStandardOutput], "one\r\ntwo\r\nthree\r\n");
  EXPECT_EQ(out.Error(), "");
}

TEST(DosOutputTest, ADeviceTakesEachLineAsItEnds) {
  for (const std::uint16_t information : {kConsole, kPrinter}) {
    FakeHandles handles;
    handles.information = information;
    DosOutput out(handles, kStandardError);
    EXPECT_EQ(out.IsConsole(), information == kConsole);
    out << "a line\n"
        << "half";
    EXPECT_EQ(handles.written[kStandardError], "a line\r\n");
    out.Flush();
    EXPECT_EQ(handles.written[kStandardError], "a line\r\nhalf");
  }
  FakeHandles unknown;
  unknown.information.reset();  // IOCTL refused: taken for a file
  EXPECT_FALSE(DosOutput(unknown, kStandardOutput).IsConsole());
}

TEST(DosOutputTest, AFullDiskOrARefusalIsSaidOnceAndTheRestDropped) {
  FakeHandles full;
  full.room = 10;
  DosOutput out(full, kStandardOutput);
  out << "0123456789abcdef\n";
  out.Flush();
  EXPECT_EQ(out.Error(), "the disk is full");
  const std::size_t pieces = full.pieces.size();
  out << "more\n";
  out.Flush();
  EXPECT_EQ(full.pieces.size(), pieces);
  FakeHandles refusing;
  refusing.refuseWith = 5;  // access denied
  DosOutput refused(refusing, kStandardOutput);
  refused << "text\n";
  refused.Flush();
  EXPECT_EQ(refused.Error(), "DOS error 5");
}

}  // namespace
}  // namespace torvanix::bare

// The floppy's FAT12 volume on a disk in memory: a file read back as written (a DOS text from
// its pieces too), the report's chain grown into the free clusters after it and cut back,
// every FAT copy kept alike, and the ways a write cannot be done.
#include "barepc/floppy_volume.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace torvanix::bare {
namespace {

// A 1.44 MB disk of 512-byte sectors in memory, which counts its writes.
class MemoryDisk final : public SectorDevice {
 public:
  MemoryDisk() : bytes_(2880 * kSectorBytes, 0) {}
  bool Read(std::uint32_t sector, std::uint32_t count, std::uint8_t* into) override {
    if ((sector + count) * kSectorBytes > bytes_.size()) return false;
    std::memcpy(into, bytes_.data() + sector * kSectorBytes, count * kSectorBytes);
    return true;
  }
  bool Write(std::uint32_t sector, std::uint32_t count, const std::uint8_t* from) override {
    if (failWrites_ || (sector + count) * kSectorBytes > bytes_.size()) return false;
    std::memcpy(bytes_.data() + sector * kSectorBytes, from, count * kSectorBytes);
    ++writes_;
    return true;
  }
  std::uint8_t* At(std::size_t offset) { return bytes_.data() + offset; }
  int writes_ = 0;
  bool failWrites_ = false;

 private:
  std::vector<std::uint8_t> bytes_;
};

// Formats disk as the floppy is laid out: 8 reserved sectors, 2 FATs of 9 sectors, 224 root
// entries, a cluster a sector.
void Format(MemoryDisk& disk, std::uint16_t rootEntries = 224) {
  std::uint8_t* boot = disk.At(0);
  const std::uint8_t block[] = {0x00, 0x02, 1, 8, 0, 2, 0, 0, 0x40, 0x0B, 0xF0, 9, 0, 18, 0, 2, 0};
  std::memcpy(boot + 11, block, sizeof block);
  boot[17] = static_cast<std::uint8_t>(rootEntries);
  boot[18] = static_cast<std::uint8_t>(rootEntries >> 8);
  for (int copy = 0; copy < 2; ++copy) {
    std::uint8_t* fat = disk.At((8 + copy * 9) * kSectorBytes);
    fat[0] = 0xF0;
    fat[1] = fat[2] = 0xFF;
  }
}

FloppyVolume Opened(MemoryDisk& disk) {
  FloppyVolume volume;
  EXPECT_TRUE(volume.Open(disk));
  return volume;
}

std::string Text(std::size_t size, char seed) {
  std::string text(size, ' ');
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>(seed + i % 23);
  return text;
}

TEST(FloppyVolumeTest, AFileReadsBackAsItWasWrittenAfterTheVolumeIsOpenedAgain) {
  MemoryDisk disk;
  Format(disk);
  FloppyVolume volume = Opened(disk);
  EXPECT_EQ(volume.Layout().DataSector(), 8U + 18 + 14);
  const std::string sizes[] = {"", "check\r\n", Text(512, 'a'), Text(513, 'b'), Text(170000, 'c')};
  for (const std::string& contents : sizes) {
    ASSERT_EQ(volume.WriteFile("report.txt", contents), FloppyVolume::Written::Whole);
    FloppyVolume again = Opened(disk);
    EXPECT_EQ(again.ReadFile("REPORT.TXT", 1 << 20), contents) << contents.size() << " bytes";
    EXPECT_EQ(again.ReadFile("REPORT.TXT", 5), contents.substr(0, 5)) << "at most maxBytes";
  }
  EXPECT_EQ(volume.ReadFile("OTHER.TXT", 100), std::nullopt);
  EXPECT_EQ(std::memcmp(disk.At(8 * kSectorBytes), disk.At(17 * kSectorBytes), 9 * kSectorBytes), 0)
      << "both FAT copies alike";
}

// A report and its last line written in DOS's line ends from the pieces they are kept in, a
// run of clusters a track at a time: the file is the pieces joined, each LF after a CR.
TEST(FloppyVolumeTest, ADosTextIsItsPiecesJoinedWithCarriageReturns) {
  MemoryDisk disk;
  Format(disk);
  FloppyVolume volume = Opened(disk);
  std::string lines;
  for (int i = 0; i < 3000; ++i) lines += Text(static_cast<std::size_t>(i % 97), 'a') + "\n";
  const std::string_view pieces[] = {lines, "torvanix exit 1", "\n"};
  ASSERT_EQ(volume.WriteDosText("REPORT.TXT", pieces), FloppyVolume::Written::Whole);
  std::string dos;
  for (const std::string_view piece : pieces) {
    for (const char c : piece) dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  ASSERT_GT(dos.size(), 18U * 2 * kSectorBytes) << "longer than a write of a track";
  EXPECT_EQ(Opened(disk).ReadFile("REPORT.TXT", 1 << 20), dos);
}

TEST(FloppyVolumeTest, TheReportGrowsIntoTheClustersAfterItAndGivesBackWhatItNoLongerNeeds) {
  MemoryDisk disk;
  Format(disk);
  FloppyVolume volume = Opened(disk);
  ASSERT_EQ(volume.WriteFile("TORVANIX.BIN", Text(3000, 'p')), FloppyVolume::Written::Whole);
  ASSERT_EQ(volume.WriteFile("REPORT.TXT", "short\r\n"), FloppyVolume::Written::Whole);
  ASSERT_EQ(volume.WriteFile("REPORT.TXT", Text(20000, 'r')), FloppyVolume::Written::Whole);
  // The program's 6 clusters, then the report's 40 in one piece: its data one run of sectors.
  const std::uint32_t reportStart = volume.Layout().SectorOfCluster(8) * kSectorBytes;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(disk.At(reportStart)), 20000),
            Text(20000, 'r'));
  // Shorter again: the clusters it gave back take the next file.
  ASSERT_EQ(volume.WriteFile("REPORT.TXT", Text(600, 's')), FloppyVolume::Written::Whole);
  ASSERT_EQ(volume.WriteFile("TORVANIX.CFG", "check\r\n"), FloppyVolume::Written::Whole);
  FloppyVolume again = Opened(disk);
  EXPECT_EQ(again.ReadFile("TORVANIX.BIN", 1 << 20), Text(3000, 'p'));
  EXPECT_EQ(again.ReadFile("REPORT.TXT", 1 << 20), Text(600, 's'));
  EXPECT_EQ(again.ReadFile("TORVANIX.CFG", 1 << 20), "check\r\n");
  const std::uint32_t cfgStart = volume.Layout().SectorOfCluster(10) * kSectorBytes;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(disk.At(cfgStart)), 7), "check\r\n");
}

TEST(FloppyVolumeTest, AWriteThatCannotBeDoneSaysWhy) {
  MemoryDisk disk;
  Format(disk, 16);
  FloppyVolume volume = Opened(disk);
  EXPECT_EQ(volume.WriteFile("BIG.TXT", Text(1500000, 'x')), FloppyVolume::Written::NoRoom);
  EXPECT_EQ(volume.ReadFile("BIG.TXT", 10), std::nullopt) << "no entry left behind";
  EXPECT_EQ(volume.WriteFile("NOT AN 8.3 NAME.TEXT", "x"), FloppyVolume::Written::NoEntry);
  for (int i = 0; i < 16; ++i) {
    ASSERT_EQ(volume.WriteFile("F" + std::to_string(i) + ".TXT", "x"),
              FloppyVolume::Written::Whole);
  }
  EXPECT_EQ(volume.WriteFile("ONE.MOR", "x"), FloppyVolume::Written::NoEntry) << "16 entries";
  disk.failWrites_ = true;
  EXPECT_EQ(volume.WriteFile("F1.TXT", "longer now"), FloppyVolume::Written::DiskError);
}

TEST(FloppyVolumeTest, OnlyAFat12VolumeOfItsSectorsOpens) {
  MemoryDisk disk;
  FloppyVolume volume;
  EXPECT_FALSE(volume.Open(disk)) << "all zeros";
  Format(disk);
  disk.At(11)[1] = 0x04;  // 1024-byte sectors
  EXPECT_FALSE(volume.Open(disk));
}

TEST(FloppyVolumeTest, ShortNamesAreTheDirectorysElevenBytes) {
  EXPECT_EQ(ShortName("REPORT.TXT"), "REPORT  TXT");
  EXPECT_EQ(ShortName("torvanix.cfg"), "TORVANIXCFG");
  EXPECT_EQ(ShortName("NAME"), "NAME       ");
  EXPECT_EQ(ShortName("NINECHARS.TXT"), std::nullopt);
  EXPECT_EQ(ShortName("A.LONG"), std::nullopt);
  EXPECT_EQ(ShortName(".TXT"), std::nullopt);
  EXPECT_EQ(ShortName("A.B.C"), std::nullopt);
}

}  // namespace
}  // namespace torvanix::bare

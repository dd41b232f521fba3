// The floppy's FAT12 file system as the program needs it: TORVANIX.CFG read from the root
// directory, and REPORT.TXT written there, its clusters grown or given back to fit, so that
// DOS, mtools and any emulator's host can read the report as a plain file. The volume works
// on any device of 512-byte sectors: the BIOS's disk on a bare PC, a block of memory in tests.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace torvanix::bare {

inline constexpr std::size_t kSectorBytes = 512;

// Reads and writes sectors of a disk, numbered from 0.
class SectorDevice {
 public:
  virtual ~SectorDevice() = default;
  virtual bool Read(std::uint32_t sector, std::uint32_t count, std::uint8_t* bytes) = 0;
  virtual bool Write(std::uint32_t sector, std::uint32_t count, const std::uint8_t* bytes) = 0;
};

// The layout the boot sector's BIOS parameter block gives.
struct VolumeLayout {
  std::uint32_t sectorsPerCluster = 0;
  std::uint32_t reservedSectors = 0;
  std::uint32_t fatCount = 0;
  std::uint32_t rootEntries = 0;
  std::uint32_t totalSectors = 0;
  std::uint32_t sectorsPerFat = 0;
  std::uint32_t sectorsPerTrack = 0;
  std::uint32_t heads = 0;

  std::uint32_t RootSector() const { return reservedSectors + fatCount * sectorsPerFat; }
  std::uint32_t RootSectors() const { return (rootEntries * 32 + kSectorBytes - 1) / kSectorBytes; }
  std::uint32_t DataSector() const { return RootSector() + RootSectors(); }
  // Clusters are numbered from 2.
  std::uint32_t ClusterCount() const { return (totalSectors - DataSector()) / sectorsPerCluster; }
  std::uint32_t SectorOfCluster(std::uint32_t cluster) const {
    return DataSector() + (cluster - 2) * sectorsPerCluster;
  }
};

// Returns the layout of a boot sector's parameter block, or nothing where it is not that of a
// FAT12 volume of 512-byte sectors.
std::optional<VolumeLayout> ReadLayout(const std::uint8_t (&bootSector)[kSectorBytes]);

class FloppyVolume {
 public:
  // How a write went.
  enum class Written { Whole, NoRoom, NoEntry, DiskError };

  // Reads device's boot sector, first FAT and root directory; false where they are not a FAT12
  // volume this understands, or cannot be read.
  bool Open(SectorDevice& device);
  const VolumeLayout& Layout() const { return layout_; }

  // Returns the contents of the root directory's file name ("TORVANIX.CFG"), at most maxBytes
  // of them; nothing where there is no such file or its clusters cannot be read.
  std::optional<std::string> ReadFile(std::string_view name, std::size_t maxBytes);
  // Writes contents as the root directory's file name, made where there is none: its cluster
  // chain grown from the free clusters (the ones after its end first, so that it stays in one
  // piece) or cut to fit, then every FAT copy and the directory entry.
  Written WriteFile(std::string_view name, std::string_view contents);
  // The same with the pieces one after the other as the contents, each line end written as
  // CR LF, as DOS has them: a report that fills most of a small machine's memory is written
  // without a copy.
  Written WriteDosText(std::string_view name, std::span<const std::string_view> pieces);

 private:
  std::uint32_t Entry(std::uint32_t cluster) const;
  void SetEntry(std::uint32_t cluster, std::uint32_t value);
  // Returns the clusters of the chain from first, cut short at anything but a cluster of the
  // volume (the end mark, a free or bad entry, a loop).
  std::vector<std::uint32_t> Chain(std::uint32_t first) const;
  // Returns the directory entry's index for an 8.3 name, or nothing.
  std::optional<std::size_t> FindEntry(std::string_view shortName) const;
  std::uint8_t* EntryBytes(std::size_t index) { return root_.data() + 32 * index; }
  // Resizes chain to count clusters; false where the volume has too few free ones.
  bool FitChain(std::vector<std::uint32_t>& chain, std::size_t count);
  class Contents;
  Written Write(std::string_view name, Contents& contents);
  bool WriteClusters(const std::vector<std::uint32_t>& chain, Contents& contents);

  SectorDevice* device_ = nullptr;
  VolumeLayout layout_;
  std::vector<std::uint8_t> fat_;
  std::vector<std::uint8_t> root_;
};

// Returns name ("REPORT.TXT") as a directory entry's 11 blank-padded upper-case bytes, or
// nothing where it is no 8.3 name.
std::optional<std::string> ShortName(std::string_view name);

}  // namespace torvanix::bare

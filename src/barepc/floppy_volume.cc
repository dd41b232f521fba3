#include "barepc/floppy_volume.h"

#include <algorithm>
#include <cstring>

namespace torvanix::bare {

namespace {

constexpr std::uint32_t kEndOfChain = 0xFFF;    // written as the last cluster's entry
constexpr std::uint32_t kFirstEndMark = 0xFF8;  // read: FF8h to FFFh end a chain
constexpr std::size_t kEntryBytes = 32;
constexpr std::uint8_t kDeletedEntry = 0xE5;
constexpr std::uint8_t kVolumeLabel = 0x08, kDirectory = 0x10, kArchive = 0x20;
// The most clusters one write takes: a track of a 1.44 MB floppy, whatever the file's size.
constexpr std::size_t kMostClustersAWrite = 18;

std::uint32_t Little16(const std::uint8_t* bytes) {
  return bytes[0] | static_cast<std::uint32_t>(bytes[1]) << 8;
}
std::uint32_t Little32(const std::uint8_t* bytes) {
  return Little16(bytes) | Little16(bytes + 2) << 16;
}
void PutLittle16(std::uint8_t* bytes, std::uint32_t value) {
  bytes[0] = static_cast<std::uint8_t>(value);
  bytes[1] = static_cast<std::uint8_t>(value >> 8);
}
void PutLittle32(std::uint8_t* bytes, std::uint32_t value) {
  PutLittle16(bytes, value);
  PutLittle16(bytes + 2, value >> 16);
}

}  // namespace

std::optional<std::string> ShortName(std::string_view name) {
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3 ||
      extension.find('.') != std::string_view::npos) {
    return std::nullopt;
  }
  std::string entry(11, ' ');
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  std::transform(base.begin(), base.end(), entry.begin(), upper);
  std::transform(extension.begin(), extension.end(), entry.begin() + 8, upper);
  return entry;
}

std::optional<VolumeLayout> ReadLayout(const std::uint8_t (&boot)[kSectorBytes]) {
  VolumeLayout layout;
  layout.sectorsPerCluster = boot[13];
  layout.reservedSectors = Little16(boot + 14);
  layout.fatCount = boot[16];
  layout.rootEntries = Little16(boot + 17);
  layout.totalSectors = Little16(boot + 19);
  layout.sectorsPerFat = Little16(boot + 22);
  layout.sectorsPerTrack = Little16(boot + 24);
  layout.heads = Little16(boot + 26);
  const bool sound = Little16(boot + 11) == kSectorBytes && layout.sectorsPerCluster != 0 &&
                     layout.reservedSectors != 0 && layout.fatCount != 0 &&
                     layout.rootEntries != 0 && layout.sectorsPerFat != 0 &&
                     layout.totalSectors > layout.DataSector() && layout.sectorsPerTrack != 0 &&
                     layout.heads != 0;
  // FAT12 has fewer than 4085 clusters, and its FAT holds 1.5 bytes for each.
  if (!sound || layout.ClusterCount() >= 4085 ||
      layout.sectorsPerFat * kSectorBytes * 2 < (layout.ClusterCount() + 2) * 3) {
    return std::nullopt;
  }
  return layout;
}

bool FloppyVolume::Open(SectorDevice& device) {
  device_ = &device;
  std::uint8_t boot[kSectorBytes];
  if (!device.Read(0, 1, boot)) return false;
  const std::optional<VolumeLayout> layout = ReadLayout(boot);
  if (!layout) return false;
  layout_ = *layout;
  fat_.assign(layout_.sectorsPerFat * kSectorBytes, 0);
  root_.assign(layout_.RootSectors() * kSectorBytes, 0);
  return device.Read(layout_.reservedSectors, layout_.sectorsPerFat, fat_.data()) &&
         device.Read(layout_.RootSector(), layout_.RootSectors(), root_.data());
}

std::uint32_t FloppyVolume::Entry(std::uint32_t cluster) const {
  // Two entries share three bytes: the even one the low 12 bits, the odd one the high.
  const std::uint32_t pair = Little16(fat_.data() + cluster * 3 / 2);
  return cluster % 2 == 0 ? pair & 0xFFF : pair >> 4;
}

void FloppyVolume::SetEntry(std::uint32_t cluster, std::uint32_t value) {
  std::uint8_t* bytes = fat_.data() + cluster * 3 / 2;
  const std::uint32_t pair = Little16(bytes);
  const std::uint32_t updated =
      cluster % 2 == 0 ? (pair & 0xF000) | (value & 0xFFF) : (pair & 0x000F) | (value << 4);
  PutLittle16(bytes, updated);
}

std::vector<std::uint32_t> FloppyVolume::Chain(std::uint32_t first) const {
  std::vector<std::uint32_t> chain;
  const std::uint32_t last = layout_.ClusterCount() + 1;
  for (std::uint32_t cluster = first; cluster >= 2 && cluster <= last; cluster = Entry(cluster)) {
    if (chain.size() > layout_.ClusterCount()) break;  // a loop
    chain.push_back(cluster);
  }
  return chain;
}

std::optional<std::size_t> FloppyVolume::FindEntry(std::string_view shortName) const {
  for (std::size_t i = 0; i < layout_.rootEntries; ++i) {
    const std::uint8_t* entry = root_.data() + kEntryBytes * i;
    if (entry[0] == 0) break;  // the end of the directory
    if (entry[0] == kDeletedEntry || (entry[11] & (kVolumeLabel | kDirectory)) != 0) continue;
    if (std::memcmp(entry, shortName.data(), 11) == 0) return i;
  }
  return std::nullopt;
}

std::optional<std::string> FloppyVolume::ReadFile(std::string_view name, std::size_t maxBytes) {
  const std::optional<std::string> shortName = ShortName(name);
  const std::optional<std::size_t> index = shortName ? FindEntry(*shortName) : std::nullopt;
  if (!index) return std::nullopt;
  const std::uint8_t* entry = EntryBytes(*index);
  std::size_t size = std::min<std::size_t>(Little32(entry + 28), maxBytes);
  std::string contents;
  std::vector<std::uint8_t> cluster(layout_.sectorsPerCluster * kSectorBytes);
  for (const std::uint32_t number : Chain(Little16(entry + 26))) {
    if (contents.size() >= size) break;
    if (!device_->Read(layout_.SectorOfCluster(number), layout_.sectorsPerCluster,
                       cluster.data())) {
      return std::nullopt;
    }
    contents.append(reinterpret_cast<const char*>(cluster.data()),
                    std::min(cluster.size(), size - contents.size()));
  }
  return contents;
}

bool FloppyVolume::FitChain(std::vector<std::uint32_t>& chain, std::size_t count) {
  // Step 1: a chain too long gives its tail back.
  while (chain.size() > count) {
    SetEntry(chain.back(), 0);
    chain.pop_back();
  }
  // Step 2: one too short takes free clusters, those after its end first.
  const std::uint32_t clusters = layout_.ClusterCount();
  std::uint32_t next = chain.empty() ? 2 : chain.back() + 1;
  for (std::uint32_t tried = 0; chain.size() < count; ++tried, ++next) {
    if (tried == clusters) return false;
    if (next > clusters + 1) next = 2;
    if (Entry(next) != 0) continue;
    if (!chain.empty()) SetEntry(chain.back(), next);
    SetEntry(next, kEndOfChain);
    chain.push_back(next);
  }
  if (!chain.empty()) SetEntry(chain.back(), kEndOfChain);
  return true;
}

// What a file is written from: its pieces in turn, as they are or with each line end as CR LF.
class FloppyVolume::Contents {
 public:
  Contents(std::span<const std::string_view> pieces, bool dosLineEnds)
      : pieces_(pieces), dos_(dosLineEnds) {
    for (const std::string_view piece : pieces) {
      size_ += piece.size();
      if (dos_) size_ += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\n'));
    }
  }
  std::size_t Size() const { return size_; }
  // Fills bytes with the next count bytes, zeros once the contents end.
  void Take(std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(Next());
  }

 private:
  char Next() {
    while (piece_ < pieces_.size() && at_ == pieces_[piece_].size()) {
      ++piece_;
      at_ = 0;
    }
    if (piece_ == pieces_.size()) return '\0';
    const char c = pieces_[piece_][at_];
    if (dos_ && c == '\n' && !returned_) {
      returned_ = true;
      return '\r';
    }
    returned_ = false;
    ++at_;
    return c;
  }

  std::span<const std::string_view> pieces_;
  bool dos_;
  std::size_t size_ = 0;
  std::size_t piece_ = 0, at_ = 0;
  bool returned_ = false;  // the CR of the LF at at_ given
};

bool FloppyVolume::WriteClusters(const std::vector<std::uint32_t>& chain, Contents& contents) {
  // Each run of consecutive clusters in writes of at most kMostClustersAWrite, the last
  // sector's end filled with zeros.
  const std::size_t clusterBytes = layout_.sectorsPerCluster * kSectorBytes;
  std::vector<std::uint8_t> bytes(kMostClustersAWrite * clusterBytes);
  for (std::size_t start = 0; start < chain.size();) {
    std::size_t end = start + 1;
    while (end < chain.size() && end - start < kMostClustersAWrite &&
           chain[end] == chain[end - 1] + 1) {
      ++end;
    }
    contents.Take(bytes.data(), (end - start) * clusterBytes);
    const auto sectors = static_cast<std::uint32_t>((end - start) * layout_.sectorsPerCluster);
    if (!device_->Write(layout_.SectorOfCluster(chain[start]), sectors, bytes.data())) {
      return false;
    }
    start = end;
  }
  return true;
}

FloppyVolume::Written FloppyVolume::WriteFile(std::string_view name, std::string_view contents) {
  const std::string_view pieces[] = {contents};
  Contents whole(pieces, false);
  return Write(name, whole);
}

FloppyVolume::Written FloppyVolume::WriteDosText(std::string_view name,
                                                 std::span<const std::string_view> pieces) {
  Contents text(pieces, true);
  return Write(name, text);
}

FloppyVolume::Written FloppyVolume::Write(std::string_view name, Contents& contents) {
  // Step 1: the file's entry, or a free one for it.
  const std::optional<std::string> shortName = ShortName(name);
  if (!shortName) return Written::NoEntry;
  std::optional<std::size_t> index = FindEntry(*shortName);
  std::uint8_t entryBefore[kEntryBytes] = {};
  const bool made = !index;  // a new entry, taken back where the file cannot be written
  if (!index) {
    for (std::size_t i = 0; i < layout_.rootEntries && !index; ++i) {
      const std::uint8_t first = EntryBytes(i)[0];
      if (first == 0 || first == kDeletedEntry) index = i;
    }
    if (!index) return Written::NoEntry;
    std::uint8_t* entry = EntryBytes(*index);
    std::memcpy(entryBefore, entry, kEntryBytes);
    std::memset(entry, 0, kEntryBytes);
    std::memcpy(entry, shortName->data(), 11);
    entry[11] = kArchive;
  }
  std::uint8_t* entry = EntryBytes(*index);
  // Step 2: its chain fitted to the contents, the clusters written.
  const std::vector<std::uint8_t> fatBefore = fat_;
  const std::size_t clusterBytes = layout_.sectorsPerCluster * kSectorBytes;
  std::vector<std::uint32_t> chain = Chain(Little16(entry + 26));
  if (!FitChain(chain, (contents.Size() + clusterBytes - 1) / clusterBytes)) {
    fat_ = fatBefore;
    if (made) std::memcpy(entry, entryBefore, kEntryBytes);
    return Written::NoRoom;
  }
  if (!WriteClusters(chain, contents)) return Written::DiskError;
  // Step 3: every FAT copy where the chain changed, then the directory entry's sector.
  if (fat_ != fatBefore) {
    for (std::uint32_t copy = 0; copy < layout_.fatCount; ++copy) {
      if (!device_->Write(layout_.reservedSectors + copy * layout_.sectorsPerFat,
                          layout_.sectorsPerFat, fat_.data())) {
        return Written::DiskError;
      }
    }
  }
  PutLittle16(entry + 26, chain.empty() ? 0 : chain.front());
  PutLittle32(entry + 28, static_cast<std::uint32_t>(contents.Size()));
  const std::size_t sector = *index * kEntryBytes / kSectorBytes;
  if (!device_->Write(layout_.RootSector() + static_cast<std::uint32_t>(sector), 1,
                      root_.data() + sector * kSectorBytes)) {
    return Written::DiskError;
  }
  return Written::Whole;
}

}  // namespace torvanix::bare

#include "barepc/bios_disk.h"

#include <algorithm>
#include <cstring>

namespace torvanix::bare {

namespace {

constexpr std::uint8_t kDiskInterrupt = 0x13;
constexpr std::uint8_t kReadSectors = 0x02, kWriteSectors = 0x03, kResetDisk = 0x00;
constexpr int kTries = 3;

}  // namespace

void BiosDisk::SetGeometry(std::uint32_t sectorsPerTrack, std::uint32_t heads) {
  sectorsPerTrack_ = sectorsPerTrack;
  heads_ = heads;
}

bool BiosDisk::Transfer(std::uint8_t function, std::uint32_t sector, std::uint32_t count) {
  // The sector's cylinder, head and sector (from 1), as INT 13h takes them: CH the cylinder's
  // low 8 bits, CL the sector and the cylinder's bits 8 and 9 above it, DH the head.
  const std::uint32_t track = sector / sectorsPerTrack_;
  const std::uint32_t cylinder = track / heads_;
  const std::uint32_t head = track % heads_;
  const std::uint32_t first = sector % sectorsPerTrack_ + 1;
  RealRegisters registers;
  registers.ecx = (cylinder & 0xFF) << 8 | (cylinder >> 8 & 3) << 6 | first;
  registers.edx = head << 8 | drive_;
  registers.ebx = realMode_.BufferOffset();
  for (int attempt = 0; attempt < kTries; ++attempt) {
    registers.eax = static_cast<std::uint32_t>(function) << 8 | count;
    const RealRegisters after = realMode_.CallInterrupt(kDiskInterrupt, registers);
    if (!after.Carry() && after.AH() == 0) return true;
    RealRegisters reset;
    reset.eax = kResetDisk;
    reset.edx = drive_;
    realMode_.CallInterrupt(kDiskInterrupt, reset);
  }
  return false;
}

template <typename Piece>
bool BiosDisk::InPieces(std::uint32_t sector, std::uint32_t count, Piece piece) {
  const auto bufferSectors = static_cast<std::uint32_t>(realMode_.BufferSize() / kSectorBytes);
  std::uint32_t done = 0;
  while (done < count) {
    const std::uint32_t leftInTrack = sectorsPerTrack_ - (sector + done) % sectorsPerTrack_;
    const std::uint32_t part = std::min({count - done, leftInTrack, bufferSectors});
    if (!piece(sector + done, part, done)) return false;
    done += part;
  }
  return true;
}

bool BiosDisk::Read(std::uint32_t sector, std::uint32_t count, std::uint8_t* bytes) {
  return InPieces(sector, count, [&](std::uint32_t at, std::uint32_t part, std::uint32_t done) {
    if (!Transfer(kReadSectors, at, part)) return false;
    std::memcpy(bytes + done * kSectorBytes, realMode_.Buffer(), part * kSectorBytes);
    return true;
  });
}

bool BiosDisk::Write(std::uint32_t sector, std::uint32_t count, const std::uint8_t* bytes) {
  return InPieces(sector, count, [&](std::uint32_t at, std::uint32_t part, std::uint32_t done) {
    std::memcpy(realMode_.Buffer(), bytes + done * kSectorBytes, part * kSectorBytes);
    return Transfer(kWriteSectors, at, part);
  });
}

}  // namespace torvanix::bare

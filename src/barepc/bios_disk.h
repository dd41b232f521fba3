// A disk the BIOS reads and writes (INT 13h, functions 02h and 03h), sector by sector number:
// each call reads or writes what is left of one track, through the low area's buffer, which
// DMA can reach, and tries three times with a reset between, as a floppy may need.
#pragma once

#include <cstdint>

#include "barepc/floppy_volume.h"
#include "barepc/real_mode.h"

namespace torvanix::bare {

class BiosDisk final : public SectorDevice {
 public:
  // The BIOS's drive number (00h the first floppy) and the geometry of its disk; until a
  // geometry is set, only sector 0 can be read.
  BiosDisk(RealMode& realMode, std::uint8_t drive) : realMode_(realMode), drive_(drive) {}
  void SetGeometry(std::uint32_t sectorsPerTrack, std::uint32_t heads);

  bool Read(std::uint32_t sector, std::uint32_t count, std::uint8_t* bytes) override;
  bool Write(std::uint32_t sector, std::uint32_t count, const std::uint8_t* bytes) override;

 private:
  // Reads (function 02h) or writes (03h) count sectors from sector within one track, through
  // the buffer.
  bool Transfer(std::uint8_t function, std::uint32_t sector, std::uint32_t count);
  // Runs fn over the sectors in pieces of one track and the buffer's size at most.
  template <typename Piece>
  bool InPieces(std::uint32_t sector, std::uint32_t count, Piece piece);

  RealMode& realMode_;
  std::uint8_t drive_;
  std::uint32_t sectorsPerTrack_ = 1;
  std::uint32_t heads_ = 1;
};

}  // namespace torvanix::bare

// The bare PC's ports on this machine, for the tests of the code that writes them: every
// write kept, every read answered by what the test sets, and the CRT controllers' registers
// held as a controller holds them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace torvanix::bare::testing {

struct FakePorts {
  std::vector<std::pair<std::uint16_t, std::uint8_t>> writes;
  std::map<std::uint16_t, std::uint8_t> reads;  // what each port answers; FFh otherwise
  std::set<std::uint16_t> echoes;               // ports that read back what was written
  // Register files behind an index port and the data port after it (a CRT controller at
  // 3D4h and 3D5h): a write to the index port chooses the register the data port reaches.
  std::map<std::uint16_t, std::array<std::uint8_t, 256>> registerFiles;
  std::map<std::uint16_t, std::uint8_t> chosen;  // each file's register chosen last
};
// The ports the stubs write and read.
FakePorts& Ports();

}  // namespace torvanix::bare::testing

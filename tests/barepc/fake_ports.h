// The bare PC's ports on this machine, for the tests of the code that writes them: every
// write kept, every read answered by what the test sets.
#pragma once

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
};
// The ports the stubs write and read.
FakePorts& Ports();

}  // namespace torvanix::bare::testing

// Stubs of the bare PC's port instructions (asm/machine.asm) over FakePorts.
#include "fake_ports.h"

#include "barepc/machine.h"

namespace torvanix::bare::testing {

FakePorts& Ports() {
  static FakePorts ports;
  return ports;
}

}  // namespace torvanix::bare::testing

using torvanix::bare::testing::Ports;

std::uint8_t ReadPort8(std::uint16_t port) {
  const auto answer = Ports().reads.find(port);
  return answer != Ports().reads.end() ? answer->second : 0xFF;
}
void WritePort8(std::uint16_t port, std::uint8_t value) {
  Ports().writes.emplace_back(port, value);
  if (Ports().echoes.count(port) != 0) Ports().reads[port] = value;
}

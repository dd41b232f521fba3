// Stubs of the bare PC's port and interrupt-flag instructions (asm/machine.asm) over FakePorts.
#include "support/fake_ports.h"

#include "barepc/machine.h"

namespace torvanix::bare::testing {

FakePorts& Ports() {
  static FakePorts ports;
  return ports;
}

}  // namespace torvanix::bare::testing

using torvanix::bare::testing::Ports;

std::uint8_t ReadPort8(std::uint16_t port) {
  const auto file = Ports().registerFiles.find(static_cast<std::uint16_t>(port - 1));
  if (file != Ports().registerFiles.end()) return file->second[Ports().chosen[file->first]];
  const auto answer = Ports().reads.find(port);
  return answer != Ports().reads.end() ? answer->second : 0xFF;
}
void WritePort8(std::uint16_t port, std::uint8_t value) {
  Ports().writes.emplace_back(port, value);
  if (Ports().registerFiles.count(port) != 0) Ports().chosen[port] = value;
  const auto file = Ports().registerFiles.find(static_cast<std::uint16_t>(port - 1));
  if (file != Ports().registerFiles.end()) file->second[Ports().chosen[file->first]] = value;
  if (Ports().echoes.count(port) != 0) Ports().reads[port] = value;
}
// The tests run on one thread and take no interrupts: the flag has nothing to keep.
std::uint32_t DisableInterruptsSaving() {
  return 0;
}
void RestoreInterrupts(std::uint32_t) {}

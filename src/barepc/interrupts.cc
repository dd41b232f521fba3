#include "barepc/interrupts.h"

#include <algorithm>
#include <array>

#include "barepc/interrupt_guard.h"
#include "barepc/machine.h"
#include "freestanding/number_digits.h"

namespace torvanix::bare {

namespace {

constexpr std::uint16_t kMasterCommand = 0x20, kMasterData = 0x21;
constexpr std::uint16_t kSlaveCommand = 0xA0, kSlaveData = 0xA1;
constexpr std::uint8_t kEndOfInterrupt = 0x20;
constexpr std::uint16_t kMathBusyLatch = 0xF0;  // a write clears FERR#'s IRQ 13 latch
constexpr std::uint16_t kTimerChannel0 = 0x40, kTimerControl = 0x43;

// One gate of the descriptor table: a 32-bit interrupt gate (interrupts off in the handler).
struct Gate {
  std::uint16_t offsetLow;
  std::uint16_t selector;
  std::uint8_t zero;
  std::uint8_t type;  // 8Eh: present, ring 0, 32-bit interrupt gate
  std::uint16_t offsetHigh;
};
static_assert(sizeof(Gate) == 8);

constexpr std::uint16_t kCode32Selector = 0x08;
alignas(8) std::array<Gate, 48> gGates;

struct [[gnu::packed]] TableDescriptor {
  std::uint16_t limit;
  std::uint32_t base;
};
TableDescriptor gTableDescriptor;

volatile std::uint32_t gTicks = 0;
// Every IRQ masked but 0 (the timer) and 2 (the slave); IRQ 13 when a probe unmasks it.
std::uint8_t gMasterMask = 0xFA;
std::uint8_t gSlaveMask = 0xFF;

// What runs for each IRQ besides the tick's and the guard's own work.
std::array<void (*)(), 16> gIrqHandlers{};

[[noreturn]] void StopOnTheSpot(const std::string&) {
  StopProcessor();
}
void (*gUnexpected)(const std::string&) = StopOnTheSpot;

// Programs both PICs: vector bases 20h and 28h, the slave on IRQ 2, 8086 mode, then masks.
void ProgramPics() {
  const std::uint8_t words[][2] = {{0x11, 0x11}, {0x20, 0x28}, {0x04, 0x02}, {0x01, 0x01}};
  WritePort8(kMasterCommand, words[0][0]);
  WritePort8(kSlaveCommand, words[0][1]);
  for (int i = 1; i < 4; ++i) {
    WritePort8(kMasterData, words[i][0]);
    WritePort8(kSlaveData, words[i][1]);
  }
  WritePort8(kMasterData, gMasterMask);
  WritePort8(kSlaveData, gSlaveMask);
}

// Ends the interrupt of irq at the PICs, the master always, the slave for IRQs 8 to 15.
void EndInterrupt(std::uint32_t irq) {
  if (irq >= 8) WritePort8(kSlaveCommand, kEndOfInterrupt);
  WritePort8(kMasterCommand, kEndOfInterrupt);
}

// Returns true when irq (7 or 15) is a spurious one, which the PIC does not hold in service.
bool IsSpurious(std::uint32_t irq) {
  const std::uint16_t command = irq == 7 ? kMasterCommand : kSlaveCommand;
  WritePort8(command, 0x0B);  // OCW3: read the in-service register
  return (ReadPort8(command) & 0x80) == 0;
}

const char* const kExceptionNames[32] = {"#DE", "#DB",      "NMI",     "#BP", "#OF", "#BR", "#UD",
                                         "#NM", "#DF",      "overrun", "#TS", "#NP", "#SS", "#GP",
                                         "#PF", "reserved", "#MF",     "#AC", "#MC", "#XM"};

}  // namespace

std::uint16_t StartInterrupts() {
  // Step 1: the gates of vectors 0 to 47, the rest of the table left out by its limit.
  for (std::size_t i = 0; i < gGates.size(); ++i) {
    const std::uint32_t stub = InterruptStubs[i];
    gGates[i] = {static_cast<std::uint16_t>(stub), kCode32Selector, 0, 0x8E,
                 static_cast<std::uint16_t>(stub >> 16)};
  }
  gTableDescriptor = {static_cast<std::uint16_t>(sizeof gGates - 1), LinearOf(gGates.data())};
  LoadInterruptTable(&gTableDescriptor);
  // Step 2: the PICs, their masks as found kept for the BIOS.
  const std::uint16_t found =
      static_cast<std::uint16_t>(ReadPort8(kMasterData) | ReadPort8(kSlaveData) << 8);
  ProgramPics();
  // Step 3: PIT channel 0 in mode 2, a full count of 65536: the BIOS's rate, with a counter
  // that counts down once a period.
  WritePort8(kTimerControl, 0x34);
  WritePort8(kTimerChannel0, 0);
  WritePort8(kTimerChannel0, 0);
  EnableInterrupts();
  return found;
}

std::uint16_t ProtectedMasks() {
  return static_cast<std::uint16_t>(gMasterMask | gSlaveMask << 8);
}

void UnmaskMathIrq(bool unmasked) {
  SetIrqMasked(13, !unmasked);
}

void SetIrqMasked(std::uint32_t irq, bool masked) {
  std::uint8_t& mask = irq < 8 ? gMasterMask : gSlaveMask;
  const auto bit = static_cast<std::uint8_t>(1U << (irq % 8));
  mask = masked ? static_cast<std::uint8_t>(mask | bit) : static_cast<std::uint8_t>(mask & ~bit);
  WritePort8(irq < 8 ? kMasterData : kSlaveData, mask);
}

void SetIrqHandler(std::uint32_t irq, void (*handler)()) {
  gIrqHandlers[irq] = handler;
}

std::uint32_t TimerTicks() {
  return gTicks;
}

std::uint64_t TimerCounts() {
  const std::uint32_t flags = DisableInterruptsSaving();
  // Step 1: the counter latched, then the ticks; the counter runs down from 65536 to 1.
  WritePort8(kTimerControl, 0x00);  // latch channel 0
  const std::uint32_t low = ReadPort8(kTimerChannel0);
  const std::uint32_t counter = low | static_cast<std::uint32_t>(ReadPort8(kTimerChannel0)) << 8;
  std::uint64_t ticks = gTicks;
  // Step 2: a period that ended while interrupts were off has its IRQ still waiting at the
  // master PIC; a counter already reloaded for the next one then belongs to a tick not yet
  // counted.
  WritePort8(kMasterCommand, 0x0A);  // OCW3: read the request register
  const bool tickWaiting = (ReadPort8(kMasterCommand) & 1) != 0;
  const std::uint32_t elapsed = (kCountsPerTick - counter) % kCountsPerTick;
  if (tickWaiting && elapsed < kCountsPerTick / 2) ++ticks;
  // Step 3: never below an earlier reading, which a PIC that shows a request a moment late
  // could otherwise give, a tick back.
  static std::uint64_t last = 0;
  last = std::max(last, ticks * kCountsPerTick + elapsed);
  const std::uint64_t counts = last;
  RestoreInterrupts(flags);
  return counts;
}

std::string ExceptionText(const InterruptFrame& frame) {
  std::string text = "exception " + DecimalText(std::uint64_t{frame.vector});
  if (frame.vector < 32 && kExceptionNames[frame.vector] != nullptr) {
    text += std::string(" (") + kExceptionNames[frame.vector] + ")";
  }
  return text + " at " + HexText(frame.eip, 8) + ", error code " + HexText(frame.errorCode, 4);
}

void SetUnexpectedExceptionHandler(void (*handler)(const std::string& text)) {
  gUnexpected = handler;
}

}  // namespace torvanix::bare

extern "C" void HandleInterrupt(torvanix::bare::InterruptFrame* frame) {
  using namespace torvanix;
  using namespace torvanix::bare;
  const std::uint32_t vector = frame->vector;
  if (vector >= kFirstIrqVector) {
    const std::uint32_t irq = vector - kFirstIrqVector;
    if ((irq == 7 || irq == 15) && IsSpurious(irq)) {
      if (irq == 15) EndInterrupt(0);  // the master did take the slave's request
      return;
    }
    if (irq == 13) WritePort8(kMathBusyLatch, 0);
    EndInterrupt(irq);
    if (irq == 0) {
      gTicks = gTicks + 1;
      // The devices' work comes before the watchdog, which may leave the handler for good.
      if (gIrqHandlers[0] != nullptr) gIrqHandlers[0]();
      WatchTheGuardedRun(gTicks);
    } else if (irq == 13) {
      EscapeFromGuardedRun(GuardedEnd::ArithmeticTrap, *frame);  // outside a run: dropped
    } else if (gIrqHandlers[irq] != nullptr) {
      gIrqHandlers[irq]();
    }
    return;
  }
  // An exception: the guard's, when it comes from a guarded run.
  if (vector == kInvalidOpcode) EscapeFromGuardedRun(GuardedEnd::IllegalInstruction, *frame);
  if (vector == kFloatingPointError) EscapeFromGuardedRun(GuardedEnd::ArithmeticTrap, *frame);
  gUnexpected(ExceptionText(*frame));
  StopProcessor();
}

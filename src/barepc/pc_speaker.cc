#include "barepc/pc_speaker.h"

#include "barepc/interrupts.h"
#include "barepc/machine.h"

namespace torvanix::bare {

namespace {

constexpr std::uint16_t kSystemPort = 0x61;
constexpr std::uint8_t kSpeakerBits = 0x03;  // bit 0: channel 2's gate, bit 1: the speaker on
constexpr std::uint16_t kChannel2 = 0x42, kTimerControl = 0x43;
constexpr std::uint8_t kChannel2SquareWave = 0xB6;  // channel 2, low then high byte, mode 3
constexpr Tone kBeep{800, 2};
constexpr Tone kHighTone{1000, 1}, kLowTone{500, 1};

}  // namespace

void PcSpeaker::Start() {
  foundBits_ = ReadPort8(kSystemPort) & kSpeakerBits;
}

void PcSpeaker::Stop() {
  const std::uint32_t flags = DisableInterruptsSaving();
  current_ = 2;
  const std::uint8_t port = ReadPort8(kSystemPort);
  WritePort8(kSystemPort, static_cast<std::uint8_t>((port & ~kSpeakerBits) | foundBits_));
  RestoreInterrupts(flags);
}

void PcSpeaker::Beep() {
  Play(kBeep, {});
}

void PcSpeaker::SignalError(std::uint32_t countsIntoTick) {
  // Less than half a tick left of this one: the first tone takes the next whole tick too.
  Tone high = kHighTone;
  if (countsIntoTick > kCountsPerTick / 2) ++high.ticks;
  Play(high, kLowTone);
}

void PcSpeaker::Play(Tone first, Tone second) {
  const std::uint32_t flags = DisableInterruptsSaving();
  tones_[0] = first;
  tones_[1] = second;
  current_ = 0;
  ticksLeft_ = first.ticks;
  Sound(first.hertz);
  RestoreInterrupts(flags);
}

void PcSpeaker::OnTick() {
  if (current_ >= 2) return;
  ticksLeft_ = ticksLeft_ - 1;
  if (ticksLeft_ > 0) return;
  // The tone sounding has had its ticks: the next one, or silence.
  current_ = current_ + 1;
  if (current_ < 2 && tones_[current_].ticks > 0) {
    ticksLeft_ = tones_[current_].ticks;
    Sound(tones_[current_].hertz);
    return;
  }
  current_ = 2;
  Silence();
}

void PcSpeaker::Sound(std::uint32_t hertz) {
  const std::uint32_t divisor = kTimerHertz / hertz;
  WritePort8(kTimerControl, kChannel2SquareWave);
  WritePort8(kChannel2, static_cast<std::uint8_t>(divisor));
  WritePort8(kChannel2, static_cast<std::uint8_t>(divisor >> 8));
  WritePort8(kSystemPort, static_cast<std::uint8_t>(ReadPort8(kSystemPort) | kSpeakerBits));
}

void PcSpeaker::Silence() {
  WritePort8(kSystemPort, static_cast<std::uint8_t>(ReadPort8(kSystemPort) & ~kSpeakerBits));
}

}  // namespace torvanix::bare

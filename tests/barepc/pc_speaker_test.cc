// The speaker's tones as the PIT's channel 2 and port 61h get them, tick by tick: the error
// signal's two tones of a tick each, the first stretched to the nearest tick boundary, the
// bell's beep, and port 61h given back.
#include "barepc/pc_speaker.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fake_ports.h"

namespace torvanix::bare {
namespace {

using testing::Ports;

constexpr std::uint16_t kSystemPort = 0x61;

// Returns what the speaker sounds now: its pitch from channel 2's divisor, or "off".
std::string Sounding() {
  if ((Ports().reads[kSystemPort] & 0x03) != 0x03) return "off";
  int divisor = -1;
  for (std::size_t i = 0; i + 2 < Ports().writes.size(); ++i) {
    if (Ports().writes[i] == std::pair<std::uint16_t, std::uint8_t>{0x43, 0xB6}) {
      divisor = Ports().writes[i + 1].second | Ports().writes[i + 2].second << 8;
    }
  }
  return std::to_string(1193182 / divisor) + " Hz";
}

// Returns what sounds after each tick while one is sounding, and then once more.
std::vector<std::string> TickByTick(PcSpeaker& speaker) {
  std::vector<std::string> sounds{Sounding()};
  while (sounds.back() != "off") {
    speaker.OnTick();
    sounds.push_back(Sounding());
  }
  return sounds;
}

TEST(PcSpeakerTest, TheErrorSignalAndTheBeepSoundForTheirTicks) {
  struct Case {
    const char* name;
    std::uint32_t countsIntoTick;
    bool beep;
    std::vector<std::string> sounds;
  };
  const Case cases[] = {
      {"early in a tick", 100, false, {"1000 Hz", "500 Hz", "off"}},
      {"late in a tick", 60000, false, {"1000 Hz", "1000 Hz", "500 Hz", "off"}},
      {"the bell", 0, true, {"800 Hz", "800 Hz", "off"}},
  };
  for (const Case& c : cases) {
    Ports() = {};
    Ports().echoes = {kSystemPort};
    Ports().reads[kSystemPort] = 0x30;  // the speaker off, status bits set
    PcSpeaker speaker;
    speaker.Start();
    c.beep ? speaker.Beep() : speaker.SignalError(c.countsIntoTick);
    EXPECT_EQ(TickByTick(speaker), c.sounds) << c.name;
    EXPECT_EQ(Ports().reads[kSystemPort], 0x30) << "the other bits as they were: " << c.name;
  }
}

TEST(PcSpeakerTest, ANewSignalCutsTheOldShortAndStopSilencesAsFound) {
  Ports() = {};
  Ports().echoes = {kSystemPort};
  Ports().reads[kSystemPort] = 0x01;  // channel 2's gate found on, the speaker off
  PcSpeaker speaker;
  speaker.Start();
  speaker.Beep();
  speaker.OnTick();
  speaker.SignalError(0);
  EXPECT_EQ(TickByTick(speaker), (std::vector<std::string>{"1000 Hz", "500 Hz", "off"}));
  speaker.Beep();
  speaker.Stop();
  EXPECT_EQ(Ports().reads[kSystemPort], 0x01);
  speaker.OnTick();
  EXPECT_EQ(Ports().reads[kSystemPort], 0x01) << "nothing plays on after Stop";
}

}  // namespace
}  // namespace torvanix::bare

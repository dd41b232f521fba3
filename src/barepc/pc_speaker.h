// The PC speaker, driven by the PIT's channel 2 through port 61h: the bell's beep and the line
// editor's two tones, each as long as a number of the clock's ticks, played on by the timer's
// interrupt so that the program never waits for a sound to end.
#pragma once

#include <cstdint>

namespace torvanix::bare {

// One tone: its pitch and how many ticks of the clock (55 ms each) it lasts.
struct Tone {
  std::uint32_t hertz = 0;
  int ticks = 0;
};

class PcSpeaker {
 public:
  // Remembers how port 61h has the speaker, to give it back.
  void Start();
  // Silences the speaker and gives port 61h's speaker bits back as Start found them.
  void Stop();

  // Plays the bell's beep: 800 Hz for two ticks.
  void Beep();
  // Plays the error signal: 1000 Hz for a tick, then 500 Hz for a tick. The first lasts to the
  // tick boundary nearest one tick from now, which countsIntoTick tells: how far the tick in
  // progress has come, in the PIT's counts (0 to 65535).
  void SignalError(std::uint32_t countsIntoTick);

  // Plays on: the timer interrupt's work at every tick.
  void OnTick();

 private:
  // Starts tones (a first and an optional second), cutting short whatever sounds.
  void Play(Tone first, Tone second);
  void Sound(std::uint32_t hertz);
  void Silence();

  std::uint8_t foundBits_ = 0;  // port 61h's gate and speaker bits as found
  Tone tones_[2];
  volatile int current_ = 2;  // the tone sounding, 2 when none
  volatile int ticksLeft_ = 0;
};

}  // namespace torvanix::bare

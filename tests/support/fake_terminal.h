// A scripted terminal and a fixed clock, so whole program runs can be tested.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "screen/clocks.h"
#include "screen/screen.h"
#include "screen/terminal.h"
#include "support/shown_screen.h"

namespace torvanix::testing {

// Thrown by FakeTerminal::Exit to end a scripted run where the process would end.
struct FakeExit {
  int status;
};
// Thrown when the program waits for a key that the script does not hold.
struct ScriptExhausted {};

class FakeTerminal final : public Terminal {
 public:
  // Queues key texts (PC key texts: one character code, or "\0" and a scan code).
  void QueueKeys(std::initializer_list<std::string> keys) {
    for (const auto& key : keys) events_.push_back(Event{false, key});
  }
  void QueueKey(const std::string& key) { events_.push_back(Event{false, key}); }
  // Queues each byte of text as one key.
  void QueueText(const std::string& text) {
    for (char c : text) events_.push_back(Event{false, std::string(1, c)});
  }
  // Queues a break request that arrives after the keys queued so far have been read.
  void QueueBreak() { events_.push_back(Event{true, {}}); }
  // Requests a break at once, ahead of every queued key.
  void RequestBreak() { breakPending_ = true; }

  void Show(const Screen& screen) override {
    shown_ = View(screen);
    ++showCount_;
  }
  std::string ReadKey() override {
    if (events_.empty() || events_.front().isBreak) return {};
    std::string key = events_.front().key;
    events_.pop_front();
    return key;
  }
  void WaitForKey() override {
    ++waits_;
    if (breakPending_) return;
    if (events_.empty()) throw ScriptExhausted{};
    if (events_.front().isBreak) {
      events_.pop_front();
      breakPending_ = true;
    }
  }
  bool TakeBreak() override {
    const bool pending = breakPending_;
    breakPending_ = false;
    return pending;
  }
  void Beep() override { ++beeps_; }
  void SignalError() override { ++errorSignals_; }
  [[noreturn]] void Exit(int status) override {
    exited_ = true;
    throw FakeExit{status};
  }

  // What the terminal was shown last: the model, or what the VGA writer made of it.
  const ShownScreen& shown() const { return shown_; }
  // Returns what showing screen would show, without counting it as shown.
  ShownScreen View(const Screen& screen) {
    return shower_ ? shower_(screen) : ShownScreen::Of(screen);
  }
  // Shows every screen through shower (a writer's view of it) instead of as it is.
  void ShowThrough(std::function<ShownScreen(const Screen&)> shower) {
    shower_ = std::move(shower);
  }
  int showCount() const { return showCount_; }
  int beeps() const { return beeps_; }
  int errorSignals() const { return errorSignals_; }
  bool exited() const { return exited_; }
  bool scriptDone() const { return events_.empty(); }
  // How often the program blocked waiting for a key.
  int waits() const { return waits_; }

 private:
  struct Event {
    bool isBreak;
    std::string key;
  };
  std::deque<Event> events_;
  bool breakPending_ = false;
  std::function<ShownScreen(const Screen&)> shower_;
  ShownScreen shown_ = ShownScreen::Of(Screen());
  int showCount_ = 0;
  int beeps_ = 0;
  int errorSignals_ = 0;
  bool exited_ = false;
  int waits_ = 0;
};

class FakeClock final : public Clock {
 public:
  ClockReading ReadTimeOfDay() override {
    ++reads_;
    if (onRead) onRead(reads_);
    return reading;
  }
  ClockReading reading{10, 20, 30, 0};
  // Called with the reading's number (from 1) each time the clock is read.
  std::function<void(int)> onRead;
  int reads() const { return reads_; }

 private:
  int reads_ = 0;
};

// PC key texts of keys without a character code: a zero byte and the scan code.
inline std::string ScanKey(unsigned char scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}

}  // namespace torvanix::testing

// A million random keys through the whole program on the fake terminal. Every time the program
// asks for a key the screen model is checked; every run ends only through Terminate (main-menu
// item 5) or a break during an entry, and then a fresh program takes the rest of the stream.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench/benchmark_table.h"
#include "control/startup.h"
#include "fpu/float_unit.h"
#include "program/program.h"
#include "support/fake_terminal.h"
#include "support/float_units.h"

namespace torvanix {
namespace {

using testing::FakeExit;
using testing::FakeTerminal;
using testing::ScanKey;
using testing::ScriptExhausted;

// Sanitised builds are many times slower; there the storm is shorter.
#if defined(__SANITIZE_ADDRESS__)
#define TORVANIX_STORM_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TORVANIX_STORM_SANITIZED 1
#endif
#endif
#ifdef TORVANIX_STORM_SANITIZED
constexpr long kStormEvents = 100'000;
#else
constexpr long kStormEvents = 1'000'000;
#endif

// Keys in groups, each drawn with its weight (out of 1000); a group's keys are equally likely.
// Digits weigh most, so that menus, benchmarks and the self-test are reached and left again.
struct KeyGroup {
  int weight;
  std::vector<std::string> keys;  // empty: a break request
};

std::vector<std::string> EachCharacter(const std::string& characters) {
  std::vector<std::string> keys;
  for (char c : characters) keys.emplace_back(1, c);
  return keys;
}

std::vector<KeyGroup> StormKeyGroups() {
  std::vector<std::string> controls;
  for (int code = 1; code < 32; ++code) controls.emplace_back(1, static_cast<char>(code));
  controls.emplace_back("\x7f");
  for (int code = 128; code < 256; code += 9) controls.emplace_back(1, static_cast<char>(code));
  std::vector<std::string> functionKeys;
  for (int scan = 0x3B; scan <= 0x44; ++scan) functionKeys.push_back(ScanKey(scan));  // F1-F10
  for (int scan : {0x85, 0x86, 0x49, 0x51, 0x2D, 0x10, 0x00}) functionKeys.push_back(ScanKey(scan));
  std::vector<std::string> editing = EachCharacter("\b\t");
  for (int scan : {0x4B, 0x4D, 0x52, 0x53, 0x4F, 0x75, 0x47, 0x77, 0x48, 0x50, 0x73, 0x74, 0x76}) {
    editing.push_back(ScanKey(static_cast<unsigned char>(scan)));
  }
  return {
      {470, EachCharacter("0123456789")},
      {60, EachCharacter("abcdefghijklmnopqrstuvwxyzEDH")},
      {100, EachCharacter(",.-+&%#!")},
      {20, {" "}},
      {140, {"\r"}},
      {20, {"\x1b"}},
      {100, editing},
      {30, functionKeys},
      {55, controls},
      {5, {}},
  };
}

// What the storm saw of the program, to show that it went everywhere.
struct StormRecord {
  long events = 0;
  int programs = 0;
  int terminations = 0;
  int breaks = 0;
  std::set<std::string> benchmarksFinished;  // headings of benchmarks that showed a result
  int selfTests = 0;
};

// Thrown at the first broken check: the storm stops there, with the failure reported.
struct StormStopped {};

// Returns row's text without its trailing blanks.
std::string TrimmedRow(const Screen& screen, int row) {
  std::string text = screen.RowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The fake terminal, fed one random event at a time, checking the screen on every call.
class StormTerminal final : public Terminal {
 public:
  StormTerminal(std::mt19937& random, StormRecord& record)
      : random_(random), record_(record), groups_(StormKeyGroups()) {
    for (const KeyGroup& group : groups_) totalWeight_ += group.weight;
    for (const BenchmarkDefinition& bench : kBenchmarkTable) headings_.insert(bench.heading);
  }

  // Names the screen model to check; the program that holds it is built after the terminal.
  void Watch(const Screen& screen) {
    screen_ = &screen;
    width_ = screen.state.width;
  }

  void Show(const Screen& screen) override {
    if (&screen != screen_) Stop("the terminal is shown a screen other than the model");
    CheckScreen();
    NoteWhatIsShown();
    fake_.Show(screen);
  }
  String ReadKey() override {
    CheckScreen();
    NoteHeading();
    Refill();
    return fake_.ReadKey();
  }
  void WaitForKey() override {
    CheckScreen();
    Refill();
    fake_.WaitForKey();
  }
  bool TakeBreak() override { return fake_.TakeBreak(); }
  void Beep() override { fake_.Beep(); }
  void SignalError() override { fake_.SignalError(); }
  [[noreturn]] void Exit(int status) override { fake_.Exit(status); }

 private:
  // Queues the next event of the stream once the last one has been taken.
  void Refill() {
    if (!fake_.scriptDone() || record_.events == kStormEvents) return;
    ++record_.events;
    int pick = std::uniform_int_distribution<int>(0, totalWeight_ - 1)(random_);
    for (const KeyGroup& group : groups_) {
      if (pick >= group.weight) {
        pick -= group.weight;
        continue;
      }
      if (group.keys.empty()) return fake_.QueueBreak();
      std::uniform_int_distribution<std::size_t> which(0, group.keys.size() - 1);
      return fake_.QueueKey(group.keys[which(random_)]);
    }
  }

  [[noreturn]] void Stop(const std::string& problem) {
    ADD_FAILURE() << problem << ", after event " << record_.events << " of program "
                  << record_.programs << " (" << width_ << " columns)";
    throw StormStopped{};
  }

  // The cursor on the text area and the function-key row blank: nothing locates there, so
  // nothing may print there.
  void CheckScreen() {
    const Screen& screen = *screen_;
    const ScreenState& state = screen.state;
    if (state.row < 1 || state.row > kTextAreaRows) Stop("the cursor left the text area");
    if (state.column < 1 || state.column > width_) Stop("the cursor left its row");
    for (int column = 1; column <= width_; ++column) {
      if (screen.Cell(kScreenRows, column).code != ' ') {
        Stop("something printed on the function-key row");
      }
    }
  }

  // A benchmark's screen starts with its heading on row 1, before its first key is read.
  void NoteHeading() {
    const std::string top = TrimmedRow(*screen_, 1);
    if (headings_.count(top) == 1) currentHeading_ = top;
  }

  void NoteWhatIsShown() {
    for (int row = 1; row <= kTextAreaRows; ++row) {
      const std::string text = TrimmedRow(*screen_, row);
      if (text.starts_with("The result is ")) record_.benchmarksFinished.insert(currentHeading_);
      if (text == "PASEED ALL TESTS" || text == "FAILED TEST") ++record_.selfTests;
    }
  }

  std::mt19937& random_;
  StormRecord& record_;
  std::vector<KeyGroup> groups_;
  int totalWeight_ = 0;
  std::set<std::string> headings_;
  std::string currentHeading_;
  FakeTerminal fake_;
  const Screen* screen_ = nullptr;
  int width_ = kMaxScreenWidth;
};

// Runs one program from StartUp until it ends; returns false once the stream has run out or a
// check has stopped the storm.
bool RunOneProgram(std::mt19937& random, StormRecord& record, int width) {
  StormTerminal terminal(random, record);
  testing::FakeClock clock;
  Program program(terminal, clock, testing::TestFloatUnit(), width);
  terminal.Watch(program.console.screen);
  program.repetitionsOverride = 3;
  ++record.programs;
  try {
    StartUp(program);
  } catch (const FakeExit& exit) {
    EXPECT_EQ(exit.status, 0);
    const Screen& screen = program.console.screen;
    EXPECT_TRUE(screen.state.cursorVisible) << "the program ends with the cursor shown";
    EXPECT_EQ(screen.state.column, 1) << "the program ends on a new row";
    const bool byBreak = screen.RowText(screen.state.row - 1).starts_with("*Break*");
    ++(byBreak ? record.breaks : record.terminations);
    return true;
  } catch (const ScriptExhausted&) {
    EXPECT_EQ(record.events, kStormEvents) << "a program waits with no key only at the end";
  } catch (const StormStopped&) {
  }
  return false;
}

TEST(KeyStormTest, RandomKeysNeverBreakTheProgramOrItsScreen) {
  std::mt19937 random(20260101);
  StormRecord record;
  while (RunOneProgram(random, record, record.programs % 2 == 0 ? 80 : 40)) {
  }
  EXPECT_EQ(record.events, kStormEvents);
  EXPECT_EQ(record.programs, record.terminations + record.breaks + 1);
  EXPECT_GT(record.terminations, 0);
  EXPECT_GT(record.breaks, 0);
  EXPECT_GT(record.selfTests, 0);
  for (const BenchmarkDefinition& bench : kBenchmarkTable) {
    EXPECT_EQ(record.benchmarksFinished.count(bench.heading), 1u) << bench.heading;
  }
  std::printf("%ld events, %d programs: %d terminated, %d broken off; %d self-tests\n",
              record.events, record.programs, record.terminations, record.breaks, record.selfTests);
}

}  // namespace
}  // namespace torvanix

// --bench: the 24 loops on their fixed operands, timed by a scripted clock.
#include "bench/bench_mode.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/stop_after.h"
#include "support/text_lines.h"

namespace torvanix {
namespace {

using testing::Lines;

// Each run of a loop lasts the next of the scripted intervals, cycling; a reading is taken
// only before and after a run, so the intervals go to the runs in order.
class ScriptedClock final : public MonotonicClock {
 public:
  explicit ScriptedClock(std::vector<std::int64_t> intervals) : intervals_(std::move(intervals)) {}
  std::int64_t ReadNanoseconds() override {
    if (reads_++ % 2 == 1) now_ += intervals_[(reads_ / 2 - 1) % intervals_.size()];
    return now_;
  }
  int reads() const { return reads_; }

 private:
  std::vector<std::int64_t> intervals_;
  std::int64_t now_ = 1000;
  int reads_ = 0;
};

std::string RunBench(MonotonicClock& clock, BenchOptions options) {
  std::ostringstream out, err;
  EXPECT_EQ(RunBenchMode(out, err, clock, options), 0);
  EXPECT_EQ(err.str(), "");
  return out.str();
}

// Every run lasts 1 ms: 50 ns for 20,000 repetitions, 200 ns for 5,000.
TEST(BenchModeTest, TextReportShowsEveryLoopWithItsResultAndTime) {
  ScriptedClock clock({1000000});
  EXPECT_EQ(RunBench(clock, {}),
            "addition        Single  20000   4                           50.00 ns\n"
            "addition        Double  20000   4                           50.00 ns\n"
            "subtraction     Single  20000  -2                           50.00 ns\n"
            "subtraction     Double  20000  -2                           50.00 ns\n"
            "multiplication  Single  20000   3.75                        50.00 ns\n"
            "multiplication  Double  20000   3.75                        50.00 ns\n"
            "division        Single  20000   .25                         50.00 ns\n"
            "division        Double  20000   .25                         50.00 ns\n"
            "square root     Single  20000   1.414214                    50.00 ns\n"
            "square root     Double  20000   1.414213562373095           50.00 ns\n"
            "sine            Single   5000   .841471                    200.00 ns\n"
            "sine            Double   5000   .8414709848078965          200.00 ns\n"
            "cosine          Single   5000   .5403023                   200.00 ns\n"
            "cosine          Double   5000   .5403023058681398          200.00 ns\n"
            "tangent         Single   5000   1.557408                   200.00 ns\n"
            "tangent         Double   5000   1.557407724654902          200.00 ns\n"
            "arctangent      Single   5000   .7853982                   200.00 ns\n"
            "arctangent      Double   5000   .7853981633974483          200.00 ns\n"
            "exponential     Single   5000   2.718282                   200.00 ns\n"
            "exponential     Double   5000   2.718281828459045          200.00 ns\n"
            "natural log     Single   5000   2.302585                   200.00 ns\n"
            "natural log     Double   5000   2.302585092994046          200.00 ns\n"
            "power           Single   5000   1024                       200.00 ns\n"
            "power           Double   5000   1024                       200.00 ns\n");
  EXPECT_EQ(clock.reads(), 48) << "one reading before and one after each loop";
}

TEST(BenchModeTest, RepeatReportsMinimumAndMedianOfTheRuns) {
  // Three runs of 3, 1 and 2 ms; then four runs of 4, 1, 3 and 2 ms.
  ScriptedClock odd({3000000, 1000000, 2000000});
  EXPECT_EQ(Lines(RunBench(odd, {false, 3})).front(),
            "addition        Single  20000   4                      min      50.00 ns  median     "
            "100.00 ns");
  ScriptedClock even({4000000, 1000000, 3000000, 2000000});
  EXPECT_EQ(Lines(RunBench(even, {false, 4})).back(),
            "power           Double   5000   1024                   min     200.00 ns  median     "
            "500.00 ns");
  EXPECT_EQ(even.reads(), 24 * 4 * 2);
}

TEST(BenchModeTest, SummaryOfTimings) {
  struct Case {
    std::vector<std::int64_t> elapsed;
    std::int64_t repetitions;
    double minimum;
    double median;
  };
  const Case cases[] = {
      {{7}, 1, 7, 7},
      {{3, 1, 2}, 1, 1, 2},
      {{4, 1, 3, 2}, 1, 1, 2.5},
      {{5, 5, 1}, 1, 1, 5},
      {{40, 10, 30, 20}, 10, 1, 2.5},
      // The mean of the middle two is taken before the one rounding: (1 + 2) / 6.
      {{1, 2}, 3, DoubleFromBits(0x3FD5555555555555), 0.5},
  };
  for (const Case& c : cases) {
    const TimingSummary summary = SummarizeTimings(c.elapsed, c.repetitions);
    EXPECT_EQ(summary.minimum, c.minimum);
    EXPECT_EQ(summary.median, c.median);
  }
}

TEST(BenchModeTest, JsonLinesHoldEveryField) {
  const std::set<std::string> single = {"operation",   "precision",   "repetitions",
                                        "result_text", "result_bits", "ns_per_repetition"};
  std::set<std::string> repeated = single;
  repeated.insert({"runs", "min_ns_per_repetition", "median_ns_per_repetition"});
  for (int repeat : {0, 3}) {
    SCOPED_TRACE(repeat);
    ScriptedClock clock({3000000, 1000000, 2000000});
    const std::vector<std::string> lines = Lines(RunBench(clock, {true, repeat}));
    ASSERT_EQ(lines.size(), 24u);
    for (const std::string& line : lines) {
      const nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
      ASSERT_TRUE(object.is_object()) << line;
      std::set<std::string> keys;
      for (const auto& [key, value] : object.items()) keys.insert(key);
      EXPECT_EQ(keys, repeat ? repeated : single) << line;
    }
    EXPECT_EQ(lines[2], repeat
                            ? "{\"operation\":\"subtraction\",\"precision\":\"Single\","
                              "\"repetitions\":20000,\"result_text\":\"-2\",\"result_bits\":"
                              "\"C0000000\",\"ns_per_repetition\":100.0,\"runs\":3,"
                              "\"min_ns_per_repetition\":50.0,\"median_ns_per_repetition\":100.0}"
                            : "{\"operation\":\"subtraction\",\"precision\":\"Single\","
                              "\"repetitions\":20000,\"result_text\":\"-2\",\"result_bits\":"
                              "\"C0000000\",\"ns_per_repetition\":100.0}");
    EXPECT_NE(lines[23].find("\"result_bits\":\"4090000000000000\""), std::string::npos);
  }
}

// Each reading is a tenth of a second after the one before: every run lasts 100 ms.
class SteppingClock final : public MonotonicClock {
 public:
  std::int64_t ReadNanoseconds() override { return now_ += 100'000'000; }

 private:
  std::int64_t now_ = 0;
};

// A long run shows how far it has come on err, between the timed runs and never in the
// report: the report is the one without the progress line, and err ends wiped.
TEST(BenchModeTest, ALongRunShowsItsProgressOnErrorOnly) {
  SteppingClock quietClock, shownClock;
  const std::string quiet = RunBench(quietClock, {false, 3});
  std::ostringstream out, err;
  EXPECT_EQ(RunBenchMode(out, err, shownClock, {false, 3, kDefaultUnit, true}), 0);
  EXPECT_EQ(out.str(), quiet);
  const std::string shown = err.str();
  EXPECT_EQ(shown.find('\n'), std::string::npos);
  EXPECT_NE(shown.find("\rbenchmarking: 2 of 24, addition Double, run 3 of 3"), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("\rbenchmarking: 24 of 24, power Double, run 3 of 3"), std::string::npos);
  EXPECT_TRUE(std::regex_search(shown, std::regex("\r +\r$"))) << "wiped at the end";
}

// A stop ends the run after the loop in hand, with the lines of the loops done; so does a
// line that does not reach its reader.
TEST(BenchModeTest, AStopOrAFailedWriteEndsTheRunAfterTheLoopInHand) {
  ScriptedClock clock({1000000});
  testing::StopAfter stop(3);  // a look before each loop
  BenchOptions options;
  options.stop = &stop;
  const std::vector<std::string> lines = Lines(RunBench(clock, options));
  ASSERT_EQ(lines.size(), 3U);
  EXPECT_TRUE(lines[2].starts_with("subtraction     Single")) << lines[2];
  std::ostringstream out, err;
  out.setstate(std::ios::badbit);
  ScriptedClock untouched({1000000});
  EXPECT_EQ(RunBenchMode(out, err, untouched, {}), 0);
  EXPECT_EQ(untouched.reads(), 0) << "no loop runs once the report cannot be written";
}

}  // namespace
}  // namespace torvanix

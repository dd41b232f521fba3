// The runner of a comparison's blocks where the system makes fewer threads than asked: the
// run goes on with those it made, or on the calling thread, says so once, and gives the same
// rows; an exception in a thread comes out of the run once every thread has ended.
#include "compare/block_runner.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "compare/operation_comparison.h"
#include "fpu/float_unit.h"
#include "support/comparison_run.h"

namespace torvanix {
namespace {

// A guard for code that cannot trap whose threads the system stops making after a count.
class ScarceThreads final : public InstructionGuard {
 public:
  explicit ScarceThreads(int threads) : left_(threads) {}
  GuardedEnd Run(void (*body)(void*), void* context, const GuardedProgress&) override {
    body(context);
    return GuardedEnd::Finished;
  }
  std::unique_ptr<InstructionGuard> ForAnotherThread() override {
    if (left_-- <= 0)
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    return std::make_unique<UnguardedRun>();
  }

 private:
  int left_;
};

// Keeps the rows as they come and what it was told about the threads.
class KeepingSink final : public RowSink {
 public:
  void RowDone(std::size_t index, const ComparisonRow& row) override {
    indices.push_back(index);
    text += testing::RowsText({row});
  }
  void ShowProgress(const RunProgress&) override {}
  void FewerThreads(int threads, int asked, const std::string& why) override {
    told.push_back(std::to_string(threads) + " of " + std::to_string(asked) + ": " + why);
  }
  std::vector<std::size_t> indices;
  std::string text;
  std::vector<std::string> told;
};

std::vector<std::unique_ptr<RowWork>> Works() {
  std::vector<std::unique_ptr<RowWork>> works;
  for (const FloatOperation operation : {FloatOperation::Add, FloatOperation::Sine}) {
    for (const Precision type : {Precision::Single, Precision::Double}) {
      works.push_back(RandomOperationRow(SoftwareFloatUnit(), SoftwareFloatUnit(), operation, type,
                                         5 * kOperationBlock, 3));
    }
  }
  return works;
}

TEST(BlockRunnerTest, FewerThreadsThanAskedGiveTheSameRowsAndSaySoOnce) {
  const std::vector<std::unique_ptr<RowWork>> works = Works();
  KeepingSink whole;
  ScarceThreads plenty(100);
  RunRows(works, plenty, {4, {}, nullptr}, whole);
  EXPECT_TRUE(whole.told.empty());
  for (const int made : {2, 0}) {
    SCOPED_TRACE(made);
    KeepingSink sink;
    ScarceThreads scarce(made);
    const RunOutcome outcome = RunRows(works, scarce, {4, {}, nullptr}, sink);
    const std::string why =
        std::make_error_code(std::errc::resource_unavailable_try_again).message();
    EXPECT_EQ(sink.told,
              std::vector<std::string>{std::to_string(made == 0 ? 1 : made) + " of 4: " + why});
    EXPECT_EQ(sink.indices, (std::vector<std::size_t>{0, 1, 2, 3})) << "each row once, in order";
    EXPECT_EQ(sink.text, whole.text);
    EXPECT_EQ(outcome.done, std::vector<bool>(4, true));
  }
}

// A row whose block cannot allocate: the run stops and raises it again on the calling thread.
class FailingWork final : public RowWork {
 public:
  ComparisonRow EmptyRow() const override {
    return EmptyOperationRow(FloatOperation::Add, Precision::Single);
  }
  std::uint64_t BlockCount() const override { return 64; }
  std::uint64_t SetsBefore(std::uint64_t block) const override { return block; }
  void CompareBlock(std::uint64_t block, InstructionGuard&, ComparisonRow&) const override {
    if (block == 10) throw std::bad_alloc();
  }
};

TEST(BlockRunnerTest, AnExceptionInAThreadComesOutOfTheRun) {
  std::vector<std::unique_ptr<RowWork>> works;
  works.push_back(std::make_unique<FailingWork>());
  for (const int jobs : {3, 0}) {
    KeepingSink sink;
    ScarceThreads threads(jobs);
    EXPECT_THROW(RunRows(works, threads, {3, {}, nullptr}, sink), std::bad_alloc) << jobs;
  }
}

}  // namespace
}  // namespace torvanix

// Runs the blocks of a comparison's rows on several threads and hands each row over once all
// its blocks are in, in the order of the rows, while the run goes on: what a run reports is
// the same whatever the number of threads.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/instruction_guard.h"
#include "base/stop_request.h"
#include "compare/comparison_row.h"
#include "compare/row_work.h"

namespace torvanix {

// The K-th of N disjoint parts of a comparison (--shard K/N): the same part of every row's
// blocks, so that the N parts together are the whole run.
struct Shard {
  std::uint64_t part = 1;  // K, from 1 to parts
  std::uint64_t parts = 1;

  // Returns the first block of this part of a row of blocks blocks, and the one after its last.
  std::uint64_t FirstBlock(std::uint64_t blocks) const;
  std::uint64_t EndBlock(std::uint64_t blocks) const;
};

// How far a run has come, for its progress line.
struct RunProgress {
  std::uint64_t setsDone = 0;
  std::uint64_t setsTotal = 0;
  std::size_t rowsDone = 0;
  std::size_t rowsTotal = 0;
  std::string rowInHand;  // the first row not yet done, as "sine Double"
};

// Where the rows of a run go as they are done.
class RowSink {
 public:
  virtual ~RowSink() = default;
  // Takes the row of number index, done; called in the order of the rows, on the thread that
  // called RunRows.
  virtual void RowDone(std::size_t index, const ComparisonRow& row) = 0;
  // Shows how far the run has come; called a few times a second, on the same thread.
  virtual void ShowProgress(const RunProgress& progress) = 0;
  // Says that the run compares on threads threads, not the asked ones, since the system made
  // no more (why, its reason); called once before the first row, on the same thread.
  virtual void FewerThreads(int threads, int asked, const std::string& why) = 0;
};

struct RunSettings {
  int jobs = 1;  // threads that compare blocks
  Shard shard;
  const StopRequest* stop = nullptr;  // checked before each block; nullptr for none
};

// What a run gave: every row, and which of them are done (all of them unless it was asked
// to stop).
struct RunOutcome {
  std::vector<ComparisonRow> rows;
  std::vector<bool> done;
};

// Compares the blocks of the shard's part of every row on settings.jobs threads, each with
// its own guard from guard (ForAnotherThread), taking them in order of the rows. Each row
// goes to sink once all its blocks are in and every row before it has gone; when the stop
// is requested the threads finish their blocks in hand, and the rows done by then go to sink.
// Where the system makes fewer threads the run goes on with those it made, or where it makes
// none on the calling thread under guard, and tells sink. An exception in any thread (a
// failed allocation) stops them all and comes out of RunRows once they have ended.
RunOutcome RunRows(std::span<const std::unique_ptr<RowWork>> works, InstructionGuard& guard,
                   const RunSettings& settings, RowSink& sink);

}  // namespace torvanix

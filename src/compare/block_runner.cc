#include "compare/block_runner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace torvanix {

namespace {

// How often the calling thread looks in when no row is done: the progress line's pace.
constexpr auto kLookInterval = std::chrono::milliseconds(200);

// What the threads of a run share. The items are the blocks of the shard's part of every
// row, numbered row after row; the rows' sums and the blocks they wait for are under lock.
struct SharedRun {
  std::span<const std::unique_ptr<RowWork>> works;
  Shard shard;
  const StopRequest* stop;
  std::vector<std::uint64_t> firstItems;  // each row's first item, then the number of all
  std::atomic<std::uint64_t> nextItem = 0;
  std::atomic<std::uint64_t> setsDone = 0;
  std::mutex lock;
  std::condition_variable changed;
  std::vector<ComparisonRow> rows;
  std::vector<std::uint64_t> blocksLeft;
  int threadsLeft = 0;
};

// Compares items until none is left or the stop is requested: the body of each thread.
void CompareItems(SharedRun& run, InstructionGuard& guard) {
  for (;;) {
    if (run.stop != nullptr && run.stop->Requested()) break;
    const std::uint64_t item = run.nextItem++;
    if (item >= run.firstItems.back()) break;
    const auto after = std::upper_bound(run.firstItems.begin(), run.firstItems.end(), item);
    const auto row = static_cast<std::size_t>(after - run.firstItems.begin() - 1);
    const RowWork& work = *run.works[row];
    const std::uint64_t block =
        run.shard.FirstBlock(work.BlockCount()) + (item - run.firstItems[row]);
    ComparisonRow part = work.EmptyRow();
    work.CompareBlock(block, guard, part);
    run.setsDone += work.SetsBefore(block + 1) - work.SetsBefore(block);
    const std::lock_guard<std::mutex> held(run.lock);
    MergeRow(run.rows[row], std::move(part));
    if (--run.blocksLeft[row] == 0) run.changed.notify_all();
  }
  const std::lock_guard<std::mutex> held(run.lock);
  --run.threadsLeft;
  run.changed.notify_all();
}

// Returns how the progress line names a row.
std::string RowText(const ComparisonRow& row) {
  return row.precision.empty() ? row.name : row.name + " " + row.precision;
}

// Sets out the items of the shard's part of every row, and the rows they add up to;
// returns the operand sets of them all.
std::uint64_t PlanItems(SharedRun& run, std::span<const std::unique_ptr<RowWork>> works) {
  std::uint64_t items = 0, sets = 0;
  for (const std::unique_ptr<RowWork>& work : works) {
    const std::uint64_t first = run.shard.FirstBlock(work->BlockCount());
    const std::uint64_t end = run.shard.EndBlock(work->BlockCount());
    run.firstItems.push_back(items);
    items += end - first;
    run.rows.push_back(work->EmptyRow());
    run.blocksLeft.push_back(end - first);
    sets += work->SetsBefore(end) - work->SetsBefore(first);
  }
  run.firstItems.push_back(items);
  return sets;
}

// Hands the rows over to sink in order as they are done, with the progress between, until
// every thread has ended; returns the number of the first row not handed over.
std::size_t HandOverRows(SharedRun& run, RunProgress& progress, RowSink& sink) {
  std::size_t next = 0;
  std::unique_lock<std::mutex> held(run.lock);
  for (;;) {
    run.changed.wait_for(held, kLookInterval, [&] {
      return run.threadsLeft == 0 || (next < run.rows.size() && run.blocksLeft[next] == 0);
    });
    const bool threadsDone = run.threadsLeft == 0;
    const std::size_t first = next;
    while (next < run.rows.size() && run.blocksLeft[next] == 0) ++next;
    progress.setsDone = run.setsDone;
    progress.rowsDone = next;
    progress.rowInHand = next < run.rows.size() ? RowText(run.rows[next]) : "";
    // A row done takes no more blocks, so it can go to the sink without the lock.
    held.unlock();
    for (std::size_t row = first; row < next; ++row) sink.RowDone(row, run.rows[row]);
    sink.ShowProgress(progress);
    held.lock();
    if (threadsDone) return next;
  }
}

}  // namespace

std::uint64_t Shard::FirstBlock(std::uint64_t blocks) const {
  return blocks / parts * (part - 1) + std::min(blocks % parts, part - 1);
}

std::uint64_t Shard::EndBlock(std::uint64_t blocks) const {
  return blocks / parts * part + std::min(blocks % parts, part);
}

RunOutcome RunRows(std::span<const std::unique_ptr<RowWork>> works, InstructionGuard& guard,
                   const RunSettings& settings, RowSink& sink) {
  // Step 1: the items and the rows they add up to.
  SharedRun run;
  run.works = works;
  run.shard = settings.shard;
  run.stop = settings.stop;
  RunProgress progress;
  progress.setsTotal = PlanItems(run, works);
  progress.rowsTotal = works.size();
  // Step 2: the threads, each with a guard of its own made here.
  const int jobs = std::max(settings.jobs, 1);
  run.threadsLeft = jobs;
  std::vector<std::thread> threads;
  for (int i = 0; i < jobs; ++i) {
    threads.emplace_back([&run, own = guard.ForAnotherThread()] { CompareItems(run, *own); });
  }
  // Step 3: the rows handed over as they are done.
  const std::size_t next = HandOverRows(run, progress, sink);
  for (std::thread& thread : threads) thread.join();
  // Step 4: after a stop, the rows done beyond the first that is not.
  RunOutcome outcome;
  for (std::size_t row = 0; row < run.rows.size(); ++row) {
    const bool done = run.blocksLeft[row] == 0;
    if (done && row >= next) sink.RowDone(row, run.rows[row]);
    outcome.done.push_back(done);
  }
  outcome.rows = std::move(run.rows);
  return outcome;
}

}  // namespace torvanix

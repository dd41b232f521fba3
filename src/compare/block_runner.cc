#include "compare/block_runner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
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
  std::atomic<bool> failed = false;  // a thread met an exception: the others stop too
  std::mutex lock;
  std::condition_variable changed;
  std::vector<ComparisonRow> rows;
  std::vector<std::uint64_t> blocksLeft;
  int threadsLeft = 0;
  std::exception_ptr failure;  // the first exception a thread met
};

// Compares the next item on the calling thread; returns false, comparing nothing, when none
// is left or the run is to stop.
bool CompareNextItem(SharedRun& run, InstructionGuard& guard) {
  if (run.failed || (run.stop != nullptr && run.stop->Requested())) return false;
  const std::uint64_t item = run.nextItem++;
  if (item >= run.firstItems.back()) return false;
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
  return true;
}

// Compares items until none is left or the run is to stop: the body of each thread. An
// exception (an allocation that failed) stops every thread, and RunRows raises it again.
void CompareItems(SharedRun& run, InstructionGuard& guard) {
  try {
    while (CompareNextItem(run, guard)) {
    }
  } catch (...) {
    const std::lock_guard<std::mutex> held(run.lock);
    if (!run.failure) run.failure = std::current_exception();
    run.failed = true;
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

// Hands the rows from next on that are done over to sink in order, then the progress, with
// held (on run.lock) let go meanwhile; returns the number of the first row not handed over.
std::size_t HandOverDone(SharedRun& run, std::unique_lock<std::mutex>& held, std::size_t next,
                         RunProgress& progress, RowSink& sink) {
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
  return next;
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
    next = HandOverDone(run, held, next, progress, sink);
    if (threadsDone) return next;
  }
}

// Compares every item on the calling thread, where no thread could be made, handing each
// row over once done; returns the number of the first row not handed over.
std::size_t CompareOnCallingThread(SharedRun& run, InstructionGuard& guard, RunProgress& progress,
                                   RowSink& sink) {
  std::size_t next = 0;
  std::unique_lock<std::mutex> held(run.lock, std::defer_lock);
  while (CompareNextItem(run, guard)) {
    held.lock();
    next = HandOverDone(run, held, next, progress, sink);
    held.unlock();
  }
  return next;
}

// The threads of a run, joined however the calling thread leaves it: an exception on it (an
// allocation that failed) stops them first.
struct RunThreads {
  SharedRun& run;
  std::vector<std::thread> threads;

  ~RunThreads() {
    run.failed = true;  // no more items, if the run has not ended already
    for (std::thread& thread : threads) {
      if (thread.joinable()) thread.join();
    }
  }
};

// Starts up to jobs threads comparing items into threads, each with a guard of its own made
// from guard; fewer when the system makes no more, with why in whyFewer.
void StartThreads(SharedRun& run, InstructionGuard& guard, int jobs, RunThreads& started,
                  std::string& whyFewer) {
  std::vector<std::thread>& threads = started.threads;
  threads.reserve(static_cast<std::size_t>(jobs));
  for (int i = 0; i < jobs; ++i) {
    {
      const std::lock_guard<std::mutex> held(run.lock);
      ++run.threadsLeft;
    }
    try {
      threads.emplace_back([&run, own = guard.ForAnotherThread()] { CompareItems(run, *own); });
    } catch (const std::system_error& error) {
      whyFewer = error.code().message();
    } catch (const std::bad_alloc&) {
      whyFewer = "out of memory";
    }
    if (!whyFewer.empty()) {
      const std::lock_guard<std::mutex> held(run.lock);
      --run.threadsLeft;
      break;
    }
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
  // Step 2: the threads, each with a guard of its own made here; as many as the system
  // makes, and where it makes none, the calling thread alone.
  const int jobs = std::max(settings.jobs, 1);
  std::string whyFewer;
  std::size_t next = 0;
  {
    RunThreads threads{run, {}};
    StartThreads(run, guard, jobs, threads, whyFewer);
    if (!whyFewer.empty()) {
      sink.FewerThreads(std::max<int>(static_cast<int>(threads.threads.size()), 1), jobs, whyFewer);
    }
    // Step 3: the rows handed over as they are done.
    next = threads.threads.empty() ? CompareOnCallingThread(run, guard, progress, sink)
                                   : HandOverRows(run, progress, sink);
  }
  if (run.failure) std::rethrow_exception(run.failure);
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

// A guard around code that runs a unit's instructions: an emulated or faulty unit may raise
// an illegal-instruction or arithmetic trap, or never finish, and the run must go on.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>

namespace torvanix {

// How a guarded piece of code ended.
enum class GuardedEnd {
  Finished,            // it returned
  IllegalInstruction,  // SIGILL stopped it
  ArithmeticTrap,      // SIGFPE stopped it
  NoAnswer,            // it had not returned when the guard's patience ran out
};

// Returns the reason a report gives for an end other than Finished ("" for Finished).
constexpr const char* GuardedEndText(GuardedEnd end) {
  switch (end) {
    case GuardedEnd::IllegalInstruction:
      return "illegal instruction";
    case GuardedEnd::ArithmeticTrap:
      return "arithmetic trap";
    case GuardedEnd::NoAnswer:
      return "no answer";
    case GuardedEnd::Finished:
      break;
  }
  return "";
}

// How far a guarded body has got through its pieces of work. The body writes each piece whole
// into storage the caller set aside, then counts it with one store, so that wherever a signal
// stops it every piece counted is complete; the caller reads the count once the guard has
// returned, and keeps or counts results only then.
class GuardedProgress {
 public:
  GuardedProgress() = default;  // one piece
  explicit GuardedProgress(std::size_t pieces) : pieces_(pieces) {}
  // Returns the pieces finished, and those the caller passed over, so far.
  std::size_t Done() const { return done_; }
  bool AllDone() const { return done_ >= pieces_; }
  // Counts the piece in hand as finished. The last piece's is the body's last step: once
  // every piece is done, the guard lets the body return.
  void Finish() {
    // Every store of the piece reaches memory before the count that vouches for it.
    std::atomic_signal_fence(std::memory_order_release);
    done_ = done_ + 1;
  }
  // Passes over the piece in hand, the one a stop left unfinished: for the caller, between runs.
  void PassOver() { done_ = done_ + 1; }

 private:
  std::size_t pieces_ = 1;
  volatile std::size_t done_ = 0;
};

class InstructionGuard {
 public:
  virtual ~InstructionGuard() = default;
  // Runs body(context), which counts its pieces in progress, and says how it ended: Finished
  // when it returned, and also when every piece was done as a watchdog ran out, on the
  // body's way out. A stopped body leaves the piece in hand half done: the caller resets the
  // unit before it uses it again. The body allocates nothing and takes no lock, as a jump out
  // of malloc or out of a held lock would break what it left. Runs do not nest, and a guard
  // runs on one thread at a time.
  virtual GuardedEnd Run(void (*body)(void* context), void* context,
                         const GuardedProgress& progress) = 0;
  // Sets how long one run may take before it counts as no answer; a guard without a
  // watchdog has nothing to set.
  virtual void SetPatience(std::chrono::microseconds) {}
  // Returns a guard like this one, of the same patience, for another thread: the threads of
  // a run each guard their own bodies, at the same time.
  virtual std::unique_ptr<InstructionGuard> ForAnotherThread() = 0;
};

// The guard for code that cannot trap or hang (or a test that wants a trap to stop it):
// it runs the body directly.
class UnguardedRun final : public InstructionGuard {
 public:
  GuardedEnd Run(void (*body)(void* context), void* context, const GuardedProgress&) override {
    body(context);
    return GuardedEnd::Finished;
  }
  std::unique_ptr<InstructionGuard> ForAnotherThread() override {
    return std::make_unique<UnguardedRun>();
  }
};

}  // namespace torvanix

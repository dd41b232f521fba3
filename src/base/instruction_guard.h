// A guard around code that runs a unit's instructions: an emulated or faulty unit may raise
// an illegal-instruction or arithmetic trap, or never finish, and the run must go on.
#pragma once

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

class InstructionGuard {
 public:
  virtual ~InstructionGuard() = default;
  // Runs body(context) and says how it ended. A stopped body leaves its work half done: the
  // caller resets the unit before it uses it again. Guards do not nest.
  virtual GuardedEnd Run(void (*body)(void* context), void* context) = 0;
};

// The guard for code that cannot trap or hang (or a test that wants a trap to stop it):
// it runs the body directly.
class UnguardedRun final : public InstructionGuard {
 public:
  GuardedEnd Run(void (*body)(void* context), void* context) override {
    body(context);
    return GuardedEnd::Finished;
  }
};

}  // namespace torvanix

// The accuracy self-test screen and the checks that miss.
#include "selftest/self_test.h"

#include <gtest/gtest.h>

#include "fpu/float_unit.h"
#include "support/float_units.h"
#include "support/program_fixture.h"

namespace torvanix {
namespace {

using testing::ExpectedScreen;
using testing::ProgramFixture;

// Builds the full expected text of the screen. Just the sine line, the power line and the verdict
// vary; the other five checks are fixed as passed, so a test that spoils one of those can't use
// this helper.
std::string SelfTestScreen(const std::string& sineLine, const std::string& powerLine,
                           const std::string& verdict) {
  return ExpectedScreen(
      80, 19, 1, false,
      {"01:This test computes a sequence of trigonometric and transcendental numbers,",
       "02:and compares the results with the correct values which are stored in the ",
       "03:program. If any of the results differ, the difference is printed along",
       "04:with a message, 'TEST FAILED' ", "05: ", "06: ", "07:" + sineLine,
       "08:PASSED COSINE TEST", "09:PASSED TANGENT TEST", "10:PASSED ARCTANGENT TEST",
       "11:PASSED NATURAL LOG TEST", "12:PASSED EXPONENT TEST", "13:" + powerLine,
       "14: ", "15: ", "16:" + verdict, "17: ", "18:Hit any key to continue"});
}

// Runs the self-test once on a fresh program with the given unit; a key ends its wait.
std::string RunOnce(ProgramFixture& run) {
  // The key has to be queued before the run, because RunSelfTest waits for one before it returns.
  run.terminal.QueueText("x");
  RunSelfTest(run.program);
  return run.Text();
}

// The sine tolerates 9 units in the last place of its reference and fails at 10;
// the power tolerates none.
template <int Units>
Double SineUnitsHigh(const Double& x) {
  // Adding to the bit pattern steps to the next Doubles away from zero, so Units counts last
  // places whatever the result's exponent.
  return DoubleFromBits(DoubleBits(testing::TestFloatUnit().SineDouble(x)) + Units);
}
Double PowerOneUnitHigh(const Double& x, const Double& y) {
  return DoubleFromBits(DoubleBits(testing::TestFloatUnit().PowerDouble(x, y)) + 1);
}

TEST(SelfTestTest, EveryCheckPassesOnThisUnitAndTheScreenRepeats) {
  ProgramFixture run;
  const std::string expected =
      SelfTestScreen("PASSED SINE TEST", "PASSED POWER TEST", "PASEED ALL TESTS");
  EXPECT_EQ(RunOnce(run), expected);
  EXPECT_EQ(run.program.vars.FailFlag, 0);
  EXPECT_EQ(run.program.vars.KeyString, "x");
  // RunOnce queues a fresh key, and equal text means nothing of the first run is left on the
  // screen.
  EXPECT_EQ(RunOnce(run), expected) << "a second run shows the same screen";
}

TEST(SelfTestTest, MissedChecksPrintTheirDifferenceAndTheRestStillRun) {
  FloatUnit unit = testing::TestFloatUnit();
  unit.SineDouble = SineUnitsHigh<10>;
  unit.PowerDouble = PowerOneUnitHigh;
  ProgramFixture run(80, unit);
  // The sine lies in [0.5, 1), where a unit is 2^-53, so 10 units print as 1.110223024625157D-15.
  // The power lies in [2^66, 2^67), where a single unit is already 2^14 = 16384.
  EXPECT_EQ(RunOnce(run), SelfTestScreen("SINE TEST FAILED difference =  1.110223024625157D-15 ",
                                         "POWER TEST FAILED difference =  16384 ", "FAILED TEST"));
  EXPECT_EQ(run.program.vars.FailFlag, 1);
  // Power is the last check, so its difference is the one still held here, not the sine's.
  EXPECT_EQ(DoubleBits(run.program.vars.Temporary[1]), DoubleBits(16384.0));
}

TEST(SelfTestTest, AMissWithinTheToleranceStillPasses) {
  FloatUnit unit = testing::TestFloatUnit();
  // 9 x 2^-53 is about 9.99D-16, just inside the tolerance, while the tenth unit crosses it.
  unit.SineDouble = SineUnitsHigh<9>;
  ProgramFixture run(80, unit);
  EXPECT_EQ(RunOnce(run),
            SelfTestScreen("PASSED SINE TEST", "PASSED POWER TEST", "PASEED ALL TESTS"));
}

TEST(SelfTestTest, DifferenceThatIsNotANumberCountsAsPassed) {
  FloatUnit unit = testing::TestFloatUnit();
  // A quiet NaN makes the difference NaN too, and an ordered comparison with NaN is false, so no
  // miss is reported.
  unit.SineDouble = [](const Double&) { return DoubleFromBits(0xFFF8000000000000); };
  ProgramFixture run(80, unit);
  EXPECT_EQ(RunOnce(run),
            SelfTestScreen("PASSED SINE TEST", "PASSED POWER TEST", "PASEED ALL TESTS"));
}

}  // namespace
}  // namespace torvanix

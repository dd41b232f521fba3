/*
 * Puts twelve operations, each in Single and then Double, through a hardware and a software unit
 * and prints how far the results lie apart. Each pairing gets its own OperationComparison, fed in
 * chunks so that the progress line can look at the clock in between. Once the last chunk is done,
 * its tally joins the running totals and is printed. The totals make the summary line and decide
 * the return value.
 */
#include "compare/compare_mode.h"

#include <algorithm>
#include <string>

#include "compare/operation_comparison.h"
#include "report/progress_line.h"
#include "report/report_text.h"

namespace torvanix {

namespace {

constexpr std::size_t kOperationWidth = 14;  // "multiplication"
constexpr std::size_t kCountWidth = 10;
// Operand sets between two looks at the clock for the progress line.
constexpr std::uint64_t kChunk = 1 << 14;

constexpr FloatOperation kOperations[] = {
    FloatOperation::Add,         FloatOperation::Subtract,   FloatOperation::Multiply,
    FloatOperation::Divide,      FloatOperation::SquareRoot, FloatOperation::Sine,
    FloatOperation::Cosine,      FloatOperation::Tangent,    FloatOperation::Arctangent,
    FloatOperation::Exponential, FloatOperation::NaturalLog, FloatOperation::Power,
};

void WriteTally(std::ostream& out, const OperationTally& tally, std::uint64_t count) {
  out << PadRight(OperationName(tally.operation), kOperationWidth) << "  " << TypeName(tally.type)
      << "  " << PadLeft(std::to_string(tally.identical), kCountWidth) << "  "
      << PadLeft(std::to_string(tally.oneUnit), kCountWidth) << "  "
      << PadLeft(std::to_string(tally.further), kCountWidth) << "  "
      << PadLeft(ShareText(tally.identical, count), 8) << " %\n";
  const bool twoOperands = TakesTwoOperands(tally.operation);
  for (const FarCase& far : tally.firstFurther) {
    out << "    a " << PatternText(far.operands.a, tally.type) << "  b "
        << (twoOperands ? PatternText(far.operands.b, tally.type) : "-") << "  hardware "
        << PatternText(far.hardware, tally.type) << "  software "
        << PatternText(far.software, tally.type) << '\n';
  }
}

}  // namespace

int RunCompareMode(std::ostream& out, std::ostream& err, const FloatUnit& hardware,
                   const FloatUnit& software, MonotonicClock& clock,
                   const CompareOptions& options) {
  // The header shares its widths with WriteTally, and "type" is filled up to the six letters of
  // Single or Double, so a column changed there must change here too.
  out << "the x87 against the software unit: " << options.count
      << " random operand sets per operation, seed " << options.seed << '\n'
      << PadRight("operation", kOperationWidth) << "  type    " << PadLeft("identical", kCountWidth)
      << "  " << PadLeft("one unit", kCountWidth) << "  " << PadLeft("further", kCountWidth)
      << "  identical\n";
  ProgressLine progress(err, options.showProgress, clock.ReadNanoseconds());
  std::uint64_t identical = 0, oneUnit = 0, further = 0;
  int operationNumber = 0;
  for (FloatOperation operation : kOperations) {
    for (Precision type : {Precision::Single, Precision::Double}) {
      ++operationNumber;
      OperationComparison comparison(hardware, software, operation, type, options.seed);
      // The last chunk is cut to what is left: a count of 40000 runs 16384, 16384 and 7232 sets,
      // announced at 0, 40 and 81 %. A count of 0 skips the body, and with it the division by the
      // count.
      for (std::uint64_t done = 0; done < options.count; done += kChunk) {
        progress.Update(clock.ReadNanoseconds(), [&] {
          // The 24 is the length of kOperations times the two precisions, written by hand, so
          // adding an operation means changing it.
          return "comparing: " + std::to_string(operationNumber) + " of 24, " +
                 OperationName(operation) + " " + TypeName(type) + ", " +
                 std::to_string(done * 100 / options.count) + " %";
        });
        comparison.Run(std::min(kChunk, options.count - done));
      }
      const OperationTally& tally = comparison.tally();
      identical += tally.identical;
      oneUnit += tally.oneUnit;
      further += tally.further;
      // Wiped first, since err and out may share a terminal and the tally would land on the
      // progress text.
      progress.Wipe();
      WriteTally(out, tally, options.count);
    }
  }
  out << identical + oneUnit + further << " results: " << identical << " identical, " << oneUnit
      << " one unit apart, " << further << " further apart\n";
  // Results one unit apart still give 0.
  return further == 0 ? 0 : 1;
}

}  // namespace torvanix

// The comparison's report as aligned text.
#include <algorithm>
#include <string>

#include "compare_report/comparison_report.h"
#include "report/report_text.h"

namespace torvanix {

namespace {

// Writes a comparison to a stream as lines for a terminal: a heading, a line of counts for each
// row with its examples below it, and a closing summary. WriteHeader has to run first, because it
// keeps the header whose form and unit names the later calls print. WriteRow hands each kept
// example to WriteExample, which ends with the arguments from EvalArguments so that the case can
// be run again. Each of the three public calls flushes, so finished rows are visible while a long
// run goes on.
constexpr std::size_t kOperationWidth = 14;  // "multiplication"
constexpr std::size_t kMnemonicWidth = 17;   // "fistp m32/rc-chop"
// WriteColumnNames and WriteRow both pad to this width after two spaces, which keeps the numbers
// under their names; change the two together.
constexpr std::size_t kCountWidth = 10;

class TextComparisonReport final : public ComparisonReport {
 public:
  explicit TextComparisonReport(std::ostream& out) : out_(out) {}

  void WriteHeader(const ReportHeader& header) override {
    // Every text of the header, as every example's, may come from a part of a run made
    // elsewhere: each reaches the terminal escaped.
    header_ = header;
    // Only the two unit names are stored escaped, as later lines print them again and again. The
    // other texts in header_ stay as they came and need PrintableText wherever they are written.
    header_.tested = PrintableText(header.tested);
    header_.reference = PrintableText(header.reference);
    out_ << "the " << header_.tested << " against the " << header_.reference << " unit";
    if (header.form == ComparisonForm::Exhaustive) {
      out_ << ": every Single operand of " << PrintableText(header.only) << ", " << header.count
           << " in all";
    } else {
      out_ << (header.form == ComparisonForm::Instructions
                   ? ", instruction by instruction: " + std::to_string(header.count) +
                         " random operand sets each"
                   : ": " + std::to_string(header.count) + " random operand sets per operation")
           << ", seed " << header.seed.value_or(0);
      if (!header.only.empty()) out_ << ", only " << PrintableText(header.only);
    }
    out_ << "\ncpu: " << PrintableText(header.processor) << '\n';
    if (header.shard.parts > 1) {
      out_ << "part " << header.shard.part << " of " << header.shard.parts
           << " of every row's operand sets\n";
    }
    WriteColumnNames();
    out_.flush();
  }

  void WriteRow(const ComparisonRow& row) override {
    const RowCounts& c = row.counts;
    if (row.kind == RowKind::Operation) {
      out_ << PadRight(PrintableText(row.name), kOperationWidth) << "  "
           << PrintableText(row.precision);
      for (const std::uint64_t count : {c.identical, c.oneUnit, c.further}) {
        out_ << "  " << PadLeft(std::to_string(count), kCountWidth);
      }
      out_ << "  " << PadLeft(ShareText(c.identical, c.Total()), 8) << " %\n";
    } else {
      out_ << PadRight(PrintableText(row.name), kMnemonicWidth);
      for (const std::uint64_t count :
           {c.identical, c.oneUnit, c.makersChoice, c.flagsAlone, c.further, c.stopped}) {
        out_ << "  " << PadLeft(std::to_string(count), kCountWidth);
      }
      // Only an instruction's row can be marked FAIL; an operation's row shows its counts and
      // share without a judgement.
      out_ << "  " << PadLeft(ShareText(c.identical, c.Total()), 8) << " %"
           << (WithinAllowance(row) ? "" : "  FAIL") << '\n';
    }
    for (const auto& entry : row.examples.Entries()) WriteExample(row, entry);
    out_.flush();
  }

  void WriteSummary(std::span<const ComparisonRow* const> rowsDone,
                    std::size_t rowsTotal) override {
    if (header_.form == ComparisonForm::Instructions) {
      const auto within =
          std::count_if(rowsDone.begin(), rowsDone.end(),
                        [](const ComparisonRow* row) { return WithinAllowance(*row); });
      out_ << header_.tested << " against " << header_.reference << ": " << within << " of "
           << rowsDone.size() << " instructions within what real units give";
    } else {
      RowCounts total;
      for (const ComparisonRow* row : rowsDone) {
        total.identical += row->counts.identical;
        total.oneUnit += row->counts.oneUnit;
        total.further += row->counts.further;
      }
      out_ << total.Total() << " results: " << total.identical << " identical, " << total.oneUnit
           << " one unit apart, " << total.further << " further apart";
    }
    // Fewer rows done than planned means the run was cut short, and the figures above then cover
    // the finished rows alone.
    if (rowsDone.size() < rowsTotal) {
      out_ << " (interrupted: " << rowsDone.size() << " of " << rowsTotal << " rows done)";
    }
    out_ << '\n';
    out_.flush();
  }

 private:
  void WriteColumnNames() {
    if (header_.form == ComparisonForm::Instructions) {
      out_ << PadRight("instruction", kMnemonicWidth);
      for (const char* column :
           {"identical", "one unit", "maker's", "flags", "further", "stopped"}) {
        out_ << "  " << PadLeft(column, kCountWidth);
      }
    } else {
      // The type column is two spaces and six characters, the width of "Single" and "Double" in
      // the rows below.
      out_ << PadRight("operation", kOperationWidth) << "  type  ";
      for (const char* column : {"identical", "one unit", "further"}) {
        out_ << "  " << PadLeft(column, kCountWidth);
      }
    }
    out_ << "  identical\n";
  }

  // Writes one example: its operands, both results and how far apart they are (or why the
  // tested unit stopped), then the command line that repeats it.
  void WriteExample(const ComparisonRow& row, const ExampleKeeper<Example>::Entry& entry) {
    const Example& example = entry.value;
    out_ << "    a " << PrintableText(example.a) << "  b "
         << (example.b.empty() ? "-" : PrintableText(example.b)) << "  " << header_.tested << " "
         << PrintableText(example.tested);
    // For a stopped example tested holds the reason, already printed above, and there is no
    // reference result or distance to show.
    if (entry.group != ExampleGroup::Stopped) {
      out_ << "  " << header_.reference << " " << PrintableText(example.reference) << "  "
           << DistanceText(entry.units);
      if (!example.verdict.empty()) out_ << ", " << PrintableText(example.verdict);
    }
    // The arguments are joined first and escaped as a whole here, since EvalArguments returns them
    // raw.
    out_ << "\n      torvanix " << PrintableText(EvalArguments(row, example)) << '\n';
  }

  // Held by reference and not owned, so the stream must outlive the report that TextReport
  // returns.
  std::ostream& out_;
  ReportHeader header_;
};

}  // namespace

// The name is quoted because one such as "square root" holds a space and would otherwise split
// into two arguments. An empty b is left out, so an operation of one operand gets exactly one.
std::string EvalArguments(const ComparisonRow& row, const Example& example) {
  return "--eval " + QuotedName(row.name) + " " + example.a +
         (example.b.empty() ? "" : " " + example.b);
}

std::unique_ptr<ComparisonReport> TextReport(std::ostream& out) {
  return std::make_unique<TextComparisonReport>(out);
}

}  // namespace torvanix

// A row of a part read back for --merge: its counts, its examples and its binades, each held
// against the others and against the row's place in the run.
#include "compare_report/row_read.h"

#include <string>

#include "base/instruction_guard.h"
#include "compare/exhaustive_comparison.h"
#include "compare/instruction_comparison.h"
#include "compare/operation_comparison.h"
#include "compare_report/json_fields.h"
#include "compare_report/operand_text.h"
#include "probes/probe_text.h"
#include "probes/units_apart.h"
#include "report/report_text.h"

namespace torvanix {

namespace {

// Returns true when text is an operand of the row written as the run writes it: an
// instruction's in its form, an operation's as a pattern of its type.
bool WrittenOperand(const KnownRow& known, const std::string& text) {
  // Parsing alone would let several spellings of one operand through, so the parsed value is
  // written out again and must give the same text. A text that parses but is spelt otherwise is
  // refused.
  if (known.instruction) {
    const OperandForm form = ShapeOf(known.instruction->instruction).operandForm;
    const auto operand = ParseOperand(form, text);
    return operand && OperandText(form, *operand) == text;
  }
  const auto pattern = ParsePattern(text);
  return pattern && pattern->type == known.type && PatternText(pattern->bits, known.type) == text;
}

// Returns the reason a stopped example gives as its key among the examples.
bool StoppedKey(const std::string& reason, std::uint64_t& units) {
  // The value of the matching enumerator becomes the example's units, so stopped examples are told
  // apart by why they stopped, not by a distance. A text that matches none of the three leaves
  // units as it was.
  for (const GuardedEnd end :
       {GuardedEnd::IllegalInstruction, GuardedEnd::ArithmeticTrap, GuardedEnd::NoAnswer}) {
    if (reason == GuardedEndText(end)) {
      units = static_cast<std::uint64_t>(end);
      return true;
    }
  }
  return false;
}

// Returns true when the row's counts hold a case of the group: an example stands for one.
bool CountsAllow(const ComparisonRow& row, ExampleGroup group) {
  const RowCounts& c = row.counts;
  if (row.kind == RowKind::Operation) {
    return group == ExampleGroup::Within ? c.oneUnit > 0 : c.further > 0;
  }
  switch (group) {
    case ExampleGroup::Within:
      // The sets beyond the allowance are also counted among these four, so one lies within it
      // only if the sum exceeds rejected. With 3 one unit apart, 1 maker's choice, 2 further and 2
      // rejected, 6 > 2 allows an example; with only the 2 further and 2 rejected, 2 > 2 does not.
      // The sum cannot wrap, since ReadRow has already added the same counts with a check.
      return c.oneUnit + c.makersChoice + c.flagsAlone + c.further > c.rejected;
    case ExampleGroup::Beyond:
      return c.rejected > 0;
    case ExampleGroup::Stopped:
      break;
  }
  return c.stopped > 0;
}

// Reads a finished example's results: an operation's as patterns the given distance apart,
// one unit within the allowance and further beyond it; an instruction's with the verdict of
// its group. Returns "" or what is wrong.
std::string ReadResults(const Json& object, const KnownRow& known, ExampleGroup group,
                        std::uint64_t& units, Example& example) {
  const auto distance = object.find("units");
  // A null distance is accepted and leaves units at the kFarApart that ReadExample set, while a
  // missing member is an error.
  if (distance == object.end() || !(distance->is_null() || TakeCount(object, "units", units)) ||
      !TakeText(object, "tested", example.tested) ||
      !TakeText(object, "reference", example.reference)) {
    return "an example without its results";
  }
  if (known.instruction) {
    const bool verdictKnown =
        TakeText(object, "verdict", example.verdict) &&
        (group == ExampleGroup::Beyond ? example.verdict == VerdictText(Verdict::Failed)
                                       : example.verdict == VerdictText(Verdict::OneUnit) ||
                                             example.verdict == VerdictText(Verdict::MakersChoice));
    return verdictKnown ? "" : "an example without the verdict of its group";
  }
  // Past this check both results are known to parse as patterns of the row's type, which is what
  // lets the lines below dereference ParsePattern without testing it.
  if (object.contains("verdict") || !WrittenOperand(known, example.tested) ||
      !WrittenOperand(known, example.reference)) {
    return "an example whose results are not patterns of the row";
  }
  const std::uint64_t tested = ParsePattern(example.tested)->bits;
  const std::uint64_t reference = ParsePattern(example.reference)->bits;
  const Agreement agreement = CompareResults(known.type, tested, reference);
  // Distance and agreement are worked out again from the bits. A null distance therefore passes
  // only where PatternsApart itself gives kFarApart.
  if (units != PatternsApart(known.type, tested, reference) ||
      agreement != (group == ExampleGroup::Within ? Agreement::OneUnit : Agreement::Further)) {
    return "an example whose distance is not its results'";
  }
  return "";
}

// Reads one example into the row's examples; returns "" or what is wrong.
std::string ReadExample(const Json& object, const KnownRow& known, SetRange range,
                        ComparisonRow& row) {
  std::uint64_t index = 0, units = kFarApart;
  std::string groupName;
  Example example;
  if (!object.is_object() || !TakeCount(object, "index", index) ||
      !TakeText(object, "group", groupName) || !GroupNamed(groupName) ||
      !TakeText(object, "a", example.a) || !TakeTextOrNull(object, "b", example.b)) {
    return "an example without its members";
  }
  // The end is one past the last set: a part that holds 1000 up to 2000 takes index 1999 and
  // refuses 2000.
  if (index < range.first || index >= range.end) {
    return "an example of operand set " + std::to_string(index) + ", which its part does not hold";
  }
  // A row of one operand must have an empty b, since EvalArguments would otherwise add it to the
  // command line that repeats the example.
  if (!WrittenOperand(known, example.a) ||
      (known.twoOperands ? !WrittenOperand(known, example.b) : !example.b.empty())) {
    return "an example whose operands are not written as the row's are";
  }
  const ExampleGroup group = *GroupNamed(groupName);
  if (!CountsAllow(row, group)) return "an example of a group its counts hold no set of";
  if (group == ExampleGroup::Stopped) {
    // A stopped example has no pair of results: its reason is kept in tested, where the text
    // report prints it, and StoppedKey turns it into units.
    if (!TakeText(object, "reason", example.tested) || !StoppedKey(example.tested, units)) {
      return "a stopped example without its reason";
    }
  } else if (std::string error = ReadResults(object, known, group, units, example);
             !error.empty()) {
    return error;
  }
  row.examples.Offer(group, units, index, [&] { return example; });
  return "";
}

// Reads the row's bins of binades, each bin once and in order, adding up to its counts.
std::string ReadBinades(const Json& object, ComparisonRow& row) {
  const auto member = object.find("binades");
  if (member == object.end() || !member->is_object()) return "a row without its binades";
  const Json& binades = *member;
  std::uint64_t bits = 0;
  const auto bins = binades.find("bins");
  if (!TakeCount(binades, "exponent_bits", bits) || bins == binades.end() || !bins->is_array()) {
    return "a row without its binades";
  }
  // The expected width comes from the known row and not from the report, so bins of another
  // operand format are refused before any is stored.
  if (bits != static_cast<std::uint64_t>(row.binades.exponentBits)) {
    return "binades of " + std::to_string(bits) + " exponent bits, where its operand has " +
           std::to_string(row.binades.exponentBits);
  }
  std::uint64_t sums[BinadeCounts::kKinds] = {}, total = 0;
  int next = 0;  // the lowest bin the next may be
  for (const Json& bin : *bins) {
    if (!bin.is_array() || bin.size() != BinadeCounts::kKinds + 1) {
      return "a bin that is not [bin, counts...]";
    }
    for (const Json& count : bin) {
      if (!count.is_number_unsigned()) return "a bin that is not [bin, counts...]";
    }
    const auto at = bin[0].get<std::uint64_t>();
    // Strict order also rules out duplicates: after bin 3 next is 4, so a second 3 is refused. The
    // upper bound has to be tested here, before at is used as an index.
    if (at < static_cast<std::uint64_t>(next) || at >= kBinadeBins) return "bins out of order";
    next = static_cast<int>(at) + 1;
    for (int kind = 0; kind < BinadeCounts::kKinds; ++kind) {
      const auto count = bin[kind + 1].get<std::uint64_t>();
      row.binades.bins[at][kind] = count;
      if (!AddCount(sums[kind], count) || !AddCount(total, count)) return "bins that overflow";
    }
  }
  const RowCounts& c = row.counts;
  const bool operation = row.kind == RowKind::Operation;
  // An operation's one-unit and further columns must match its counts and its flags column must be
  // zero. For an instruction only the overall total and the identical column are compared.
  if (total != c.Total() || sums[BinadeCounts::kIdentical] != c.identical ||
      (operation &&
       (sums[BinadeCounts::kOneUnit] != c.oneUnit || sums[BinadeCounts::kFurther] != c.further ||
        sums[BinadeCounts::kFlags] != 0))) {
    return "binades that do not add up to its counts";
  }
  return "";
}

}  // namespace

SetRange PartSets(ComparisonForm form, std::uint64_t count, Shard shard) {
  const std::uint64_t block = form == ComparisonForm::Instructions ? kInstructionBlock
                              : form == ComparisonForm::Exhaustive ? kExhaustiveBlock
                                                                   : kOperationBlock;
  const std::uint64_t blocks = count / block + (count % block != 0 ? 1 : 0);
  // Turns a block number into the number of sets before it. The last block may be short, so a
  // number at or past the block count gives count itself: 2500 sets in blocks of 1000 make 3
  // blocks, block 2 starts at 2000, and block 3 gives 2500 rather than 3000.
  auto setsBefore = [&](std::uint64_t first) { return first < blocks ? first * block : count; };
  return {setsBefore(shard.FirstBlock(blocks)), setsBefore(shard.EndBlock(blocks))};
}

std::vector<KnownRow> KnownRows(const ReportHeader& header) {
  std::vector<KnownRow> rows;
  const auto operation = OperationNamed(header.only);
  switch (header.form) {
    case ComparisonForm::Operations:
      for (const FloatOperation one : ComparedOperations()) {
        // A name that is no operation leaves the optional empty, which differs from every
        // operation, so the list comes out with no rows instead of all of them.
        if (!header.only.empty() && one != operation) continue;
        for (const Precision type : {Precision::Single, Precision::Double}) {
          rows.push_back({EmptyOperationRow(one, type), {}, type, TakesTwoOperands(one), false});
        }
      }
      break;
    case ComparisonForm::Instructions:
      for (const ComparedInstruction& compared : ComparedInstructions()) {
        const InstructionShape& shape = ShapeOf(compared.instruction);
        const std::string name = ProbeName(compared.instruction, compared.control);
        if (!header.only.empty() && header.only != name) continue;
        // The Single is a filler here: WrittenOperand and ReadResults take their instruction
        // branch before they look at the type.
        rows.push_back({EmptyInstructionRow(compared), compared, Precision::Single,
                        shape.operandCount > 1, SomeUnitsLack(compared.instruction)});
      }
      break;
    case ComparisonForm::Exhaustive:
      // An exhaustive run has one row, in Single, and only for an operation of one operand; any
      // other name gives an empty list.
      if (operation && !TakesTwoOperands(*operation)) {
        rows.push_back({EmptyOperationRow(*operation, Precision::Single),
                        {},
                        Precision::Single,
                        false,
                        false});
      }
      break;
  }
  return rows;
}

std::string RowNameOf(const Json& object) {
  std::string name, precision;
  // A line that gives both an instruction and an operation names no row.
  if (TakeText(object, "instruction", name)) return object.contains("operation") ? "" : name;
  if (!TakeText(object, "operation", name) || !TakeText(object, "precision", precision)) return "";
  return name + " " + precision;
}

// The counts go straight into row and are checked first, because ReadExample and ReadBinades hold
// their own numbers against them. The first error ends the reading and leaves row partly filled,
// so row is usable only when the result is "".
std::string ReadRow(const Json& object, const KnownRow& known, SetRange range, ComparisonRow& row) {
  // Step 1: the counts, adding up to the sets of its part.
  row = known.empty;
  RowCounts& c = row.counts;
  const bool instruction = row.kind == RowKind::Instruction;
  std::uint64_t sets = 0, total = 0;
  bool within = false;
  // The last four counts are asked for in an instruction's row only; an operation's row keeps
  // those of its empty row.
  if (!TakeCount(object, "sets", sets) || !TakeCount(object, "identical", c.identical) ||
      !TakeCount(object, "one_unit", c.oneUnit) || !TakeCount(object, "further", c.further) ||
      (instruction && (!TakeCount(object, "makers_choice", c.makersChoice) ||
                       !TakeCount(object, "flags_alone", c.flagsAlone) ||
                       !TakeCount(object, "stopped", c.stopped) ||
                       !TakeCount(object, "beyond_allowance", c.rejected))) ||
      !TakeFlag(object, "within", within)) {
    return "a row without its counts";
  }
  // The rejected count is left out because its sets are already counted under another heading.
  for (const std::uint64_t count :
       {c.identical, c.oneUnit, c.makersChoice, c.flagsAlone, c.further, c.stopped}) {
    if (!AddCount(total, count)) return "counts that overflow";
  }
  if (total != sets) {
    return "counts that add up to " + std::to_string(total) + ", not to its " +
           std::to_string(sets) + " sets";
  }
  if (sets != range.end - range.first) {
    return std::to_string(sets) + " sets, where its part of the run holds " +
           std::to_string(range.end - range.first);
  }
  // Maker's choices and stopped sets are not part of this bound: 2 one unit apart, 5 maker's
  // choices and 1 further allow at most 3 rejected.
  if (c.rejected > c.oneUnit + c.flagsAlone + c.further) {
    return "more sets beyond the allowance than apart";
  }
  if (within != WithinAllowance(row)) return "\"within\" not what its counts give";
  // Step 2: the examples and the binades.
  const auto examples = object.find("examples");
  if (examples == object.end() || !examples->is_array()) return "a row without its examples";
  for (const Json& example : *examples) {
    if (std::string error = ReadExample(example, known, range, row); !error.empty()) return error;
  }
  return ReadBinades(object, row);
}

}  // namespace torvanix

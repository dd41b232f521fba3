// A comparison's JSON report read back, for --merge. Nothing here raises: each member is
// looked at for its type before it is taken, and a line that is not JSON is an error text.
#include <algorithm>
#include <charconv>
#include <string>

#include "base/instruction_guard.h"
#include "compare_report/json_fields.h"
#include "compare_report/report_merge.h"
#include "probes/units_apart.h"
#include "report/json_line.h"

namespace torvanix {

namespace {

using Json = nlohmann::json;

// Each sets out from member key of object when it is there with the type; returns whether.
bool TakeCount(const Json& object, const char* key, std::uint64_t& out) {
  const auto member = object.find(key);
  if (member == object.end() || !member->is_number_unsigned()) return false;
  out = member->get<std::uint64_t>();
  return true;
}
bool TakeText(const Json& object, const char* key, std::string& out) {
  const auto member = object.find(key);
  if (member == object.end() || !member->is_string()) return false;
  out = member->get<std::string>();
  return true;
}
// A text or null, null read as "".
bool TakeTextOrNull(const Json& object, const char* key, std::string& out) {
  const auto member = object.find(key);
  if (member != object.end() && member->is_null()) {
    out.clear();
    return true;
  }
  return TakeText(object, key, out);
}

std::string ReadHeader(const Json& object, ReportHeader& header) {
  std::string form, shard;
  std::uint64_t seed = 0;
  if (!TakeText(object, "comparison", form) || !FormNamed(form) ||
      !TakeText(object, "tested", header.tested) ||
      !TakeText(object, "reference", header.reference) ||
      !TakeText(object, "processor", header.processor) ||
      !TakeCount(object, "sets_per_row", header.count) ||
      !TakeTextOrNull(object, "only", header.only) || !TakeText(object, "shard", shard)) {
    return "a header without its members";
  }
  header.form = *FormNamed(form);
  if (TakeCount(object, "seed", seed)) header.seed = seed;
  const auto slash = shard.find('/');
  const char* end = shard.data() + shard.size();
  const auto part = std::from_chars(shard.data(), shard.data() + slash, header.shard.part);
  const auto parts =
      std::from_chars(shard.data() + std::min(slash + 1, shard.size()), end, header.shard.parts);
  if (slash == std::string::npos || part.ptr != shard.data() + slash || parts.ptr != end ||
      header.shard.part == 0 || header.shard.part > header.shard.parts) {
    return "a header with the shard '" + shard + "'";
  }
  return "";
}

// Returns the reason a stopped example gives as its key among the examples.
bool StoppedKey(const std::string& reason, std::uint64_t& units) {
  for (const GuardedEnd end :
       {GuardedEnd::IllegalInstruction, GuardedEnd::ArithmeticTrap, GuardedEnd::NoAnswer}) {
    if (reason == GuardedEndText(end)) {
      units = static_cast<std::uint64_t>(end);
      return true;
    }
  }
  return false;
}

bool ReadExample(const Json& object, ComparisonRow& row) {
  std::uint64_t index = 0, units = kFarApart;
  std::string groupName;
  Example example;
  if (!TakeCount(object, "index", index) || !TakeText(object, "group", groupName) ||
      !GroupNamed(groupName) || !TakeText(object, "a", example.a) ||
      !TakeTextOrNull(object, "b", example.b)) {
    return false;
  }
  const ExampleGroup group = *GroupNamed(groupName);
  if (group == ExampleGroup::Stopped) {
    if (!TakeText(object, "reason", example.tested) || !StoppedKey(example.tested, units)) {
      return false;
    }
  } else {
    const auto distance = object.find("units");
    if (distance == object.end() || !(distance->is_null() || TakeCount(object, "units", units)) ||
        !TakeText(object, "tested", example.tested) ||
        !TakeText(object, "reference", example.reference)) {
      return false;
    }
    TakeText(object, "verdict", example.verdict);
  }
  row.examples.Offer(group, units, index, [&] { return example; });
  return true;
}

bool ReadBinades(const Json& object, BinadeCounts& binades) {
  const auto member = object.find("binades");
  std::uint64_t bits = 0;
  if (member == object.end() || !member->is_object() ||
      !TakeCount(*member, "exponent_bits", bits) || bits < 8 || bits > 15 ||
      !member->contains("bins") || !(*member)["bins"].is_array()) {
    return false;
  }
  binades.exponentBits = static_cast<int>(bits);
  for (const Json& bin : (*member)["bins"]) {
    if (!bin.is_array() || bin.size() != 4) return false;
    for (const Json& count : bin) {
      if (!count.is_number_unsigned()) return false;
    }
    const auto at = bin[0].get<std::uint64_t>();
    if (at >= kBinadeBins) return false;
    for (int kind = 0; kind < BinadeCounts::kKinds; ++kind) {
      binades.bins[at][kind] = bin[kind + 1].get<std::uint64_t>();
    }
  }
  return true;
}

bool ReadRow(const Json& object, ComparisonRow& row) {
  RowCounts& c = row.counts;
  row.kind = object.contains("operation") ? RowKind::Operation : RowKind::Instruction;
  const bool named =
      row.kind == RowKind::Operation
          ? TakeText(object, "operation", row.name) && TakeText(object, "precision", row.precision)
          : TakeText(object, "instruction", row.name);
  if (!named || !TakeCount(object, "identical", c.identical) ||
      !TakeCount(object, "one_unit", c.oneUnit) || !TakeCount(object, "further", c.further)) {
    return false;
  }
  if (row.kind == RowKind::Instruction && (!TakeCount(object, "makers_choice", c.makersChoice) ||
                                           !TakeCount(object, "stopped", c.stopped) ||
                                           !TakeCount(object, "beyond_allowance", c.rejected))) {
    return false;
  }
  const auto examples = object.find("examples");
  if (examples == object.end() || !examples->is_array()) return false;
  for (const Json& example : *examples) {
    if (!example.is_object() || !ReadExample(example, row)) return false;
  }
  return ReadBinades(object, row.binades);
}

}  // namespace

std::string ReadJsonReport(std::istream& in, ReadReport& report) {
  std::string line;
  bool headed = false;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string where = "line " + std::to_string(number) + ": ";
    const Json object = Json::parse(line, nullptr, false);
    if (!object.is_object()) return where + "not a JSON object";
    if (object.contains("comparison")) {
      const std::string error = ReadHeader(object, report.header);
      if (!error.empty()) return where + error;
      headed = true;
    } else if (object.contains("rows_done")) {
      std::uint64_t rows = 0, done = 0;
      if (!TakeCount(object, "rows", rows) || !TakeCount(object, "rows_done", done)) {
        return where + "a summary without its counts";
      }
      if (done < rows) return where + "the run was interrupted";
      report.rowsTotal = rows;
      report.summarised = true;
    } else {
      ComparisonRow row;
      if (!headed || !ReadRow(object, row)) return where + "not a row of a comparison's report";
      report.rows.push_back(std::move(row));
    }
  }
  if (!headed || !report.summarised) return "not a whole report of --compare --json";
  return "";
}

}  // namespace torvanix

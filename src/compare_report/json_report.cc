// The comparison's report as JSON lines: a header object, one object per row with its
// counts as numbers, its examples and its agreement by binade, and a summary object. A row
// holds all that its text holds, so that --merge can join the reports of parts of a run.
#include <algorithm>
#include <string>

#include "compare_report/comparison_report.h"
#include "compare_report/json_fields.h"
#include "probes/units_apart.h"
#include "report/json_line.h"

namespace torvanix {

namespace {

// Returns the examples of a row as a JSON array.
JsonObject ExamplesOf(const ComparisonRow& row) {
  JsonObject examples = JsonObject::array();
  for (const auto& entry : row.examples.Entries()) {
    const Example& example = entry.value;
    JsonObject object;
    object["index"] = entry.index;
    object["group"] = GroupName(entry.group);
    object["a"] = example.a;
    object["b"] = example.b.empty() ? JsonObject(nullptr) : JsonObject(example.b);
    if (entry.group == ExampleGroup::Stopped) {
      object["reason"] = example.tested;
    } else {
      object["units"] = entry.units == kFarApart ? JsonObject(nullptr) : JsonObject(entry.units);
      object["tested"] = example.tested;
      object["reference"] = example.reference;
      if (!example.verdict.empty()) object["verdict"] = example.verdict;
    }
    object["eval"] = "torvanix " + EvalArguments(row, example);
    examples.push_back(std::move(object));
  }
  return examples;
}

// Returns the bins of a row that hold any set, as [bin, identical, one unit, further, flags
// alone].
JsonObject BinadesOf(const BinadeCounts& binades) {
  JsonObject bins = JsonObject::array();
  for (int bin = 0; bin < kBinadeBins; ++bin) {
    const auto& counts = binades.bins[bin];
    if (SetsIn(counts) == 0) continue;
    JsonObject entry = JsonObject::array({bin});
    for (const std::uint64_t count : counts) entry.push_back(count);
    bins.push_back(std::move(entry));
  }
  return {{"exponent_bits", binades.exponentBits}, {"bins", std::move(bins)}};
}

class JsonComparisonReport final : public ComparisonReport {
 public:
  explicit JsonComparisonReport(std::ostream& out) : out_(out) {}

  void WriteHeader(const ReportHeader& header) override {
    form_ = header.form;
    JsonObject object;
    object["comparison"] = FormName(header.form);
    object["version"] = header.version;
    object["tested"] = header.tested;
    object["reference"] = header.reference;
    object["processor"] = header.processor;
    object["sets_per_row"] = header.count;
    object["seed"] = header.seed ? JsonObject(*header.seed) : JsonObject(nullptr);
    object["only"] = header.only.empty() ? JsonObject(nullptr) : JsonObject(header.only);
    object["shard"] = std::to_string(header.shard.part) + "/" + std::to_string(header.shard.parts);
    WriteJsonLine(out_, object);
    out_.flush();
  }

  void WriteRow(const ComparisonRow& row) override {
    const RowCounts& c = row.counts;
    JsonObject object;
    if (row.kind == RowKind::Operation) {
      object["operation"] = row.name;
      object["precision"] = row.precision;
      object["sets"] = c.Total();
      object["identical"] = c.identical;
      object["one_unit"] = c.oneUnit;
      object["further"] = c.further;
    } else {
      object["instruction"] = row.name;
      object["sets"] = c.Total();
      object["identical"] = c.identical;
      object["one_unit"] = c.oneUnit;
      object["makers_choice"] = c.makersChoice;
      object["flags_alone"] = c.flagsAlone;
      object["further"] = c.further;
      object["stopped"] = c.stopped;
      object["beyond_allowance"] = c.rejected;
    }
    object["within"] = WithinAllowance(row);
    object["examples"] = ExamplesOf(row);
    object["binades"] = BinadesOf(row.binades);
    WriteJsonLine(out_, object);
    out_.flush();
  }

  void WriteSummary(std::span<const ComparisonRow* const> rowsDone,
                    std::size_t rowsTotal) override {
    RowCounts total;
    for (const ComparisonRow* row : rowsDone) {
      total.identical += row->counts.identical;
      total.oneUnit += row->counts.oneUnit;
      total.makersChoice += row->counts.makersChoice;
      total.flagsAlone += row->counts.flagsAlone;
      total.further += row->counts.further;
      total.stopped += row->counts.stopped;
    }
    JsonObject object;
    object["rows"] = rowsTotal;
    object["rows_done"] = rowsDone.size();
    object["rows_within"] =
        std::count_if(rowsDone.begin(), rowsDone.end(),
                      [](const ComparisonRow* row) { return WithinAllowance(*row); });
    object["results"] = total.Total();
    object["identical"] = total.identical;
    object["one_unit"] = total.oneUnit;
    if (form_ == ComparisonForm::Instructions) {
      object["makers_choice"] = total.makersChoice;
      object["flags_alone"] = total.flagsAlone;
    }
    object["further"] = total.further;
    if (form_ == ComparisonForm::Instructions) object["stopped"] = total.stopped;
    object["interrupted"] = rowsDone.size() < rowsTotal;
    WriteJsonLine(out_, object);
    out_.flush();
  }

 private:
  std::ostream& out_;
  ComparisonForm form_ = ComparisonForm::Operations;
};

}  // namespace

std::unique_ptr<ComparisonReport> JsonReport(std::ostream& out) {
  return std::make_unique<JsonComparisonReport>(out);
}

}  // namespace torvanix

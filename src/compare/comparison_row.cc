/*
 * Judges whether a row passes, joins two pieces of one row and words a distance for the report.
 */
#include "compare/comparison_row.h"

#include <cassert>
#include <utility>

#include "probes/units_apart.h"

namespace torvanix {

bool WithinAllowance(const ComparisonRow& row) {
  // An operation fails on any result over one unit apart, while an instruction may have such
  // results and pass, as long as none was rejected or stopped.
  if (row.kind == RowKind::Operation) return row.counts.further == 0;
  return row.counts.rejected == 0 && row.counts.stopped == 0;
}

void MergeRow(ComparisonRow& row, ComparisonRow&& part) {
  assert(row.name == part.name && row.precision == part.precision);
  row.counts.identical += part.counts.identical;
  row.counts.oneUnit += part.counts.oneUnit;
  row.counts.makersChoice += part.counts.makersChoice;
  row.counts.flagsAlone += part.counts.flagsAlone;
  row.counts.further += part.counts.further;
  row.counts.stopped += part.counts.stopped;
  row.counts.rejected += part.counts.rejected;
  for (int bin = 0; bin < kBinadeBins; ++bin) {
    for (int kind = 0; kind < BinadeCounts::kKinds; ++kind) {
      row.binades.bins[bin][kind] += part.binades.bins[bin][kind];
    }
  }
  // Moves the kept cases out of part, which is spent afterwards.
  row.examples.Take(std::move(part.examples));
}

std::string DistanceText(std::uint64_t units) {
  // Tested first because kFarApart is a marker, which would otherwise be printed as a number of
  // units.
  if (units == kFarApart) return "different kinds";
  if (units == 0) return "apart in the flags alone";
  return std::to_string(units) + (units == 1 ? " unit apart" : " units apart");
}

}  // namespace torvanix

// --svg: the agreement of a comparison as a picture for a browser, one strip per row, across
// the binades of its first operand: for each, the share of results identical, one unit apart
// and further.
#pragma once

#include <ostream>
#include <span>

#include "compare/comparison_row.h"
#include "compare_report/comparison_report.h"

namespace torvanix {

// Writes the rows as an SVG document: a title from the header, a legend, and per row its name,
// its share identical and a bar per bin of binades that holds any operand set, split into
// the shares identical (green), one unit apart (amber) and further (red), with the counts
// in the bar's tooltip. The strip runs from the zeros and subnormals at its left to the
// infinities and NaNs at its right, 1 marked between.
void WriteAgreementPicture(std::ostream& out, const ReportHeader& header,
                           std::span<const ComparisonRow* const> rows);

}  // namespace torvanix

// --svg: the agreement of a comparison as a picture for a browser, one strip per row, across
// the binades of its first operand: for each, the share of results identical, one unit apart,
// apart in the flags alone and further.
#pragma once

#include <ostream>
#include <span>

#include "compare/comparison_row.h"
#include "compare_report/comparison_report.h"

namespace torvanix {

// Writes the rows as an SVG document: a title from the header, a legend, and per row its name,
// its share identical, its sets and a bar per bin of binades that holds any operand set,
// split into the shares identical (green), one unit apart (amber), apart in the flags alone
// (blue) and further (red), each disagreement at least two pixels high, with the counts in
// the bar's tooltip, the bin's sets on a log scale below it and, where its disagreements are
// too few for a pixel of their own, a mark above it in the colour of the worst. The strip runs
// from the zeros and subnormals at its left to the infinities and NaNs at its right, 1 marked
// between.
void WriteAgreementPicture(std::ostream& out, const ReportHeader& header,
                           std::span<const ComparisonRow* const> rows);

}  // namespace torvanix

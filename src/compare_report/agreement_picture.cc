#include "compare_report/agreement_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string>

#include "report/report_text.h"

namespace torvanix {

namespace {

// The layout in pixels: a column of names, the strip of bins, a column of shares. Below each
// strip's bars run the sets each bin holds, on a log scale, and above them a mark over every
// bin whose disagreements are too few for a pixel of their own.
constexpr int kNameWidth = 170;
constexpr int kBinWidth = 3;
constexpr int kStripWidth = kBinWidth * kBinadeBins;
constexpr int kShareWidth = 110;
constexpr int kPictureWidth = kNameWidth + kStripWidth + kShareWidth;
constexpr int kTop = 84;  // below the title and the legend
constexpr int kMarkHeight = 5;
constexpr int kBarHeight = 28;
constexpr int kCountHeight = 8;
constexpr int kRowHeight = 66;  // marks, a strip, its counts, its labels and the gap below
// Each disagreement shown takes at least this many pixels of its bar.
constexpr int kLeastPixels = 2;

struct Kind {
  const char* name;
  const char* colour;
};
constexpr Kind kKinds[BinadeCounts::kKinds] = {{"identical", "#2e9d4e"},
                                               {"one unit apart", "#e6a700"},
                                               {"further", "#d62728"},
                                               {"flags alone", "#1f6fd1"}};
// The kinds from the foot of a bar up, and from the worst disagreement to the least.
constexpr BinadeCounts::Kind kStacked[] = {BinadeCounts::kIdentical, BinadeCounts::kOneUnit,
                                           BinadeCounts::kFlags, BinadeCounts::kFurther};
constexpr BinadeCounts::Kind kWorstFirst[] = {BinadeCounts::kFurther, BinadeCounts::kFlags,
                                              BinadeCounts::kOneUnit};
constexpr const char* kCountColour = "#888888";

// Returns text as XML character data: the characters XML gives a meaning escaped, and every
// byte beyond printable ASCII as PrintableText writes it, since neither a control character
// nor a stray byte of UTF-8 may stand in a well-formed document.
std::string Escaped(const std::string& text) {
  std::string escaped;
  for (const char c : PrintableText(text)) {
    if (c == '&') {
      escaped += "&amp;";
    } else if (c == '<') {
      escaped += "&lt;";
    } else if (c == '>') {
      escaped += "&gt;";
    } else if (c == '"') {
      escaped += "&quot;";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// Returns the unbiased exponents a bin holds, as its tooltip names them.
std::string ExponentsText(const BinadeCounts& binades, int bin) {
  const int bias = (1 << (binades.exponentBits - 1)) - 1;
  const int first = binades.FirstExponentOf(bin);
  const int last = binades.FirstExponentOf(bin + 1) - 1;
  const int top = (1 << binades.exponentBits) - 1;
  auto text = [&](int biased) {
    if (biased == 0) return std::string("zeros and subnormals");
    if (biased == top) return std::string("infinities and NaNs");
    return "2^" + std::to_string(biased - bias);
  };
  return first == last ? text(first) : text(first) + " to " + text(last);
}

// Returns the pixels of a bar each kind takes: its share, at least kLeastPixels for a
// disagreement there is any of, the rest identical.
std::array<int, BinadeCounts::kKinds> PixelsOf(
    const std::array<std::uint64_t, BinadeCounts::kKinds>& counts) {
  const std::uint64_t total = SetsIn(counts);
  std::array<int, BinadeCounts::kKinds> pixels{};
  int apart = 0;
  for (const BinadeCounts::Kind kind : kWorstFirst) {
    if (counts[kind] == 0) continue;
    pixels[kind] = std::max(kLeastPixels, static_cast<int>(counts[kind] * kBarHeight / total));
    apart += pixels[kind];
  }
  pixels[BinadeCounts::kIdentical] = counts[BinadeCounts::kIdentical] == 0 ? 0 : kBarHeight - apart;
  return pixels;
}

// Writes one bin's bar: the kinds stacked from the foot, the counts as its tooltip, the sets
// below it and a mark above where its disagreements are rare.
void WriteBar(std::ostream& out, const BinadeCounts& binades, int bin, int x, int foot,
              double mostSets) {
  const auto& counts = binades.bins[bin];
  const std::uint64_t total = SetsIn(counts);
  out << "<g><title>" << ExponentsText(binades, bin) << ": " << total << " sets";
  for (const BinadeCounts::Kind kind : kStacked) {
    if (kind == BinadeCounts::kFlags && counts[kind] == 0) continue;
    out << ", " << counts[kind] << " " << kKinds[kind].name;
  }
  out << "</title>";
  const std::array<int, BinadeCounts::kKinds> pixels = PixelsOf(counts);
  int below = 0;
  for (const BinadeCounts::Kind kind : kStacked) {
    if (pixels[kind] <= 0) continue;
    below += pixels[kind];
    out << "<rect x=\"" << x << "\" y=\"" << foot - below << "\" width=\"" << kBinWidth
        << "\" height=\"" << pixels[kind] << "\" fill=\"" << kKinds[kind].colour << "\"/>";
  }
  const auto sets = static_cast<int>(std::ceil(
      kCountHeight * std::log(1.0 + static_cast<double>(total)) / std::log(1.0 + mostSets)));
  out << "<rect x=\"" << x << "\" y=\"" << foot + kCountHeight - sets << "\" width=\"" << kBinWidth
      << "\" height=\"" << sets << "\" fill=\"" << kCountColour << "\"/>";
  const std::uint64_t apart = total - counts[BinadeCounts::kIdentical];
  if (apart > 0 && apart * kBarHeight < total) {
    const BinadeCounts::Kind* worst = std::find_if(std::begin(kWorstFirst), std::end(kWorstFirst),
                                                   [&](auto kind) { return counts[kind] > 0; });
    out << "<rect x=\"" << x << "\" y=\"" << foot - kBarHeight - kMarkHeight - 1 << "\" width=\""
        << kBinWidth << "\" height=\"" << kMarkHeight << "\" fill=\"" << kKinds[*worst].colour
        << "\"/>";
  }
  out << "</g>\n";
}

// Writes one row's strip at y: its name, the bars, the mark of 1 and the labels of both ends,
// and the share identical.
void WriteStrip(std::ostream& out, const ComparisonRow& row, int y) {
  const std::string name = row.precision.empty() ? row.name : row.name + " " + row.precision;
  const int foot = y + kBarHeight;
  out << "<text x=\"8\" y=\"" << y + 19 << "\">" << Escaped(name) << "</text>\n"
      << "<rect x=\"" << kNameWidth << "\" y=\"" << y << "\" width=\"" << kStripWidth
      << "\" height=\"" << kBarHeight << "\" fill=\"#eeeeee\"/>\n";
  const BinadeCounts& binades = row.binades;
  std::uint64_t mostSets = 1;
  for (const auto& counts : binades.bins) mostSets = std::max(mostSets, SetsIn(counts));
  for (int bin = 0; bin < kBinadeBins; ++bin) {
    if (SetsIn(binades.bins[bin]) == 0) continue;
    WriteBar(out, binades, bin, kNameWidth + bin * kBinWidth, foot, static_cast<double>(mostSets));
  }
  const int one = kNameWidth + binades.BinOf((1 << (binades.exponentBits - 1)) - 1) * kBinWidth;
  const int labels = foot + kCountHeight + 11;
  out << "<line x1=\"" << one << "\" y1=\"" << y - 2 << "\" x2=\"" << one << "\" y2=\""
      << foot + kCountHeight + 2 << "\" stroke=\"#555555\" stroke-dasharray=\"2,2\"/>\n"
      << "<text class=\"small\" x=\"" << kNameWidth << "\" y=\"" << labels
      << "\">zeros, subnormals</text>\n"
      << "<text class=\"small\" x=\"" << one << "\" y=\"" << labels
      << "\" text-anchor=\"middle\">1</text>\n"
      << "<text class=\"small\" x=\"" << kNameWidth + kStripWidth << "\" y=\"" << labels
      << "\" text-anchor=\"end\">infinities, NaNs</text>\n"
      << "<text x=\"" << kNameWidth + kStripWidth + 8 << "\" y=\"" << y + 19 << "\">"
      << ShareText(row.counts.identical, row.counts.Total()) << " %</text>\n"
      << "<text class=\"small\" x=\"" << kNameWidth + kStripWidth + 8 << "\" y=\"" << foot + 7
      << "\">" << row.counts.Total() << " sets</text>\n";
}

}  // namespace

void WriteAgreementPicture(std::ostream& out, const ReportHeader& header,
                           std::span<const ComparisonRow* const> rows) {
  const int height = kTop + static_cast<int>(rows.size()) * kRowHeight + 10;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kPictureWidth << "\" height=\""
      << height << "\" viewBox=\"0 0 " << kPictureWidth << " " << height
      << "\" font-family=\"sans-serif\" font-size=\"13\">\n"
      << "<style>.small { font-size: 10px; fill: #444444; }</style>\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      << "<text x=\"8\" y=\"20\" font-size=\"15\">" << Escaped(header.tested) << " against "
      << Escaped(header.reference) << ", by binade of the first operand: " << header.count
      << " operand sets per row";
  if (header.seed) out << ", seed " << *header.seed;
  out << "</text>\n<text class=\"small\" x=\"8\" y=\"36\">cpu: " << Escaped(header.processor)
      << "</text>\n";
  int x = 8;
  for (const BinadeCounts::Kind kind : kStacked) {
    out << "<rect x=\"" << x << "\" y=\"46\" width=\"12\" height=\"12\" fill=\""
        << kKinds[kind].colour << "\"/><text x=\"" << x + 16 << "\" y=\"57\">" << kKinds[kind].name
        << "</text>\n";
    x += 140;
  }
  out << "<text x=\"" << kNameWidth + kStripWidth + 8 << "\" y=\"57\">identical</text>\n"
      << "<text class=\"small\" x=\"8\" y=\"74\">below each bar the sets of its bin (log scale), "
         "above it a mark in the colour of the worst where too few disagree for a pixel; "
      << "every disagreement takes " << kLeastPixels << " pixels at least</text>\n";
  for (std::size_t row = 0; row < rows.size(); ++row) {
    WriteStrip(out, *rows[row], kTop + static_cast<int>(row) * kRowHeight);
  }
  out << "</svg>\n";
}

}  // namespace torvanix

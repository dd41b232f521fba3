#include "compare_report/agreement_picture.h"

#include <string>

#include "report/report_text.h"

namespace torvanix {

namespace {

// The layout in pixels: a column of names, the strip of bins, a column of shares.
constexpr int kNameWidth = 170;
constexpr int kBinWidth = 3;
constexpr int kStripWidth = kBinWidth * kBinadeBins;
constexpr int kShareWidth = 110;
constexpr int kPictureWidth = kNameWidth + kStripWidth + kShareWidth;
constexpr int kTop = 70;  // below the title and the legend
constexpr int kBarHeight = 28;
constexpr int kRowHeight = 50;  // a strip, its labels and the gap below

struct Kind {
  const char* name;
  const char* colour;
};
constexpr Kind kKinds[BinadeCounts::kKinds] = {
    {"identical", "#2e9d4e"}, {"one unit apart", "#e6a700"}, {"further", "#d62728"}};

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

// Writes one bin's bar: the three shares stacked from the foot, and the counts as its tooltip.
void WriteBar(std::ostream& out, const BinadeCounts& binades, int bin, int x, int foot) {
  const auto& counts = binades.bins[bin];
  const std::uint64_t total = counts[0] + counts[1] + counts[2];
  out << "<g><title>" << ExponentsText(binades, bin) << ": " << total << " sets";
  for (int kind = 0; kind < BinadeCounts::kKinds; ++kind) {
    out << ", " << counts[kind] << " " << kKinds[kind].name;
  }
  out << "</title>";
  std::uint64_t below = 0;
  for (int kind = 0; kind < BinadeCounts::kKinds; ++kind) {
    if (counts[kind] == 0) continue;
    const auto top = static_cast<int>((below + counts[kind]) * kBarHeight / total);
    const auto bottom = static_cast<int>(below * kBarHeight / total);
    below += counts[kind];
    if (top == bottom) continue;  // a share too small for a pixel
    out << "<rect x=\"" << x << "\" y=\"" << foot - top << "\" width=\"" << kBinWidth
        << "\" height=\"" << top - bottom << "\" fill=\"" << kKinds[kind].colour << "\"/>";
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
  for (int bin = 0; bin < kBinadeBins; ++bin) {
    const auto& counts = binades.bins[bin];
    if (counts[0] + counts[1] + counts[2] == 0) continue;
    WriteBar(out, binades, bin, kNameWidth + bin * kBinWidth, foot);
  }
  const int one = kNameWidth + binades.BinOf((1 << (binades.exponentBits - 1)) - 1) * kBinWidth;
  out << "<line x1=\"" << one << "\" y1=\"" << y - 2 << "\" x2=\"" << one << "\" y2=\"" << foot + 2
      << "\" stroke=\"#555555\" stroke-dasharray=\"2,2\"/>\n"
      << "<text class=\"small\" x=\"" << kNameWidth << "\" y=\"" << foot + 12
      << "\">zeros, subnormals</text>\n"
      << "<text class=\"small\" x=\"" << one << "\" y=\"" << foot + 12
      << "\" text-anchor=\"middle\">1</text>\n"
      << "<text class=\"small\" x=\"" << kNameWidth + kStripWidth << "\" y=\"" << foot + 12
      << "\" text-anchor=\"end\">infinities, NaNs</text>\n"
      << "<text x=\"" << kNameWidth + kStripWidth + 8 << "\" y=\"" << y + 19 << "\">"
      << ShareText(row.counts.identical, row.counts.Total()) << " %</text>\n";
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
  for (const Kind& kind : kKinds) {
    out << "<rect x=\"" << x << "\" y=\"46\" width=\"12\" height=\"12\" fill=\"" << kind.colour
        << "\"/><text x=\"" << x + 16 << "\" y=\"57\">" << kind.name << "</text>\n";
    x += 140;
  }
  out << "<text x=\"" << kNameWidth + kStripWidth + 8 << "\" y=\"57\">identical</text>\n";
  for (std::size_t row = 0; row < rows.size(); ++row) {
    WriteStrip(out, *rows[row], kTop + static_cast<int>(row) * kRowHeight);
  }
  out << "</svg>\n";
}

}  // namespace torvanix

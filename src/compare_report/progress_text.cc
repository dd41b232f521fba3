#include "compare_report/progress_text.h"

#include <cstdio>

namespace torvanix {

namespace {

// Returns the share done with one decimal, rounded down: "45.2 %".
std::string PercentText(std::uint64_t done, std::uint64_t total) {
  const std::uint64_t tenths = total == 0 ? 1000 : done * 1000 / total;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " %";
}

}  // namespace

std::string TimeLeftText(std::int64_t nanoseconds) {
  const auto seconds = static_cast<long long>(nanoseconds / 1'000'000'000);
  char text[32];
  if (seconds < 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
  }
  return text;
}

std::string ComparisonProgressText(const RunProgress& progress, std::int64_t elapsedNanoseconds,
                                   std::size_t width) {
  // Step 1: the pieces. The time left is a guess from the pace so far, which the first
  // blocks make only once some are done.
  const std::string rows =
      std::to_string(progress.rowsDone + (progress.rowsDone < progress.rowsTotal));
  const std::string ofRows = std::to_string(progress.rowsTotal);
  const std::string percent = PercentText(progress.setsDone, progress.setsTotal);
  std::string left;
  if (progress.setsDone > 0 && progress.setsDone < progress.setsTotal) {
    const double pace =
        static_cast<double>(elapsedNanoseconds) / static_cast<double>(progress.setsDone);
    left = TimeLeftText(static_cast<std::int64_t>(
        pace * static_cast<double>(progress.setsTotal - progress.setsDone)));
  }
  const std::string row = progress.rowInHand;
  // Step 2: the longest form that fits.
  const std::string forms[] = {
      "comparing: " + rows + " of " + ofRows + " rows, " + row + ", " + percent +
          (left.empty() ? "" : ", " + left + " left"),
      rows + "/" + ofRows + " " + row + " " + percent + (left.empty() ? "" : " " + left),
      rows + "/" + ofRows + " " + percent + (left.empty() ? "" : " " + left),
  };
  for (const std::string& form : forms) {
    if (form.size() <= width) return form;
  }
  return forms[2];
}

}  // namespace torvanix

#include "report/progress_line.h"

#include <algorithm>

#include "report/report_text.h"

namespace torvanix {

namespace {

constexpr std::int64_t kQuietNanoseconds = 1'000'000'000;  // no line in the first second
constexpr std::int64_t kRefreshNanoseconds = 200'000'000;  // then at most five a second

}  // namespace

bool ProgressLine::Due(std::int64_t nowNanoseconds) const {
  if (!enabled_ || nowNanoseconds - start_ < kQuietNanoseconds) return false;
  return !shown_ || nowNanoseconds - shownAt_ >= kRefreshNanoseconds;
}

// A shorter text than the last is padded, so that nothing of the longer one stays.
void ProgressLine::Show(std::int64_t nowNanoseconds, const std::string& text) {
  shown_ = true;
  shownAt_ = nowNanoseconds;
  const std::string cut = text.substr(0, width_);
  shownWidth_ = std::max(shownWidth_, cut.size());
  err_ << '\r' << PadRight(cut, shownWidth_) << std::flush;
}

void ProgressLine::Wipe() {
  if (shownWidth_ == 0) return;
  err_ << '\r' << std::string(shownWidth_, ' ') << '\r' << std::flush;
  shownWidth_ = 0;
}

}  // namespace torvanix

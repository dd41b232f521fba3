// The progress line of a long scriptable run, on a terminal's standard error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

namespace torvanix {

// A line that shows how far a run has come: it appears once the run has taken a second,
// is rewritten in place at most five times a second, and is wiped before the report goes
// on, so that on a terminal shared with the report it never breaks a report line. It stays
// within one row of the terminal, one column short of its width so that no terminal wraps
// it. Every time is a reading of the run's monotonic clock, in nanoseconds.
class ProgressLine {
 public:
  // A line on err, a terminal of columns columns, that the run started at startNanoseconds;
  // one not enabled writes nothing.
  ProgressLine(std::ostream& err, bool enabled, std::int64_t startNanoseconds,
               std::size_t columns = 80)
      : err_(err), enabled_(enabled), start_(startNanoseconds), width_(columns - 1) {}
  // Wipes the line, however the run ends: an exception that ends it too.
  ~ProgressLine() { Wipe(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Shows what makeText(width) returns when a line is due at nowNanoseconds, cut to width
  // characters; only then does it build the text. makeText gives its shortest form where
  // the longest does not fit.
  template <class MakeText>
  void Update(std::int64_t nowNanoseconds, MakeText makeText) {
    if (Due(nowNanoseconds)) Show(nowNanoseconds, makeText(width_));
  }

  // Blanks the line shown, if any, and leaves the cursor at the start of its row.
  void Wipe();

 private:
  bool Due(std::int64_t nowNanoseconds) const;
  void Show(std::int64_t nowNanoseconds, const std::string& text);

  std::ostream& err_;
  bool enabled_;
  std::int64_t start_;
  bool shown_ = false;
  std::int64_t shownAt_ = 0;
  std::size_t width_;           // the most characters a line may have
  std::size_t shownWidth_ = 0;  // the widest text shown since the last wipe
};

}  // namespace torvanix

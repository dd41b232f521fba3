/*
 * Turns the text given to each command-line option into a field of CommandLine. The Read functions
 * share one signature and return an empty string on success or the error message to show. The
 * count options rest on ParseCount, whose 0 means refused, which works because 0 is outside their
 * ranges. Some fields are written before the text is found to be wrong, so after an error the
 * line's values are not to be used.
 */
#include "control/option_values.h"

#include <charconv>
#include <chrono>
#include <cstdint>

namespace torvanix {

namespace {

// Returns the count in text when it is all digits and from 1 to max, else 0.
std::uint64_t ParseCount(std::string_view text, std::uint64_t max) {
  std::uint64_t count = 0;
  // Reading into an unsigned type, from_chars takes no sign, and a number too large for 64 bits
  // comes back as an error. The test of end refuses trailing text such as "12x".
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return 0;
  return count <= max ? count : 0;
}

// Returns the error of an option that takes a count from 1 to most, given value.
std::string CountError(const char* option, std::uint64_t most, std::string_view value) {
  return std::string(option) + " needs a count from 1 to " + std::to_string(most) + ", not '" +
         std::string(value) + "'";
}

// Returns the microseconds in text, seconds with up to six decimals after a point ("30",
// "0.25"), or -1 when text is not written so.
std::int64_t ParseMicroseconds(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  // Without the test, npos + 1 would wrap to 0 and the decimals of "30" would be "30" again.
  const std::string_view decimals = point == text.npos ? "" : text.substr(point + 1);
  // Refuses ".5" and "30.". Six digits on each side give at most 999999999999 microseconds, so the
  // sum below cannot overflow.
  if (whole.empty() || whole.size() > 6 || (point != text.npos && decimals.empty()) ||
      decimals.size() > 6) {
    return -1;
  }
  std::int64_t micros = 0;
  // Both parts are read as one run of digits. A second point, as in "1.2.3", is in decimals and
  // fails the digit test.
  for (const std::string_view digits : {whole, decimals}) {
    for (const char digit : digits) {
      if (digit < '0' || digit > '9') return -1;
      micros = micros * 10 + (digit - '0');
    }
  }
  // Scales by the decimals not given: "0.25" has become 25 and takes four more places, giving
  // 250000; "30" takes six, giving 30000000.
  for (std::size_t places = decimals.size(); places < 6; ++places) micros *= 10;
  return micros;
}

}  // namespace

std::string ReadRepeat(CommandLine& line, std::string_view value) {
  line.repeat = static_cast<int>(ParseCount(value, kMaxRepeat));
  return line.repeat != 0 ? "" : CountError("--repeat", kMaxRepeat, value);
}

std::string ReadCompareCount(CommandLine& line, std::string_view value) {
  line.compareCount = ParseCount(value, kMaxCompareCount);
  return line.compareCount != 0 ? "" : CountError("--compare", kMaxCompareCount, value);
}

std::string ReadPatience(CommandLine& line, std::string_view value) {
  const std::chrono::microseconds patience(ParseMicroseconds(value));
  // The -1 of unreadable text falls below the minimum too, so one test covers both cases. "0.0005"
  // is 500 microseconds and is refused, leaving patience as it was.
  if (patience >= kMinPatience && patience <= kMaxPatience) {
    line.patience = patience;
    return "";
  }
  return "--patience needs seconds from 0.001 to 86400, not '" + std::string(value) + "'";
}

// Any 64-bit seed, 0 included: all digits, without a sign.
std::string ReadSeed(CommandLine& line, std::string_view value) {
  // ParseCount would not do here, since its 0 means failure and 0 is a valid seed. The digits go
  // straight into line.seed, so "12x" stores 12 and still returns the error.
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), line.seed);
  if (!value.empty() && error == std::errc() && end == value.data() + value.size()) return "";
  return "--seed needs a number from 0 to 18446744073709551615, not '" + std::string(value) + "'";
}

std::string ReadJobs(CommandLine& line, std::string_view value) {
  line.jobs = static_cast<int>(ParseCount(value, kMaxJobs));
  return line.jobs != 0 ? "" : CountError("--jobs", kMaxJobs, value);
}

// K/N, with 1 <= K <= N.
std::string ReadShard(CommandLine& line, std::string_view value) {
  const std::size_t slash = value.find('/');
  if (slash != value.npos) {
    line.shard = {ParseCount(value.substr(0, slash), kMaxShards),
                  ParseCount(value.substr(slash + 1), kMaxShards)};
    // A half that cannot be read is 0: a zero part fails the first test, a zero parts the second.
    // "2/3/4" splits at the first slash, so its second half "3/4" is unreadable and it is refused.
    if (line.shard.part != 0 && line.shard.part <= line.shard.parts) return "";
  }
  return "--shard needs K/N, part K of N parts with 1 <= K <= N <= " + std::to_string(kMaxShards) +
         ", not '" + std::string(value) + "'";
}

// Takes the name unchecked. RunComparison dereferences the result of looking it up, so only a
// known name may get that far; the same holds for the name ReadExhaustive stores.
std::string ReadOnly(CommandLine& line, std::string_view value) {
  line.only = value;
  return "";
}
std::string ReadExhaustive(CommandLine& line, std::string_view value) {
  line.exhaustive = value;
  return "";
}
std::string ReadSvg(CommandLine& line, std::string_view value) {
  line.svg = value;
  return value.empty() ? "--svg needs a file" : "";
}
// Appends, so one call per file builds the list in the order given.
std::string ReadMergeFile(CommandLine& line, std::string_view value) {
  line.files.emplace_back(value);
  return "";
}
std::string ReadEvalName(CommandLine& line, std::string_view value) {
  line.evalName = value;
  return "";
}
std::string ReadEvalProbe(CommandLine& line, std::string_view value) {
  // An empty evalProbe is how RunCommandLine tells a plain --eval from a probe, so an empty name
  // cannot be let through.
  if (value.empty()) return "--probe needs a probe's name";
  line.evalProbe = value;
  return "";
}

std::string ReadUnit(CommandLine& line, std::string_view value) {
  if (value == UnitName(UnitKind::Software)) {
    line.unit = UnitKind::Software;
    return "";
  }
  if (value != UnitName(UnitKind::Hardware)) {
    return "--unit needs hardware or software, not '" + std::string(value) + "'";
  }
  // Where the build has no x87 the name is understood but refused with its own message, and
  // line.unit keeps its value.
  if (!kHasHardwareUnit) {
    return "--unit hardware needs an x87, and this build has none: software is the only unit";
  }
  line.unit = UnitKind::Hardware;
  return "";
}

}  // namespace torvanix

// The JSON objects of the scriptable reports, one per line, built with nlohmann's JSON for
// Modern C++ (Debian's nlohmann-json3-dev), their members in the order they were set.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>

namespace torvanix {

using JsonObject = nlohmann::ordered_json;

// Writes object on one line and ends the line. A byte that is not UTF-8 is written as
// U+FFFD instead of raising, so that no report text can stop a report.
void WriteJsonLine(std::ostream& out, const JsonObject& object);

}  // namespace torvanix

// The reports' JSON lines: members in the order they were set, on one line, and no text that
// could stop the report.
#include "report/json_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace torvanix {
namespace {

TEST(JsonLineTest, KeepsTheMembersInOrderOnOneLine) {
  std::ostringstream out;
  WriteJsonLine(out, {{"probe", "fadd"}, {"a", "x\"y\n"}, {"count", 3}, {"none", nullptr}});
  EXPECT_EQ(out.str(), "{\"probe\":\"fadd\",\"a\":\"x\\\"y\\n\",\"count\":3,\"none\":null}\n");
}

TEST(JsonLineTest, ABrokenByteBecomesTheReplacementCharacter) {
  std::ostringstream out;
  WriteJsonLine(out, {{"text", "a\xff"}});
  EXPECT_EQ(out.str(), "{\"text\":\"a\xEF\xBF\xBD\"}\n");
}

}  // namespace
}  // namespace torvanix

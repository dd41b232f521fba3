// A sink takes what an ostream takes, and writes it the same: texts, characters and
// integers of every width and sign.
#include "freestanding/text_sink.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

namespace torvanix {
namespace {

// Writes the same items to a sink and to an ostream.
template <typename... Items>
void ExpectSameAsStream(const Items&... items) {
  StringSink sink;
  std::ostringstream stream;
  ((sink << items), ...);
  ((stream << items), ...);
  EXPECT_EQ(sink.Text(), stream.str());
}

TEST(TextSinkTest, WritesWhatAnOstreamWrites) {
  const std::string text = "padded  ";
  ExpectSameAsStream("a literal", text, std::string_view("a view"), '\n', ' ');
  ExpectSameAsStream(0, -1, 42, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  ExpectSameAsStream(std::size_t{734}, std::numeric_limits<std::size_t>::max(), std::ptrdiff_t{-3},
                     std::numeric_limits<long long>::min(),
                     std::numeric_limits<unsigned long long>::max());
  ExpectSameAsStream(std::int16_t{-32768}, std::uint16_t{65535}, std::uint32_t{4000000000U});
  ExpectSameAsStream(734, " passed, ", 0, " failed\n");
}

}  // namespace
}  // namespace torvanix

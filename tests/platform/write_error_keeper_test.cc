// The reason a report did not reach its reader, kept from the first write refused.
#include "platform/write_error_keeper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace torvanix {
namespace {

// Takes the first capacity characters, then refuses each write with the next of reasons,
// as a disk that fills and then fails otherwise; a reason of 0 leaves errno as it is.
class FillingTarget final : public std::streambuf {
 public:
  FillingTarget(std::size_t capacity, std::initializer_list<int> reasons)
      : capacity_(capacity), reasons_(reasons) {}
  std::string taken;

 protected:
  int_type overflow(int_type c) override {
    if (taken.size() < capacity_) {
      taken += traits_type::to_char_type(c);
      return c;
    }
    const int reason = reasons_[std::min(refusals_++, reasons_.size() - 1)];
    if (reason != 0) errno = reason;
    return traits_type::eof();
  }
  int sync() override { return taken.size() < capacity_ ? 0 : -1; }

 private:
  std::size_t capacity_;
  std::vector<int> reasons_;
  std::size_t refusals_ = 0;
};

TEST(WriteErrorKeeperTest, KeepsTheReasonOfTheFirstRefusedWrite) {
  struct Case {
    const char* name;
    std::size_t capacity;
    std::initializer_list<int> reasons;
    int kept;
  };
  const Case cases[] = {
      {"every write taken", 100, {ENOSPC}, 0},
      {"a later refusal gives another reason", 4, {ENOSPC, EBADF}, ENOSPC},
      {"no refusal gives a reason", 4, {0}, EIO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillingTarget target(c.capacity, c.reasons);
    WriteErrorKeeper keeper(target);
    std::ostream out(&keeper);
    errno = EPIPE;  // an older reason, not the report's
    out << "abc" << 'd' << "efgh" << '\n';
    out.clear();
    out << "more\n" << std::flush;
    EXPECT_EQ(target.taken, c.kept == 0 ? "abcdefgh\nmore\n" : "abcd");
    EXPECT_EQ(keeper.writeErrno(), c.kept);
    EXPECT_EQ(out.good(), c.kept == 0);
  }
}

}  // namespace
}  // namespace torvanix

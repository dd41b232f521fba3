// What the comparison's header and its threads learn of the machine.
#include "platform/machine_facts.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace torvanix {
namespace {

TEST(MachineFactsTest, TheProcessorIsNamedByItsVendorAndModel) {
  const std::string name = ProcessorName();
#if defined(__x86_64__) || defined(__i386__)
  // Twelve bytes of vendor, then the model string where the processor has one.
  ASSERT_GE(name.size(), 12U) << name;
  EXPECT_TRUE(name.size() == 12 || name.substr(12, 2) == ", ") << name;
#else
  EXPECT_EQ(name, "unknown");
#endif
}

TEST(MachineFactsTest, AtLeastOneProcessorAndNoColumnsOffATerminal) {
  EXPECT_GE(UsableProcessors(), 1);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  EXPECT_EQ(TerminalColumns(ends[1]), 0);
  close(ends[0]);
  close(ends[1]);
}

}  // namespace
}  // namespace torvanix

// The mode at boot: the words that name it, the kernel's file name QEMU and GRUB put first on
// a command line left out, and the note where a configuration names none.
#include "barepc/boot_mode.h"

#include <gtest/gtest.h>

namespace torvanix::bare {
namespace {

TEST(BootModeTest, TheCheckIsNamedInAnyCaseWithBlanksAndLineEndsAround) {
  for (const char* text : {"check", "CHECK", " Check\r\n", "\tcheck\n"}) {
    ASSERT_TRUE(ModeNamed(text)) << text;
    EXPECT_FALSE(ModeNamed(text)->softwareUnit) << text;
  }
  for (const char* text : {"check software", "Check  SOFTWARE\r\n"}) {
    ASSERT_TRUE(ModeNamed(text)) << text;
    EXPECT_TRUE(ModeNamed(text)->softwareUnit) << text;
  }
  for (const char* text : {"", "menus", "checks", "check now", "check software now", "software"}) {
    EXPECT_EQ(ModeNamed(text), std::nullopt) << text;
  }
  EXPECT_EQ(ModeOfKey('c'), BootMode::Check);
  EXPECT_EQ(ModeOfKey('C'), BootMode::Check);
  EXPECT_EQ(ModeOfKey('\r'), std::nullopt);
}

TEST(BootModeTest, ACommandLineLeavesOutTheKernelsFileName) {
  EXPECT_EQ(ModeWords("torvanix.elf check"), "check");
  EXPECT_EQ(ModeWords("/boot/torvanix.elf  check "), "check");
  EXPECT_EQ(ModeWords("torvanix.elf"), "");
  EXPECT_EQ(ModeWords("check"), "check");
  EXPECT_EQ(ModeWords(""), "");
}

TEST(BootModeTest, AConfigurationThatNamesNoModeRunsTheCheckAndSaysSo) {
  const ModeChoice named = ChoiceOf(std::string("check\r\n"), "TORVANIX.CFG");
  EXPECT_EQ(named.request.mode, BootMode::Check);
  EXPECT_EQ(named.note, "");
  EXPECT_FALSE(named.byPerson);
  EXPECT_EQ(ChoiceOf(std::nullopt, "TORVANIX.CFG").note, "") << "no file: the default, quietly";
  EXPECT_EQ(ChoiceOf(std::string("menus\x1b\r\n"), "TORVANIX.CFG").note,
            "TORVANIX.CFG names no mode ('menus\\x1b'; the modes: check, check software): the "
            "check runs");
}

}  // namespace
}  // namespace torvanix::bare

// The mode at boot: the words that name it, the kernel's file name QEMU and GRUB put first on
// a command line left out, and the note where a configuration names none.
#include "barepc/boot_mode.h"

#include <gtest/gtest.h>

namespace torvanix::bare {
namespace {

TEST(BootModeTest, EachModeIsNamedInAnyCaseWithBlanksAndLineEndsAround) {
  struct Case {
    const char* text;
    BootMode mode;
    bool softwareUnit;
    int repeat;
  };
  const Case cases[] = {
      {"menus", BootMode::Menus, false, 0},
      {" Menus  SOFTWARE\r\n", BootMode::Menus, true, 0},
      {"check", BootMode::Check, false, 0},
      {"CHECK", BootMode::Check, false, 0},
      {"\tcheck\n", BootMode::Check, false, 0},
      {"Check  SOFTWARE\r\n", BootMode::Check, true, 0},
      {"bench", BootMode::Bench, false, 0},
      {"bench repeat 5", BootMode::Bench, false, 5},
      {"bench software repeat 1000\r\n", BootMode::Bench, true, 1000},
  };
  for (const Case& c : cases) {
    const std::optional<ModeRequest> request = ModeNamed(c.text);
    ASSERT_TRUE(request) << c.text;
    EXPECT_EQ(request->mode, c.mode) << c.text;
    EXPECT_EQ(request->softwareUnit, c.softwareUnit) << c.text;
    EXPECT_EQ(request->repeat, c.repeat) << c.text;
  }
  for (const char* text :
       {"", "menu", "checks", "check now", "check software now", "software", "software check",
        "check repeat 5", "bench repeat", "bench repeat 0", "bench repeat 1001", "bench repeat x",
        "bench repeat 5 software", "bench software repeat 5 5"}) {
    EXPECT_EQ(ModeNamed(text), std::nullopt) << text;
  }
}

TEST(BootModeTest, ThePromptsKeysChooseTheCheckOrTheMenus) {
  EXPECT_EQ(ModeOfKey('c'), BootMode::Check);
  EXPECT_EQ(ModeOfKey('C'), BootMode::Check);
  EXPECT_EQ(ModeOfKey('m'), BootMode::Menus);
  EXPECT_EQ(ModeOfKey('M'), BootMode::Menus);
  EXPECT_EQ(ModeOfKey('\r'), std::nullopt);
  EXPECT_EQ(ModeOfKey('b'), std::nullopt);
}

TEST(BootModeTest, ACommandLineLeavesOutTheKernelsFileName) {
  EXPECT_EQ(ModeWords("torvanix.elf check"), "check");
  EXPECT_EQ(ModeWords("/boot/torvanix.elf  check "), "check");
  EXPECT_EQ(ModeWords("torvanix.elf"), "");
  EXPECT_EQ(ModeWords("check"), "check");
  EXPECT_EQ(ModeWords(""), "");
}

TEST(BootModeTest, WithoutAConfigurationTheMenusRunAndOneThatNamesNoModeSaysSo) {
  const ModeChoice named = ChoiceOf(std::string("check\r\n"), "TORVANIX.CFG");
  EXPECT_EQ(named.request.mode, BootMode::Check);
  EXPECT_EQ(named.note, "");
  EXPECT_FALSE(named.byPerson);
  const ModeChoice none = ChoiceOf(std::nullopt, "TORVANIX.CFG");
  EXPECT_EQ(none.request.mode, BootMode::Menus);
  EXPECT_EQ(none.note, "") << "no file: the default, quietly";
  const ModeChoice unnamed = ChoiceOf(std::string("chek\x1b\r\n"), "TORVANIX.CFG");
  EXPECT_EQ(unnamed.request.mode, BootMode::Menus);
  EXPECT_EQ(unnamed.note,
            "TORVANIX.CFG names no mode ('chek\\x1b'; the modes: menus, check, bench, each with "
            "software after it, and bench repeat N): the menus run");
}

}  // namespace
}  // namespace torvanix::bare

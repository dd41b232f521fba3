// Start-up: the reference patterns and the menu tables as they are filled.
#include "control/startup.h"

#include <gtest/gtest.h>

namespace torvanix {
namespace {

TEST(StartUpTest, ReferenceValuesHoldTheirPatternsBitForBit) {
  ProgramState vars;
  AssignReferenceValues(vars);
  EXPECT_EQ(DoubleBits(vars.RefLog10), 0x40026BB1BBB55516u);
  EXPECT_EQ(DoubleBits(vars.RefExp1), 0x4005BF0A8B145769u);
  EXPECT_EQ(DoubleBits(vars.RefPower), 0x4415412427B83F20u);
  EXPECT_EQ(DoubleBits(vars.RefSin1), 0x3FEAED548F090CEEu);
  EXPECT_EQ(DoubleBits(vars.RefCos1), 0x3FE14A280FB5068Du);
  EXPECT_EQ(DoubleBits(vars.RefTan1), 0x3FF8EB245CBEE3A5u);
  EXPECT_EQ(DoubleBits(vars.RefAtn1), 0x3FE921FB54442D18u);
}

TEST(StartUpTest, MenuTablesHoldExactlyTheirItems) {
  ProgramState vars;
  InitMenuTables(vars);
  for (const MenuTable* table :
       {&vars.MainMenu, &vars.SimpleOpsMenu, &vars.TrigMenu, &vars.TranscMenu}) {
    EXPECT_EQ(static_cast<std::size_t>(table->count), table->items.size()) << table->title;
  }
  EXPECT_EQ(vars.MainMenu.count, 5);
  EXPECT_EQ(vars.MainMenu.items.back(), "Terminate Test");
  EXPECT_EQ(vars.SimpleOpsMenu.count, 6);
  EXPECT_EQ(vars.TrigMenu.count, 5);
  EXPECT_EQ(vars.TranscMenu.count, 4);
  EXPECT_EQ(vars.TrigMenu.items[3], "arctangent");
  EXPECT_EQ(vars.TranscMenu.items[1], "natural log");
}

}  // namespace
}  // namespace torvanix

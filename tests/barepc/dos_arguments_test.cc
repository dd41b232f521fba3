// The DOS program's command tail split into the program's arguments: DOS's switches as the
// options' synonyms, several in one word, either case, quotes, and --eval's operands in the
// case they were typed in.
#include "barepc/dos_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvanix::bare {
namespace {

TEST(DosArgumentsTest, SwitchesAndOptionsGiveTheProgramsArguments) {
  struct Case {
    const char* tail;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"", {}},
      {" \t\r", {}},
      {" /CHECK", {"--check"}},
      {" /check /i", {"--check", "--instructions"}},
      {" /CHECK/I", {"--check", "--instructions"}},
      {" //CHECK/", {"--check"}},
      {" // /", {"/"}},
      {" /?", {"--help"}},
      {" /H", {"--help"}},
      {" --CHECK --Verbose\r", {"--check", "--verbose"}},
      {"\t/BENCH  /REPEAT 3", {"--bench", "--repeat", "3"}},
      {" /UNIT:SOFTWARE /CHECK", {"--unit=software", "--check"}},
      {" /UNIT SOFTWARE", {"--unit", "software"}},
      {" CHECK /", {"check", "/"}},
      {" /EVAL FADD 3fff:8000000000000000 4000:C000000000000000",
       {"--eval", "fadd", "3fff:8000000000000000", "4000:C000000000000000"}},
      {" /EVAL \"FSTP M32\" 3FFF:8000000000000000",
       {"--eval", "fstp m32", "3FFF:8000000000000000"}},
      {" --EVAL=Sine 3F8000aa", {"--eval=sine", "3F8000aa"}},
      {" /EVAL FADD A B /PATIENCE X", {"--eval", "fadd", "A", "B", "--patience", "x"}},
      {" \"\" /CHECK", {"", "--check"}},
      {" --eval --probe 'FADD: ST(1) empty'", {"--eval", "--probe", "fadd: st(1) empty"}},
      {" /EVAL /PROBE \"it's\" 'say \"x\"'", {"--eval", "--probe", "it's", "say \"x\""}},
  };
  for (const Case& c : cases) EXPECT_EQ(DosArguments(c.tail), c.arguments) << c.tail;
}

}  // namespace
}  // namespace torvanix::bare

#include "selftest/self_test.h"

#include "control/program.h"

namespace torvanix {

// Until the checks land, the self-test returns to the main menu at once.
void RunSelfTest(Program&) {}

}  // namespace torvanix

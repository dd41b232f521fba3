// The accuracy self-test: seven Double function values against stored references.
#pragma once

namespace torvanix {

struct Program;

// Runs the seven checks, shows the verdict and waits for a key.
void RunSelfTest(Program& program);

}  // namespace torvanix

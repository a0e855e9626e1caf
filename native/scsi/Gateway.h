#pragma once
// The gateway's state, for tests: forget the bound transport, the loaded manager, the one-time start of the
// pass-through and every command still held.

#include <string>

namespace korvane {

void ResetGatewayForTesting();
// Tests: the ASPI manager is looked for under this name (or absolute path) instead of its real one.
void SetManagerNameForTesting(const std::string& name);

}  // namespace korvane

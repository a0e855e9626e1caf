#pragma once
// The desktop's own system information program, for the about box's Information button.

#include <QString>

namespace quorvel {

// The first system information program found on the PATH; empty when the desktop has none.
QString FindSystemInformationProgram();
// Starts it on its own; false when there is none or it could not be started.
bool StartSystemInformation();

}  // namespace quorvel

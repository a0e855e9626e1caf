#pragma once
// Leftovers of a run that was killed: the temporary files it was writing. Each name tells its writer's pid,
// so only those whose writer has ended are removed, never a file another running copy is still writing.

#include <QString>

namespace quorvel {

// Removes the stale temporaries directly in `folder`; gives how many went.
int RemoveStaleTemporaries(const QString& folder);

// At start-up: the settings, state and data folders, the rip and compression output folders, and the
// temporary folder (the console captures of command-line encoders).
void RemoveStartUpTemporaries();

}  // namespace quorvel

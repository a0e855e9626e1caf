#pragma once
// The names of the program's temporary files, and the removal of those a dead run left behind. Every
// temporary name holds the token "quorvel-" + the pid of the process that made it + "-" + six random letters
// or digits, after a dot, at the end of the name or before its extension. A file is stale when it is a
// regular file whose name starts with a dot, holds such a token, and no process of any pid it names is alive.

#include <string>

namespace quorvel {

// A fresh token for a temporary name of this process: "quorvel-<pid>-<six letters or digits>".
std::string TempNameToken();

// True when `name` (no folder) is one of the program's temporary names whose owners have all ended.
bool IsStaleTemporaryName(const std::string& name);

// Removes the stale temporaries directly in `folder` (not below it). Gives how many were removed.
int RemoveStaleTemporaries(const std::string& folder);

}  // namespace quorvel

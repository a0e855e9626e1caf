#pragma once
// The user's trash folder, made ready before a file is sent to it. The toolkit's own move to the trash, when it
// cannot make the folder itself, moves the file under the current folder instead and reports success; with the
// folder in place it never takes that path.

namespace quorvel {

// Makes sure the home trash ($XDG_DATA_HOME/Trash with its "files" and "info") exists. False when it cannot be
// made, and nothing may then be sent to the trash.
bool PrepareHomeTrash();

}  // namespace quorvel

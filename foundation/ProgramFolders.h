#pragma once
// Where the program's own files are. Read-only data lives beside the executable (share/quorvel, libexec/quorvel);
// what the program writes lives in the user's XDG folders, with the same file names it always had.

#include <QString>

namespace quorvel {

// share/quorvel of the installation or build tree.
QString ProgramFolder();
// libexec/quorvel: the suite's helper programs.
QString HelperFolder();
// lib/quorvel: the libraries the suite loads by name.
QString ProgramLibraryFolder();
// $XDG_CONFIG_HOME/quorvel: the settings files.
QString ConfigFolder();
// $XDG_STATE_HOME/quorvel: the log, the queue files and dumps. Created when missing.
QString StateFolder();
// $XDG_DATA_HOME/quorvel: the album database and the user's own language files.
QString DataFolder();

}  // namespace quorvel

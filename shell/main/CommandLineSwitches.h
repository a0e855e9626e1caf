#pragma once
// The program's command-line switches: a word right after "/" or "-", in any case. Three of them end the
// program: UNINSTALL, RESET and, as the first word, SCSIRESET.

#include <QString>

namespace quorvel {

// Tokens beyond this many (the program's own path included) are ignored.
inline constexpr int kCommandLineRoom = 31;

// Interprets the command line's arguments. True when the program is to end now.
bool ParseCommandLine(const QString& text);
// Resets adapter:target:LUN and reports; with no argument the SCSI reset dialog opens.
void ScsiResetCommand(const QString& argument);
// Starts the installation's uninstaller, or says that there is none; the program ends after it.
void RunUninstaller();

}  // namespace quorvel

#pragma once
// The program's start and its event loop: log, command line, settings version and first-run language, splash,
// the main window, and the queue left by the last run.

#include <QStringList>

namespace quorvel {

// How long the splash stays at most once the main window has loaded.
inline constexpr int kSplashWaitMs = 5000;

// Start-up up to the event loop. `arguments` are the command line's words after the program's path. False when
// the command line ended the program.
bool Main(const QStringList& arguments);
// The program as a whole: Main, then window events until the main window has unloaded. Gives the exit status.
int RunProgram(const QStringList& arguments);

// Destroys the main window that Main made; RunProgram does so after the event loop.
void ReleaseMainWindow();

// "major.minor" as the settings' "CurrentVersion" holds it.
QString CurrentVersionText();

}  // namespace quorvel

#pragma once
// What the desktop does for the program: opening links and files with the programs the user chose, the folder
// chooser, and keeping a window above the others.

#include <QString>

class QWidget;

namespace quorvel {

// Opens a web or mail address with the desktop's program for it. Nothing is written to disk. False when the
// desktop has no program for it.
bool OpenURL(const QString& address);
// Opens a document, a folder or an address with the desktop's program for its type. A file is never started,
// whatever its execute bit says; the programs the suite starts are started by their own callers. `wait` is
// kept for those callers' sake: a document handed to the desktop cannot be waited for.
void ShellExecuteWait(const QString& file, bool wait);
// The folder chooser; the chosen folder, or empty when cancelled.
QString BrowseForFolder(QWidget* owner, const QString& title, const QString& initialFolder);
// Keeps the window above all others (on) or back among them (off), without moving it.
void SetTopMost(QWidget* window, bool on);

}  // namespace quorvel

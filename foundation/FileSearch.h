#pragma once
// Finding a file: along the suite's folders and the PATH, or anywhere below the home folder and the root.

#include <QString>

namespace quorvel {

// What a long search reports to, and asks whether to go on. The encoder search window implements it.
class FileSearchMonitor {
public:
    virtual ~FileSearchMonitor() = default;
    // The search is about to look in `folder`.
    virtual void ShowFolder(const QString& folder) = 0;
    // Lets pending window events run, then says whether the user cancelled.
    virtual bool Cancelled() = 0;
};

// The folder that stands for the system's own: the suite's helper programs (libexec/quorvel).
QString GetSystemFolder();
// The folder that stands for the system's shared data: $XDG_DATA_HOME/quorvel (the album database).
QString GetWindowsFolder();
// The first of the system folder, the data folder and each PATH folder that holds `fileName`; empty when none.
QString FindInSearchPath(const QString& fileName);
// True when `root` is a folder whose file system answers.
bool IsVolumeReady(const QString& root);
// Looks for `fileName` in the suite's helper folder and on the PATH, then below the home folder and the root.
// Skips /proc, /sys and /dev and follows no link to a folder. Empty when not found or cancelled.
QString LocateFileOnDrives(const QString& fileName, FileSearchMonitor& monitor);
// Looks for `fileName` in `folder` and below it, folder by folder in listing order.
QString SearchFileInTree(const QString& fileName, const QString& folder, FileSearchMonitor& monitor);

}  // namespace quorvel

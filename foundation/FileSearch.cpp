/*
 * Finds a file by name, first in a few fixed folders and then, where asked, by walking the folders
 * below a starting point. LocateFileOnDrives and SearchFileInTree both hand the walk to
 * SearchBelow, which calls itself for each subfolder and stops at the first hit. An empty result
 * stands for both not found and cancelled, so a caller that must tell them apart has to ask the
 * monitor.
 */
#include "foundation/FileSearch.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <vector>

#include "foundation/FileChecks.h"
#include "foundation/FileListing.h"
#include "foundation/Paths.h"
#include "foundation/ProgramFolders.h"

namespace quorvel {

namespace {

// Kernel views, not files: walking them is slow and can block on device nodes.
bool IsSkippedFolder(const QString& folder) {
    // The whole path is compared, so a folder such as /home/proc is still searched.
    for (const char* skip : {"/proc", "/sys", "/dev"})
        if (folder == QLatin1String(skip)) return true;
    return false;
}

// A real folder, not a link to one (links could lead the search in circles).
bool IsPlainFolder(const QString& path) {
    struct stat info {};
    return lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Goes depth first: the folder itself is checked, then each subfolder with all that lies below it
// before the next one. The starting folder is taken as given; the tests for links, skipped paths
// and `done` apply to subfolders.
QString SearchBelow(const QString& fileName, const QString& folder, FileSearchMonitor& monitor,
                    const QSet<QString>& done) {
    if (monitor.Cancelled()) return {};
    const QString candidate = JoinPath(folder, fileName);
    if (FileExists(candidate)) return candidate;
    // Subfolders are gathered before the descent because the listing is continued and closed
    // without a handle: a recursive call would begin another listing while this one is still in
    // use.
    std::vector<QString> subfolders;
    DirEntry entry;
    for (QString name = FindFileMatching(JoinPath(folder, QStringLiteral("*")), kAttrFolder, entry); !name.isEmpty();
         name = FindFileMatching({}, kAttrFolder, entry)) {
        if (name == QLatin1String(".") || name == QLatin1String("..")) continue;
        const QString path = JoinPath(folder, name);
        if (!IsPlainFolder(path) || IsSkippedFolder(path) || done.contains(path)) continue;
        subfolders.push_back(path);
        if (monitor.Cancelled()) {
            CloseFileListing();
            return {};
        }
    }
    for (const QString& sub : subfolders) {
        monitor.ShowFolder(sub + QLatin1Char('/'));
        const QString found = SearchBelow(fileName, sub, monitor, done);
        if (!found.isEmpty()) return found;
        if (monitor.Cancelled()) return {};
    }
    return {};
}

}  // namespace

QString GetSystemFolder() { return HelperFolder(); }
QString GetWindowsFolder() { return DataFolder(); }

QString FindInSearchPath(const QString& fileName) {
    if (fileName.isEmpty()) return {};
    QStringList folders{GetSystemFolder(), GetWindowsFolder()};
    // An empty PATH part means the current folder to a shell; here it is dropped.
    folders += qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& folder : folders) {
        const QString path = JoinPath(folder, fileName);
        if (FileExists(path)) return path;
    }
    return {};
}

bool IsVolumeReady(const QString& root) {
    struct statvfs info {};
    return FolderExists(root) && statvfs(QFile::encodeName(root).constData(), &info) == 0;
}

QString LocateFileOnDrives(const QString& fileName, FileSearchMonitor& monitor) {
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/'))) return {};
    QStringList direct{HelperFolder()};
    direct += qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& folder : direct) {
        const QString path = JoinPath(folder, fileName);
        if (FileExists(path)) return path;
    }
    QSet<QString> done;
    for (const QString& root : {QDir::homePath(), QStringLiteral("/")}) {
        if (monitor.Cancelled()) return {};
        if (!IsVolumeReady(root) || done.contains(root)) continue;
        monitor.ShowFolder(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
        const QString found = SearchBelow(fileName, root, monitor, done);
        if (!found.isEmpty()) return found;
        // The walk from the root would otherwise go through the home folder a second time. When
        // the home folder is the root itself, this entry makes the second round skip it.
        done.insert(root);
    }
    return {};
}

QString SearchFileInTree(const QString& fileName, const QString& folder, FileSearchMonitor& monitor) {
    return SearchBelow(fileName, folder, monitor, {});
}

}  // namespace quorvel

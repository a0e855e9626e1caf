#include "foundation/FileChecks.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "os/AtomicFile.h"
#include "os/RegularFile.h"

namespace quorvel {

namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

bool Stat(const QString& path, struct stat& info, bool followLinks = true) {
    if (path.isEmpty()) return false;
    const QByteArray native = Native(path);
    return (followLinks ? stat(native.constData(), &info) : lstat(native.constData(), &info)) == 0;
}

bool OpenReadWrite(const QString& path) {
    const int fd = open(Native(path).constData(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    return close(fd) == 0;
}

// Moves across file systems: the copy is made the atomic way beside the target, so a crash leaves either no
// new file or a whole one, and the source goes only when the copy is safe.
bool CopyThenDelete(const QString& oldPath, const QString& newPath, bool replace) {
    QFile in;
    if (!OpenRegularFile(in, oldPath)) return false;
    AtomicFile out(Native(newPath).toStdString());
    if (!out.Open()) return false;
    char block[1 << 16];
    for (;;) {
        const qint64 n = in.read(block, sizeof block);
        if (n < 0) return false;
        if (n == 0) break;
        if (!out.Write(block, static_cast<std::size_t>(n))) return false;
    }
    if (!replace && QFileInfo::exists(newPath)) return false;
    if (!out.Commit()) return false;
    return unlink(Native(oldPath).constData()) == 0;
}

}  // namespace

bool OpenRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode) {
    file.setFileName(path);
    const int flags = (mode & QIODevice::WriteOnly) ? O_RDWR : O_RDONLY;
    const int fd = path.isEmpty() ? -1 : OpenRegularFile(Native(path).toStdString(), flags);
    if (fd < 0) return false;
    if (file.open(fd, mode, QFileDevice::AutoCloseHandle)) return true;
    close(fd);
    return false;
}

bool GetFileAttributes(const QString& path, std::uint32_t& attributes) {
    struct stat info {};
    if (!Stat(path, info)) return false;
    attributes = 0;
    if ((info.st_mode & 0222) == 0) attributes |= kAttrReadOnly;
    if (QFileInfo(path).fileName().startsWith(QLatin1Char('.'))) attributes |= kAttrHidden;
    if (S_ISDIR(info.st_mode))
        attributes |= kAttrFolder;
    else if (S_ISREG(info.st_mode))
        attributes |= kAttrArchive;
    else
        attributes |= kAttrSystem;
    return true;
}

bool FileExists(const QString& path) {
    struct stat info {};
    return Stat(path, info) && !S_ISDIR(info.st_mode);
}

bool FolderExists(const QString& path) {
    struct stat info {};
    return Stat(path, info) && S_ISDIR(info.st_mode);
}

bool EnsureFolder(const QString& path) {
    if (FolderExists(path)) return true;
    return !path.isEmpty() && mkdir(Native(path).constData(), 0777) == 0;
}

bool CreatePath(const QString& folder) {
    if (!QDir::isAbsolutePath(folder)) return false;
    const QString clean = QDir::cleanPath(folder);
    QString sofar;
    for (const QString& part : clean.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        sofar += QLatin1Char('/') + part;
        if (!FolderExists(sofar) && mkdir(Native(sofar).constData(), 0777) != 0) return false;
    }
    return true;
}

bool IsFileWritable(const QString& path) {
    struct stat info {};
    if (!Stat(path, info) || !S_ISREG(info.st_mode) || (info.st_mode & 0222) == 0) return false;
    return OpenReadWrite(path);
}

bool IsFileAccessible(const QString& path) {
    struct stat info {};
    return Stat(path, info) && S_ISREG(info.st_mode) && OpenReadWrite(path);
}

bool SetFileLength(const QString& path, std::int64_t length) {
    if (length < 0) return false;
    const int fd = open(Native(path).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    bool ok = ftruncate(fd, static_cast<off_t>(length)) == 0;
    ok = fsync(fd) == 0 && ok;
    return close(fd) == 0 && ok;
}

void KillFile(const QString& path) { DeleteFileChecked(path); }

bool DeleteFileChecked(const QString& path) {
    struct stat info {};
    if (!Stat(path, info, false) || S_ISDIR(info.st_mode)) return false;
    return unlink(Native(path).constData()) == 0;
}

bool RenameFile(const QString& oldPath, const QString& newPath, bool replace) {
    if (oldPath.isEmpty() || newPath.isEmpty()) return false;
    const QByteArray from = Native(oldPath);
    const QByteArray to = Native(newPath);
    int result = replace ? std::rename(from.constData(), to.constData())
                         : static_cast<int>(syscall(SYS_renameat2, AT_FDCWD, from.constData(), AT_FDCWD, to.constData(),
                                                    RENAME_NOREPLACE));
    if (result != 0 && !replace && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without the no-replace rename: a hard link refuses an existing name just the same.
        result = link(from.constData(), to.constData());
        if (result == 0) return unlink(from.constData()) == 0;
    }
    if (result != 0 && errno == EXDEV) return CopyThenDelete(oldPath, newPath, replace);
    return result == 0;
}

bool ChangeFileAttributes(const QString& path, std::uint32_t attributes) {
    struct stat info {};
    if (!Stat(path, info)) return false;
    mode_t mode = info.st_mode & 07777;
    if (attributes & kAttrReadOnly) {
        mode &= ~static_cast<mode_t>(0222);
    } else if ((mode & 0222) == 0) {
        mode |= S_IWUSR;  // the owner may write again, as before it was marked
    }
    return chmod(Native(path).constData(), mode) == 0;
}

QDateTime GetFileDate(const QString& path) {
    struct stat info {};
    if (!Stat(path, info)) return {};
    return QDateTime::fromSecsSinceEpoch(info.st_mtim.tv_sec);
}

void SetFileDate(const QString& path, const QDateTime& date) {
    if (!date.isValid()) return;
    struct timespec times[2]{};
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(date.toSecsSinceEpoch());
    utimensat(AT_FDCWD, Native(path).constData(), times, 0);
}

}  // namespace quorvel

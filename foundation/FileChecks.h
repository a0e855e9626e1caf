#pragma once
// Testing, deleting, renaming and truncating files and folders. Every operation turns a failure into its
// documented result and never throws.

#include <QDateTime>
#include <QFile>
#include <QString>
#include <cstdint>

namespace quorvel {

// The attribute bits the program has always used, as they stand for a POSIX file.
enum FileAttribute : std::uint32_t {
    kAttrReadOnly = 1,  // no write permission bit at all
    kAttrHidden = 2,    // the name starts with a dot
    kAttrSystem = 4,    // anything that is neither a regular file nor a folder
    kAttrFolder = 16,
    kAttrArchive = 32,  // a regular file
};

// The attributes of a path, not following a final link; false when the path cannot be looked at.
bool GetFileAttributes(const QString& path, std::uint32_t& attributes);

// Opens a regular file at `path` for reading (or as `mode` says) without ever waiting on a pipe or device;
// anything else is refused as if it could not be read.
bool OpenRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode = QIODevice::ReadOnly);

// True for anything at the path that is not a folder.
bool FileExists(const QString& path);
bool FolderExists(const QString& path);
// True when the folder exists or could be made (one level).
bool EnsureFolder(const QString& path);
// Makes every missing folder of an absolute path, the last included. False for a relative path or a failure.
bool CreatePath(const QString& folder);
// A regular file that is not marked read-only and opens for reading and writing.
bool IsFileWritable(const QString& path);
// The file opens for reading and writing. Nothing is written.
bool IsFileAccessible(const QString& path);
// Cuts or extends an existing file to `length` bytes. False when it cannot be opened or changed.
bool SetFileLength(const QString& path, std::int64_t length);
// Deletes a file; errors ignored.
void KillFile(const QString& path);
bool DeleteFileChecked(const QString& path);
// Renames or moves a file. An existing file at the new path stays unless `replace` is given.
bool RenameFile(const QString& oldPath, const QString& newPath, bool replace = false);
// Sets the read-only bit (the others have no counterpart and are ignored). True on success.
bool ChangeFileAttributes(const QString& path, std::uint32_t attributes);
// The last-write time in local time, whole seconds; an invalid date when the file cannot be looked at.
QDateTime GetFileDate(const QString& path);
// Sets the last-write time, keeping the last-access time. Failures are not reported.
void SetFileDate(const QString& path, const QDateTime& date);

}  // namespace quorvel

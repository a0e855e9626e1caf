#pragma once
// The album database opened for storing albums. Style 0, the CD Player INI form, is the only one there is.

#include <QString>

#include "cd/album/IniSection.h"

namespace quorvel {

class cAlbumEntry;

class cAlbumDataBase {
public:
    static constexpr int kStyleClosed = -1;
    static constexpr int kStyleCDPlayerIni = 0;

    // Closes, then opens `fileName` (created empty when missing). Another style is error 17.
    bool OpenDB(const QString& fileName, int style);
    void CloseDB();
    // Writes the album's section in place of the old one. False when the writer gave up; error 17 unless open.
    bool AddReplace(cAlbumEntry& album);

    bool IsOpen() const { return isOpen_; }
    int Style() const { return style_; }
    QString Path() const { return path_; }
    // How the writer retries a file it cannot replace (tests shorten the pause).
    AlbumWriteRetry& Retry() { return retry_; }

private:
    int style_ = kStyleClosed;
    bool isOpen_ = false;
    QString path_;
    AlbumWriteRetry retry_;
};

}  // namespace quorvel

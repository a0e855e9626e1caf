/*
 * Remembers the path and style of the open album file and passes each album's lines to
 * WriteIniSection for storing.
 */
#include "cd/album/AlbumDataBase.h"

#include <QFile>

#include "cd/album/AlbumEntry.h"
#include "foundation/ErrorReport.h"

namespace quorvel {

namespace {

constexpr int kErrorWrongStyle = 17;

[[noreturn]] void WrongStyle() {
    throw ProgramError(kErrorWrongStyle, QStringLiteral("Can't perform requested operation"),
                       QStringLiteral("cAlbumDataBase"));
}

}  // namespace

// Closing comes first, so a wrong style throws with the database already closed.
bool cAlbumDataBase::OpenDB(const QString& fileName, int style) {
    CloseDB();
    if (style != kStyleCDPlayerIni) WrongStyle();
    QFile file(fileName);
    if (!file.exists() && file.open(QIODevice::WriteOnly)) file.close();
    // A file that could not be created leaves path_ empty; AddReplace then returns false although
    // IsOpen() is true.
    if (file.exists()) path_ = fileName;
    isOpen_ = true;
    style_ = style;
    return true;
}

void cAlbumDataBase::CloseDB() {
    path_.clear();
    isOpen_ = false;
    style_ = kStyleClosed;
}

bool cAlbumDataBase::AddReplace(cAlbumEntry& album) {
    if (style_ != kStyleCDPlayerIni) WrongStyle();
    if (path_.isEmpty()) return false;
    return WriteIniSection(path_, album.CDPlayerId(), album.CDPlayerAlbumLines(), retry_);
}

}  // namespace quorvel

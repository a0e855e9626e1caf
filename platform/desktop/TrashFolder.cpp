/*
 * Creates the two folders of the home trash where needed and checks that both can be used.
 */
#include "desktop/TrashFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace quorvel {

bool PrepareHomeTrash() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty()) return false;
    const QString trash = data + QStringLiteral("/Trash");
    for (const char* part : {"/files", "/info"}) {
        const QString folder = trash + QLatin1String(part);
        // mkpath also succeeds for a folder that already exists, hence the separate write check.
        if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir() || !QFileInfo(folder).isWritable()) return false;
    }
    return true;
}

}  // namespace quorvel

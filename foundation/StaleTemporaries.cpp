/*
 * Clears ended runs' temporaries from one folder or from the start-up set, handing the name
 * matching to the overload that takes a native path.
 */
#include "foundation/StaleTemporaries.h"

#include <QDir>
#include <QFile>

#include "foundation/Log.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramSettings.h"
#include "os/TempNames.h"

namespace quorvel {

int RemoveStaleTemporaries(const QString& folder) {
    if (folder.isEmpty()) return 0;
    const int removed = RemoveStaleTemporaries(QFile::encodeName(folder).toStdString());
    if (removed > 0)
        LogWrite(kLogProgram,
                 QStringLiteral("Removed %1 temporary files of ended runs in \"%2\"").arg(removed).arg(folder), 3);
    return removed;
}

void RemoveStartUpTemporaries() {
    // The two output paths are read from AppSettings at this moment, so settings loaded later are
    // not covered; an empty path is skipped.
    for (const QString& folder : {ConfigFolder(), StateFolder(), DataFolder(), AppSettings.CD.CDRIPOutPath,
                                  AppSettings.Compression.DestinationPath, QDir::tempPath()})
        RemoveStaleTemporaries(folder);
}

}  // namespace quorvel

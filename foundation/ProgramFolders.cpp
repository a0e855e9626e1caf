#include "foundation/ProgramFolders.h"

#include <QDir>

#include "os/Module.h"

namespace quorvel {

namespace {

// An XDG base folder: the variable when it holds an absolute path, else the fallback below the home folder.
QString XdgFolder(const char* variable, const char* fallbackBelowHome) {
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value)) return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + QLatin1Char('/') + QLatin1String(fallbackBelowHome));
}

QString BelowRoot(const char* relative) {
    return QDir::cleanPath(QString::fromStdString(InstallRoot()) + QLatin1Char('/') + QLatin1String(relative));
}

}  // namespace

QString ProgramFolder() { return BelowRoot("share/quorvel"); }
QString HelperFolder() { return BelowRoot("libexec/quorvel"); }
QString ProgramLibraryFolder() { return QString::fromStdString(LibraryFolder()); }
QString ConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config") + QStringLiteral("/quorvel"); }
QString DataFolder() {
    // The album database is written here from the first run on, before anything else made the folder.
    const QString folder = XdgFolder("XDG_DATA_HOME", ".local/share") + QStringLiteral("/quorvel");
    QDir().mkpath(folder);
    return folder;
}

QString StateFolder() {
    const QString folder = XdgFolder("XDG_STATE_HOME", ".local/state") + QStringLiteral("/quorvel");
    QDir().mkpath(folder);
    return folder;
}

}  // namespace quorvel

#include "foundation/Paths.h"

#include <QDir>

namespace quorvel {

QString JoinPath(const QString& folder, const QString& name) {
    if (folder.isEmpty()) return name;
    const QString rest = name.startsWith(QLatin1Char('/')) ? name.mid(1) : name;
    return folder.endsWith(QLatin1Char('/')) ? folder + rest : folder + QLatin1Char('/') + rest;
}

bool ParsePath(const QString& path, QString& drive, QString& folder, QString& name, QString& extension) {
    if (path.isEmpty()) return false;
    QString p = path.trimmed();
    if (p.startsWith(QLatin1Char('"'))) p.remove(0, 1);
    if (p.endsWith(QLatin1Char('"'))) p.chop(1);
    if (p.isEmpty()) return false;
    // Made full the way the system would: against the current folder, "." and ".." resolved, links kept. A
    // trailing slash survives, so a folder path gives an empty name.
    const bool trailing = p.endsWith(QLatin1Char('/'));
    QString full = QDir::cleanPath(QDir::current().absoluteFilePath(p));
    if (trailing && !full.endsWith(QLatin1Char('/'))) full += QLatin1Char('/');
    drive.clear();
    const qsizetype slash = full.lastIndexOf(QLatin1Char('/'));
    folder = slash <= 0 ? QString() : full.left(slash);
    name = full.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        extension.clear();
    } else {
        extension = name.mid(dot);
        name.truncate(dot);
    }
    return true;
}

bool TrySplitPath(const QString& path, PathParts& parts) {
    return ParsePath(path, parts.Drive, parts.Path, parts.Name, parts.Extension);
}

PathParts SplitPath(const QString& path) {
    PathParts parts;
    if (!TrySplitPath(path, parts)) parts = PathParts{};
    return parts;
}

QString JoinPathParts(const PathParts& parts) {
    // A file in the root has an empty folder; the root itself still leads the path.
    const QString folder = parts.Drive + (parts.Path.isEmpty() ? QStringLiteral("/") : parts.Path);
    return JoinPath(folder, parts.Name + parts.Extension);
}

}  // namespace quorvel

#pragma once
// Joining and splitting paths. Paths are POSIX paths: there is no drive, so PathParts.Drive is always empty and
// Path holds the folders from the root.

#include <QString>

namespace quorvel {

struct PathParts {
    QString Drive;      // always empty here
    QString Path;       // the folders, from "/", without a trailing slash; empty for a file in the root
    QString Name;       // without extension
    QString Extension;  // with its dot, or empty
    bool operator==(const PathParts&) const = default;
};

// folder + name with exactly one slash between; an empty folder gives the name unchanged.
QString JoinPath(const QString& folder, const QString& name);
// Splits a path made absolute against the current folder. False for an empty path.
bool ParsePath(const QString& path, QString& drive, QString& folder, QString& name, QString& extension);
PathParts SplitPath(const QString& path);
bool TrySplitPath(const QString& path, PathParts& parts);
QString JoinPathParts(const PathParts& parts);

}  // namespace quorvel

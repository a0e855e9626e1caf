#pragma once
// The per-user class table: which library serves each programmatic identifier, for hosts that were not built
// with this library. It lives in $XDG_DATA_HOME/quorvel/classes.json and is shared by every library that
// registers classes there; each one adds and removes only its own.

#include <QJsonObject>
#include <QString>

namespace korvane {

QString ClassTablePath();
// The table's classes ({} when there is no table or it cannot be read).
QJsonObject ReadClassTable();
// Enters this library's classes, served from `libraryPath`. False when the table cannot be written.
bool RegisterClasses(const QString& libraryPath);
// Removes this library's classes; the table goes when nothing is left in it. False when it cannot be written.
bool UnregisterClasses();

}  // namespace korvane

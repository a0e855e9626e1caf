/*
 * Keeps the list of control classes in a JSON file in the user's data folder. Registering and
 * unregistering work alike: they read the whole table, touch only the keys named by
 * ControlClasses(), and write the result back through WriteTable, so entries read for other
 * libraries are carried over.
 */
#include "library/ClassTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>

#include "library/ClassFactory.h"
#include "os/AtomicFile.h"

namespace korvane {

namespace {

constexpr qint64 kMaxTableBytes = 1 << 20;

bool WriteTable(const QJsonObject& classes) {
    const QString path = ClassTablePath();
    // An empty table is kept as no file at all, and a file that is already absent counts as
    // success.
    if (classes.isEmpty()) return !QFileInfo::exists(path) || QFile::remove(path);
    if (!QDir().mkpath(QFileInfo(path).path())) return false;
    const QByteArray bytes = QJsonDocument(QJsonObject{{"classes", classes}}).toJson();
    return quorvel::WriteFileAtomically(QFile::encodeName(path).toStdString(), bytes.constData(),
                                        static_cast<std::size_t>(bytes.size()));
}

}  // namespace

QString ClassTablePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/quorvel/classes.json";
}

QJsonObject ReadClassTable() {
    QFile file(ClassTablePath());
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxTableBytes) return {};
    // Text that is not JSON, or has no object under "classes", comes out of this chain as an empty
    // object, because Qt's conversions give empty values instead of failing.
    return QJsonDocument::fromJson(file.readAll()).object().value("classes").toObject();
}

bool RegisterClasses(const QString& libraryPath) {
    QJsonObject classes = ReadClassTable();
    for (const ControlClass& type : ControlClasses()) {
        // insert replaces the value of a key already there, so registering again from another path
        // moves the class to that path.
        classes.insert(QString::fromLatin1(type.progId),
                       QJsonObject{{"library", libraryPath},
                                   {"classId", QString::fromLatin1(type.classId)},
                                   {"typeLibrary", QStringLiteral(KORVANE_CONTROLS_LIBRARY)},
                                   {"control", true},
                                   {"toolboxBitmap", type.toolboxBitmap}});
    }
    return WriteTable(classes);
}

bool UnregisterClasses() {
    QJsonObject classes = ReadClassTable();
    for (const ControlClass& type : ControlClasses()) classes.remove(QString::fromLatin1(type.progId));
    return WriteTable(classes);
}

}  // namespace korvane

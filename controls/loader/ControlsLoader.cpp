/*
 * Turns a programmatic identifier into a live widget. CreateControl asks ControlsLibraryFor for a
 * file, loads it through a cache, looks up its DllGetClassObject and lets the factory it hands out
 * build the control. A step that fails ends the call with null and a message in `error`.
 */
#include "loader/ControlsLoader.h"

#include <map>

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include "KorvaneControls.h"
#include "os/Module.h"

namespace quorvel {

namespace {

constexpr qint64 kMaxTableBytes = 1 << 20;

QString RegisteredLibrary(const QString& progId) {
    QFile file(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/quorvel/classes.json");
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxTableBytes) return {};
    const QJsonObject classes = QJsonDocument::fromJson(file.readAll()).object().value("classes").toObject();
    return classes.value(progId).toObject().value("library").toString();
}

// Libraries stay loaded for the life of the program: their controls may outlive any one form.
void* Library(const QString& path) {
    static std::map<QString, void*> loaded;
    auto found = loaded.find(path);
    if (found != loaded.end()) return found->second;
    void* module = LoadModule(QFile::encodeName(path).toStdString());
    // Only a successful load is remembered, so a library that failed to load is tried again on the
    // next call.
    if (module) loaded.emplace(path, module);
    return module;
}

}  // namespace

QString ControlsLibraryFor(const QString& progId) {
    const QString own = QString::fromStdString(LibraryFolder()) + "/" KORVANE_CONTROLS_FILE;
    // The program's own library is chosen for any identifier, without asking whether it serves
    // that class; the table is read only when this file is absent.
    if (QFileInfo::exists(own)) return own;
    const QString registered = RegisteredLibrary(progId);
    // A relative entry is refused, since it would depend on the current folder. An identifier
    // without an entry gives an empty path, which is not absolute either.
    return QFileInfo(registered).isAbsolute() && QFileInfo::exists(registered) ? registered : QString();
}

QWidget* CreateControl(const QString& progId, QWidget* parent, QString* error) {
    auto fail = [error](const QString& why) -> QWidget* {
        if (error) *error = why;
        return nullptr;
    };
    const QString path = ControlsLibraryFor(progId);
    if (path.isEmpty()) return fail(QStringLiteral("The class %1 is not registered").arg(progId));
    void* module = Library(path);
    if (!module) return fail(QStringLiteral("%1 cannot be loaded").arg(path));
    auto get = reinterpret_cast<KorvaneGetClassObjectProc>(ModuleSymbol(module, "DllGetClassObject"));
    KorvaneClassFactory* factory = nullptr;
    // The tests run left to right: the symbol must be there before it is called, and the factory
    // is looked at after the call has filled it.
    if (!get || get(progId.toUtf8().constData(), &factory) != KORVANE_S_OK || !factory)
        return fail(QStringLiteral("%1 does not serve the class %2").arg(path, progId));
    QWidget* control = factory->CreateInstance(parent);
    return control ? control : fail(QStringLiteral("The class %1 could not be created").arg(progId));
}

}  // namespace quorvel

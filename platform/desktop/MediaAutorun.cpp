#include "desktop/MediaAutorun.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace quorvel {

namespace {

constexpr char kSchema[] = "org.gnome.desktop.media-handling";
constexpr char kKey[] = "autorun-never";
// The tool answers at once; a hung settings daemon must not hang the program's start or end.
constexpr int kToolTimeoutMs = 5000;

std::optional<QString> RunTool(const QStringList& arguments) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (tool.isEmpty()) return std::nullopt;
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(kToolTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

}  // namespace

bool MediaAutorunAvailable() {
    const auto writable = RunTool({QStringLiteral("writable"), QLatin1String(kSchema), QLatin1String(kKey)});
    return writable && *writable == u"true";
}

std::optional<bool> ReadMediaAutorunNever() {
    const auto value = RunTool({QStringLiteral("get"), QLatin1String(kSchema), QLatin1String(kKey)});
    if (!value) return std::nullopt;
    if (*value == u"true") return true;
    if (*value == u"false") return false;
    return std::nullopt;
}

bool WriteMediaAutorunNever(bool never) {
    const QString text = never ? QStringLiteral("true") : QStringLiteral("false");
    if (!RunTool({QStringLiteral("set"), QLatin1String(kSchema), QLatin1String(kKey), text})) return false;
    // A desktop without a settings store of its own keeps the value in the tool's memory only; what cannot be
    // read back was not changed.
    return ReadMediaAutorunNever() == never;
}

}  // namespace quorvel

/*
 * Gives a fuzz run its own temporary folder and writes each input there as a file. StartHarness
 * must run first, because it fills the FolderPath that WriteInput and WorkFolder use. Any failure
 * in setup or writing ends the process through Stop, so no run goes on with a missing or partial
 * input.
 */
#include "fuzz/FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace quorvel::fuzz {

namespace {

QTemporaryDir* Folder = nullptr;
QString FolderPath;

[[noreturn]] void Stop(const char* what, const QString& path) {
    std::fprintf(stderr, "fuzz harness: %s: %s\n", what, qPrintable(path));
    std::abort();
}

void PointInto(const char* variable, const QString& below) {
    const QString path = FolderPath + QLatin1Char('/') + below;
    if (!QDir().mkpath(path)) Stop("cannot make folder", path);
    qputenv(variable, QFile::encodeName(path));
}

}  // namespace

void StartHarness(int* argc, char*** argv) {
    Folder = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/quorvel-fuzz-XXXXXX"));
    if (!Folder->isValid()) Stop("cannot make temporary folder", QDir::tempPath());
    FolderPath = Folder->path();
    // The variables are set before the application object exists, so Qt starts up with these
    // folders and the offscreen platform.
    PointInto("HOME", QStringLiteral("home"));
    PointInto("XDG_CONFIG_HOME", QStringLiteral("home/.config"));
    PointInto("XDG_DATA_HOME", QStringLiteral("home/.local/share"));
    PointInto("XDG_STATE_HOME", QStringLiteral("home/.local/state"));
    PointInto("XDG_CACHE_HOME", QStringLiteral("home/.cache"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The folder goes when the run ends normally; a crash leaves it for a look.
    std::atexit([] {
        delete Folder;
        Folder = nullptr;
    });
    // Qt keeps a reference to argc, so it gets the caller's variable, not a local copy.
    new QCoreApplication(*argc, *argv);
}

const QString& WorkFolder() { return FolderPath; }

// Reusing a name replaces the file: 10 bytes written after 100 leave a file of 10.
QString WriteInput(const QString& name, std::span<const std::uint8_t> bytes) {
    const QString path = FolderPath + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) Stop("cannot open", path);
    const auto size = static_cast<qint64>(bytes.size());
    // Empty input skips the write and leaves an empty file.
    if (size > 0 && file.write(reinterpret_cast<const char*>(bytes.data()), size) != size) Stop("cannot write", path);
    // Writes are buffered, so a full disk may only show here.
    if (!file.flush()) Stop("cannot flush", path);
    file.close();
    if (file.error() != QFileDevice::NoError) Stop("cannot close", path);
    return path;
}

QString WriteInput(const QString& name, const std::uint8_t* data, std::size_t size) {
    return WriteInput(name, std::span<const std::uint8_t>(data, size));
}

}  // namespace quorvel::fuzz

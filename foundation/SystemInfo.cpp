/*
 * Builds display texts for the running system and for a file's version. The system text joins the
 * os-release name to the kernel's name and release; the version numbers come from a library
 * function looked up at run time. Failures raise no error: the text falls back to what is known,
 * or is empty.
 */
#include "foundation/SystemInfo.h"

#include <sys/utsname.h>

#include <QFile>
#include <cmath>

#include "native/include/KorvaneACM.h"
#include "os/Module.h"

namespace quorvel {

namespace {

constexpr int kMaxOsReleaseBytes = 16384;

QString OsReleaseValue(const QByteArray& contents, const QByteArray& key) {
    for (const QByteArray& line : contents.split('\n')) {
        // The '=' is part of the match, so "VERSION" does not pick up a "VERSION_ID=" line.
        if (!line.startsWith(key + '=')) continue;
        QByteArray value = line.mid(key.size() + 1).trimmed();
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return QString::fromUtf8(value);
    }
    return {};
}

QString SystemName() {
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        QFile file(QString::fromLatin1(path));
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QByteArray contents = file.read(kMaxOsReleaseBytes);
        QString name = OsReleaseValue(contents, "PRETTY_NAME");
        // Trimming drops the joining space, so with both values missing the name stays empty and
        // the next path is tried.
        if (name.isEmpty())
            name =
                (OsReleaseValue(contents, "NAME") + QLatin1Char(' ') + OsReleaseValue(contents, "VERSION")).trimmed();
        if (!name.isEmpty()) return name;
    }
    return {};
}

}  // namespace

int GetPlatformId() { return 2; }

QString GetWindowsVersionText() {
    struct utsname uts {};
    const bool haveKernel = uname(&uts) == 0;
    const QString kernel = haveKernel
                               ? QString::fromUtf8(uts.sysname) + QLatin1Char(' ') + QString::fromUtf8(uts.release)
                               : QStringLiteral("Linux");
    const QString system = SystemName();
    return (system.isEmpty() ? kernel : system + QStringLiteral(", ") + kernel) + QLatin1Char(' ');
}

QString FormatFileVersion(std::uint32_t high, std::uint32_t low) {
    if (high == 0 && low == 0) return {};
    return QStringLiteral("%1.%2.%3.%4")
        .arg(high >> 16)
        .arg(high & 0xFFFFu, 2, 10, QLatin1Char('0'))
        .arg(low >> 16)
        .arg(low & 0xFFFFu);
}

QString GetFileVersionText(const QString& path) {
    using GetFileVersionFn = void (*)(const char*, KorvaneFileVersion*);
    // Loaded on the first call and kept; a failed load is kept too, so later calls return empty
    // without retrying.
    static void* const library = LoadModule(LibraryFolder() + "/libKorvaneACM.so");
    if (!library) return {};
    const auto get = reinterpret_cast<GetFileVersionFn>(ModuleSymbol(library, "Korvane_GetFileVersion"));
    if (!get) return {};
    // Zeroed first, so a record the call leaves untouched formats as empty text.
    KorvaneFileVersion record{};
    get(QFile::encodeName(path).constData(), &record);
    return FormatFileVersion(record.FileVersionMS, record.FileVersionLS);
}

}  // namespace quorvel

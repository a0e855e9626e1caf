#include "audio/compress/OutputNames.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QHash>
#include <QMutex>

#include "foundation/Paths.h"

namespace quorvel {

namespace {

// A run numbers a name this far at most; beyond it the folder is not one a person fills.
constexpr int kMaxNumberedNames = 9999;

QMutex namesLock;
QHash<QString, QString> takenNames;  // output path -> the source it belongs to

bool TakenByOther(const QString& output, const QString& source) {
    QMutexLocker lock(&namesLock);
    const auto it = takenNames.constFind(output);
    return it != takenNames.cend() && *it != source;
}

}  // namespace

bool SameFile(const QString& a, const QString& b) {
    struct stat x {
    }, y{};
    if (stat(QFile::encodeName(a).constData(), &x) != 0 || stat(QFile::encodeName(b).constData(), &y) != 0)
        return false;
    return x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

QString CreateTempOutput(const QString& folder, const QString& extension) {
    const QString suffix = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
    QByteArray pattern =
        QFile::encodeName(JoinPath(folder, QLatin1String(kTempOutputPrefix) + QStringLiteral("XXXXXX") + suffix));
    const QByteArray suffixBytes = QFile::encodeName(suffix);
    const int fd = mkostemps(pattern.data(), static_cast<int>(suffixBytes.size()), O_CLOEXEC);
    if (fd < 0) return {};
    // The output keeps this file's mode: the one any new file of the user gets, not a private one.
    const mode_t mask = umask(0);
    umask(mask);
    const bool moded = fchmod(fd, 0666 & ~mask) == 0;
    if (close(fd) != 0 || !moded) {
        unlink(pattern.constData());
        return {};
    }
    return QFile::decodeName(pattern);
}

QString ChooseOutputName(const QString& folder, const QString& base, const QString& extension, const QString& source) {
    const QString dot = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
    for (int n = 1; n <= kMaxNumberedNames; ++n) {
        const QString name = n == 1 ? base + dot : base + QStringLiteral(" (%1)").arg(n) + dot;
        const QString path = JoinPath(folder, name);
        if (path == source || SameFile(path, source) || TakenByOther(path, source)) continue;
        return path;
    }
    return {};
}

void TakeOutputName(const QString& output, const QString& source) {
    QMutexLocker lock(&namesLock);
    takenNames.insert(output, source);
}

void ForgetOutputNames() {
    QMutexLocker lock(&namesLock);
    takenNames.clear();
}

}  // namespace quorvel

#include "audio/compress/OutputNames.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QFile>
#include <QHash>
#include <QMutex>

#include "foundation/FileNames.h"
#include "foundation/Paths.h"
#include "os/TempNames.h"

namespace quorvel {

namespace {

// A run numbers a name this far at most; beyond it the folder is not one a person fills.
constexpr int kMaxNumberedNames = 9999;
// How often a temporary name already taken is tried again.
constexpr int kMaxTempAttempts = 100;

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
    // The output keeps this file's mode, the one any new file of the user gets: the kernel applies the umask.
    // (Reading the umask would mean setting it, and a file another thread made meanwhile would be open to all.)
    for (int attempt = 0; attempt < kMaxTempAttempts; ++attempt) {
        // The token names this process, so a later run knows a leftover of a dead one (TempNames.h).
        const QString path = JoinPath(folder, QLatin1Char('.') + QString::fromStdString(TempNameToken()) + suffix);
        const QByteArray name = QFile::encodeName(path);
        const int fd = open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return {};
        if (close(fd) != 0) {
            unlink(name.constData());
            return {};
        }
        return path;
    }
    return {};
}

QString ChooseOutputName(const QString& folder, const QString& base, const QString& extension, const QString& source) {
    const QString dot = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
    for (int n = 1; n <= kMaxNumberedNames; ++n) {
        // The extension and the counter always stay; a long name gives up the end of its stem, and no output is
        // hidden behind a leading dot.
        const QString name = FitFileName(base, (n == 1 ? QString() : QStringLiteral(" (%1)").arg(n)) + dot);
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

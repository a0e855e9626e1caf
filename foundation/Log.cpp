/*
 * Appends timed lines to the log file, which LogWrite opens on first use and CloseLogFile closes.
 * LogFileNumber in the runtime settings holds the state: 0 for not yet opened, -1 for stopped
 * after a failure, otherwise the open descriptor. OpenLog trims the file, opens it and writes the
 * header; it and StopLogging change shared state and rely on the caller holding logMutex.
 */
#include "foundation/Log.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cmath>

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QTime>
#include <mutex>
#include <vector>

#include "foundation/FileChecks.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SettingsStore.h"
#include "os/QuorvelVersion.h"

namespace quorvel {

int DebugStep = 0;

namespace {

constexpr int kLogStopped = -1;
constexpr qint64 kTrimSearchBytes = 2048;
constexpr qint64 kTrimBlockBytes = 8192;

std::mutex logMutex;
int logFd = -1;

// Categories are compared as whole values, so a sum of two, such as 3, gives "Unknown".
const char* CategoryName(int category) {
    switch (category) {
        case kLogProgram:
            return "Quorvel!";
        case kLogAspi:
            return "ASPI";
        case kLogRipper:
            return "Ripper";
        case kLogTag:
            return "ID3 TAG";
        case kLogCompress:
            return "Compress";
        default:
            return "Unknown";
    }
}

bool WriteAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // A write may take just part of the bytes, so the loop goes on with the rest. An
        // interrupted call is repeated; a result of 0 counts as failure, which keeps the loop from
        // running forever.
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        left -= n;
    }
    return true;
}

QByteArray HeaderLine() {
    const QString header = QStringLiteral("-------- ") + QLatin1String(kProgramTitle) + QLatin1Char(' ') +
                           QString::number(QUORVEL_VERSION_MAJOR) + QLatin1Char('.') +
                           QStringLiteral("%1").arg(QUORVEL_VERSION_MINOR, 2, 10, QLatin1Char('0')) + QLatin1Char('.') +
                           QString::number(QUORVEL_VERSION_PATCH) + QStringLiteral(" Start at ") +
                           QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat);
    return "\r\n" + header.toUtf8() + "\r\n";
}

void StopLogging() {
    if (logFd >= 0) close(logFd);
    logFd = -1;
    // Stays at -1, so later LogWrite calls return early instead of trying the file again, until
    // CloseLogFile sets it back to 0.
    AppSettings.Runtime.LogFileNumber = kLogStopped;
}

// Opens the log for the run: trim, open for appending, empty line and header.
void OpenLog() {
    GeneralSettings& general = AppSettings.General;
    // Trimming comes first because it rewrites the file from its start. The limit is passed by
    // reference, so a value that is too small is also raised in the settings.
    TrimLogFile(general.LogFilePath, general.LogSizeLimit);
    const QByteArray path = QFile::encodeName(general.LogFilePath);
    // Not blocking in the open: a log path that names a pipe nobody reads must not hold the start-up. Writes
    // then block as usual.
    logFd = path.isEmpty()
                ? -1
                : open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (logFd >= 0) {
        // The flag has to go: with it set, a full pipe would make write fail with EAGAIN, which
        // WriteAll takes for a real error and which would end logging.
        const int status = fcntl(logFd, F_GETFL);
        if (status < 0 || fcntl(logFd, F_SETFL, status & ~O_NONBLOCK) != 0) {
            close(logFd);
            logFd = -1;
        }
    }
    if (logFd < 0 || !WriteAll(logFd, HeaderLine())) {
        StopLogging();
        return;
    }
    AppSettings.Runtime.LogFileNumber = logFd;
}

}  // namespace

QString DefaultLogFilePath() { return StateFolder() + QLatin1Char('/') + QLatin1String(kLogFileName); }

QString FormatLogLine(int category, const QString& text) {
    const QString name = QLatin1String(CategoryName(category));
    // The names have at most eight characters, so the padding is never negative: "ASPI" gets four
    // blanks, "Compress" none, and the texts line up.
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" (") + name + QLatin1Char(')') +
           QString(8 - name.size(), QLatin1Char(' ')) + text;
}

void LogWrite(int category, const QString& text, int level) {
    if (level <= 0) return;
    std::lock_guard lock(logMutex);
    RuntimeState& runtime = AppSettings.Runtime;
    if (runtime.LogFileNumber == kLogStopped) return;
    if (runtime.LogFileNumber == 0 || logFd < 0) OpenLog();
    // Tested after opening, so a line too detailed for the configured level still causes the trim
    // and the header.
    if (logFd < 0 || level > AppSettings.General.LogLevel) return;
    if (!WriteAll(logFd, FormatLogLine(category, text).toUtf8() + "\r\n")) StopLogging();
}

void CloseLogFile() {
    std::lock_guard lock(logMutex);
    if (logFd >= 0 && close(logFd) != 0) {
        // Nothing to report to: the log is the report.
    }
    logFd = -1;
    AppSettings.Runtime.LogFileNumber = 0;
}

void TrimLogFile(const QString& path, int& limit) {
    if (limit < kMinLogSizeLimit) limit = kMinLogSizeLimit;
    QFile file(path);
    if (!file.exists() || file.size() <= limit) return;
    if (!file.open(QIODevice::ReadWrite)) return;
    const qint64 size = file.size();
    // With a limit of 65535, half is 32767.5, rounded to 32768 in the default rounding mode. A
    // file of 100000 bytes then has its tail at 67232; if the first line end is found 40 bytes on,
    // copying starts at 67274 and 32726 bytes are kept.
    const auto keep = static_cast<qint64>(std::nearbyint(limit / 2.0));
    const qint64 tail = size - keep;
    if (!file.seek(tail)) return;
    const QByteArray head = file.read(kTrimSearchBytes);
    const qsizetype lineEnd = head.indexOf("\r\n");
    // Skips the line the cut fell into. If no line end turns up in the 2048 bytes, the cut stays
    // where it is, in the middle of a line.
    const qint64 from = lineEnd < 0 ? tail : tail + lineEnd + 2;
    const qint64 kept = size - from;
    std::vector<char> block(kTrimBlockBytes);
    // Moves the tail to the front block by block. The source lies ahead of the target and each
    // block is read before it is written, so no byte is overwritten before it has been copied.
    for (qint64 done = 0; done < kept;) {
        const qint64 n = std::min<qint64>(kTrimBlockBytes, kept - done);
        if (!file.seek(from + done) || file.read(block.data(), n) != n) return;
        if (!file.seek(done) || file.write(block.data(), n) != n) return;
        done += n;
    }
    if (!file.flush()) return;
    file.close();
    // Shortening must come last, since the kept bytes are first read from the end that it cuts
    // off.
    SetFileLength(path, kept);
}

}  // namespace quorvel

#include "shell/supportmail/SupportReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "foundation/FileChecks.h"
#include "foundation/ProgramFolders.h"
#include "foundation/SettingsStore.h"
#include "foundation/SystemInfo.h"
#include "shell/supportmail/SettingsExport.h"

namespace quorvel {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

QString FileLine(const QFileInfo& file) {
    QString line = file.fileName() + QLatin1Char(' ');
    const QString version = GetFileVersionText(file.absoluteFilePath());
    if (!version.isEmpty()) line += QLatin1Char('(') + version + QLatin1Char(')');
    line += QLatin1Char(' ') + QLocale().toString(GetFileDate(file.absoluteFilePath()), QLocale::ShortFormat);
    return line;
}

QFileInfoList Modules(const QString& folder, const QStringList& patterns, QDir::Filters filters) {
    if (folder.isEmpty()) return {};
    return QDir(folder).entryInfoList(patterns, filters | QDir::NoDotAndDotDot, QDir::Name);
}

// The settings dump without the area's own (empty) header block, so that it starts with the first section.
QString SettingsDump() {
    const QString dump = ExportRegistryKey(SettingsAreaKey(QString::fromUtf8(kStoreApplicationName)), false, false);
    const qsizetype blank = dump.indexOf(kLineBreak + kLineBreak);
    return blank < 0 ? QString() : dump.mid(blank + 2 * kLineBreak.size());
}

}  // namespace

QString ReportSeparator() { return QString(kSeparatorLength, QLatin1Char('-')) + kLineBreak; }

QStringList ReportFileLines(const QString& program, const QString& libraryFolder, const QString& helperFolder) {
    QStringList lines;
    if (!program.isEmpty()) lines << FileLine(QFileInfo(program));
    for (const QFileInfo& library : Modules(libraryFolder, {QStringLiteral("*.so")}, QDir::Files))
        lines << FileLine(library);
    for (const QFileInfo& helper : Modules(helperFolder, {}, QDir::Files | QDir::Executable)) lines << FileLine(helper);
    return lines;
}

QString BuildReportText() {
    QString text = QStringLiteral("Running on a ") + GetWindowsVersionText() + kLineBreak;
    text += ReportSeparator() + QStringLiteral("Files version:") + kLineBreak + ReportSeparator();
    for (const QString& line :
         ReportFileLines(QCoreApplication::applicationFilePath(), ProgramLibraryFolder(), HelperFolder()))
        text += line + kLineBreak;
    text += ReportSeparator() + QStringLiteral("Registry information about Quorvel!") + kLineBreak + ReportSeparator();
    text += SettingsDump();
    text += ReportSeparator();
    return text;
}

QString ReadLogTail(const QString& path) {
    // The log is written straight to its file, so it can be read while it stays open for the program.
    QFile log;
    if (!OpenRegularFile(log, path)) return QStringLiteral("NO LOG FILE") + kLineBreak;
    const qint64 size = log.size();
    if (size > kLogTailBytes && !log.seek(size - kLogTailBytes)) return QStringLiteral("NO LOG FILE") + kLineBreak;
    QByteArray tail = log.read(kLogTailBytes);
    // The cut may fall inside a character; its remaining bytes are dropped.
    qsizetype start = 0;
    while (start < tail.size() && start < 3 && (static_cast<unsigned char>(tail[start]) & 0xC0) == 0x80) ++start;
    return QString::fromUtf8(tail.mid(start));
}

QString BuildReportBody(const QString& comment, const QString& report, const QString& logTail) {
    return comment + kLineBreak + ReportSeparator() + kLineBreak + report + kLineBreak + ReportSeparator() +
           kLineBreak + logTail;
}

QStringList SplitReportLines(const QString& text) { return text.split(kLineBreak); }

}  // namespace quorvel

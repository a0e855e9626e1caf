#pragma once
// The support report's text: the system, the suite's own modules with their versions and dates, and the
// program's settings; when sent, the user's comment before it and the end of the log after it.

#include <QString>
#include <QStringList>

namespace quorvel {

inline constexpr int kLogTailBytes = 16384;
inline constexpr int kSeparatorLength = 65;

// 65 "-" and a line break.
QString ReportSeparator();

// One line per module: the program itself, then the libraries of `libraryFolder` (*.so) and the programs of
// `helperFolder`, each in name order: the name, a blank, "(version)" when the file carries one, a blank and the
// file's date.
QStringList ReportFileLines(const QString& program, const QString& libraryFolder, const QString& helperFolder);

// The report for this run: the system, the installation's modules and the settings dump, with separators.
QString BuildReportText();

// The last 16 KB of the log (all of it when shorter), from the first whole character; "NO LOG FILE" and a line
// break when there is no log.
QString ReadLogTail(const QString& path);

// What the message says: the comment, the report and the log's end, with separators.
QString BuildReportBody(const QString& comment, const QString& report, const QString& logTail);

// The report split at its line breaks, one list item per line (the part after the last break too).
QStringList SplitReportLines(const QString& text);

}  // namespace quorvel

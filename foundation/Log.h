#pragma once
// The program's log: one line per event, appended to the log file named in AppSettings.General.LogFilePath.
// Each run begins with an empty line and a header; the file is trimmed to its size limit on the run's first
// write. When the file cannot be opened or written, logging stops for the run and the program goes on.

#include <QString>
#include <cstdint>

namespace quorvel {

// Which part of the program a line comes from.
enum LogCategory : int {
    kLogProgram = 0,
    kLogAspi = 1,
    kLogRipper = 2,
    kLogTag = 4,
    kLogCompress = 8,
};

inline constexpr char kLogFileName[] = "Quorvel!.log";
inline constexpr int kMinLogSizeLimit = 65535;
inline constexpr int kDefaultLogLevel = 3;

// The default path of the log: the state folder joined with "Quorvel!.log".
QString DefaultLogFilePath();
// Writes one event line when 0 < level <= the configured level. The run's first call trims and opens the file.
void LogWrite(int category, const QString& text, int level = kDefaultLogLevel);
// "hh:mm:ss (Name)" padded to eight characters of name, then the text.
QString FormatLogLine(int category, const QString& text);
// Cuts a log longer than `limit` to the whole lines within its last limit/2 bytes. Raises `limit` to 65535
// when it is smaller. Failures are silent.
void TrimLogFile(const QString& path, int& limit);
// Closes the log; the next LogWrite opens it again, as at a run's start.
void CloseLogFile();

// The step a long procedure is at, for error reports; 0 when none is set.
extern int DebugStep;

}  // namespace quorvel

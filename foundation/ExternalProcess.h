#pragma once
// Starting command-line encoders and watching them. A program is always started with an argument vector, never
// through a shell, so file names from discs and CDDB reach it as they are, one argument each.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QProcess;

namespace quorvel {

inline constexpr char kCaptureProgramName[] = "quorvel-capture";

// The temporary files a start made for its caller, who deletes them when the encoder is done.
struct ExternalEncoderFiles {
    QString BatchFile;    // stays empty: no batch file is ever written
    QString CaptureFile;  // receives the encoder's process id (32 bits, little-endian) and then its console output
};

struct LaunchOptions {
    // Once meant "through a batch file and the command interpreter"; the program is now started directly either
    // way, so the option changes nothing.
    bool UseBatch = false;
    // Run behind the console capture program, whose file is ExternalEncoderFiles.CaptureFile.
    bool Capture = false;
    // The process's priority as a thread-priority value (-15 idle ... 15 time critical); absent: normal. Ignored
    // with Capture: the capture program always starts at normal priority.
    std::optional<int> Priority;
};

// A started program. Waiting lets window events run on the window thread. Dropping the last reference to a
// program that still runs ends it.
class EncoderProcess {
public:
    explicit EncoderProcess(std::unique_ptr<QProcess> process);
    ~EncoderProcess();
    EncoderProcess(const EncoderProcess&) = delete;
    EncoderProcess& operator=(const EncoderProcess&) = delete;

    // The process started: the capture program when the output is captured (the capture file names the encoder).
    qint64 ProcessId() const { return pid_; }
    bool Running() const;
    // Waits at most `ms` milliseconds (negative: for ever). True when the process has ended.
    bool WaitForExit(int ms);
    // The exit status: the program's exit code, 128 + the signal for a program a signal ended, -1 while it runs.
    int ExitStatus() const;
    // Asks the process to end (SIGTERM), then ends it for good after `graceMs`.
    void Terminate(int graceMs = 3000);

private:
    std::unique_ptr<QProcess> process_;
    qint64 pid_ = 0;
};

// Starts `program` with `arguments`. An empty work folder is the program's own folder. True when it started;
// `process` then holds it. A capture file already made stays in `files` even when the start fails.
bool RunExternalEncoder(const QString& program, const QStringList& arguments, const QString& workFolder,
                        std::shared_ptr<EncoderProcess>& process, const LaunchOptions& options,
                        ExternalEncoderFiles& files);

// The console capture program's path.
QString CaptureProgramPath();

}  // namespace quorvel

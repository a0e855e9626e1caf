#include "foundation/ExternalProcess.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include "desktop/Wait.h"
#include "foundation/Paths.h"
#include "foundation/Priorities.h"
#include "foundation/ProgramFolders.h"
#include "os/TempNames.h"

namespace quorvel {

namespace {

constexpr char kCapturePrefix[] = "QVL";
constexpr int kSignalExitBase = 128;
constexpr int kExitCannotRun = 127;

bool OnWindowThread() { return QCoreApplication::instance() && QThread::currentThread() == qApp->thread(); }

// Names tried before the temporary folder is taken for unusable.
constexpr int kMaxCaptureNameAttempts = 100;

// A fresh, private (0600), uniquely named file in the temporary folder. Its name carries this process's pid
// the way the program's other temporaries do, so a run that is killed leaves nothing the next start keeps.
QString MakeCaptureFile() {
    const std::string stem = QFile::encodeName(QDir::tempPath()).toStdString() + "/." + kCapturePrefix + ".";
    for (int attempt = 0; attempt < kMaxCaptureNameAttempts; ++attempt) {
        const std::string name = stem + TempNameToken();
        const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return {};
        if (close(fd) != 0) {
            unlink(name.c_str());
            return {};
        }
        return QFile::decodeName(name.c_str());
    }
    return {};
}

}  // namespace

EncoderProcess::EncoderProcess(std::unique_ptr<QProcess> process) : process_(std::move(process)) {
    pid_ = process_->processId();
}

// A process still running when its owner lets go is ended (QProcess kills it and collects it).
EncoderProcess::~EncoderProcess() = default;

bool EncoderProcess::Running() const { return process_->state() != QProcess::NotRunning; }

bool EncoderProcess::WaitForExit(int ms) {
    if (!Running()) return true;
    if (OnWindowThread()) {
        WaitUntil([this] { return !Running(); }, ms, 50);
        return !Running();
    }
    return process_->waitForFinished(ms < 0 ? -1 : ms) || !Running();
}

int EncoderProcess::ExitStatus() const {
    if (Running() || process_->error() == QProcess::FailedToStart) return -1;
    if (process_->exitStatus() == QProcess::CrashExit) return kSignalExitBase + process_->exitCode();
    return process_->exitCode();
}

void EncoderProcess::Terminate(int graceMs) {
    if (!Running()) return;
    process_->terminate();
    if (!WaitForExit(graceMs)) {
        process_->kill();
        WaitForExit(-1);
    }
}

QString CaptureProgramPath() { return JoinPath(HelperFolder(), QLatin1String(kCaptureProgramName)); }

bool RunExternalEncoder(const QString& program, const QStringList& arguments, const QString& workFolder,
                        std::shared_ptr<EncoderProcess>& process, const LaunchOptions& options,
                        ExternalEncoderFiles& files) {
    process.reset();
    files = ExternalEncoderFiles{};
    if (program.isEmpty()) return false;
    auto child = std::make_unique<QProcess>();
    child->setWorkingDirectory(workFolder.isEmpty() ? QFileInfo(program).absolutePath() : workFolder);
    // The encoder's chatter has nobody to read it unless it is captured; its complaints go where ours go. (The
    // mode must come before the redirection, which it would otherwise undo.)
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child->setStandardInputFile(QProcess::nullDevice());
    child->setStandardOutputFile(QProcess::nullDevice());
    if (options.Capture) {
        files.CaptureFile = MakeCaptureFile();
        if (files.CaptureFile.isEmpty()) return false;
        child->setProgram(CaptureProgramPath());
        child->setArguments(QStringList{files.CaptureFile, program} + arguments);
    } else {
        child->setProgram(program);
        child->setArguments(arguments);
    }
    // In the child, before the program runs. An encoder must not outlive the program that watches it: asked to
    // end when we go, it removes its unfinished output (the capture program passes the request on). A raise of
    // priority an ordinary user may not make just fails.
    const std::optional<int> nice =
        options.Priority && !options.Capture ? std::optional<int>(PriorityToNice(*options.Priority)) : std::nullopt;
    const pid_t parent = getpid();
    child->setChildProcessModifier([nice, parent] {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(kExitCannotRun);
        if (nice) setpriority(PRIO_PROCESS, 0, *nice);
    });
    child->start();
    if (!child->waitForStarted(-1)) return false;
    process = std::make_shared<EncoderProcess>(std::move(child));
    return true;
}

}  // namespace quorvel

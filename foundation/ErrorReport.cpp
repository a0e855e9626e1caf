/*
 * Runs steps of work and turns an exception into a question to the user. ErrorGuard::Run catches
 * it, CurrentErrorInfo describes it, and ShowErrorReport logs it and asks whether to abort, retry
 * or ignore. Abort leads to AbortProgram, which runs the registered hooks, closes the log and ends
 * the process. The hooks and the test ending are shared by all threads under one mutex.
 */
#include "foundation/ErrorReport.h"

#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <new>

#include "foundation/Log.h"
#include "foundation/SettingsStore.h"

namespace quorvel {

namespace {

// Error numbers the report has always shown for these kinds of failure.
constexpr int kErrorInvalidCall = 5;
constexpr int kErrorOutOfMemory = 7;
constexpr int kErrorOutOfRange = 9;
constexpr int kExitAborted = 3;

std::mutex hookMutex;
std::map<int, std::function<void()>> abortHooks;
int nextHookId = 1;
std::function<void()> programEnd;

}  // namespace

// A negative systemError stands for the value errno has at this moment; zero or more is kept as
// given.
ProgramError::ProgramError(int number, const QString& description, const QString& source, int systemError)
    : std::runtime_error(description.toStdString()),
      number_(number),
      description_(description),
      source_(source),
      systemError_(systemError < 0 ? errno : systemError) {}

ErrorInfo CurrentErrorInfo(const QString& source) {
    // errno is read before anything else, because the calls that follow may change it.
    const int systemError = errno;
    ErrorInfo info;
    info.Source = source;
    info.SystemError = systemError;
    try {
        // Throws the exception being handled once more so that its type can be sorted out. This
        // works only inside a catch block; elsewhere a bare throw ends the program. The first
        // matching handler wins, so the special types stand before std::exception, from which they
        // derive.
        throw;
    } catch (const ProgramError& e) {
        info.Number = e.Number();
        info.Description = e.Description();
        // The place named by the exception itself is more exact than the caller's, so it wins when
        // there is one.
        if (!e.Source().isEmpty()) info.Source = e.Source();
        info.SystemError = e.SystemError();
    } catch (const std::bad_alloc&) {
        info.Number = kErrorOutOfMemory;
        info.Description = QStringLiteral("Out of memory");
    } catch (const std::out_of_range& e) {
        info.Number = kErrorOutOfRange;
        info.Description = QString::fromUtf8(e.what());
    } catch (const std::exception& e) {
        info.Number = kErrorInvalidCall;
        info.Description = QString::fromUtf8(e.what());
    } catch (...) {
        info.Number = kErrorInvalidCall;
        info.Description = QStringLiteral("Unknown error");
    }
    return info;
}

QString ErrorReportMessage(const ErrorInfo& error, const QString& extra) {
    const QString crlf = QStringLiteral("\r\n");
    QString m = QStringLiteral("Unhandled error code ") + QString::number(error.Number) + crlf;
    m += QStringLiteral("Debug info follows: ") + crlf;
    m += QStringLiteral("Description: ") + error.Description + crlf;
    m += QStringLiteral("Source: ") + error.Source + crlf;
    m += QStringLiteral("LastDLL Error: ") + QString::number(error.SystemError) + crlf;
    // Step 0 is left out of the message, though the log line in ShowErrorReport does show it.
    if (DebugStep != 0) m += QStringLiteral("Debug Step: ") + QString::number(DebugStep) + crlf;
    if (!extra.isEmpty()) m += extra + crlf;
    m +=
        crlf + QStringLiteral("Ignoring the error could make Quorvel! goes crazy. Use at your own risk.") + crlf + crlf;
    return m;
}

Answer ShowErrorReport(const ErrorInfo& error, const QString& extra) {
    // Logged before the question, so the entry is made even when the question cannot be asked or
    // the user aborts.
    LogWrite(kLogProgram,
             QStringLiteral("FAIL ERRORCODE:") + QString::number(error.Number) + QStringLiteral(" \"") +
                 error.Description + QStringLiteral("\" Source: \"") + error.Source +
                 QStringLiteral("\" LastDLLError: ") + QString::number(error.SystemError) +
                 QStringLiteral(" Debug Step: ") + QString::number(DebugStep),
             1);
    Answer answer = Answer::Ignore;
    try {
        answer = CurrentUserQuestions().Ask(QLatin1String(kProgramTitle), ErrorReportMessage(error, extra),
                                            Buttons::AbortRetryIgnore, MessageIcon::Error);
    } catch (...) {
        // A question that cannot be asked skips the step: the job fails, the program goes on.
    }
    // Any other answer counts as Ignore, so callers have just three cases to handle.
    return (answer == Answer::Abort || answer == Answer::Retry) ? answer : Answer::Ignore;
}

int RegisterAbortHook(std::function<void()> hook) {
    std::lock_guard lock(hookMutex);
    // Numbers only rise, so the order of the map is the order of registration, which AbortProgram
    // relies on.
    const int id = nextHookId++;
    abortHooks.emplace(id, std::move(hook));
    return id;
}

void UnregisterAbortHook(int id) {
    std::lock_guard lock(hookMutex);
    // Erasing a number that is not in the map does nothing, so removing a hook twice does no harm.
    abortHooks.erase(id);
}

void SetProgramEndForTesting(std::function<void()> end) {
    std::lock_guard lock(hookMutex);
    programEnd = std::move(end);
}

void AbortProgram() {
    std::map<int, std::function<void()>> hooks;
    std::function<void()> end;
    {
        // The lock covers only the copying. The mutex is not recursive, so a hook that registers
        // or removes a hook would block for ever if it were still held.
        std::lock_guard lock(hookMutex);
        hooks = abortHooks;
        end = programEnd;
    }
    // The newest hook runs first: hooks 1, 2 and 3 run as 3, 2, 1, so what was set up last is
    // dealt with before what it may build on.
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
        try {
            it->second();
        } catch (...) {
            // The program ends either way; what the other hooks save still counts.
        }
    }
    LogWrite(kLogProgram, QStringLiteral("Aborted by the user after an error."), 1);
    CloseLogFile();
    // A test that wants to live on must leave from inside `end`, for example by throwing; if it
    // returns, the process still ends below.
    if (end) end();
    // _Exit runs no static destructors and no atexit handlers, so whatever has to be saved must be
    // done by the hooks, and the log is closed by hand above.
    std::_Exit(kExitAborted);
}

ErrorGuard::ErrorGuard(QString source) : source_(std::move(source)) {}

// Returns true once the step has run through, and false when the user ignores its failure. A retry
// calls the step again from its start, so it must bear being repeated after stopping half way.
bool ErrorGuard::Run(const std::function<void()>& step, const QString& extra) {
    for (;;) {
        ErrorInfo error;
        try {
            step();
            return true;
        } catch (...) {
            // Must be called inside the handler, while the exception is still current. The copy
            // lets the question be asked after the handler has ended.
            error = CurrentErrorInfo(source_);
        }
        switch (ShowErrorReport(error, extra)) {
            case Answer::Retry:
                // Goes to the next round of the for loop, not just out of the switch.
                continue;
            case Answer::Abort:
                AbortProgram();
            default:
                // Run does not reset this flag, so one ignored step marks the guard as failed even
                // when later steps succeed.
                failed_ = true;
                return false;
        }
    }
}

}  // namespace quorvel

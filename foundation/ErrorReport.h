#pragma once
// Errors that a procedure does not expect: they are thrown as exceptions, caught by a guard around one step,
// logged, and put to the user, who aborts the program, retries the step or skips it. A job with a skipped
// step has failed. No exception leaves a guard, so none crosses the event loop.

#include <QString>
#include <functional>
#include <stdexcept>

#include "foundation/UserQuestions.h"

namespace quorvel {

// An error with the number, description and source the report shows. `systemError` is errno where a system
// call failed (taken when the error is made, unless given).
class ProgramError : public std::runtime_error {
public:
    ProgramError(int number, const QString& description, const QString& source = {}, int systemError = -1);
    int Number() const { return number_; }
    const QString& Description() const { return description_; }
    const QString& Source() const { return source_; }
    int SystemError() const { return systemError_; }

private:
    int number_;
    QString description_;
    QString source_;
    int systemError_;
};

// What the report shows of an error.
struct ErrorInfo {
    int Number = 0;
    QString Description;
    QString Source;
    int SystemError = 0;
};

// The report of the exception being handled (call from a catch block only); `source` names the procedure when
// the exception does not.
ErrorInfo CurrentErrorInfo(const QString& source);
// The message the user sees for an error, lines ending in CR LF.
QString ErrorReportMessage(const ErrorInfo& error, const QString& extra);
// Logs the error, asks Abort, Retry or Ignore through the installed questions, and gives the answer.
Answer ShowErrorReport(const ErrorInfo& error, const QString& extra = {});

// Registers what must happen before an Abort ends the program (the owner of the queue saves it); gives an id
// for UnregisterAbortHook. Hooks run in the reverse order of registration; an exception in one is swallowed.
int RegisterAbortHook(std::function<void()> hook);
void UnregisterAbortHook(int id);
// Runs the hooks, logs, closes the log and ends the program with a failure status.
[[noreturn]] void AbortProgram();
// How the program ends after the hooks; tests replace it with one that throws. Null restores the default.
void SetProgramEndForTesting(std::function<void()> end);

// Runs the steps of one job. Each step runs inside the guard: an exception is reported, and the user's answer
// repeats the step (Retry), skips it and marks the job failed (Ignore), or ends the program (Abort).
class ErrorGuard {
public:
    explicit ErrorGuard(QString source);
    // True when the step ran to its end; false when it was skipped.
    bool Run(const std::function<void()>& step, const QString& extra = {});
    // A step was skipped.
    bool Failed() const { return failed_; }

private:
    QString source_;
    bool failed_ = false;
};

}  // namespace quorvel

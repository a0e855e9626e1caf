#pragma once
// Termination requests from outside (SIGTERM, SIGINT, the session ending) run the same orderly shut-down as
// closing the main window. The signal handler only writes a byte to a pipe; the shut-down itself runs on the
// event loop.

#include <QObject>

class QSocketNotifier;

namespace quorvel {

class ShutdownSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers for SIGTERM and SIGINT. Call once, before the main window is made.
    static ShutdownSignals* Install();
    ~ShutdownSignals() override;

    // True once a termination was asked for.
    bool Requested() const { return requested_; }

signals:
    void TerminationRequested();

private:
    ShutdownSignals();
    void PipeReadable();

    QSocketNotifier* notifier_ = nullptr;
    bool requested_ = false;
};

}  // namespace quorvel

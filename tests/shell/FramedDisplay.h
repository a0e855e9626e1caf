#pragma once
// A virtual screen with a window manager, for what only a real frame shows: title bars, frame buttons, what
// the user can resize. Xvfb chooses a free display itself; the manager is ready once it has claimed the screen.
// Without either program the tests that need them skip.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QThread>
#include <string>
#include <vector>

namespace quorvel::testing {

class FramedDisplay {
public:
    FramedDisplay() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString manager = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        const QString xprop = QStandardPaths::findExecutable(QStringLiteral("xprop"));
        if (xvfb.isEmpty() || manager.isEmpty() || xprop.isEmpty()) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        server_ = Spawn(xvfb, {"-displayfd", "3", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"}, fds[1]);
        close(fds[1]);
        std::string number;
        char c = 0;
        while (server_ > 0 && read(fds[0], &c, 1) == 1 && c >= '0' && c <= '9') number += c;
        close(fds[0]);
        if (number.empty()) return;
        display_ = QByteArray(":") + QByteArray::fromStdString(number);
        qputenv("DISPLAY", display_);
        manager_ = Spawn(manager, {"--sm-disable"}, -1);
        // The manager marks the root window once it manages the screen.
        QElapsedTimer clock;
        clock.start();
        while (manager_ > 0 && clock.elapsed() < kReadyMs) {
            if (RootProperty("_NET_SUPPORTING_WM_CHECK").contains("window id")) {
                ready_ = true;
                return;
            }
            QThread::msleep(50);
        }
    }
    ~FramedDisplay() {
        for (pid_t pid : {manager_, server_}) {
            if (pid <= 0) continue;
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    FramedDisplay(const FramedDisplay&) = delete;
    FramedDisplay& operator=(const FramedDisplay&) = delete;

    bool Ready() const { return ready_; }

    // What the X property tool says of a window's property (or the root's, for window 0).
    static QByteArray Property(unsigned long window, const char* name) {
        QProcess xprop;
        QStringList arguments;
        if (window)
            arguments << QStringLiteral("-id") << QString::number(window);
        else
            arguments << QStringLiteral("-root");
        arguments << QString::fromLatin1(name);
        xprop.start(QStringLiteral("xprop"), arguments);
        if (!xprop.waitForFinished(5000)) return {};
        return xprop.readAllStandardOutput();
    }
    static QByteArray RootProperty(const char* name) { return Property(0, name); }

private:
    static constexpr int kReadyMs = 15000;

    // Starts `program` quietly, with `toFd3` as its descriptor 3 when given; it ends with this process, should
    // this process end without its destructor.
    static pid_t Spawn(const QString& program, const std::vector<std::string>& arguments, int toFd3) {
        const std::string path = program.toStdString();
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const pid_t pid = fork();
        if (pid != 0) return pid > 0 ? pid : 0;
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (toFd3 >= 0 && dup2(toFd3, 3) < 0) _exit(127);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        execv(path.c_str(), argv.data());
        _exit(127);
    }

    pid_t server_ = 0;
    pid_t manager_ = 0;
    QByteArray display_;
    bool ready_ = false;
};

}  // namespace quorvel::testing

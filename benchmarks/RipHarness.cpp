// The program as it ships (its start, main window and orderly shut-down) with a driver in the place of the
// user: once the window is up it picks every track on the CD ripper page, presses Extract and, when the rip
// and its compression are done, closes the window. Meanwhile a timer in the window's thread notes the
// longest gap between its ticks: the longest time the window could not answer an event.
//
// Prints "stall MS" and exits with the program's status; 2 when it could not drive the window.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>

#include "HarnessStart.h"
#include "foundation/MainFormLink.h"
#include "shell/main/StartUp.h"
#include "shell/main/frmMain.h"
#include "shell/pages/cdripper/CdRipperPage.h"

namespace {

constexpr int kTickMs = 5;
constexpr int kLoadCheckMs = 20;

// Ticks as often as it can be served and keeps the longest time between two.
class GapMonitor {
public:
    GapMonitor() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(kTickMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] { longest_ = std::max(longest_, clock_.restart()); });
    }
    void Start() {
        clock_.start();
        timer_.start();
    }
    // The longest gap, the one up to now included.
    qint64 Stop() {
        timer_.stop();
        return std::max(longest_, clock_.elapsed());
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

bool driven = false;

void Drive() {
    auto* window = dynamic_cast<quorvel::frmMain*>(quorvel::MainForm());
    if (!window || !window->Loaded()) {
        QTimer::singleShot(kLoadCheckMs, Drive);
        return;
    }
    QAction* cdPage = window->ToolButton(QStringLiteral("CD"));
    QAction* extract = window->ToolButton(QStringLiteral("RIP"));
    if (!cdPage || !extract) {
        window->close();
        return;
    }
    cdPage->trigger();
    QTreeWidget* tracks = window->CdRipper()->TrackList();
    if (tracks->topLevelItemCount() == 0) {
        window->close();
        return;
    }
    tracks->selectAll();
    GapMonitor gaps;
    gaps.Start();
    extract->trigger();
    const qint64 stall = gaps.Stop();
    driven = std::printf("stall %lld\n", static_cast<long long>(stall)) > 0 && std::fflush(stdout) == 0;
    window->close();
}

}  // namespace

int main(int argc, char** argv) {
    const int status = RunProgramWith(argc, argv, Drive);
    return driven ? status : 2;
}

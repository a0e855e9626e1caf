// The program as it ships with a driver in the place of the user: once the main window is up on the page
// the settings name, it opens the options dialog as the Options command does, and says "options open" on its
// output when the dialog is on the screen. Then it leaves the program idle until it is ended.
//
// Exits with the program's status; 2 when it could not open the dialog.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "HarnessStart.h"
#include "foundation/MainFormLink.h"
#include "shell/main/MainCommands.h"
#include "shell/main/StartUp.h"
#include "shell/main/frmMain.h"

namespace {

constexpr int kCheckMs = 20;

bool open = false;

void WatchForDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmOptions") && w->isVisible()) {
            open = std::printf("options open\n") > 0 && std::fflush(stdout) == 0;
            return;
        }
    QTimer::singleShot(kCheckMs, WatchForDialog);
}

void Drive() {
    auto* window = dynamic_cast<quorvel::frmMain*>(quorvel::MainForm());
    if (!window || !window->Loaded()) {
        QTimer::singleShot(kCheckMs, Drive);
        return;
    }
    WatchForDialog();
    // The command waits, running window events, until the dialog is closed.
    quorvel::ShowOptionsCommand(*window);
}

}  // namespace

int main(int argc, char** argv) {
    const int status = RunProgramWith(argc, argv, Drive);
    return open ? status : 2;
}

#include "foundation/ui/DesktopActions.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <QWidget>

#include "desktop/Wait.h"

namespace quorvel {

bool OpenURL(const QString& address) {
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    if (!url.isValid()) return false;
    return QDesktopServices::openUrl(url);
}

void ShellExecuteWait(const QString& file, bool wait) {
    const QFileInfo info(file);
    if (info.isFile() && info.isExecutable()) {
        QProcess program;
        program.setProgram(info.absoluteFilePath());
        program.setWorkingDirectory(info.absolutePath());
        if (!wait) {
            program.startDetached();
            return;
        }
        program.start(QIODevice::NotOpen);
        if (!program.waitForStarted(-1)) return;
        WaitUntil([&] { return program.state() == QProcess::NotRunning; });
        return;
    }
    const QUrl url = info.exists() ? QUrl::fromLocalFile(info.absoluteFilePath()) : QUrl::fromUserInput(file);
    QDesktopServices::openUrl(url);
}

QString BrowseForFolder(QWidget* owner, const QString& title, const QString& initialFolder) {
    return QFileDialog::getExistingDirectory(owner, title, initialFolder, QFileDialog::ShowDirsOnly);
}

void SetTopMost(QWidget* window, bool on) {
    if (!window) return;
    const bool visible = window->isVisible();
    const QRect geometry = window->geometry();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Changing a window flag hides the window; put it back where it was.
    if (visible) {
        window->setGeometry(geometry);
        window->show();
    }
}

}  // namespace quorvel

#include "foundation/ui/DesktopActions.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>

namespace quorvel {

bool OpenURL(const QString& address) {
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    if (!url.isValid()) return false;
    return QDesktopServices::openUrl(url);
}

void ShellExecuteWait(const QString& file, bool /*wait*/) {
    // A document is opened by its type, never started: the execute bit says nothing of a file (a stick formatted
    // for another system gives every file one). The desktop's opener cannot be waited for.
    const QFileInfo info(file);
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

#include "foundation/ui/AskingWindow.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <vector>

#include "foundation/ui/MainWindowUi.h"

namespace quorvel {

namespace {

std::vector<QPointer<QWidget>>& Named() {
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

bool Shown(const QWidget* window) { return window && window->isVisible() && !window->isMinimized(); }

}  // namespace

AskingWindow::AskingWindow(QWidget* window) { Named().emplace_back(window ? window->window() : nullptr); }

AskingWindow::~AskingWindow() { Named().pop_back(); }

QWidget* CurrentAskingWindow() {
    for (auto it = Named().rbegin(); it != Named().rend(); ++it)
        if (Shown(*it)) return *it;
    // A modal dialog takes every input; a box behind it could not be answered.
    if (QWidget* modal = QApplication::activeModalWidget(); Shown(modal)) return modal;
    if (QWidget* active = QApplication::activeWindow(); Shown(active) && active->windowType() != Qt::Popup)
        return active;
    return MainWindowWidget();
}

}  // namespace quorvel

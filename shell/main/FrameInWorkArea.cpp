#include "shell/main/FrameInWorkArea.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include "shell/main/MainWindowPlacement.h"

namespace quorvel {

namespace {

// The frame is known once the title bar is: the manager tells the sides and the top at once.
bool Framed(const QWidget* window) { return window->frameGeometry().top() < window->geometry().top(); }

// Waits on the window's own moves and resizes, which the framing brings, and goes once it has acted.
class FrameWatch final : public QObject {
public:
    explicit FrameWatch(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && window_->isVisible() && Framed(window_) &&
            (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
            window_->removeEventFilter(this);
            KeepFrameInsideWorkArea(window_);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> window_;
};

}  // namespace

void KeepFrameInsideWorkArea(QWidget* window) {
    const QScreen* screen = window ? window->screen() : nullptr;
    if (!screen) return;
    const QRect frame = window->frameGeometry();
    const QRect kept = KeepInsideWorkArea(frame, screen->availableGeometry());
    if (kept == frame) return;
    // The frame's extra width and height around the client area stay as they are.
    const QSize margins = frame.size() - window->geometry().size();
    window->resize(kept.size() - margins);
    window->move(kept.topLeft());
}

void KeepFrameInsideWhenFramed(QWidget* window) {
    if (!window) return;
    if (Framed(window))
        KeepFrameInsideWorkArea(window);
    else
        new FrameWatch(window);
}

}  // namespace quorvel

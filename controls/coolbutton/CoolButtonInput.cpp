// CoolButton's pointer, mouse button, key and focus handling in the owner-drawn mode. A Click handler may run a
// nested event loop or close (and delete) the button's own window, so nothing of the button is touched after
// an event is raised unless the button is known to be alive.
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include "coolbutton/CoolButton.h"

using namespace korvane;

namespace {

constexpr int kFlashMs = 50;
constexpr int kSpace = 32;
constexpr int kEnter = 13;

int ButtonCode(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return 1;
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 4;
        default:
            return 0;
    }
}

int ButtonsCode(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

int ShiftCode(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

}  // namespace

bool CoolButton::Inside(QPointF at) const {
    return at.x() >= 0 && at.x() <= width() && at.y() >= 0 && at.y() <= height();
}

bool CoolButton::IsMouseOver() const { return QApplication::widgetAt(QCursor::pos()) == this; }

bool CoolButton::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        // The access key: focus and press, as every button of the desktop does.
        setFocus(Qt::ShortcutFocusReason);
        if (enabled_ && !usesStandardButton_) PressBriefly();
        return true;
    }
    return QWidget::event(event);
}

bool CoolButton::eventFilter(QObject* watched, QEvent* event) {
    // The standard button's mouse events are raised again as the control's own.
    if (watched == command1_) {
        const auto type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const int button = type == QEvent::MouseMove ? ButtonsCode(mouse->buttons()) : ButtonCode(mouse->button());
            const int shift = ShiftCode(mouse->modifiers());
            const auto x = static_cast<float>(mouse->position().x()), y = static_cast<float>(mouse->position().y());
            if (type == QEvent::MouseButtonPress) emit MouseDown(button, shift, x, y);
            if (type == QEvent::MouseMove) emit MouseMove(button, shift, x, y);
            if (type == QEvent::MouseButtonRelease) emit MouseUp(button, shift, x, y);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CoolButton::resizeEvent(QResizeEvent*) {
    ApplyAutoSize();
    if (usesStandardButton_) command1_->setGeometry(rect());
    Repaint();
}

void CoolButton::showEvent(QShowEvent*) {
    ApplyAutoSize();
    DrawButton(0, false, false);
}

void CoolButton::mousePressEvent(QMouseEvent* event) {
    if (!enabled_ || usesStandardButton_) return;
    const int button = ButtonCode(event->button());
    const bool wasOver = mouseOver_;
    if (button == 1) {
        leftHeld_ = true;
        DrawButton(1, true, true);
        pressStarted_ = true;
    } else {
        pressStarted_ = false;
    }
    if (wasOver)
        emit MouseDown(button, ShiftCode(event->modifiers()), static_cast<float>(event->position().x()),
                       static_cast<float>(event->position().y()));
}

void CoolButton::HandleMouseMove(int button, int shift, QPointF at) {
    mouseOver_ = Inside(at);
    QPointer<CoolButton> alive(this);
    if (mouseOver_) {
        if (leftHeld_) {
            DrawButton(1, hasFocus_, mouseOver_);
            emit MouseEnter();
        } else if (!pressStarted_ && previousOver_ != mouseOver_) {
            DrawButton(0, hasFocus_, mouseOver_);
        }
        if (!alive) return;
        emit MouseMove(button, shift, static_cast<float>(at.x()), static_cast<float>(at.y()));
    } else {
        emit MouseExit();
        if (!alive) return;
        DrawButton(0, hasFocus_, mouseOver_);
    }
    if (!alive) return;
    previousOver_ = mouseOver_;
    if (mouseOver_) tmrCheck_.start();
}

void CoolButton::mouseMoveEvent(QMouseEvent* event) {
    if (!enabled_ || usesStandardButton_) return;
    HandleMouseMove(ButtonsCode(event->buttons()), ShiftCode(event->modifiers()), event->position());
}

void CoolButton::mouseReleaseEvent(QMouseEvent* event) {
    if (!enabled_ || usesStandardButton_) return;
    const int button = ButtonCode(event->button());
    mouseOver_ = Inside(event->position());
    if (button == 1) DrawButton(0, hasFocus_, mouseOver_);
    QPointer<CoolButton> alive(this);
    if (mouseOver_)
        emit MouseUp(button, ShiftCode(event->modifiers()), static_cast<float>(event->position().x()),
                     static_cast<float>(event->position().y()));
    // The flags are cleared only after Click returns: a handler that runs events meanwhile sees the press.
    if (alive && pressStarted_ && mouseOver_) emit Click();
    if (!alive) return;
    pressStarted_ = false;
    leftHeld_ = false;
}

void CoolButton::mouseDoubleClickEvent(QMouseEvent*) {
    if (!enabled_ || usesStandardButton_) return;
    emit DblClick();
}

void CoolButton::PressBriefly() {
    DrawButton(1, true, true);
    repaint();
    // A Click handler may delete the button: it is reached through a guard that notices.
    QTimer::singleShot(kFlashMs, this, [button = QPointer<CoolButton>(this)] {
        if (!button) return;
        emit button->Click();
        if (!button) return;
        button->DrawButton(0, true, button->mouseOver_);
        button->lastKeyDown_ = 0;
        button->repaint();
    });
}

void CoolButton::keyPressEvent(QKeyEvent* event) {
    if (!enabled_ || usesStandardButton_) return QWidget::keyPressEvent(event);
    const int key = event->key() & 0xFFFF;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter clicks a focused button, as Space does; until that Click has returned, Enter again is ignored.
        if (!event->isAutoRepeat() && lastKeyDown_ != kEnter) {
            lastKeyDown_ = kEnter;
            PressBriefly();
        }
        return;
    }
    if (key == kSpace) {
        // Held keys repeat: only the first press counts.
        if (key != lastKeyDown_ && !event->isAutoRepeat()) {
            DrawButton(1, true, true);
            repaint();
            lastKeyDown_ = key;
        }
        return;
    }
    if (!event->isAutoRepeat()) lastKeyDown_ = key;
    QWidget::keyPressEvent(event);
}

void CoolButton::keyReleaseEvent(QKeyEvent* event) {
    if (!enabled_ || usesStandardButton_ || event->isAutoRepeat()) return QWidget::keyReleaseEvent(event);
    if ((event->key() & 0xFFFF) == kSpace && lastKeyDown_ == kSpace) {
        // lastKeyDown_ stays set until Click has returned, so Space during the handler is ignored.
        PressBriefly();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void CoolButton::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (!hasFocus_) {
        hasFocus_ = true;
        DrawButton(pressStarted_ ? 1 : 0, hasFocus_, mouseOver_);
    }
}

void CoolButton::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (usesStandardButton_) return;
    hasFocus_ = false;
    DrawButton(0, hasFocus_, mouseOver_);
    previousOver_ = mouseOver_;
}

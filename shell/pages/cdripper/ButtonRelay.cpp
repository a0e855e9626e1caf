/*
 * Forwards a button's name-based signals to stored functions. The relay is a child of its button
 * and is deleted with it, so callers create it with new and keep no pointer. Functions left empty
 * are skipped.
 */
#include "shell/pages/cdripper/ButtonRelay.h"

#include <QWidget>

#include "audio/ui/SuiteControls.h"

namespace quorvel {

ButtonRelay::ButtonRelay(QWidget* button, std::function<void()> onClick)
    : QObject(button), button_(button), click_(std::move(onClick)) {
    ConnectClick(button, this, SLOT(Clicked()));
}

void ButtonRelay::OnPressRelease(std::function<void()> onPress, std::function<void()> onRelease) {
    press_ = std::move(onPress);
    release_ = std::move(onRelease);
    // Buttons that declare MouseDown report presses through it; others use pressed and released.
    // Each call connects again, so call this once per relay.
    if (button_->metaObject()->indexOfSignal("MouseDown(int,int,float,float)") >= 0) {
        connect(button_, SIGNAL(MouseDown(int, int, float, float)), this, SLOT(MouseDown(int, int, float, float)));
        connect(button_, SIGNAL(MouseUp(int, int, float, float)), this, SLOT(MouseUp(int, int, float, float)));
    } else {
        connect(button_, SIGNAL(pressed()), this, SLOT(Pressed()));
        connect(button_, SIGNAL(released()), this, SLOT(Released()));
    }
}

void ButtonRelay::Clicked() {
    if (click_) click_();
}
void ButtonRelay::Pressed() {
    if (press_) press_();
}
void ButtonRelay::Released() {
    if (release_) release_();
}
void ButtonRelay::MouseDown(int, int, float, float) { Pressed(); }
void ButtonRelay::MouseUp(int, int, float, float) { Released(); }

}  // namespace quorvel

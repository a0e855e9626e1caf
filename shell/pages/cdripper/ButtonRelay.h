#pragma once
// Connects a CD window button (a CoolButton or its stand-in push button) to a function: the buttons offer
// only name-based signals, so a small receiver carries the call.

#include <QObject>
#include <functional>

class QWidget;

namespace quorvel {

class ButtonRelay : public QObject {
    Q_OBJECT
public:
    ButtonRelay(QWidget* button, std::function<void()> onClick);
    // Also calls `onPress` and `onRelease` when the mouse button goes down and up over it.
    void OnPressRelease(std::function<void()> onPress, std::function<void()> onRelease);

public slots:
    void Clicked();
    void Pressed();
    void Released();
    void MouseDown(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);

private:
    QWidget* button_;
    std::function<void()> click_;
    std::function<void()> press_;
    std::function<void()> release_;
};

}  // namespace quorvel

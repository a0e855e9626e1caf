#pragma once
// The controls library's CoolButton and KorvaneSlider for the program's windows, created by identifier as every
// window of the program creates them, with a plain push button or slider in their place when the library
// cannot be loaded, so a window never lacks its controls. Both kinds are driven through the same few calls.

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace quorvel {

// A button named `name` whose caption is text `textId` (relabelled by ApplyLanguage), or `caption` when
// `textId` is 0.
QWidget* MakeCoolButton(QWidget* parent, const QString& name, int textId, const QString& caption = {});
// Runs `slot` on the button's click (a CoolButton's Click, a push button's clicked).
void OnButtonClick(QWidget* button, QObject* context, std::function<void()> slot);
// The same, to a slot of `receiver` named as SLOT() names it.
void ConnectClick(QWidget* button, QObject* receiver, const char* slot);
// A CoolButton keeps its own Enabled state, which decides how it is painted and whether it clicks.
void SetButtonEnabled(QWidget* button, bool enabled);

// Runs a function when a signal reaches Fire.
class ClickRelay : public QObject {
    Q_OBJECT
public:
    ClickRelay(QObject* parent, std::function<void()> slot);

public slots:
    void Fire();

private:
    std::function<void()> slot_;
};

// What a slider reports, whichever kind it is.
class SliderRelay : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void Moved(int position);
    void Pressed();
    void Released();

public slots:
    void KorvaneChange(float value);
    void KorvaneMouseDown(int button, int shift, float x, float y);
    void KorvaneMouseUp(int button, int shift, float x, float y);
};

// An upright slider named `name` over the whole positions `first`..`last`, `first` at the top; arrow keys move
// it one position. Its relay is a child of it.
QWidget* NewUprightSlider(QWidget* parent, const QString& name, int first, int last);
SliderRelay* RelayOf(QWidget* slider);
int SliderPosition(const QWidget* slider);
// Moves the thumb without reporting a move.
void SetSliderPosition(QWidget* slider, int position);

}  // namespace quorvel

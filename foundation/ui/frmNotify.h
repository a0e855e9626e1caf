#pragma once
// The program's small message window: a title, an optional message, up to two buttons ("Accept", "Cancel")
// and an optional progress bar that can count down and close the box by itself. It never blocks: the caller
// shows it, then lets window events run until ExitButton is set or the box has unloaded itself.

#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>

#include "foundation/ui/NotifyStyleForm.h"

class QProgressBar;

namespace quorvel {

class frmNotify : public QWidget, public NotifyStyleForm {
    Q_OBJECT
public:
    // The bits of ActiveBox's `buttons`.
    static constexpr int kAcceptButton = 1;
    static constexpr int kCancelButton = 2;
    // The ticks of the countdown.
    static constexpr int kTickMs = 250;
    static constexpr int kTicksPerSecond = 1000 / kTickMs;

    frmNotify();
    ~frmNotify() override;

    // Lays the box out and arms it. `fadeOutSeconds` > 0 starts a countdown shown by the progress bar;
    // when it runs out, a box with one button unloads, any other box presses its first button.
    void ActiveBox(const QString& title, const QString& message, int buttons, bool progressShow, int fadeOutSeconds);

    // 0 while no button was pressed, 1 for the first ("Accept"), 4 for the second ("Cancel").
    int ExitButton() const { return exitButton_; }
    bool IsLoaded() const { return loaded_; }
    // Hides the box for good and hands the current place back to its owner.
    void Unload();
    // What the box does when nobody can answer it: "Cancel" when it has it, else its only button; a box
    // without buttons unloads.
    void CloseAsCancel();

    int VisibleButtonCount() const { return visibleButtons_; }
    int TotalTicks() const { return totalTicks_; }
    int TicksElapsed() const { return ticksElapsed_; }
    bool CountdownRunning() const { return fadeOutTimer_.isActive(); }
    QPushButton* Button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }
    QProgressBar* ProgressBar() const { return progressBar_; }

public slots:
    // One 250 ms step of the countdown.
    void FadeOutTimerTick();
    // What a click on Button(index) does.
    void PressButton(int index);

signals:
    void Unloaded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::array<QPushButton*, 3> buttons_{};
    QProgressBar* progressBar_ = nullptr;
    QTimer fadeOutTimer_;
    QString title_;
    QString message_;
    QRect titleRect_;
    QRect messageRect_;
    int exitButton_ = 0;
    int visibleButtons_ = 0;
    int totalTicks_ = 0;
    int ticksElapsed_ = 0;
    bool loaded_ = true;
    bool centred_ = false;
};

// The usual wait for an answer: runs window events until a button was pressed or the box unloaded itself,
// and gives ExitButton. While the program is being ended from outside the box answers as its Cancel would.
int WaitForExitButton(frmNotify& box);

}  // namespace quorvel

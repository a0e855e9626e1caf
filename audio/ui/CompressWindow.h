#pragma once
// The compression window: source, target, encoder, output format, sizes, times, speed and progress of the
// file being compressed, with Cancel, Hide and the slider for the encoding's priority.

#include <QPointer>
#include <QWidget>

#include <map>

#include "audio/compress/CompressProgress.h"
#include "foundation/ui/NotifyStyleForm.h"

class QLabel;
class QProgressBar;

namespace quorvel {

class frmNotify;
class frmNormalize;

class FormCompress : public QWidget, public NotifyStyleForm, public CompressView {
    Q_OBJECT
public:
    FormCompress();
    ~FormCompress() override;

    // True from the window's load until a stop unloads it; the rip driver and the pool read it.
    bool Running() const { return running_; }

    // CompressView
    void SetLabel(CompressLabel label, const QString& text) override;
    void SetProgress(int percent) override;
    void SetPriorityPosition(int position) override;
    void SetCancelEnabled(bool enabled) override;
    void ShowPriorityNotice(const QString& title) override;
    void UpdateTray(int imageIndex, const QString& tip) override;
    void SetRunning(bool running) override { running_ = running; }
    void Beep() override;
    NormalizeProgress* OpenNormalizeWindow() override;
    void CloseNormalizeWindow() override;

    QLabel* Label(CompressLabel label) const { return labels_.at(label); }
    // The controls library's CoolButtons and KorvaneSlider (stand-ins when the library is missing).
    QWidget* CancelButton() const { return cancel_; }
    QWidget* HideButton() const { return hide_; }
    QWidget* PrioritySlider() const { return slider_; }
    QProgressBar* Progress() const { return progress_; }

    // Loading as the program does it: language, look, place, and the run's compression state.
    void Load();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CancelClicked();
    void PriorityChanged(int position);

    std::map<CompressLabel, QLabel*> labels_;
    QWidget* cancel_ = nullptr;
    QWidget* hide_ = nullptr;
    QWidget* slider_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPointer<frmNotify> notice_;
    QPointer<frmNormalize> normalize_;
    bool running_ = false;
    bool flat_ = false;
};

}  // namespace quorvel

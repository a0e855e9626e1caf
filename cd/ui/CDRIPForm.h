#pragma once
// The window that follows a track being ripped: the file written, the track's times and size, elapsed,
// total and remaining time, speeds, jitter resynchronisations, peak, the burst modes' drive and disk times
// and load, and a turning disc. It is the rip driver's RipWindow and follows the notification-style
// convention, so it stays hidden while the program sits in the tray.

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

#include "cd/rip/RipWindow.h"
#include "foundation/ui/NotifyStyleForm.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace quorvel {

class frmNotify;

class CDRIPForm final : public QWidget, public NotifyStyleForm, public RipWindow {
    Q_OBJECT
public:
    CDRIPForm();
    ~CDRIPForm() override;

    bool Running() const { return running_; }

    void InitWorking() override;
    void SetSoftLoad(bool load) override { NotifyStyleForm::SetSoftLoad(load); }
    void Unload() override;
    void SetTrackTexts(const RipTrackTexts& texts) override;
    void SetTarget(const QString& path, const QString& file) override;
    void ShowProgress(const RipProgressTexts& texts) override;
    void SetCancelCaption(const QString& caption) override;
    void SetBusyPointer(bool busy) override;
    void ShowNotice(const QString& title, const QString& text) override;
    void HideNotice() override;
    void CountdownNotice(const QString& text, int seconds) override;
    void UpdateTray(int imageIndex, const QString& tip) override;

    QLabel* Label(const char* objectName) const;
    QProgressBar* Bar() const { return bar_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* AddLabel(const char* name, int textId = 0);
    void Load();
    void DrawFrame(int frame);
    void SetLoadColour(bool atLimit);

    bool running_ = false;
    bool placed_ = false;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* hide_ = nullptr;
    QLabel* disc_ = nullptr;
    std::unique_ptr<frmNotify> notice_;
};

}  // namespace quorvel

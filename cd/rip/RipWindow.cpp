#include "cd/rip/RipWindow.h"

namespace quorvel {

namespace {

class NoRipWindow : public RipWindow {
public:
    void InitWorking() override {}
    void SetSoftLoad(bool) override {}
    void Unload() override {}
    void SetTrackTexts(const RipTrackTexts&) override {}
    void SetTarget(const QString&, const QString&) override {}
    void ShowProgress(const RipProgressTexts&) override {}
    void SetCancelCaption(const QString&) override {}
    void SetBusyPointer(bool) override {}
    void ShowNotice(const QString&, const QString&) override {}
    void HideNotice() override {}
    void CountdownNotice(const QString&, int) override {}
    void UpdateTray(int, const QString&) override {}
};

RipWindow* installed = nullptr;

}  // namespace

void SetRipWindow(RipWindow* window) { installed = window; }

RipWindow& CurrentRipWindow() {
    static NoRipWindow none;
    return installed ? *installed : none;
}

}  // namespace quorvel

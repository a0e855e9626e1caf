#pragma once
// What the rip driver, the track read and the pool runner show while a track is ripped. Jobs know no
// widgets: the rip progress window implements RipWindow; tests script it. Without one installed nothing is
// shown and countdown notices end at once.

#include <QString>

namespace quorvel {

// The texts of the window's track fields, set once per track.
struct RipTrackTexts {
    QString Start;
    QString End;
    QString Length;
    QString Size;
    QString Path;
    QString File;
};

// What one progress report changes; an empty text leaves its label as it was.
struct RipProgressTexts {
    QString Position;
    QString Elapsed;
    bool Full = false;  // the fields below were computed
    QString CurrentSpeed;
    QString AverageSpeed;
    int Bar = 0;  // 0..10000
    QString Total;
    QString Remain;
    QString Jitter;
    QString Peak;
    QString ReadTime;
    QString WriteTime;
    QString Load;
    bool LoadAtLimit = false;
    QString Overloads;
    bool BlinkOnTheFly = false;  // show the on-the-fly marker
    bool OnTheFlyGreen = false;
    int AnimationFrame = 0;  // 1..4; 0 leaves the turning disc alone (in the tray)
};

class RipWindow {
public:
    virtual ~RipWindow() = default;
    // Prepares the labels for the coming rip (the rip driver calls it through InitRipWindow).
    virtual void InitWorking() = 0;
    virtual void SetSoftLoad(bool load) = 0;
    virtual void Unload() = 0;
    virtual void SetTrackTexts(const RipTrackTexts& texts) = 0;
    // The folder and file the output goes to (on the fly: the encoder's file).
    virtual void SetTarget(const QString& path, const QString& file) = 0;
    virtual void ShowProgress(const RipProgressTexts& texts) = 0;
    virtual void SetCancelCaption(const QString& caption) = 0;
    virtual void SetBusyPointer(bool busy) = 0;
    // A notice with no buttons (drive reset, spin-up) until HideNotice.
    virtual void ShowNotice(const QString& title, const QString& text) = 0;
    virtual void HideNotice() = 0;
    // A notice with an "Accept" button and a countdown; returns when it is accepted or the time is over.
    virtual void CountdownNotice(const QString& text, int seconds) = 0;
    // The tray icon's image and tip while the program sits in the tray.
    virtual void UpdateTray(int imageIndex, const QString& tip) = 0;
};

// A window that shows nothing: what the rip driver talks to when no window is installed, and a base for
// windows that watch only some of the calls.
class SilentRipWindow : public RipWindow {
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

void SetRipWindow(RipWindow* window);
// The installed window, or one that shows nothing.
RipWindow& CurrentRipWindow();

}  // namespace quorvel

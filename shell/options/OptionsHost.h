#pragma once
// What the options dialog asks of the rest of the program: the start-up switches that take effect at once, and
// the windows it opens that other parts own. The program installs its own; without one, nothing happens.

class QWidget;

namespace quorvel {

class OptionsHost {
public:
    virtual ~OptionsHost() = default;
    virtual void SetCDAutoPlay(bool enabled) = 0;
    virtual void SetScreenSaverSuspended(bool active) = 0;
    // The tag-defaults dialog, modal over `owner`; it stores its own settings.
    virtual void ShowTagDefaults(QWidget* owner) = 0;
    // The capabilities window of drive `drive` (1-based), modal over `owner`.
    virtual void ShowDriveCapabilities(QWidget* owner, int drive) = 0;
};

void SetOptionsHost(OptionsHost* host);
OptionsHost& CurrentOptionsHost();

}  // namespace quorvel

/*
 * Keeps the one host the options dialog calls, and answers with a do-nothing object while none is
 * installed.
 */
#include "shell/options/OptionsHost.h"

namespace quorvel {
namespace {

class NoHost final : public OptionsHost {
public:
    void SetCDAutoPlay(bool) override {}
    void SetScreenSaverSuspended(bool) override {}
    void ShowTagDefaults(QWidget*) override {}
    void ShowDriveCapabilities(QWidget*, int) override {}
};

OptionsHost* installed = nullptr;

}  // namespace

// Ownership stays with the caller; null brings back the do-nothing host.
void SetOptionsHost(OptionsHost* host) { installed = host; }

OptionsHost& CurrentOptionsHost() {
    static NoHost none;
    return installed ? *installed : none;
}

}  // namespace quorvel

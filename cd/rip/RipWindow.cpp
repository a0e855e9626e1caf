/*
 * Keeps a non-owning pointer to the installed window; null brings back the silent one.
 */
#include "cd/rip/RipWindow.h"

namespace quorvel {

namespace {

RipWindow* installed = nullptr;

}  // namespace

void SetRipWindow(RipWindow* window) { installed = window; }

RipWindow& CurrentRipWindow() {
    static SilentRipWindow none;
    return installed ? *installed : none;
}

}  // namespace quorvel

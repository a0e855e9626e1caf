#pragma once
// A private X server with no window manager, for the figures that watch real windows come up.

#include <string>

#include "ChildProcess.h"

namespace quorvel::bench {

class VirtualDisplay {
public:
    // Starts the server on a free display number; Name() is empty when it could not start.
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", as DISPLAY takes it.
    const std::string& Name() const { return name_; }

private:
    ChildProcess server_;
    std::string name_;
};

}  // namespace quorvel::bench

#pragma once
// A CD drive reached through the kernel's SG_IO pass-through on its block device (/dev/srN).
//
// Linux answers a failed command with a successful ioctl: the outcome is in the SCSI, host and driver status of
// the request header, and this layer turns those into a ScsiResult. The system calls are injectable so that the
// layers above can be tested "behind the ioctl" without a drive.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "os/Scsi.h"

namespace quorvel {

// The system calls the layer makes. The defaults are the real ones.
struct SgIoSystem {
    std::function<int(const char* path, int flags)> open;
    std::function<int(int fd)> close;
    std::function<int(int fd, unsigned long request, void* argument)> ioctl;
};

SgIoSystem DefaultSgIoSystem();

class SgIoDevice final : public ScsiDevice {
public:
    // Opens the device without waiting for a medium (a blocking open would lock the tray), read-write so that
    // MODE SELECT, SET CD SPEED and PREVENT ALLOW MEDIUM REMOVAL are allowed, else read-only. Null when neither
    // open succeeds; `error` then holds the errno of the last try.
    static std::unique_ptr<SgIoDevice> Open(const std::string& path, const SgIoSystem& system, int* error = nullptr);
    ~SgIoDevice() override;
    SgIoDevice(const SgIoDevice&) = delete;
    SgIoDevice& operator=(const SgIoDevice&) = delete;

    // False when only the read-only open succeeded.
    bool Writable() const { return writable_; }
    // Runs one command. `command.timeoutMs` goes to the kernel as it stands.
    ScsiResult Execute(const ScsiCommand& command) override;

private:
    SgIoDevice(int fd, bool writable, SgIoSystem system) : fd_(fd), writable_(writable), system_(std::move(system)) {}

    int fd_;
    bool writable_;
    SgIoSystem system_;
};

}  // namespace quorvel

#pragma once
// A stand-in for ioctl() on /dev/sg and /dev/sr descriptors: SG_IO requests are answered by a ScsiDevice
// registered for the descriptor, so the pass-through layer runs unchanged with a test drive behind it.
// The descriptor numbers are the test's choice; they need not be open.

#include <memory>

#include "os/Scsi.h"

namespace quorvel::testing {

using IoctlFunction = int (*)(int fd, unsigned long request, void* arg);

// SG_IO: honours dxfer_direction, dxfer_len, cmdp/cmd_len, sbp/mx_sb_len and timeout; fills status,
// masked_status, host_status, driver_status (DRIVER_SENSE with sense data), sb_len_wr, resid, duration and
// info, and returns 0 even when the command failed, as the kernel does. A device error other than a time-out
// (EPERM for an opcode the user may not send, ENODEV) makes it return -1 with errno. SG_GET_VERSION_NUM is
// answered; anything else, or an unregistered descriptor, fails with ENOTTY or EBADF.
int FakeSgIoctl(int fd, unsigned long request, void* arg);

void RegisterSgDevice(int fd, std::shared_ptr<ScsiDevice> device);
void UnregisterSgDevice(int fd);

class ScopedSgDevice {
public:
    ScopedSgDevice(int fd, std::shared_ptr<ScsiDevice> device) : fd_(fd) { RegisterSgDevice(fd, std::move(device)); }
    ~ScopedSgDevice() { UnregisterSgDevice(fd_); }
    ScopedSgDevice(const ScopedSgDevice&) = delete;
    ScopedSgDevice& operator=(const ScopedSgDevice&) = delete;

private:
    int fd_;
};

}  // namespace quorvel::testing

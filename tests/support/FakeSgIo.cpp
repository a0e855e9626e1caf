/*
 * Answers SG_IO requests in-process by looking the descriptor up in a map guarded by a mutex,
 * turning the request header into a ScsiCommand and turning the device's ScsiResult back into
 * header fields. The shared pointer is copied out under the lock and the command runs without it,
 * so a slow device does not hold up other descriptors, and unregistering in mid-command does not
 * destroy the device. Data goes through a private buffer, and a read copies back just the bytes
 * the device says it moved.
 */
#include "FakeSgIo.h"

#include <scsi/sg.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace quorvel::testing {
namespace {

// Linux's host and driver words (the kernel's DID_* and DRIVER_* values).
constexpr unsigned short kDidTimeOut = 0x03;
constexpr unsigned short kDriverTimeout = 0x06;
constexpr unsigned short kDriverSense = 0x08;
constexpr int kSgVersion = 30527;

std::mutex registryMutex;
// The caller must hold registryMutex for as long as it uses the returned map.
std::map<int, std::shared_ptr<ScsiDevice>>& Registry() {
    static std::map<int, std::shared_ptr<ScsiDevice>> devices;
    return devices;
}

int Fail(int error) {
    errno = error;
    return -1;
}

}  // namespace

void RegisterSgDevice(int fd, std::shared_ptr<ScsiDevice> device) {
    std::lock_guard lock(registryMutex);
    // Registering a descriptor again replaces its earlier device.
    Registry()[fd] = std::move(device);
}

void UnregisterSgDevice(int fd) {
    std::lock_guard lock(registryMutex);
    Registry().erase(fd);
}

int FakeSgIoctl(int fd, unsigned long request, void* arg) {
    std::shared_ptr<ScsiDevice> device;
    {
        std::lock_guard lock(registryMutex);
        auto it = Registry().find(fd);
        if (it == Registry().end()) return Fail(EBADF);
        device = it->second;
    }
    if (request == SG_GET_VERSION_NUM) {
        if (!arg) return Fail(EFAULT);
        *static_cast<int*>(arg) = kSgVersion;
        return 0;
    }
    if (request != SG_IO) return Fail(ENOTTY);
    auto* h = static_cast<sg_io_hdr_t*>(arg);
    if (!h) return Fail(EFAULT);
    if (h->interface_id != 'S') return Fail(ENOSYS);
    if (h->iovec_count != 0 || h->cmd_len == 0 || h->cmd_len > 16 || !h->cmdp) return Fail(EINVAL);
    if (h->dxfer_len > 0 && !h->dxferp && h->dxfer_direction != SG_DXFER_NONE) return Fail(EFAULT);

    ScsiCommand c;
    std::memcpy(c.cdb, h->cmdp, h->cmd_len);
    c.cdbLength = h->cmd_len;
    c.timeoutMs = h->timeout;
    std::vector<std::uint8_t> buffer;
    switch (h->dxfer_direction) {
        case SG_DXFER_NONE:
            break;
        case SG_DXFER_TO_DEV:
            c.direction = ScsiDirection::Out;
            buffer.assign(static_cast<std::uint8_t*>(h->dxferp), static_cast<std::uint8_t*>(h->dxferp) + h->dxfer_len);
            break;
        case SG_DXFER_FROM_DEV:
        case SG_DXFER_TO_FROM_DEV:
            // A bidirectional request is run as a read: the device gets a zeroed buffer, not the
            // caller's bytes.
            c.direction = ScsiDirection::In;
            buffer.assign(h->dxfer_len, 0);
            break;
        default:
            return Fail(EINVAL);
    }
    c.data = buffer.empty() ? nullptr : buffer.data();
    // Without a data phase the length is zero whatever dxfer_len says, so resid comes out as 0.
    c.dataLength = c.direction == ScsiDirection::None ? 0 : h->dxfer_len;

    const auto started = std::chrono::steady_clock::now();
    const ScsiResult r = device->Execute(c);
    h->duration = static_cast<unsigned int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
    // A time-out is not an ioctl failure: it goes on to the host and driver status below and
    // returns 0.
    if (r.error != 0 && r.error != ETIMEDOUT) return Fail(r.error);

    h->status = r.status;
    h->masked_status = static_cast<unsigned char>((r.status >> 1) & 0x7F);
    h->msg_status = 0;
    h->host_status = r.error == ETIMEDOUT ? kDidTimeOut : r.hostStatus;
    h->driver_status = r.error == ETIMEDOUT ? kDriverTimeout : r.driverStatus;
    h->sb_len_wr = 0;
    if (r.status == 0x02 && r.senseLength > 0) {
        h->driver_status |= kDriverSense;
        // Sense data is cut to the caller's room: 18 bytes with mx_sb_len 8 copies 8. A null sbp
        // copies none, yet the driver status still reports sense.
        const std::size_t n = std::min<std::size_t>(r.senseLength, h->sbp ? h->mx_sb_len : 0);
        if (n > 0) std::memcpy(h->sbp, r.sense, n);
        h->sb_len_wr = static_cast<unsigned char>(n);
    }
    std::uint32_t moved = 0;
    if (c.direction == ScsiDirection::In) {
        // The test keeps the unsigned subtraction from wrapping. With 2048 bytes asked, a residual
        // of 48 moves 2000, and a residual of 5000 moves none and gives resid 2048.
        moved = r.residual < c.dataLength ? c.dataLength - r.residual : 0;
        if (moved > 0) std::memcpy(h->dxferp, buffer.data(), moved);
    } else if (c.direction == ScsiDirection::Out) {
        moved = r.residual < c.dataLength ? c.dataLength - r.residual : 0;
    }
    h->resid = static_cast<int>(c.dataLength - moved);
    h->info = (h->status | h->host_status | h->driver_status) ? SG_INFO_CHECK : SG_INFO_OK;
    return 0;
}

}  // namespace quorvel::testing

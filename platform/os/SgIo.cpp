#include "os/SgIo.h"

#include <fcntl.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quorvel {

namespace {

// Kernel words of sg_io_hdr that this layer tells apart.
constexpr unsigned kHostTimedOut = 0x03;    // DID_TIME_OUT
constexpr unsigned kDriverTimedOut = 0x06;  // DRIVER_TIMEOUT, in the low nibble of driver_status
constexpr unsigned kDriverSense = 0x08;     // DRIVER_SENSE: only says that sense data came back

int DirectionOf(const ScsiCommand& command) {
    if (command.dataLength == 0 || command.data == nullptr) return SG_DXFER_NONE;
    return command.direction == ScsiDirection::Out ? SG_DXFER_TO_DEV : SG_DXFER_FROM_DEV;
}

}  // namespace

SgIoSystem DefaultSgIoSystem() {
    SgIoSystem system;
    system.open = [](const char* path, int flags) { return ::open(path, flags); };
    system.close = [](int fd) { return ::close(fd); };
    system.ioctl = [](int fd, unsigned long request, void* argument) { return ::ioctl(fd, request, argument); };
    return system;
}

std::unique_ptr<SgIoDevice> SgIoDevice::Open(const std::string& path, const SgIoSystem& system, int* error) {
    constexpr int kCommon = O_NONBLOCK | O_CLOEXEC;
    bool writable = true;
    int fd = system.open(path.c_str(), O_RDWR | kCommon);
    if (fd < 0) {
        // An ordinary user may hold only read access; most commands still work then.
        writable = false;
        fd = system.open(path.c_str(), O_RDONLY | kCommon);
    }
    if (fd < 0) {
        if (error) *error = errno;
        return nullptr;
    }
    if (error) *error = 0;
    return std::unique_ptr<SgIoDevice>(new SgIoDevice(fd, writable, system));
}

SgIoDevice::~SgIoDevice() {
    // A failing close of a device we only sent commands to loses nothing; there is nobody to tell.
    if (fd_ >= 0) static_cast<void>(system_.close(fd_));
}

ScsiResult SgIoDevice::Execute(const ScsiCommand& command) {
    ScsiResult result;
    sg_io_hdr_t header;
    std::memset(&header, 0, sizeof header);
    std::uint8_t cdb[sizeof command.cdb];
    std::memcpy(cdb, command.cdb, sizeof cdb);
    header.interface_id = 'S';
    header.cmd_len = std::min<std::uint8_t>(command.cdbLength, sizeof cdb);
    header.cmdp = cdb;
    header.dxfer_direction = DirectionOf(command);
    header.dxfer_len = header.dxfer_direction == SG_DXFER_NONE ? 0 : command.dataLength;
    header.dxferp = header.dxfer_direction == SG_DXFER_NONE ? nullptr : command.data;
    header.mx_sb_len = sizeof result.sense;
    header.sbp = result.sense;
    header.timeout = command.timeoutMs;

    if (system_.ioctl(fd_, SG_IO, &header) < 0) {
        // EPERM and EACCES: the kernel's command filter refused it (a read-only open, or a vendor command that
        // needs CAP_SYS_RAWIO). Either way the command never reached the drive.
        const int e = errno;
        result.error = (e == EPERM) ? EACCES : (e ? e : EIO);
        result.senseLength = 0;
        return result;
    }
    result.status = header.status;
    result.hostStatus = static_cast<std::uint8_t>(std::min<unsigned>(header.host_status, 0xFF));
    result.driverStatus = static_cast<std::uint8_t>(header.driver_status & ~kDriverSense & 0xFF);
    result.senseLength = std::min<std::uint8_t>(header.sb_len_wr, sizeof result.sense);
    result.residual = header.resid > 0 ? static_cast<std::uint32_t>(header.resid) : 0;
    if (header.host_status == kHostTimedOut || (header.driver_status & 0x0F) == kDriverTimedOut)
        result.error = ETIMEDOUT;
    return result;
}

}  // namespace quorvel

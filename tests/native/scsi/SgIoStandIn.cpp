/*
 * Plays the kernel for the tests: the functions handed out as an SgIoSystem lead back into one
 * object that maps paths to drives and descriptors to paths. A command finds its drive through its
 * descriptor, is recorded there, and gets an answer chosen by opcode and by the drive's switches.
 * A SCSI failure is reported as Linux does it: the ioctl returns 0 and the header holds status and
 * sense, while -1 with errno means the command did not reach the drive.
 */
#include "SgIoStandIn.h"

#include <fcntl.h>
#include <scsi/sg.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace korvane::test {

namespace {

// Writes fixed-format sense, cut to the caller's room. Byte 7 counts the bytes after it, 8 + 10 =
// 18, and masked_status is the status shifted right by one, 0x02 >> 1 = 1.
void Sense(sg_io_hdr_t& h, std::uint8_t key, std::uint8_t asc, std::uint8_t ascq) {
    std::uint8_t sense[18] = {};
    sense[0] = 0x70;
    sense[2] = key;
    sense[7] = 10;
    sense[12] = asc;
    sense[13] = ascq;
    const auto n = std::min<unsigned>(h.mx_sb_len, sizeof sense);
    std::memcpy(h.sbp, sense, n);
    h.sb_len_wr = static_cast<unsigned char>(n);
    h.status = 0x02;
    h.masked_status = 0x01;
    h.driver_status = 0x08;  // DRIVER_SENSE
}

}  // namespace

SgIoSystem SgIoStandIn::System() {
    // The functions capture this, so the object must outlive every copy of the system and stay in
    // place.
    SgIoSystem system;
    system.open = [this](const char* path, int flags) { return Open(path, flags); };
    system.close = [this](int fd) { return Close(fd); };
    system.ioctl = [this](int fd, unsigned long request, void* argument) { return Ioctl(fd, request, argument); };
    return system;
}

int SgIoStandIn::Open(const char* path, int flags) {
    auto it = drives_.find(path);
    if (it == drives_.end()) {
        errno = ENOENT;
        return -1;
    }
    // Recorded before the access check, so a refused read-write try is visible too; opens counts
    // only the successful ones.
    it->second.openFlags.push_back(flags);
    if (it->second.readOnlyAccess && (flags & O_ACCMODE) != O_RDONLY) {
        errno = EACCES;
        return -1;
    }
    ++it->second.opens;
    open_[next_] = path;
    return next_++;
}

int SgIoStandIn::Close(int fd) {
    if (open_.erase(fd) == 0) {
        errno = EBADF;
        return -1;
    }
    return 0;
}

int SgIoStandIn::Ioctl(int fd, unsigned long request, void* argument) {
    auto at = open_.find(fd);
    if (at == open_.end()) {
        errno = EBADF;
        return -1;
    }
    if (request != SG_IO) {
        errno = ENOTTY;
        return -1;
    }
    StandInDrive& d = drives_.at(at->second);
    auto& h = *static_cast<sg_io_hdr_t*>(argument);
    if (h.interface_id != 'S' || h.cmd_len == 0) {
        errno = EINVAL;
        return -1;
    }
    const std::uint8_t opcode = h.cmdp[0];
    if ((opcode == 0xD4 || opcode == 0xD8) && !d.rawIo) {
        errno = EPERM;  // the kernel's command filter
        return -1;
    }
    d.opcodes.push_back(opcode);
    d.timeouts.push_back(h.timeout);
    d.directions.push_back(h.dxfer_direction);
    h.status = 0;
    h.host_status = 0;
    h.driver_status = 0;
    h.sb_len_wr = 0;
    h.resid = 0;
    auto* data = static_cast<std::uint8_t*>(h.dxferp);
    // Handled before the unit attention, since a SCSI drive answers INQUIRY without clearing one.
    if (opcode == 0x12) {
        if (d.failInquiry) {
            Sense(h, 0x05, 0x24, 0x00);
            return 0;
        }
        std::uint8_t answer[96] = {0x05, 0x80, 0x05, 0x32, 91};
        std::memcpy(answer + 8, d.vendor.data(), std::min<std::size_t>(8, d.vendor.size()));
        std::memcpy(answer + 16, "IMAGE DRIVE     ", 16);
        std::memcpy(answer + 32, "1.60", 4);
        const auto n = std::min<unsigned>(h.dxfer_len, sizeof answer);
        std::memcpy(data, answer, n);
        // The part of the buffer not filled: a request for 252 bytes gets 96 and leaves 156.
        h.resid = static_cast<int>(h.dxfer_len - n);
        return 0;
    }
    if (d.unitAttention) {
        d.unitAttention = false;
        Sense(h, 0x06, 0x28, 0x00);  // not ready to ready change, medium may have changed
        return 0;
    }
    if (d.noDisc && (opcode == 0x00 || opcode == 0x43 || opcode == 0xBE)) {
        Sense(h, 0x02, 0x3A, 0x00);
        return 0;
    }
    if (h.dxfer_direction == SG_DXFER_FROM_DEV)
        for (unsigned i = 0; i < h.dxfer_len; ++i) data[i] = static_cast<std::uint8_t>(opcode + i);
    return 0;
}

CdDrive DriveAt(const std::string& name, int host, int channel, int target, int lun) {
    CdDrive drive;
    drive.name = name;
    drive.path = "/dev/" + name;
    drive.host = host;
    drive.channel = channel;
    drive.target = target;
    drive.lun = lun;
    return drive;
}

CdDriveLister ListerOf(std::vector<CdDrive> drives, int* calls) {
    // The list is captured by value, so each call returns the same drives; calls must outlive the
    // lister.
    return [drives, calls] {
        if (calls) ++*calls;
        return drives;
    };
}

}  // namespace korvane::test

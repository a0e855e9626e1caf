#pragma once
// One CD drive of the pass-through emulation, and how the drives are found and numbered.

#include <cstdint>
#include <memory>
#include <vector>

#include "os/CdDrives.h"
#include "os/Scsi.h"
#include "os/SgIo.h"

namespace korvane {

// How long the kernel lets one command run. Callers wait 15 s for a command; a slow drive spinning up a disc
// must not be cut off before that.
constexpr std::uint32_t kPassThroughTimeoutMs = 20000;
constexpr std::size_t kCachedInquiryLength = 36;

struct PassThroughDrive {
    quorvel::CdDrive drive;
    // The emulated ASPI address. Adapters are numbered densely from the kernel's sparse host numbers.
    std::uint8_t adapter = 0;
    std::uint8_t target = 0;
    std::uint8_t lun = 0;
    bool active = false;
    std::unique_ptr<quorvel::ScsiDevice> device;  // opened on the drive's first command, then kept
    std::uint8_t inquiry[kCachedInquiryLength] = {};
};

// Opens the drive, asks its INQUIRY data into the cache and closes it again. False when it does not answer.
bool ScanDrive(PassThroughDrive& entry, const quorvel::SgIoSystem& system);

// Opens the drive's device when it has none. False when it cannot be opened.
bool OpenDrive(PassThroughDrive& entry, const quorvel::SgIoSystem& system);

// Gives each distinct kernel host (and channel) an adapter number, 0 to n-1 in ascending order, and returns n.
std::uint8_t NumberAdapters(std::vector<PassThroughDrive>& drives);

}  // namespace korvane

#pragma once
// The kernel's view of the CD drives the pass-through reaches: which /dev/srN sits at which emulated ASPI
// address, why a drive that exists cannot be used, and whether a drive hangs on a parallel SCSI bus.

#include <QStringList>
#include <string>
#include <vector>

#include "cd/drives/AspiCommand.h"
#include "os/CdDrives.h"
#include "os/SgIo.h"

namespace quorvel {

struct KernelDrive {
    CdDrive Drive;
    ScsiAddress Address;
};

struct KernelDriveScan {
    std::vector<KernelDrive> Reachable;
    // One line per drive that exists but cannot be used: which, and why.
    QStringList Problems;
};

// Opens each listed drive and asks its INQUIRY, as the pass-through does when it starts, and numbers the
// adapters the way it documents: each distinct kernel host and channel, densely from 0 in ascending order.
KernelDriveScan ScanKernelDrives(const CdDriveLister& lister, const SgIoSystem& system);

// True when sysfs shows the drive's target on a parallel SCSI bus (the SPI transport class lists it).
bool OnParallelScsiBus(const CdDrive& drive, const std::string& spiTargetsFolder);

}  // namespace quorvel

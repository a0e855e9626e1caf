#pragma once
// The CD drives of the machine: the /dev/srN block devices and their SCSI addresses from sysfs.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

struct CdDrive {
    std::string name;  // "sr0": what the suite shows in place of a drive letter
    std::string path;  // "/dev/sr0"
    // The kernel's SCSI address host:channel:target:lun. Host numbers are sparse (one per controller port the
    // kernel ever saw), so a lone drive may well sit on host 6.
    int host = -1;
    int channel = 0;
    int target = 0;
    int lun = 0;
};

// Lists the drives, ordered by their number (sr2 before sr10). A drive whose address cannot be learned is left
// out: without an address it cannot be reached through an adapter number.
std::vector<CdDrive> ListCdDrives();

// The same, over other roots (tests): `devFolder` holds srN entries, `sysBlockFolder` holds srN/device links.
std::vector<CdDrive> ListCdDrives(const std::string& devFolder, const std::string& sysBlockFolder);

// "6:0:0:0" -> host 6, channel 0, target 0, lun 0. False for anything else.
bool ParseScsiAddress(std::string_view text, CdDrive& drive);

using CdDriveLister = std::function<std::vector<CdDrive>()>;

}  // namespace quorvel

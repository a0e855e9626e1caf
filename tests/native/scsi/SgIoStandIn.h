#pragma once
// A small stand-in for the kernel behind open() and ioctl(SG_IO): each path is a drive that answers INQUIRY,
// TEST UNIT READY and a few others, can hold a pending unit attention, refuse read-write opens or refuse raw
// vendor commands the way the kernel does for a user without CAP_SYS_RAWIO.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "os/CdDrives.h"
#include "os/SgIo.h"

namespace korvane::test {

using quorvel::CdDrive;
using quorvel::CdDriveLister;
using quorvel::SgIoSystem;

struct StandInDrive {
    std::string vendor = "QUORVEL ";
    bool readOnlyAccess = false;  // a read-write open fails with EACCES
    bool rawIo = false;           // vendor opcodes D4h/D8h allowed
    bool unitAttention = false;   // the next command other than INQUIRY reports a changed medium
    bool noDisc = false;          // medium commands report NOT READY, medium not present
    bool failInquiry = false;
    std::vector<std::uint8_t> opcodes;  // every CDB opcode that reached the drive, in order
    int opens = 0;
    std::vector<int> openFlags;
    std::vector<unsigned> timeouts;
    std::vector<int> directions;
};

class SgIoStandIn {
public:
    StandInDrive& Add(const std::string& path) { return drives_[path]; }
    StandInDrive& Drive(const std::string& path) { return drives_.at(path); }
    SgIoSystem System();
    int OpenDescriptors() const { return static_cast<int>(open_.size()); }

private:
    int Open(const char* path, int flags);
    int Close(int fd);
    int Ioctl(int fd, unsigned long request, void* argument);

    std::map<std::string, StandInDrive> drives_;
    std::map<int, std::string> open_;
    int next_ = 100;
};

// A lister over fixed drives: name, host, channel, target, lun; the path is /dev/<name>.
CdDriveLister ListerOf(std::vector<CdDrive> drives, int* calls = nullptr);
CdDrive DriveAt(const std::string& name, int host, int channel = 0, int target = 0, int lun = 0);

}  // namespace korvane::test

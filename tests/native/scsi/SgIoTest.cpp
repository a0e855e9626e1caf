// The SG_IO layer: how it opens a drive, and how the kernel's answer becomes a ScsiResult.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <scsi/sg.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "SgIoStandIn.h"
#include "os/CdDrives.h"
#include "os/SgIo.h"

namespace {

using quorvel::ScsiCommand;
using quorvel::ScsiDirection;
using quorvel::SgIoDevice;

TEST(SgIoDevice, OpensWithoutBlockingReadWriteElseReadOnly) {
    // Declared first so that it is destroyed last: the devices close their descriptors through it.
    korvane::test::SgIoStandIn fake;
    fake.Add("/dev/sr0");
    fake.Add("/dev/sr1").readOnlyAccess = true;

    auto writable = SgIoDevice::Open("/dev/sr0", fake.System());
    ASSERT_TRUE(writable);
    EXPECT_TRUE(writable->Writable());

    auto readOnly = SgIoDevice::Open("/dev/sr1", fake.System());
    ASSERT_TRUE(readOnly);
    EXPECT_FALSE(readOnly->Writable());
    // The fake records refused opens too, so both tries are here: read-write first, then read-only
    // after EACCES.
    const auto& flags = fake.Drive("/dev/sr1").openFlags;
    ASSERT_EQ(flags.size(), 2u);
    EXPECT_EQ(flags[0] & O_ACCMODE, O_RDWR);
    EXPECT_EQ(flags[1] & O_ACCMODE, O_RDONLY);
    for (int f : flags) EXPECT_TRUE(f & O_NONBLOCK);
    std::uint8_t data[8];
    ScsiCommand read;
    read.cdb[0] = 0x43;
    read.cdbLength = 10;
    read.direction = ScsiDirection::In;
    read.data = data;
    read.dataLength = sizeof data;
    EXPECT_TRUE(readOnly->Execute(read).Ok());

    int error = 0;
    EXPECT_FALSE(SgIoDevice::Open("/dev/sr9", fake.System(), &error));
    EXPECT_EQ(error, ENOENT);
    // Destroying a device must close its descriptor, and the failed open of sr9 must not leave one
    // either.
    writable.reset();
    readOnly.reset();
    EXPECT_EQ(fake.OpenDescriptors(), 0);
}

// A kernel whose one answer the test decides.
quorvel::SgIoSystem Answering(std::function<int(sg_io_hdr_t&)> answer, sg_io_hdr_t* seen = nullptr) {
    // Any path opens, as descriptor 3, and requests other than SG_IO fail without asking answer.
    // The header is copied after answer has run, so seen holds both what the device sent and what
    // was set in reply; seen must outlive the device.
    quorvel::SgIoSystem system;
    system.open = [](const char*, int) { return 3; };
    system.close = [](int) { return 0; };
    system.ioctl = [answer, seen](int, unsigned long request, void* argument) {
        if (request != SG_IO) return -1;
        auto& header = *static_cast<sg_io_hdr_t*>(argument);
        const int r = answer(header);
        if (seen) *seen = header;
        return r;
    };
    return system;
}

TEST(SgIoDevice, RequestHeaderCarriesTheCommand) {
    sg_io_hdr_t seen{};
    auto device = SgIoDevice::Open("/dev/sr0", Answering([](sg_io_hdr_t&) { return 0; }, &seen));
    std::uint8_t data[16];
    ScsiCommand command;
    command.cdb[0] = 0x55;  // MODE SELECT
    command.cdbLength = 10;
    command.direction = ScsiDirection::Out;
    command.data = data;
    command.dataLength = sizeof data;
    command.timeoutMs = 20000;
    EXPECT_TRUE(device->Execute(command).Ok());
    EXPECT_EQ(seen.interface_id, 'S');
    EXPECT_EQ(seen.cmd_len, 10);
    EXPECT_EQ(seen.dxfer_direction, SG_DXFER_TO_DEV);
    EXPECT_EQ(seen.dxfer_len, 16u);
    EXPECT_EQ(seen.dxferp, data);
    EXPECT_EQ(seen.timeout, 20000u);
    // Fixed-format sense as drives commonly send it is 18 bytes, and the kernel needs that much
    // room to return it whole.
    EXPECT_GE(seen.mx_sb_len, 18);

    // With no bytes to move, the direction must become NONE even though the command says In and
    // still has a data pointer.
    command.dataLength = 0;
    command.direction = ScsiDirection::In;
    EXPECT_TRUE(device->Execute(command).Ok());
    EXPECT_EQ(seen.dxfer_direction, SG_DXFER_NONE);
}

TEST(SgIoDevice, KernelOutcomesBecomeResults) {
    // One kernel answer and the result it must give. The error is an errno value, apart from the
    // SCSI status, and ok is separate because a failure may leave both at 0, as the bus error
    // does.
    struct Case {
        const char* what;
        std::function<int(sg_io_hdr_t&)> answer;
        bool ok;
        int error;
        std::uint8_t status, senseKey;
    };
    const Case cases[] = {
        {"good", [](sg_io_hdr_t&) { return 0; }, true, 0, 0, 0},
        {"check condition with sense",
         [](sg_io_hdr_t& h) {
             h.status = 0x02;
             h.driver_status = 0x08;
             h.sbp[0] = 0x70;
             h.sbp[2] = 0x06;
             h.sbp[12] = 0x28;
             h.sb_len_wr = 18;
             return 0;
         },
         false, 0, 0x02, 0x06},
        {"sense alone is no failure",
         [](sg_io_hdr_t& h) {
             // The driver byte says there is sense, but the SCSI status is still good, so the
             // command counts as done.
             h.driver_status = 0x08;
             return 0;
         },
         true, 0, 0, 0},
        {"adapter gave up",
         [](sg_io_hdr_t& h) {
             // The ioctl succeeds and the SCSI status is 0, so only host_status tells that the
             // command failed; a time-out also gets an errno value.
             h.host_status = 0x03;  // DID_TIME_OUT
             return 0;
         },
         false, ETIMEDOUT, 0, 0},
        {"bus error",
         [](sg_io_hdr_t& h) {
             h.host_status = 0x07;  // DID_ERROR
             return 0;
         },
         false, 0, 0, 0},
        {"command filter",
         [](sg_io_hdr_t&) {
             // EPERM comes out as EACCES, while ENODEV below passes unchanged.
             errno = EPERM;
             return -1;
         },
         false, EACCES, 0, 0},
        {"drive gone",
         [](sg_io_hdr_t&) {
             errno = ENODEV;
             return -1;
         },
         false, ENODEV, 0, 0},
    };
    for (const auto& c : cases) {
        auto device = SgIoDevice::Open("/dev/sr0", Answering(c.answer));
        ScsiCommand command;
        command.cdbLength = 6;
        const auto result = device->Execute(command);
        EXPECT_EQ(result.Ok(), c.ok) << c.what;
        EXPECT_EQ(result.error, c.error) << c.what;
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.SenseKey(), c.senseKey) << c.what;
    }
}

TEST(CdDrives, ListsDrivesInNumberOrderWithTheirAddresses) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time apart; anything an earlier run with that id
    // left is removed first.
    const fs::path root = fs::path(::testing::TempDir()) / ("cddrives." + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "dev");
    // sr10 must sort after sr2, by number and not by text, while sda and srx are not sr plus a
    // number and must be skipped.
    for (const char* name : {"sr0", "sr10", "sr2", "sr3", "sda", "srx"}) std::ofstream(root / "dev" / name).put('x');
    // The four numbers are host, channel, target and LUN, so 2:1:0:3 is channel 1, LUN 3.
    const struct {
        const char* drive;
        const char* address;
    } links[] = {{"sr0", "6:0:0:0"}, {"sr10", "1:0:1:0"}, {"sr2", "2:1:0:3"}, {"sr3", "host3"}};
    for (const auto& l : links) {
        fs::create_directories(root / "devices" / l.address);
        fs::create_directories(root / "sys" / l.drive);
        // As in sysfs, the address is found only in the name of the directory that the device link
        // leads to.
        fs::create_directory_symlink(root / "devices" / l.address, root / "sys" / l.drive / "device");
    }
    const auto drives = quorvel::ListCdDrives((root / "dev").string(), (root / "sys").string());
    ASSERT_EQ(drives.size(), 3u);  // sr3's address does not parse
    EXPECT_EQ(drives[0].name, "sr0");
    EXPECT_EQ(drives[0].host, 6);
    EXPECT_EQ(drives[1].name, "sr2");
    EXPECT_EQ(drives[1].path, (root / "dev" / "sr2").string());
    EXPECT_EQ(drives[1].channel, 1);
    EXPECT_EQ(drives[1].lun, 3);
    EXPECT_EQ(drives[2].name, "sr10");
    EXPECT_EQ(drives[2].target, 1);
    fs::remove_all(root);

    quorvel::CdDrive d;
    // The whole string must be four plain numbers: too few, too many, a letter, a trailing space
    // and a minus sign all fail.
    for (const char* bad : {"", "1:2:3", "1:2:3:4:5", "a:0:0:0", "1:0:0:0 ", "-1:0:0:0"})
        EXPECT_FALSE(quorvel::ParseScsiAddress(bad, d)) << bad;
}

}  // namespace

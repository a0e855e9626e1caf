// The pass-through emulation over a stand-in for SG_IO: drive discovery, adapter numbering, the ASPI answers
// and how failed commands come back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <scsi/sg.h>
#include <cstring>
#include <initializer_list>

#include "KorvaneACM.h"
#include "SgIoStandIn.h"
#include "os/Event.h"
#include "scsi/PassThrough.h"

namespace {

using korvane::test::DriveAt;
using korvane::test::ListerOf;

// The functions under test are free functions over state shared by the whole process, so each test
// starts and ends with a reset; otherwise one test's drives could show up in the next. The reset
// in TearDown runs while the fake still exists, which matters because the functions installed from
// it hold a pointer to it.
class PassThroughTest : public ::testing::Test {
protected:
    void SetUp() override { korvane::ResetPassThroughForTesting(); }
    void TearDown() override { korvane::ResetPassThroughForTesting(); }

    // Registers the paths before the list is moved into the lister, then initialises. The result
    // is the number of drives that answered, not of adapters. Add returns an existing entry
    // unchanged, so a test may set a drive's faults before calling this.
    int Start(std::vector<quorvel::CdDrive> drives) {
        for (const auto& d : drives) fake.Add(d.path);
        korvane::SetPassThroughForTesting(ListerOf(std::move(drives)), fake.System());
        return NTSCSIInit();
    }

    // Only builds the request; the test sends it. Target and LUN stay 0 from the zeroed struct,
    // and the buffer must live until the send. The CDB is copied without a length check, so it
    // must fit CDBByte.
    static SRB_ExecSCSICmd Exec(std::uint8_t adapter, std::initializer_list<std::uint8_t> cdb, void* data,
                                std::uint32_t length, std::uint8_t flags = SRB_DIR_IN) {
        SRB_ExecSCSICmd r{};
        r.SRB_Cmd = SC_EXEC_SCSI_CMD;
        r.SRB_HaId = adapter;
        r.SRB_Flags = flags;
        r.SRB_BufLen = length;
        r.SRB_BufPointer = data;
        r.SRB_SenseLen = SENSE_LEN;
        r.SRB_CDBLen = static_cast<std::uint8_t>(cdb.size());
        std::copy(cdb.begin(), cdb.end(), r.CDBByte);
        return r;
    }

    // Fills a zeroed block by byte offset, 0 for the command and 2 for the adapter, and reads the
    // answer from the same block. Copying it out with memcpy avoids viewing a byte array through a
    // struct pointer.
    static SRB_HAInquiry HostInquiry(std::uint8_t adapter) {
        std::uint8_t area[SRB_AREA_SIZE] = {};
        area[0] = SC_HA_INQUIRY;
        area[2] = adapter;
        NTSCSISendASPI32Command(area);
        SRB_HAInquiry out;
        std::memcpy(&out, area, sizeof out);
        return out;
    }

    static SRB_GDEVBlock DeviceType(std::uint8_t adapter, std::uint8_t target, std::uint8_t lun) {
        std::uint8_t area[SRB_AREA_SIZE] = {};
        area[0] = SC_GET_DEV_TYPE;
        area[2] = adapter;
        area[8] = target;
        area[9] = lun;
        NTSCSISendASPI32Command(area);
        SRB_GDEVBlock out;
        std::memcpy(&out, area, sizeof out);
        return out;
    }

    korvane::test::SgIoStandIn fake;
};

TEST_F(PassThroughTest, NoDriveMeansNoAdapters) {
    int listings = 0;
    korvane::SetPassThroughForTesting(ListerOf({}, &listings), fake.System());
    EXPECT_EQ(NTSCSIInit(), 0);
    // The high byte is the status and the low byte the adapter count: 0xE8 with 0 adapters here,
    // against 0x0101 for one working adapter.
    EXPECT_EQ(NTSCSIGetASPI32SupportInfo(), 0xE800u);
    EXPECT_EQ(IsUsingNTSCSI(), 0);
    EXPECT_EQ(HostInquiry(0).SRB_Status, SS_INVALID_HA);
    EXPECT_EQ(NTSCSIInit(), 0);
    // An empty result counts as initialised: the second call and the queries before it did not
    // list the drives again.
    EXPECT_EQ(listings, 1);
}

TEST_F(PassThroughTest, LoneDriveOnASparseHostIsAdapterZero) {
    ASSERT_EQ(Start({DriveAt("sr0", 6)}), 1);
    EXPECT_NE(IsUsingNTSCSI(), 0);
    EXPECT_EQ(NTSCSIGetASPI32SupportInfo(), 0x0101u);

    const auto ha = HostInquiry(0);
    EXPECT_EQ(ha.SRB_Status, SS_COMP);
    EXPECT_EQ(ha.HA_Count, 1);
    EXPECT_EQ(ha.HA_SCSI_ID, 7);
    EXPECT_EQ(std::memcmp(ha.HA_ManagerId, "Quorvel! ASPIHAL", 16), 0);
    EXPECT_EQ(std::memcmp(ha.HA_Identifier, "SCSI card    0\0\0", 16), 0);
    EXPECT_EQ(ha.HA_Unique[3], 8);
    // A 32-bit little-endian number: bytes 0, 0, 1, 0 make 1 << 16 = 65536.
    EXPECT_EQ(ha.HA_Unique[4] | ha.HA_Unique[5] << 8 | ha.HA_Unique[6] << 16 | ha.HA_Unique[7] << 24, 65536);

    const auto past = HostInquiry(1);
    EXPECT_EQ(past.SRB_Status, SS_INVALID_HA);
    EXPECT_EQ(past.HA_Count, 1);

    EXPECT_EQ(DeviceType(0, 0, 0).SRB_Status, SS_COMP);
    EXPECT_EQ(DeviceType(0, 0, 0).SRB_DeviceType, DTYPE_CDROM);
    // A wrong target, a wrong LUN, and the kernel's own host number 6, which must not work as an
    // adapter number.
    for (const auto& [a, t, l] : {std::tuple{0, 1, 0}, std::tuple{0, 0, 1}, std::tuple{6, 0, 0}}) {
        const auto none =
            DeviceType(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(t), static_cast<std::uint8_t>(l));
        EXPECT_EQ(none.SRB_Status, SS_NO_DEVICE) << a << ":" << t << ":" << l;
        EXPECT_EQ(none.SRB_DeviceType, DTYPE_UNKNOWN);
    }
}

TEST_F(PassThroughTest, AdaptersAreNumberedDenselyInHostOrder) {
    // Hosts 9, 2 and 2 become adapter 0 for host 2 and adapter 1 for host 9, although the drive on
    // host 9 is listed first. Init returns 3 for the drives, while the low byte below says 2
    // adapters.
    ASSERT_EQ(Start({DriveAt("sr0", 9), DriveAt("sr1", 2, 0, 1), DriveAt("sr2", 2)}), 3);
    EXPECT_EQ(NTSCSIGetASPI32SupportInfo(), 0x0102u);
    EXPECT_EQ(HostInquiry(1).HA_Identifier[13], '1');
    EXPECT_EQ(DeviceType(0, 0, 0).SRB_Status, SS_COMP);  // host 2, target 0
    EXPECT_EQ(DeviceType(0, 1, 0).SRB_Status, SS_COMP);  // host 2, target 1
    EXPECT_EQ(DeviceType(1, 0, 0).SRB_Status, SS_COMP);  // host 9
    EXPECT_EQ(DeviceType(2, 0, 0).SRB_Status, SS_NO_DEVICE);
}

TEST_F(PassThroughTest, DriveThatDoesNotAnswerInquiryIsLeftOut) {
    // Set before Start, because the INQUIRY is sent during initialisation. Host 4 has no other
    // drive, so it gets no adapter either.
    fake.Add("/dev/sr1").failInquiry = true;
    EXPECT_EQ(Start({DriveAt("sr0", 3), DriveAt("sr1", 4)}), 1);
    EXPECT_EQ(NTSCSIGetASPI32SupportInfo(), 0x0101u);
}

TEST_F(PassThroughTest, InitAndDeInitHappenOnce) {
    ASSERT_EQ(Start({DriveAt("sr0", 0)}), 1);
    EXPECT_EQ(NTSCSIInit(), 0);
    std::uint8_t data[8];
    auto unitReady = Exec(0, {0x00, 0, 0, 0, 0, 0}, data, 0);
    NTSCSISendASPI32Command(&unitReady);
    EXPECT_EQ(fake.OpenDescriptors(), 1);  // kept open after the first command
    EXPECT_EQ(NTSCSIDeInit(), -1);
    EXPECT_EQ(fake.OpenDescriptors(), 0);
    EXPECT_EQ(NTSCSIDeInit(), 0);
    EXPECT_EQ(NTSCSIGetASPI32SupportInfo(), 0xE800u);
}

TEST_F(PassThroughTest, CommandCompletesBeforeTheSendReturnsAndPostsOrSignals) {
    ASSERT_EQ(Start({DriveAt("sr0", 1)}), 1);
    // Static because a lambda that captures cannot become the plain function pointer the request
    // carries. The count is set to zero by hand, since statics keep their value if the test is
    // repeated in one process.
    static int posted = 0;
    static void* postedWith = nullptr;
    posted = 0;
    std::uint8_t toc[12] = {};
    auto request = Exec(0, {0x43, 0, 0, 0, 0, 0, 0, 0, 12, 0}, toc, sizeof toc, SRB_DIR_IN | SRB_POSTING);
    request.SRB_PostProc = reinterpret_cast<void*>(+[](void* r) {
        ++posted;
        postedWith = r;
    });
    EXPECT_EQ(NTSCSISendASPI32Command(&request), SS_PENDING);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(postedWith, &request);
    EXPECT_EQ(request.SRB_Status, SS_COMP);
    EXPECT_EQ(toc[0], 0x43);  // the fake fills with opcode + index
    EXPECT_EQ(fake.Drive("/dev/sr0").directions.back(), SG_DXFER_FROM_DEV);

    const auto event = quorvel::CreateEvent();
    auto signalled = Exec(0, {0x00, 0, 0, 0, 0, 0}, nullptr, 0, SRB_EVENT_NOTIFY);
    signalled.SRB_PostProc = reinterpret_cast<void*>(event);
    EXPECT_EQ(NTSCSISendASPI32Command(&signalled), SS_PENDING);
    // A wait of 0 does not block, so it succeeds only if the event was set before the send
    // returned.
    EXPECT_TRUE(quorvel::WaitEvent(event, 0));
    quorvel::CloseEvent(event);

    // No drive at the address: an error, still completed the same way.
    auto nowhere = Exec(0, {0x00, 0, 0, 0, 0, 0}, nullptr, 0, SRB_POSTING);
    nowhere.SRB_Target = 5;
    nowhere.SRB_PostProc = request.SRB_PostProc;
    EXPECT_EQ(NTSCSISendASPI32Command(&nowhere), SS_PENDING);
    EXPECT_EQ(nowhere.SRB_Status, SS_ERR);
    EXPECT_EQ(posted, 2);

    std::uint8_t area[SRB_AREA_SIZE] = {SC_RESET_DEV};
    // This command and a null request are refused through the return value, unlike the missing
    // drive above, which returns SS_PENDING and reports SS_ERR in the request.
    EXPECT_EQ(NTSCSISendASPI32Command(area), SS_ERR);
    EXPECT_EQ(NTSCSISendASPI32Command(nullptr), SS_ERR);
}

TEST_F(PassThroughTest, CheckConditionIsAnErrorWithItsSense) {
    ASSERT_EQ(Start({DriveAt("sr0", 0)}), 1);
    fake.Drive("/dev/sr0").noDisc = true;
    std::uint8_t toc[12];
    auto request = Exec(0, {0x43, 0, 0, 0, 0, 0, 0, 0, 12, 0}, toc, sizeof toc);
    request.SenseArea[14] = 0xAB;  // past the asked sense length
    request.SenseArea[15] = 0xAB;
    NTSCSISendASPI32Command(&request);
    EXPECT_EQ(request.SRB_Status, SS_ERR);
    EXPECT_EQ(request.SRB_TargStat, STATUS_CHKCOND);
    EXPECT_EQ(request.SenseArea[0], 0x70);
    EXPECT_EQ(request.SenseArea[2], 0x02);   // NOT READY
    EXPECT_EQ(request.SenseArea[12], 0x3A);  // medium not present
    EXPECT_EQ(request.SenseArea[14], 0xAB);
    EXPECT_EQ(request.SenseArea[15], 0xAB);
    // Not a changed medium: no second try.
    EXPECT_EQ(fake.Drive("/dev/sr0").opcodes, (std::vector<std::uint8_t>{0x12, 0x43}));
}

TEST_F(PassThroughTest, InquiryComesFromTheCacheAndFitsAShortBuffer) {
    ASSERT_EQ(Start({DriveAt("sr0", 0)}), 1);
    std::vector<std::uint8_t> shortBuffer(5);  // a heap block of exactly this size, for the address sanitizer
    auto request = Exec(0, {0x12, 0, 0, 0, 5, 0}, shortBuffer.data(), 5);
    NTSCSISendASPI32Command(&request);
    EXPECT_EQ(request.SRB_Status, SS_COMP);
    EXPECT_EQ(shortBuffer[0], 0x05);
    EXPECT_EQ(shortBuffer[1], 0x80);

    std::uint8_t full[96];
    // The fill shows which bytes were written: 8 vendor, 16 product and 4 revision bytes from
    // offset 8 end at 36, so full[36] must keep 0xEE.
    std::memset(full, 0xEE, sizeof full);
    auto whole = Exec(0, {0x12, 0, 0, 0, 96, 0}, full, sizeof full);
    NTSCSISendASPI32Command(&whole);
    EXPECT_EQ(std::memcmp(full + 8, "QUORVEL IMAGE DRIVE     1.60", 28), 0);
    EXPECT_EQ(full[36], 0xEE);  // only the cached 36 bytes
    EXPECT_EQ(fake.Drive("/dev/sr0").opcodes, std::vector<std::uint8_t>{0x12}) << "INQUIRY went to the drive";
}

TEST_F(PassThroughTest, ChangedMediumReopensTheDriveAndRetriesOnce) {
    ASSERT_EQ(Start({DriveAt("sr0", 0)}), 1);
    auto& drive = fake.Drive("/dev/sr0");
    auto ready = Exec(0, {0x00, 0, 0, 0, 0, 0}, nullptr, 0);
    NTSCSISendASPI32Command(&ready);
    const int opensBefore = drive.opens;
    // One-shot: the fake clears it on reporting it, and INQUIRY does not use it up, so the
    // repeated command succeeds.
    drive.unitAttention = true;
    std::uint8_t toc[12];
    auto request = Exec(0, {0x43, 0, 0, 0, 0, 0, 0, 0, 12, 0}, toc, sizeof toc);
    NTSCSISendASPI32Command(&request);
    EXPECT_EQ(request.SRB_Status, SS_COMP);
    EXPECT_GT(drive.opens, opensBefore);
    EXPECT_EQ(fake.OpenDescriptors(), 1);
    // The command that met the unit attention, the fresh INQUIRY, and the command again.
    EXPECT_EQ(drive.opcodes, (std::vector<std::uint8_t>{0x12, 0x00, 0x43, 0x12, 0x43}));
}

TEST_F(PassThroughTest, CommandTheKernelRefusesFailsCleanly) {
    ASSERT_EQ(Start({DriveAt("sr0", 0)}), 1);
    std::uint8_t audio[2352];
    auto request = Exec(0, {0xD4, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, audio, sizeof audio);
    NTSCSISendASPI32Command(&request);
    EXPECT_EQ(request.SRB_Status, SS_ERR);
    EXPECT_EQ(request.SRB_TargStat, 4);
    // One open for the INQUIRY at initialisation and one for the command; a third would be the
    // reopening that a changed medium causes.
    EXPECT_EQ(fake.Drive("/dev/sr0").opens, 2) << "a refused command is no reason to reopen";
}

TEST_F(PassThroughTest, EjectFirstAllowsMediumRemoval) {
    ASSERT_EQ(Start({DriveAt("sr0", 0)}), 1);
    // In byte 4, bit 1 asks to move the tray and bit 0 to start: 0x02 ejects, 0x03 loads. Only the
    // eject is preceded by 0x1E, the command that locks or frees the medium, since a locked drive
    // would refuse to eject.
    auto eject = Exec(0, {0x1B, 0, 0, 0, 0x02, 0}, nullptr, 0);
    NTSCSISendASPI32Command(&eject);
    auto load = Exec(0, {0x1B, 0, 0, 0, 0x03, 0}, nullptr, 0);
    NTSCSISendASPI32Command(&load);
    EXPECT_EQ(fake.Drive("/dev/sr0").opcodes, (std::vector<std::uint8_t>{0x12, 0x1E, 0x1B, 0x1B}));
    EXPECT_EQ(eject.SRB_Status, SS_COMP);
}

TEST_F(PassThroughTest, KernelGetsATimeOutNoShorterThanTheCallers) {
    ASSERT_EQ(Start({DriveAt("sr0", 0)}), 1);
    auto ready = Exec(0, {0x00, 0, 0, 0, 0, 0}, nullptr, 0);
    NTSCSISendASPI32Command(&ready);
    for (unsigned timeout : fake.Drive("/dev/sr0").timeouts) EXPECT_GE(timeout, 15000u);
    // Without O_NONBLOCK, Linux refuses to open a CD drive that has no disc.
    for (int flags : fake.Drive("/dev/sr0").openFlags) EXPECT_TRUE(flags & O_NONBLOCK);
}

}  // namespace

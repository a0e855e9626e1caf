/*
 * Runs reads against a FaultyDrive, which wraps an ImageDrive and adds the faults of a plan:
 * command dialects, displaced reads, bad sectors, limited speed and denied opcodes. The tests
 * compare what comes back with bytes cut straight from the synthetic BIN. Most send commands to
 * the device object through ReadWith; the last goes through FakeSgIoctl and checks how results map
 * onto the sg header and errno.
 */
#include <gtest/gtest.h>

#include <scsi/sg.h>
#include <cerrno>
#include <set>

#include "FakeSgIo.h"
#include "FaultyDrive.h"
#include "ImageDrive.h"
#include "ScsiRun.h"
#include "SyntheticDisc.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// The disc has 300 + 150 = 450 audio sectors, then 75 data sectors from 450 on. The folder is
// declared first, so it is destroyed after the image that was opened from it.
class FaultyDriveTest : public ::testing::Test {
protected:
    void SetUp() override {
        disc_ = MakeSyntheticDisc(folder_.Path(),
                                  {{TrackKind::Music, 300}, {TrackKind::NearSilence, 150}, {TrackKind::Data, 75}});
        image_ = std::make_shared<ImageDrive>(DiscImage::Open(disc_.cuePath, nullptr));
    }
    // The disc's bytes from a byte position, silence where the audio ends (here: at the data track).
    std::vector<std::uint8_t> Expected(std::int64_t from, std::size_t size) const {
        std::vector<std::uint8_t> out(size, 0);
        // The two audio tracks end at sector 300 + 150. Positions are signed, because a displaced
        // read at the start of the disc can begin below zero; those bytes are expected as silence
        // too.
        const std::int64_t audioEnd = 450 * 2352;
        for (std::size_t i = 0; i < size; ++i) {
            const std::int64_t at = from + static_cast<std::int64_t>(i);
            if (at >= 0 && at < audioEnd) out[i] = disc_.bin[static_cast<std::size_t>(at)];
        }
        return out;
    }

    TempFolder folder_;
    SyntheticDisc disc_;
    std::shared_ptr<ImageDrive> image_;
};

// Only two address bytes are filled, so lba must lie in 0 to 65535. The count sits at a different
// place per command: byte 8 for READ CD and the 10-byte commands, byte 9 for D8h. Each read
// expects full 2352-byte sectors.
Outcome ReadWith(ScsiDevice& d, std::uint8_t op, int lba, std::uint8_t count) {
    const auto b2 = static_cast<std::uint8_t>(lba >> 8);
    const auto b3 = static_cast<std::uint8_t>(lba);
    switch (op) {
        case 0xBE:
            return RunIn(d, {0xBE, 0, 0, 0, b2, b3, 0, 0, count, 0x10, 0, 0}, count * 2352u);
        case 0xD8:
            return RunIn(d, {0xD8, 0, 0, 0, b2, b3, 0, 0, 0, count, 0, 0}, count * 2352u);
        default:
            return RunIn(d, {op, 0, 0, 0, b2, b3, 0, 0, count, 0}, count * 2352u);
    }
}

}  // namespace

TEST_F(FaultyDriveTest, DialectsReadAudioOnlyTheirWay) {
    // The refusals come in two kinds: 0x20 means the dialect does not know the opcode, 0x64 means
    // it knows the command but will not read an audio track in the current mode.
    struct Case {
        const char* name;
        DriveDialect dialect;
        int selectDensity;  // -1: no MODE SELECT before the read
        std::uint8_t op;
        std::uint8_t asc;  // 0: the read works
    } const cases[] = {
        {"MMC, READ CD", DriveDialect::Mmc(), -1, 0xBE, 0},
        {"MMC, READ(10) in 2048-byte blocks", DriveDialect::Mmc(), -1, 0x28, 0x64},
        {"READ CD only, D4h", DriveDialect::ReadCdOnly(), -1, 0xD4, 0x20},
        {"D4h only, D4h", DriveDialect::D4Only(), -1, 0xD4, 0},
        {"D4h only, READ CD", DriveDialect::D4Only(), -1, 0xBE, 0x20},
        {"D4h only, READ(10) in 2352", DriveDialect::D4Only(), 0, 0x28, 0x64},
        {"D8h only, D8h", DriveDialect::D8Only(), -1, 0xD8, 0},
        {"D8h only, D4h", DriveDialect::D8Only(), -1, 0xD4, 0x20},
        {"D8h after MODE SELECT, without", DriveDialect::D8AfterModeSelect(), -1, 0xD8, 0x64},
        {"D8h after MODE SELECT, with", DriveDialect::D8AfterModeSelect(), 0, 0xD8, 0},
        {"READ(10) with density 82h, density 0", DriveDialect::Read10AfterModeSelect(0x82), 0, 0x28, 0x64},
        {"READ(10) with density 82h", DriveDialect::Read10AfterModeSelect(0x82), 0x82, 0x28, 0},
        {"READ(10) dialect, READ CD", DriveDialect::Read10AfterModeSelect(), 0, 0xBE, 0x20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh drive for each case, so that a block length or density selected in one does not
        // carry over into the next.
        FaultyDrive drive(std::make_shared<ImageDrive>(DiscImage::Open(disc_.cuePath, nullptr)),
                          {.dialect = c.dialect});
        if (c.selectDensity >= 0) {
            ASSERT_TRUE(SelectBlockLength(drive, 2352, static_cast<std::uint8_t>(c.selectDensity)).Ok());
        }
        const auto o = ReadWith(drive, c.op, 20, 4);
        EXPECT_EQ(o.Asc(), c.asc);
        if (c.asc == 0) {
            EXPECT_EQ(o.data, Expected(20 * 2352, 4 * 2352));
        }
    }

    FaultyDrive swapped(image_, {.dialect = DriveDialect::Read10AfterModeSelect(-1, true)});
    ASSERT_TRUE(SelectBlockLength(swapped, 2352).Ok());
    auto o = ReadWith(swapped, 0x28, 20, 2);
    auto expected = Expected(20 * 2352, 2 * 2352);
    // The BIN holds 16-bit little-endian samples, so swapping each byte pair gives the big-endian
    // form. The size is even, which keeps i + 1 in range.
    for (std::size_t i = 0; i < expected.size(); i += 2) std::swap(expected[i], expected[i + 1]);
    EXPECT_EQ(o.data, expected) << "big-endian samples";
    // Back to 2048-byte blocks, so that READ(10) returns the user data of sector 0x01C2 = 450. In
    // the raw BIN sector that data follows 16 bytes of sync and header.
    SelectBlockLength(swapped, 2048);
    o = RunIn(swapped, {0x28, 0, 0, 0, 0x01, 0xC2, 0, 0, 1, 0}, 2048);  // the data track is left alone
    ASSERT_TRUE(o.Ok());
    EXPECT_TRUE(std::equal(o.data.begin(), o.data.end(), disc_.bin.begin() + 450 * 2352 + 16));
}

TEST_F(FaultyDriveTest, JitterDisplacesEachReadWithinItsBound) {
    FaultyDrive drive(image_, {.jitterFrames = 600, .seed = 7});
    std::set<int> seen;
    // A frame is 4 bytes, so 600 frames are 2400 bytes, a little over one sector. Sectors 0 and 1
    // can therefore reach before the disc, 297 can cross the track boundary at 300, and 446 can
    // run past the audio end at 450.
    for (int lba : {0, 1, 100, 200, 250, 297, 420, 446}) {
        const std::uint8_t count = lba > 440 ? 4 : 3;
        const auto o = ReadWith(drive, 0xBE, lba, count);
        ASSERT_TRUE(o.Ok());
        const int shift = drive.LastDisplacement();
        EXPECT_LE(std::abs(shift), 600);
        seen.insert(shift);
        EXPECT_EQ(o.data, Expected(lba * 2352 + shift * 4, count * 2352u)) << "at " << lba;
    }
    // More than four different shifts in eight reads show that the displacement varies from read
    // to read and is not one constant offset.
    EXPECT_GT(seen.size(), 4u);
}

TEST_F(FaultyDriveTest, BadSectorsLatencyAndSpeed) {
    FaultyDrive drive(image_, {.badSectors = {{50, 2}, {60, kAlwaysBad}}, .speedLimitX = 48, .deniedOpcodes = {0xD4}});
    // The read covers sectors 48 to 51 and so meets sector 50, which is planned to fail twice.
    // Each attempt uses up one failure, and the third read succeeds. Sector 60 keeps failing
    // however often it is tried.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto o = ReadWith(drive, 0xBE, 48, 4);
        EXPECT_EQ(o.Key(), kSenseMediumError);
        EXPECT_EQ(o.Asc(), 0x11);
        EXPECT_EQ(o.result.sense[6], 50) << "the information field names the sector";
    }
    EXPECT_TRUE(ReadWith(drive, 0xBE, 48, 4).Ok()) << "a retry gets through at last";
    for (int attempt = 0; attempt < 3; ++attempt) EXPECT_EQ(ReadWith(drive, 0xBE, 60, 1).Key(), kSenseMediumError);
    // A denied opcode fails as a system error, before there is any sense data to look at.
    EXPECT_EQ(ReadWith(drive, 0xD4, 0, 1).result.error, EPERM);

    // 48x is 3600 sectors a second: 360 sectors take the drive 100 ms, and the caller waits for them.
    const auto before = drive.DriveTime();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(ReadWith(drive, 0xBE, 100 + i * 36, 36).Ok());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_EQ(drive.DriveTime() - before, std::chrono::milliseconds(100));
}

TEST_F(FaultyDriveTest, AnswersBehindTheSgIoCall) {
    // The device answers on descriptor 1000 while sr0 lives. FaultPlan is spelled out because
    // make_shared cannot deduce a type from a braced list.
    ScopedSgDevice sr0(1000, std::make_shared<FaultyDrive>(image_, FaultPlan{.deniedOpcodes = {0xD8}}));
    int version = 0;
    EXPECT_EQ(FakeSgIoctl(1000, SG_GET_VERSION_NUM, &version), 0);
    EXPECT_GE(version, 30000);

    std::uint8_t cdb[12] = {0xBE, 0, 0, 0, 0, 10, 0, 0, 2, 0x10, 0, 0};
    // Room for three sectors while the command asks for two, so one sector, 2352 bytes, must come
    // back as the residual.
    std::vector<std::uint8_t> data(3 * 2352);
    // Shorter than the 18 bytes of usual fixed-format sense, to test that the copy is cut to
    // mx_sb_len.
    std::uint8_t sense[8] = {};
    sg_io_hdr_t h{};
    h.interface_id = 'S';
    h.dxfer_direction = SG_DXFER_FROM_DEV;
    h.cmd_len = sizeof cdb;
    h.cmdp = cdb;
    h.dxferp = data.data();
    h.dxfer_len = static_cast<unsigned int>(data.size());
    h.sbp = sense;
    h.mx_sb_len = sizeof sense;
    h.timeout = 15000;
    ASSERT_EQ(FakeSgIoctl(1000, SG_IO, &h), 0);
    EXPECT_EQ(h.status, 0);
    EXPECT_EQ(h.info & SG_INFO_OK_MASK, SG_INFO_OK);
    EXPECT_EQ(h.resid, 2352);
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + 2 * 2352, disc_.bin.begin() + 10 * 2352));

    cdb[2] = 0x7F;  // far past the lead-out: the call succeeds, the command does not
    ASSERT_EQ(FakeSgIoctl(1000, SG_IO, &h), 0);
    EXPECT_EQ(h.status, 0x02);
    EXPECT_EQ(h.masked_status, 0x01) << "CHECK CONDITION, shifted";
    EXPECT_TRUE(h.driver_status & 0x08) << "DRIVER_SENSE";
    EXPECT_EQ(h.sb_len_wr, sizeof sense) << "no more sense than the buffer holds";
    EXPECT_EQ(sense[2] & 0x0F, kSenseIllegalRequest);
    EXPECT_EQ(h.resid, static_cast<int>(data.size()));

    // The header still points at cdb, so changing the byte changes the command. The address is
    // still out of range, but the refusal comes first and no sense is involved.
    cdb[0] = 0xD8;
    errno = 0;
    EXPECT_EQ(FakeSgIoctl(1000, SG_IO, &h), -1);
    EXPECT_EQ(errno, EPERM) << "a vendor opcode without raw I/O rights";
    // No device is registered on 1001.
    EXPECT_EQ(FakeSgIoctl(1001, SG_IO, &h), -1);
    EXPECT_EQ(errno, EBADF);

    std::uint8_t unit[6] = {0x1B, 0, 0, 0, 0x02, 0};  // eject: no data phase
    // Cleared so that the data and sense pointers of the reads do not leak into a command without
    // a data phase.
    h = sg_io_hdr_t{};
    h.interface_id = 'S';
    h.dxfer_direction = SG_DXFER_NONE;
    h.cmd_len = sizeof unit;
    h.cmdp = unit;
    ASSERT_EQ(FakeSgIoctl(1000, SG_IO, &h), 0);
    EXPECT_EQ(h.status, 0);
    // image_ is the same drive that FaultyDrive wraps, so the eject shows here.
    EXPECT_TRUE(image_->TrayOpen());
}

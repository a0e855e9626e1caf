// The whole path a real drive's commands take: gateway, pass-through, SG_IO layer and the kernel's ioctl, with
// the shared drive model answering behind the ioctl.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "DiscImage.h"
#include "FakeSgIo.h"
#include "FaultyDrive.h"
#include "ImageDrive.h"
#include "KorvaneACM.h"
#include "SyntheticDisc.h"
#include "os/Event.h"
#include "scsi/Gateway.h"
#include "scsi/PassThrough.h"

namespace {

constexpr int kDescriptor = 4321;

class DriveModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        korvane::ResetGatewayForTesting();
        korvane::ResetPassThroughForTesting();
        korvane::SetManagerNameForTesting("/nonexistent/wnaspi32.so");
        disc = quorvel::testing::MakeSyntheticDisc(folder.Path(), {{quorvel::testing::TrackKind::Music, 75, "One"},
                                                                   {quorvel::testing::TrackKind::Music, 75, "Two"}});
        std::string error;
        image = quorvel::DiscImage::Open(disc.cuePath, &error);
        ASSERT_TRUE(image) << error;
        event = quorvel::CreateEvent();
    }
    void TearDown() override {
        korvane::ResetGatewayForTesting();
        korvane::ResetPassThroughForTesting();
        quorvel::CloseEvent(event);
    }

    // Puts `device` behind /dev/sr0 on host 5.
    void Install(std::shared_ptr<quorvel::ScsiDevice> device) {
        registration = std::make_unique<quorvel::testing::ScopedSgDevice>(kDescriptor, std::move(device));
        quorvel::SgIoSystem system;
        system.open = [](const char*, int) { return kDescriptor; };
        system.close = [](int) { return 0; };
        system.ioctl = &quorvel::testing::FakeSgIoctl;
        quorvel::CdDriveLister lister = [] {
            quorvel::CdDrive drive;
            drive.name = "sr0";
            drive.path = "/dev/sr0";
            drive.host = 5;
            return std::vector<quorvel::CdDrive>{drive};
        };
        korvane::SetPassThroughForTesting(lister, system);
    }

    // One command the way the main program sends it: through the gateway, waiting on an event.
    SRB_ExecSCSICmd Send(std::initializer_list<std::uint8_t> cdb, std::vector<std::uint8_t>& data) {
        SRB_ExecSCSICmd r{};
        r.SRB_Cmd = SC_EXEC_SCSI_CMD;
        r.SRB_Flags = SRB_DIR_IN | SRB_EVENT_NOTIFY;
        r.SRB_BufLen = static_cast<std::uint32_t>(data.size());
        r.SRB_SenseLen = SENSE_LEN;
        r.SRB_CDBLen = static_cast<std::uint8_t>(cdb.size());
        std::copy(cdb.begin(), cdb.end(), r.CDBByte);
        quorvel::ResetEvent(event);
        EXPECT_EQ(Korvane_SendASPI32Command(&r, data.data(), reinterpret_cast<void*>(event)), SS_PENDING);
        EXPECT_TRUE(quorvel::WaitEvent(event, 15000));
        Korvane_GetBuffer(&r, data.data());
        return r;
    }

    quorvel::testing::TempFolder folder;
    quorvel::testing::SyntheticDisc disc;
    std::shared_ptr<quorvel::DiscImage> image;
    std::unique_ptr<quorvel::testing::ScopedSgDevice> registration;
    quorvel::EventHandle event = quorvel::kNoEvent;
};

TEST_F(DriveModelTest, DriveIsFoundAndReadsTheImagesBytes) {
    auto drive = std::make_shared<quorvel::ImageDrive>(image);
    Install(drive);
    std::vector<std::uint8_t> inquiry(36);
    ASSERT_EQ(Send({0x12, 0, 0, 0, 36, 0}, inquiry).SRB_Status, SS_COMP);
    EXPECT_EQ(std::memcmp(inquiry.data() + 8, "QUORVEL", 7), 0);
    EXPECT_EQ(NTSCSIGetASPI32SupportInfo(), 0x0101u);

    std::vector<std::uint8_t> toc(804);
    const auto read = Send({0x43, 0, 0, 0, 0, 0, 0, 0x03, 0x24, 0}, toc);
    ASSERT_EQ(read.SRB_Status, SS_COMP);
    EXPECT_EQ(toc[2], 1);
    EXPECT_EQ(toc[3], 2);

    // Sector 80 (in track two) with READ CD: the image's bytes exactly.
    std::vector<std::uint8_t> sector(2352);
    ASSERT_EQ(Send({0xBE, 0x04, 0, 0, 0, 80, 0, 0, 1, 0x10, 0, 0}, sector).SRB_Status, SS_COMP);
    ASSERT_GE(disc.bin.size(), 81u * 2352);
    EXPECT_TRUE(std::equal(sector.begin(), sector.end(), disc.bin.begin() + 80 * 2352));
}

TEST_F(DriveModelTest, TakingTheDiscOutIsAChangeThenNotReadyWithSense) {
    auto drive = std::make_shared<quorvel::ImageDrive>(image);
    Install(drive);
    std::vector<std::uint8_t> toc(804);
    ASSERT_EQ(Send({0x43, 0, 0, 0, 0, 0, 0, 0x03, 0x24, 0}, toc).SRB_Status, SS_COMP);
    drive->ChangeDisc(image);  // same disc, put in again: one unit attention, then fine
    EXPECT_EQ(Send({0x43, 0, 0, 0, 0, 0, 0, 0x03, 0x24, 0}, toc).SRB_Status, SS_COMP);
    drive->ChangeDisc(nullptr);
    const auto empty = Send({0x43, 0, 0, 0, 0, 0, 0, 0x03, 0x24, 0}, toc);
    EXPECT_EQ(empty.SRB_Status, SS_ERR);
    EXPECT_EQ(empty.SRB_TargStat, STATUS_CHKCOND);
    EXPECT_EQ(empty.SenseArea[2] & 0x0F, 0x02);
    EXPECT_EQ(empty.SenseArea[12], 0x3A);
}

TEST_F(DriveModelTest, VendorReadRefusedByTheSystemFailsCleanly) {
    quorvel::testing::FaultPlan plan;
    plan.deniedOpcodes = {0xD4, 0xD8};
    plan.dialect = quorvel::testing::DriveDialect::D4Only();
    Install(std::make_shared<quorvel::testing::FaultyDrive>(std::make_shared<quorvel::ImageDrive>(image), plan));
    std::vector<std::uint8_t> sector(2352);
    const auto refused = Send({0xD4, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, sector);
    EXPECT_EQ(refused.SRB_Status, SS_ERR);
    EXPECT_EQ(refused.SRB_TargStat, 4);
    std::vector<std::uint8_t> toc(804);
    EXPECT_EQ(Send({0x43, 0, 0, 0, 0, 0, 0, 0x03, 0x24, 0}, toc).SRB_Status, SS_COMP) << "the drive is still usable";
}

}  // namespace

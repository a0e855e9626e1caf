// The drive layer over the pass-through, with test drives behind a stand-in for SG_IO: a lone drive on a
// sparse host, the read profile of drives that still carry an old vendor's name, and drives that cannot be
// opened.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <cerrno>
#include <fstream>
#include <map>

#include "DiscImage.h"
#include "DriveFixture.h"
#include "FakeSgIo.h"
#include "ImageDrive.h"
#include "SyntheticDisc.h"
#include "cd/dialogs/DriveDialogs.h"
#include "cd/drives/Player.h"

namespace quorvel {
namespace {

using testing::ScopedSgDevice;

// The path made here is the key under which the tests list the drive in their descriptor and
// refusal maps.
CdDrive At(const std::string& name, int host) {
    CdDrive d;
    d.name = name;
    d.path = "/dev/" + name;
    d.host = host;
    return d;
}

// A test ties an image drive to a descriptor number with ScopedSgDevice and gives Start the same
// number for the drive's path. Opening the path then yields the number, and commands sent to it
// reach the image drive. The two numbers must agree.
class PassThroughDriveTest : public testing::DriveTest {
protected:
    // Drives by path: a descriptor for those that open, an errno for those that do not.
    void Start(std::vector<CdDrive> drives, std::map<std::string, int> fds, std::map<std::string, int> refusals) {
        SgIoSystem system;
        // The maps are captured by value because the function is called long after Start has
        // returned and its parameters are gone.
        system.open = [fds, refusals](const char* path, int) {
            if (auto it = fds.find(path); it != fds.end()) return it->second;
            auto refused = refusals.find(path);
            // A path in neither map fails with ENOENT, like a device node that does not exist.
            errno = refused != refusals.end() ? refused->second : ENOENT;
            return -1;
        };
        // The descriptors are invented numbers such as 40, so a real close could hit a file the
        // test process has open.
        system.close = [](int) { return 0; };
        system.ioctl = [](int fd, unsigned long request, void* arg) { return testing::FakeSgIoctl(fd, request, arg); };
        const CdDriveLister lister = [drives] { return drives; };
        // Both layers get the same lister and system calls, so they cannot disagree about which
        // drives exist.
        korvane::SetPassThroughForTesting(lister, system);
        SetDriveEnvironmentForTesting({lister, system, spi_.path().toStdString()});
    }
    std::shared_ptr<ImageDrive> Drive(const std::string& vendor) {
        std::string error;
        auto disc = DiscImage::Open(
            testing::MakeSyntheticDisc(Folder(), {{testing::TrackKind::Music, 150}}, {}, {}, 1, vendor).cuePath,
            &error);
        // Vendor, model and revision together form the name under which a drive is shown and its
        // settings are stored, such as "SONY CD-ROM DRIVE 1.00".
        return std::make_shared<ImageDrive>(disc, ImageDriveIdentity{vendor, "CD-ROM DRIVE", "1.00"});
    }
    // Only the file's name counts; it stays empty. The numbers must begin with the drive's host,
    // so "2:0:0" belongs to a drive made with host 2.
    void MarkParallelScsi(const std::string& target) {
        std::ofstream(spi_.filePath(QString::fromStdString("target" + target)).toStdString()) << "";
    }

    // Stands in for the folder that lists parallel SCSI targets. While it is empty, no drive
    // counts as being on such a bus.
    QTemporaryDir spi_;
};

TEST_F(PassThroughDriveTest, LoneDriveOnASparseHost) {
    ScopedSgDevice device(40, Drive("QUORVEL"));
    Start({At("sr0", 6)}, {{"/dev/sr0", 40}}, {});
    ASSERT_TRUE(ASPIInitialize());
    EXPECT_EQ(ActiveTransport(), DriveTransport::PassThrough);
    ASSERT_EQ(ASPIGetDriveCount(), 1);
    const DriveRecord* d = DriveAt(1);
    // The adapter is 0 although the host is 6: gaps in the host numbers do not show in the adapter
    // numbers.
    EXPECT_EQ(d->Adapter, 0);
    EXPECT_EQ(d->DriveLetter, QStringLiteral("sr0"));
    EXPECT_EQ(d->UseItLike, QStringLiteral("ATAPI"));
    EXPECT_EQ(ASPIGetDriveNameString(1), QStringLiteral("sr0:  QUORVEL CD-ROM DRIVE 1.00"));
    ASSERT_EQ(ASPISelectByIndex(1, true), 1);
    EXPECT_EQ(CurrentToc().Disc.TrackCount, 1);
}

TEST_F(PassThroughDriveTest, OldVendorNamesReadWithReadCdUnlessOnAParallelScsiBus) {
    for (const char* vendor : {"MATSHITA", "SONY", "TEAC", "HP"}) {
        for (const bool parallel : {false, true}) {
            Fresh();
            // The marker of the previous vendor's parallel round would otherwise still be there in
            // this vendor's ATAPI round.
            QDir(spi_.path()).removeRecursively();
            QDir().mkpath(spi_.path());
            if (parallel) MarkParallelScsi("2:0:0");
            // Declared inside the loop, so descriptor 41 is given up at the end of each round
            // before the next drive takes it.
            ScopedSgDevice device(41, Drive(vendor));
            Start({At("sr0", 2)}, {{"/dev/sr0", 41}}, {});
            ASSERT_EQ(ASPIGetDriveCount(), 1) << vendor;
            EXPECT_EQ(DriveAt(1)->UseItLike, parallel ? QString::fromLatin1(vendor) : QStringLiteral("ATAPI"))
                << vendor << (parallel ? " on parallel SCSI" : " on ATAPI");
        }
    }
}

TEST_F(PassThroughDriveTest, StoredProfileWins) {
    ScopedSgDevice device(42, Drive("SONY"));
    // Stored before Start so that it is there when the drives are looked for. Without it a SONY
    // drive off a parallel bus would come out as ATAPI.
    WriteSetting(QString::fromLatin1(kProgramTitle), QStringLiteral("SONY CD-ROM DRIVE 1.00"),
                 QStringLiteral("UseItLike"), QStringLiteral("PLEXTOR"));
    Start({At("sr0", 0)}, {{"/dev/sr0", 42}}, {});
    ASSERT_EQ(ASPIGetDriveCount(), 1);
    EXPECT_EQ(DriveAt(1)->UseItLike, QStringLiteral("PLEXTOR"));
}

TEST_F(PassThroughDriveTest, DriveThatCannotBeOpenedIsNamedInTheLog) {
    ScopedSgDevice device(43, Drive("QUORVEL"));
    Start({At("sr0", 1), At("sr1", 3)}, {{"/dev/sr0", 43}}, {{"/dev/sr1", EACCES}});
    // The refused drive is left out of the count, and the one that opens is still usable.
    ASSERT_EQ(ASPIGetDriveCount(), 1);
    const QString log = LogText();
    EXPECT_TRUE(log.contains(QStringLiteral("sr1 (/dev/sr1) cannot be opened: Permission denied")))
        << log.toStdString();
}

TEST_F(PassThroughDriveTest, NoUsableDriveIsNoTransportButSaysWhy) {
    Start({At("sr0", 0)}, {}, {{"/dev/sr0", EACCES}});
    EXPECT_FALSE(ASPIInitialize());
    EXPECT_TRUE(LogText().contains(QStringLiteral("sr0 (/dev/sr0) cannot be opened")));
}

TEST_F(PassThroughDriveTest, RefusedResetIsReportedAsFailed) {
    ScopedSgDevice device(44, Drive("QUORVEL"));
    Start({At("sr0", 0)}, {{"/dev/sr0", 44}}, {});
    ASSERT_EQ(ASPIGetDriveCount(), 1);
    // The pass-through has no bus reset to give.
    EXPECT_FALSE(ASPIResetDevice(0, 0, 0));
    // The same refusal by way of the dialog's texts: "x" is no number, and the answer is still the
    // plain failure message.
    EXPECT_EQ(ResetFromTexts(QStringLiteral("x"), QStringLiteral("0"), QStringLiteral("0")),
              QStringLiteral("SCSI reset failed"));
}

}  // namespace
}  // namespace quorvel

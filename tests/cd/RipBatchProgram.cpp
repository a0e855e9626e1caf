// A batch of rips, as the program runs one from the audio pool, for the crash test: it rips every audio track
// of the disc named in RIP_BATCH_CUE into RIP_BATCH_MUSIC through a drive limited to RIP_BATCH_SPEED x, and
// takes up the queue file a killed run left; with RIP_BATCH_ENCODED it encodes to MP3 there while reading,
// with RIP_BATCH_COMPRESS it compresses each WAV file there after its rip and erases it. Like the program, it
// first removes what killed runs left behind. Exit 0 when the pool is empty at the end.
#include <QCoreApplication>
#include <QFile>

#include <cstdlib>
#include <memory>

#include "DiscImage.h"
#include "FakeSgIo.h"
#include "FaultyDrive.h"
#include "ImageDrive.h"
#include "audio/naming/NamePatterns.h"
#include "cd/disc/CurrentDisc.h"
#include "cd/drives/DriveLayer.h"
#include "cd/pool/AudioPool.h"
#include "cd/pool/AudioQueueFile.h"
#include "cd/pool/PoolRunner.h"
#include "cd/pool/QueueJournal.h"
#include "cd/rip/RipDriver.h"
#include "foundation/FileChecks.h"
#include "foundation/Log.h"
#include "foundation/ProgramSettings.h"
#include "foundation/StaleTemporaries.h"
#include "scsi/PassThrough.h"

using namespace quorvel;

namespace {

constexpr int kFd = 50;

QString Env(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::string error;
    auto disc = DiscImage::Open(Env("RIP_BATCH_CUE").toStdString(), &error);
    if (!disc) return 3;
    testing::FaultPlan plan;
    plan.speedLimitX = Env("RIP_BATCH_SPEED").toInt();
    auto drive = std::make_shared<testing::FaultyDrive>(std::make_shared<ImageDrive>(disc), plan);
    testing::RegisterSgDevice(kFd, drive);
    SgIoSystem system;
    system.open = [](const char* path, int) { return std::string(path) == "/dev/sr0" ? kFd : -1; };
    system.close = [](int) { return 0; };
    system.ioctl = [](int fd, unsigned long request, void* arg) { return testing::FakeSgIoctl(fd, request, arg); };
    CdDrive cd;
    cd.name = "sr0";
    cd.path = "/dev/sr0";
    const CdDriveLister lister = [cd] { return std::vector<CdDrive>{cd}; };
    korvane::SetPassThroughForTesting(lister, system);
    SetDriveEnvironmentForTesting({lister, system, "/nonexistent"});

    AppSettings.General.LogFilePath = DefaultLogFilePath();
    AppSettings.General.LogLevel = 5;
    AppSettings.General.LogSizeLimit = kMinLogSizeLimit;
    InitNamePatterns();
    AppSettings.CD.CDRIPOutPath = Env("RIP_BATCH_MUSIC");
    AppSettings.CD.CDRIPNameUseCustom = true;
    AppSettings.CD.CDRIPNameStyleMask = QStringLiteral("%t %s");
    AppSettings.CD.ThreadAppart = true;
    AppSettings.CD.PreAllocateDiskSpace = !Env("RIP_BATCH_PREALLOCATE").isEmpty();
    AppSettings.AutoTag.ID3AutoAuto.fill(true);
    AppSettings.AutoTag.ID3AutoStyle = 255;
    ActiveModule = QStringLiteral("AUDIOPOOL");
    if (qEnvironmentVariableIsSet("RIP_BATCH_ENCODED")) {
        AppSettings.CompressAudio = true;
        AppSettings.Compression.DestinationPath = Env("RIP_BATCH_ENCODED");
        AppSettings.Compression.UsingSoftware = QStringLiteral("LameDLL");
        AppSettings.Compression.LameDLL.OnTheFly = true;
        AppSettings.Compression.LameDLL.BitRate = 128000;
        AppSettings.Compression.LameDLL.Pan = QStringLiteral("Joint Stereo");
        AppSettings.AutoTag.AutoTAG = true;
    }
    if (qEnvironmentVariableIsSet("RIP_BATCH_COMPRESS")) {
        AppSettings.CompressAudio = true;
        AppSettings.Compression.DestinationPath = Env("RIP_BATCH_COMPRESS");
        AppSettings.Compression.UsingSoftware = QStringLiteral("LameDLL");
        AppSettings.Compression.LameDLL.OnTheFly = false;
        AppSettings.Compression.LameDLL.BitRate = 128000;
        AppSettings.Compression.LameDLL.Pan = QStringLiteral("Joint Stereo");
        AppSettings.Compression.DeleteAfterCompression = true;
        AppSettings.AutoTag.AutoTAG = true;
    }
    if (!ClaimAudioQueueFile()) return 10;
    RemoveStartUpTemporaries();
    if (!ASPIInitialize()) return 4;
    AppSettings.CD.DrivesPresent = ASPIGetDriveCount();
    ReadCurrentDisc(1, true, true);
    if (AppSettings.CD.Drives.empty()) return 5;
    AppSettings.CD.Drives[0].ReadCDText = true;
    ReadCurrentDisc(1, true, true);
    if (CurrentDisc.TrackCount == 0) return 5;

    const QString queue = AudioQueueFilePath();
    const QString done = Env("RIP_BATCH_MUSIC") + QStringLiteral("/../batch-done");
    if (FileExists(queue)) {
        AudioPool loaded;
        if (LoadAudioQueue(loaded, queue) != 0) return 6;
        LiveAudioPool().Items = loaded.Items;
    } else if (FileExists(done)) {
        return 0;
    } else {
        // The whole batch reaches the queue file in one write.
        for (int t = 1; t <= CurrentDisc.TrackCount; ++t)
            if (CurrentDisc.Tracks[static_cast<std::size_t>(t)].Audio)
                LiveAudioPool().Items.push_back(MakeTrackItem(t));
        if (!SaveLiveAudioQueue()) return 7;
    }
    ProcessAudioPool(LiveAudioPool());
    if (!LiveAudioPool().Items.empty()) return 8;
    QFile marker(done);
    if (!marker.open(QIODevice::WriteOnly)) return 9;
    return 0;
}

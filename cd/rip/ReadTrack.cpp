/*
 * Reads one track from the drive, either into a WAV file under a working name or straight into an
 * encoder. ASPIReadTrack completes the request, chooses the output, spins the drive up if it has
 * been idle, reads on this thread or a reader thread, checks that the disc is still the same, and
 * then keeps or removes the result. The drive key and the time of the last read are kept between
 * calls to decide on the spin-up. Failures of the output, the read or the disc check leave their
 * code in LastReadError.
 */
#include "cd/rip/ReadTrack.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "audio/encoders/EncoderSetup.h"
#include "cd/disc/CurrentDisc.h"
#include "cd/drives/DriveLayer.h"
#include "cd/drives/Player.h"
#include "cd/profiles/FillRequest.h"
#include "cd/rip/OnTheFly.h"
#include "cd/rip/RipProgress.h"
#include "cd/rip/RipState.h"
#include "cd/rip/RipWindow.h"
#include "cd/rip/TrackFileName.h"
#include "desktop/Wait.h"
#include "foundation/FileChecks.h"
#include "foundation/Log.h"
#include "foundation/ProgramSettings.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "os/Event.h"

namespace quorvel {

namespace {

constexpr int kWavHeaderBytes = 44;
constexpr int kSectorBytes = 2352;
// A drive read again within this many seconds is still spinning.
constexpr int kSpinDownSeconds = 20;
constexpr int kProgressWaitMs = 100;
constexpr int kTextSpinningUp = 1293;

std::int32_t spinUpDriveKey = 0;
QDateTime lastReadTime;

// Adapter 1, target 2, unit 0 gives 225 + 30 + 0 + 1024 = 1279. Keys differ as long as target and
// unit stay below 15, and the 1024 keeps them apart from 0, which means no drive yet.
std::int32_t DriveKey(const CDDAReadRequest& r) { return r.Adapter * 225 + r.Target * 15 + r.Lun + 1024; }

QString RequestPath(const CDDAReadRequest& r) {
    // strnlen stops at the end of the array even when no zero byte is in it.
    const std::size_t n = strnlen(r.OutputPath, sizeof r.OutputPath);
    return QFile::decodeName(QByteArray(r.OutputPath, static_cast<qsizetype>(n)));
}

bool SetRequestPath(CDDAReadRequest& r, const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    // The path must be shorter than the array so that a closing zero remains. A path too long
    // leaves the request unchanged.
    if (static_cast<std::size_t>(bytes.size()) >= sizeof r.OutputPath) return false;
    std::memset(r.OutputPath, 0, sizeof r.OutputPath);
    std::memcpy(r.OutputPath, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}

// Reads the track's first sector again and again, storing nothing, until the time is up. It works
// on a copy, so the real request keeps its mode, range and flags. The results are ignored, since
// the real read will report a drive that fails.
void SpinUp(const CDDAReadRequest& request, EncoderSettings& settings, int seconds) {
    CDDAReadRequest copy = request;
    copy.NoFile = 1;
    copy.OnTheFly = 0;
    copy.AnalysePeaks = 0;
    copy.SpeedWatchdog = 0;
    copy.ReadMode = 0;
    copy.EndSector = copy.StartSector + 1;
    LogWrite(kLogRipper, QStringLiteral("Spinning up CDROM by %1 seconds.").arg(seconds), 5);
    QElapsedTimer started;
    started.start();
    CurrentRipWindow().ShowNotice(GetText(kTextSpinningUp), QString());
    // The time is rounded to whole seconds, so a setting of 5 goes on until 5.5 seconds have
    // passed. At least one read is made.
    while (static_cast<int>(std::lround(started.elapsed() / 1000.0)) <= seconds) {
        copy.UsePosting = AppSettings.CD.UsePosting ? 1 : 0;
        Korvane_ReadCDDASectors(&copy, &IgnoreProgress, &settings);
    }
    CurrentRipWindow().HideNotice();
}

// Runs the read on the library's thread while this one waits, passes on a cancel and shows
// progress through ProgressInfo. Request and settings are handed over by address and must stay
// alive until the reader has ended. A handle of 0 means the thread did not start.
std::int32_t ThreadedRead(CDDAReadRequest& request, EncoderSettings& settings) {
    request.UsePosting = AppSettings.CD.UsePosting ? 1 : 0;
    const intptr_t handle = Korvane_ReadCDDASectorsThread(&request, nullptr, &settings);
    if (handle == 0) return Korvane_ReadCDDASectorsGetErrorCode();
    ReportInfo report{};
    for (;;) {
        const bool signalled = WaitForEvent(request.ProgressEvent, kProgressWaitMs);
        // Reset before the snapshot is taken: progress that comes in between sets the event again
        // and is shown in the next round.
        if (signalled) ResetEvent(request.ProgressEvent);
        if (Korvane_WaitReaderThread(handle, 1) == -1) break;
        // The cancel request reaches the reader through the snapshot, also when no progress came.
        report.Abort = AppSettings.Runtime.StopRip ? -1 : 0;
        // The snapshot is fetched in every round, but shown only when the event reported something
        // new.
        if (Korvane_ReadCDDASectorsGetInfo(&report) == -1 && signalled) ProgressInfo(&report);
    }
    Korvane_CloseReaderThread(handle);
    const std::int32_t code = Korvane_ReadCDDASectorsGetErrorCode();
    // The last round may have ended before the final figures were shown, so a good read sends one
    // more report, with Percent at 10000.
    if (code == CDDA_OK && Korvane_ReadCDDASectorsGetFinalInfo(&report) == -1) {
        report.Percent = 10000;
        ProgressInfo(&report);
    }
    return code;
}

}  // namespace

// For reads whose progress nobody should see, such as those of SpinUp.
void IgnoreProgress(ReportInfo*) {}

void ForgetSpinUpForTesting() {
    spinUpDriveKey = 0;
    lastReadTime = QDateTime();
}

// Creates the file at full WAV size, header included, before the read starts. EndSector is not
// part of the track: sectors 0 to 1000 give 1000 * 2352 + 44 = 2352044 bytes.
bool PreSizeWavFile(const CDDAReadRequest& request) {
    const std::int64_t size =
        static_cast<std::int64_t>(request.EndSector - request.StartSector) * kSectorBytes + kWavHeaderBytes;
    const QByteArray path = QFile::encodeName(RequestPath(request));
    // An existing file is emptied, but a symbolic link in its place makes the open fail instead of
    // being followed.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // posix_fallocate really takes the blocks, so a disk that cannot hold the track says so now.
    const int error = size > 0 ? posix_fallocate(fd, 0, size) : 0;
    const bool closed = ::close(fd) == 0;
    // posix_fallocate returns its error and does not set errno, so errno is used only when the
    // close failed. The half-made file is removed in both cases.
    if (error != 0 || !closed) {
        LogWrite(kLogRipper,
                 QStringLiteral("FAIL to reserve %1 bytes: %2")
                     .arg(size)
                     .arg(QString::fromLocal8Bit(std::strerror(error ? error : errno))),
                 1);
        ::unlink(path.constData());
        return false;
    }
    return true;
}

// True only when the read, the disc check and, for an encoder, the teardown all succeed. With no
// drive, or a track outside the disc, it returns false and leaves LastReadError alone. The request
// is changed in place, so the caller finds its flags, path and mode altered.
bool ASPIReadTrack(int trackNumber, CDDAReadRequest& request, const QString& wavPath, CDDAProgressCallback callback,
                   const TagInfo& tag, RipOutput& output, const QString& expectedDiscId) {
    CDRipperSettings& cd = AppSettings.CD;
    const int drives = ASPIGetDriveCount();
    LogWrite(kLogAspi, QStringLiteral("Entering ASPIReadTrack with %1 drives present.").arg(drives), 5);
    output = RipOutput{};
    output.WavPath = wavPath;
    if (drives == 0) return false;
    // A ReadCommand of 0 marks a request not yet filled; one that has a command keeps the drive
    // fields it came with.
    if (request.ReadCommand == 0 && !ASPIFillCDDAInfoStructure(request))
        CurrentUserQuestions().ShowMessage(
            QString(), QStringLiteral("Unknow CDROM vendor and read mode, using defaults."), MessageIcon::Information);
    const std::int32_t key = DriveKey(request);
    // A drive other than the last one is always due. The same drive is due after more than 20
    // seconds: 15 seconds after a read it is not, after 21 it is.
    bool spinUpDue = true;
    if (key == spinUpDriveKey)
        spinUpDue = !lastReadTime.isValid() || lastReadTime.secsTo(QDateTime::currentDateTime()) > kSpinDownSeconds;
    else
        spinUpDriveKey = key;
    if (trackNumber < 0 || trackNumber > CurrentDisc.TrackCount) {
        LogWrite(kLogAspi,
                 QStringLiteral("FAIL Track %1 out of bounds (1-%2)").arg(trackNumber).arg(CurrentDisc.TrackCount), 1);
        return false;
    }
    const bool simulate = cd.SimulateRIP;
    // A simulated rip reads and throws the audio away: it writes, deletes and creates nothing.
    if (simulate) request.NoFile = 1;
    // A simulated rip has no working path, so the clean-up after a failure finds nothing to
    // delete.
    output.WavWorkingPath = simulate ? QString() : RipWorkingPath(wavPath);
    if (!SetRequestPath(request, simulate ? wavPath : output.WavWorkingPath)) {
        LogWrite(kLogAspi, QStringLiteral("FAIL path too long: ") + wavPath, 1);
        LastReadError = CDDA_CANNOT_OPEN;
        return false;
    }

    LogWrite(kLogProgram, QStringLiteral("Trying to determine compression software to use."), 5);
    QString program, commandTemplate;
    const QString encoderName = PrepareEncoder(program, commandTemplate);
    LogWrite(kLogProgram, QStringLiteral("Compression software will be \"%1\"").arg(encoderName), 5);

    // Both live to the end of the function because the settings point into onTheFly during the
    // read.
    EncoderSettings settings{};
    OnTheFlyState onTheFly;
    const bool encodeWhileReading = CurrentEncoder().OnTheFly && AppSettings.CompressAudio;
    if (encodeWhileReading && !simulate) {
        LogWrite(kLogProgram, QStringLiteral("Setting up OnTheFly compression."), 5);
        if (!OnTheFlySetUp(encoderName, SplitPath(wavPath), request, settings, trackNumber, tag, onTheFly)) {
            // Frees the options block that a setup stopped halfway may have left.
            static_cast<void>(OnTheFlyTearDown(settings, tag, onTheFly, false));
            LastReadError = CDDA_PLUGIN;
            return false;
        }
        output.OnTheFly = true;
        // The encoder's file belongs to onTheFly from here on, and only the teardown renames or
        // deletes it.
        output.WavWorkingPath.clear();
        if (AppSettings.AutoTag.AutoTAG) {
            // Each slot is filled again and its pointer taken anew, since assigning can move the
            // text and leave a pointer from the setup dangling.
            settings.Title = onTheFly.Texts[0].assign(GetTagInfoSongTitle(tag).toStdString()).c_str();
            settings.Artist = onTheFly.Texts[1].assign(GetTagInfoArtist(tag).toStdString()).c_str();
            settings.Album = onTheFly.Texts[2].assign(tag.AlbumTitle.toStdString()).c_str();
            settings.Comment = onTheFly.Texts[3].assign(tag.Comment.toStdString()).c_str();
            settings.Year = onTheFly.Texts[4].assign(tag.Year.toStdString()).c_str();
            settings.Genre = onTheFly.Texts[5].assign(tag.Genre.toStdString()).c_str();
        }
        const PathParts parts = SplitPath(onTheFly.FinalFile);
        CurrentRipWindow().SetTarget(parts.Path, parts.Name + parts.Extension);
        AppSettings.Runtime.RipTargetName = parts.Name + parts.Extension;
    } else {
        // A simulated rip comes this way too, even with an encoder that could run on the fly.
        request.AnalysePeaks = 1;
        cd.PeakAnalysis = true;
        request.WriteInPlace = 0;
        if (!simulate) {
            // Has to come before the reservation, so that it cannot take away the new working
            // file.
            RemoveStaleRipFiles(wavPath);
            if (cd.PreAllocateDiskSpace) {
                LogWrite(kLogRipper, QStringLiteral("Reclaming disk space."), 5);
                if (!PreSizeWavFile(request)) {
                    LastReadError = CDDA_WRITE_FAILED;
                    return false;
                }
                // The reader fills the reserved working file where it lies, so the blocks stay reserved for
                // the whole read; the file gets its own name only once it is finished.
                request.WriteInPlace = 1;
            }
        }
    }

    // CurrentDrive counts from 1, so 2 means index 1, and 0 or less falls back to the first drive.
    // An index past the list gives no spin-up.
    const std::size_t driveIndex = static_cast<std::size_t>(cd.CurrentDrive > 0 ? cd.CurrentDrive - 1 : 0);
    const int spinSeconds = driveIndex < cd.Drives.size() ? cd.Drives[driveIndex].SpinUPCDROM : 0;
    if (spinSeconds > 0 && spinUpDue) SpinUp(request, settings, spinSeconds);

    // Burst reading with three or more buffers becomes cached burst; with two it stays as it is.
    if (request.ReadMode == CDDA_MODE_BURST && request.BufferCount > 2) request.ReadMode = CDDA_MODE_BURST_CACHE;
    LogWrite(kLogAspi,
             QStringLiteral("Read track information %1:%2:%3 ST:%4 ES:%5 CMD:%6 SAT:%7 MOD:%8 PPS:%9 OTF:%10 MCH:%11 "
                            "DCH:%12 BSWAP:%13")
                 .arg(request.Adapter)
                 .arg(request.Target)
                 .arg(request.Lun)
                 .arg(request.StartSector)
                 .arg(request.EndSector)
                 .arg(request.ReadCommand)
                 .arg(request.SectorsPerRead)
                 .arg(request.ReadMode)
                 .arg(request.AnalysePeaks)
                 .arg(request.OnTheFly)
                 .arg(request.SetBlockLength)
                 .arg(request.Density)
                 .arg(request.SwapBytes),
             5);

    std::int32_t code;
    // The threaded read does not use `callback`; its progress goes to ProgressInfo.
    if (cd.ThreadAppart)
        code = ThreadedRead(request, settings);
    else
        code = Korvane_ReadCDDASectors(&request, callback, &settings);
    // Noted after a failed read as well, for the next call's spin-up decision.
    lastReadTime = QDateTime::currentDateTime();
    output.HaveFinal = Korvane_ReadCDDASectorsGetFinalInfo(&output.Final) == -1;

    if (code == CDDA_OK && !expectedDiscId.isEmpty()) {
        // A drive that had its disc swapped can go on reading the new one without an error.
        AlbumRecord now;
        QString playerId;
        DriveRecord* drive = SelectedDrive();
        // The tests run in order and stop at the first failure. A table of contents that cannot be
        // read again counts as a changed disc, just like a different id.
        if (!drive || !ReadTOC(*drive) || !ReadTocIntoAlbum(now) || CalculateDiscIds(playerId, now) != expectedDiscId) {
            LogWrite(kLogAspi, QStringLiteral("FAIL the disc changed during the read"), 1);
            code = kReadDiscChanged;
        }
    }
    // Taken after the disc check, so a swapped disc is treated as a failed read and its file is
    // removed.
    bool ok = code == CDDA_OK;
    if (ok) {
        LogWrite(kLogAspi, QStringLiteral("Read track OK."), 5);
        LastReadError = 0;
    } else {
        LogWrite(kLogAspi, QStringLiteral("FAIL read track %1").arg(code), 5);
        // Empty for encoders and simulated rips. After a good read the WAV stays under its working
        // name, which the caller finds in `output`.
        if (!output.WavWorkingPath.isEmpty()) KillFile(output.WavWorkingPath);
        LastReadError = code;
    }
    if (onTheFly.Active) {
        LogWrite(kLogProgram, QStringLiteral("Deiniting OnTheFly software."), 5);
        // After a failed read this returns true, so the read's own code stays in LastReadError.
        if (!OnTheFlyTearDown(settings, tag, onTheFly, ok)) {
            ok = false;
            LastReadError = CDDA_WRITE_FAILED;
        }
        output.EncodedPath = onTheFly.FinalFile;
    }
    return ok;
}

}  // namespace quorvel

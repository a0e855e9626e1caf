/*
 * Turns selected tracks, a range of tracks or one queued job into finished audio files. RIPTracks
 * and RIPTracksTogether build a pool item and hand it to RIPAudioItem, which checks the disc,
 * names the file, reads with retries, finishes the WAV file and queues a compress job where one is
 * due. Its result, with StopRip and RipTrackState, decides whether ripping goes on. Two pieces of
 * state outlive a call: the compress job queued last, which CompressAtOnce picks up, and the end
 * of the last jitter-mode read, which lets the next track join on.
 */
#include "cd/rip/RipDriver.h"

#include <QElapsedTimer>

#include "KorvaneACM.h"
#include "audio/compress/CompressDriver.h"
#include "audio/encoders/EncoderSetup.h"
#include "audio/wav/SilenceTrim.h"
#include "audio/wav/WavExtendedInfo.h"
#include "cd/disc/CurrentDisc.h"
#include "cd/drives/DriveLayer.h"
#include "cd/pool/AudioPool.h"
#include "cd/pool/QueueJournal.h"
#include "cd/rip/ReadTrack.h"
#include "cd/rip/RipErrorText.h"
#include "cd/rip/RipHooks.h"
#include "cd/rip/RipProgress.h"
#include "cd/rip/RipState.h"
#include "cd/rip/RipWindow.h"
#include "cd/rip/TrackFileName.h"
#include "cd/tags/TrackTags.h"
#include "foundation/ErrorReport.h"
#include "foundation/FileChecks.h"
#include "foundation/Log.h"
#include "foundation/MainFormLink.h"
#include "foundation/Paths.h"
#include "foundation/ProgramSettings.h"
#include "foundation/TextUtils.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"

namespace quorvel {

// Meaningful only after a failure, since RIPAudioItem does not clear it on success. RIPAudioItem
// also sets it itself, for a stop given before the read and for a failed rename.
std::int32_t LastReadError = 0;
// -1 stands for no peak yet. RIPAudioItem resets it for each job and falls back on it when the
// reader left no final record.
std::int32_t LastPeakLevel = -1;
float LastRipSpeed = 0;

namespace {

// Retries come on top of the first attempt, so a track that keeps losing sync is read three times.
constexpr int kSyncRetries = 2;
constexpr int kSyncCountdownSeconds = 10;
constexpr int kMaxFailures = 4;
constexpr int kTextExtracting = 1085;
constexpr int kTextSyncRetry = 1198;
constexpr int kTextResetting = 1226;
constexpr int kTextNeedDisc = 1322;
constexpr char kPoolModule[] = "AUDIOPOOL";

// RIPAudioItem empties this on entry, so after a rip an empty value means that rip queued nothing.
std::optional<AudioPoolItem> lastPushed;

// Where the last track ripped ended, while the next may continue it: tracks of one disc ripped one after the
// other in jitter-corrected mode are joined, each to the end of the one before (the reader keeps that end).
struct RunEnd {
    int drive = 0;
    QString discId;
    std::int32_t endSector = 0;
};
std::optional<RunEnd> runEnd;

// Drive, disc and position must all match. After a track from sector 1000 with 500 sectors the end
// is 1500, so only a track starting at exactly 1500 on that disc and drive continues the run.
bool ContinuesRun(const TrackInfo& track) {
    return runEnd && runEnd->drive == track.Drive && runEnd->discId == track.CDDBId &&
           runEnd->endSector == track.StartLBA;
}

// The end of the audio track that begins where `end` is, or 0 when no audio track does: a read displaced late
// completes its range from it.
std::int32_t FollowingAudioEnd(std::int32_t end) {
    // Entries count from 1. With `end` at 1500 and an audio track starting at 1500 with 700
    // sectors, the result is 2200; a data track or an empty one there gives 0.
    for (int t = 1; t <= CurrentDisc.TrackCount; ++t) {
        const AlbumTrackEntry& next = CurrentDisc.Tracks[static_cast<std::size_t>(t)];
        if (static_cast<std::int32_t>(next.StartLBA) == end && next.Audio && next.Length > 0) return end + next.Length;
    }
    return 0;
}

// Milliseconds since the first call, so only the difference between two values means anything.
std::int64_t Ticks() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

void Log(const QString& text, int level) { LogWrite(kLogRipper, text, level); }

void RestoreCaption() {
    if (MainFormLink* form = MainForm()) form->SetCaption(form->MainWindowCaption());
}

QString NeedDiscText(const AudioPoolItem& item) {
    const TrackInfo& t = item.TrackInfo;
    const TagInfo& tag = item.TagInfo;
    const QString disc = QStringLiteral("CDDBid: ") + t.CDDBId + QStringLiteral("\r\nCDPlayerId: ") + t.CDPlayerId +
                         QStringLiteral("\r\n\r\n") + tag.AlbumArtist + QLatin1Char(' ') + tag.AlbumTitle +
                         QLatin1Char(' ');
    const QString track =
        QString::number(tag.TrackNumber) + QStringLiteral(", ") + tag.Artist + QStringLiteral(", ") + tag.SongTitle;
    return FormatText(kTextNeedDisc, disc, track, AppSettings.CD.CDSelected);
}

void InitRipWindow() {
    QString program, commandTemplate;
    PrepareEncoder(program, commandTemplate);
    AppSettings.Runtime.StatusTexts[0] = GetText(kTextExtracting);
    ResetRipProgress();
    CurrentRipWindow().InitWorking();
}

// When this holds, the encoder's file is already the output and RIPAudioItem queues no compress
// job.
bool EncodesOnTheFly() { return AppSettings.CompressAudio && CurrentEncoder().OnTheFly; }

// Compares the place on the disc, not tags or counters, because RIPAudioItem changes the peak
// value, FailCount and DiscMissing of its item while the job runs.
bool SameCdJob(const AudioPoolItem& a, const AudioPoolItem& b) {
    return a.Kind == kPoolRipTrack && b.Kind == kPoolRipTrack && a.TrackInfo.Drive == b.TrackInfo.Drive &&
           a.TrackInfo.StartLBA == b.TrackInfo.StartLBA && a.TrackInfo.Length == b.TrackInfo.Length;
}

// The compress job replaces the rip job in the queue file in one write, so a crash between the two can
// neither lose the new file's compression nor rip the track a second time.
void QueueCompressJob(const AudioPoolItem& ripJob, const AudioPoolItem& compressJob) {
    if (JobInWork() && SameCdJob(*JobInWork(), ripJob)) {
        // With the journal off, clearing the job is not written on its own; the push below then
        // records both changes. The saved flag is put back, not simply set to true, so a journal
        // that was off stays off.
        const bool journal = AudioQueueJournalEnabled();
        SetAudioQueueJournalEnabled(false);
        ClearJobInWork();
        SetAudioQueueJournalEnabled(journal);
    }
    AudioPoolPush(LiveAudioPool(), compressJob);
    lastPushed = compressJob;
}

// Runs the job the rip just queued, and no other.
void CompressAtOnce(bool windowAlreadyShown) {
    if (!lastPushed) return;
    AudioPool& pool = LiveAudioPool();
    const std::int32_t at = AudioPoolFind(pool, *lastPushed);
    // Positions count from 1; 0 means the job is no longer in the pool.
    if (at == 0) return;
    // Taken by value, because the pool entry is removed before the job runs.
    AudioPoolItem item = pool.At(at);
    CompressRunner* runner = CurrentCompressRunner();
    if (!runner) {
        AudioPoolRemove(pool, at);
        Log(QStringLiteral("FAIL no compression driver to compress \"%1\"").arg(item.WavFileInfo.Path), 1);
        return;
    }
    // The job leaves the pool but stays in the queue file until it is done, so a run killed meanwhile
    // compresses it on the next start; the source is erased only once the file has let go of it.
    const bool journal = AudioQueueJournalEnabled();
    SetAudioQueueJournalEnabled(false);
    AudioPoolRemove(pool, at);
    SetAudioQueueJournalEnabled(journal);
    SetJobInWork(item);
    // Done, failed or skipped by the error report, the job then leaves the queue file as it left the pool.
    struct JobEnd {
        JobEnd() {
            SetBeforeSourceEraseHook([](const QString&) { return ClearJobInWork(); });
        }
        // Runs on an exception too, so neither the hook nor the job in work outlives this call. If
        // the hook has already cleared the job, this clears it a second time.
        ~JobEnd() {
            SetBeforeSourceEraseHook({});
            ClearJobInWork();
        }
    } end;
    // Soft load is left off only when the caller says the window is shown and the runner is
    // running. RIPTracks passes false and so gets it for each track.
    if (!(windowAlreadyShown && runner->Running())) runner->SetSoftLoad(true);
    runner->RunCompressAudioItem(item);
    runner->SetSoftLoad(false);
}

// Repeats the conditions under which RIPAudioItem queues a job. If the job could still not be
// made, lastPushed is empty and CompressAtOnce returns at once.
bool ShouldCompressAtOnce(std::int16_t r) {
    return AppSettings.CompressAudio && r == kRipDone && !AppSettings.Runtime.StopRip && !AppSettings.CD.SimulateRIP &&
           !CurrentEncoder().OnTheFly;
}

void StartRipCommand() {
    // A command's first track begins on its own, whatever was ripped before it.
    runEnd.reset();
    AppSettings.Runtime.RipTrackState = 0;
    CurrentRipWindow().SetBusyPointer(true);
    // A failed rip leaves StopRip set; without this reset the next command would skip its tracks
    // or report them as aborted.
    AppSettings.Runtime.StopRip = false;
}

void EndRipCommand() {
    runEnd.reset();
    CurrentRipWindow().SetCancelCaption(GetText(kTextAccept));
    CurrentRipWindow().SetBusyPointer(false);
}

}  // namespace

const std::optional<AudioPoolItem>& LastPushedCompressItem() { return lastPushed; }

// `track` must be a valid index into CurrentDisc.Tracks; the callers here keep it within 1 to
// TrackCount. The disc ids are stored with the job so that RIPAudioItem can tell later whether the
// same disc is in the drive.
AudioPoolItem MakeTrackItem(int track) {
    AudioPoolItem item;
    item.Kind = kPoolRipTrack;
    item.Checked = true;
    item.TrackInfo.Drive = AppSettings.CD.CurrentDrive;
    item.TrackInfo.TrackNumber = track;
    const AlbumTrackEntry& entry = CurrentDisc.Tracks[static_cast<std::size_t>(track)];
    item.TrackInfo.StartLBA = static_cast<std::int32_t>(entry.StartLBA);
    item.TrackInfo.Length = entry.Length;
    item.TrackInfo.StartMSF = entry.StartMSF;
    item.TrackInfo.CDDBId = CurrentDisc.CDDBId;
    item.TrackInfo.CDPlayerId = CurrentDisc.CDPlayerId;
    item.TagInfo = BuildTrackTag(track, CurrentDisc);
    return item;
}

void ForgetRipRunEnd() { runEnd.reset(); }

void RIPTracks() {
    Log(QStringLiteral("Entering RIPTracks module"), 5);
    StartRipCommand();
    RuntimeState& rt = AppSettings.Runtime;
    ErrorGuard guard(QStringLiteral("RIPTracks"));
    for (int i = 1; i <= CurrentDisc.TrackCount && rt.RipTrackState != 2; ++i) {
        // A stop does not leave the loop but passes over the remaining tracks; RipTrackState 2,
        // set by a failed rip, ends it.
        if (rt.StopRip || !MainForm() || !MainForm()->IsTrackSelected(i)) continue;
        guard.Run([&] {
            Log(QStringLiteral("Creating audiopool item for track %1").arg(i), 5);
            AudioPoolItem item = MakeTrackItem(i);
            Log(QStringLiteral("Audiopool item created successfuly for track %1 Start:%2 Lenght:%3")
                    .arg(i)
                    .arg(item.TrackInfo.StartLBA)
                    .arg(item.TrackInfo.Length),
                5);
            const std::int16_t r = RIPAudioItem(item);
            if (ShouldCompressAtOnce(r)) CompressAtOnce(false);
        });
    }
    EndRipCommand();
}

void RIPTracksTogether(int firstTrack, int lastTrack) {
    Log(QStringLiteral("Entering RIPTracksTogether module"), 5);
    StartRipCommand();
    ErrorGuard guard(QStringLiteral("RIPTracksTogether"));
    guard.Run([&] {
        // An invalid range rips nothing, yet EndRipCommand below still gives the window its
        // pointer and caption back.
        if (firstTrack < 1 || lastTrack > CurrentDisc.TrackCount || firstTrack > lastTrack) return;
        Log(QStringLiteral("Creating audiopool item for tracks %1 to %2").arg(firstTrack).arg(lastTrack), 3);
        AudioPoolItem item = MakeTrackItem(firstTrack);
        // The first track supplies drive, start and disc ids; number, length and tag are replaced.
        // Tracks 2 to 4 with 100, 200 and 300 sectors become one job of 600 sectors from the start
        // of track 2, with track number 0.
        item.TrackInfo.TrackNumber = 0;
        item.TrackInfo.Length = 0;
        for (int t = firstTrack; t <= lastTrack; ++t)
            item.TrackInfo.Length += CurrentDisc.Tracks[static_cast<std::size_t>(t)].Length;
        item.TagInfo = BuildTrackTag(0, CurrentDisc);
        if (firstTrack == 1 && lastTrack == CurrentDisc.TrackCount) item.TagInfo.SongTitle = CurrentDisc.AlbumTitle;
        Log(QStringLiteral("Audiopool item created successfuly for tracks %1 to %2 Start:%3 Lenght:%4")
                .arg(firstTrack)
                .arg(lastTrack)
                .arg(item.TrackInfo.StartLBA)
                .arg(item.TrackInfo.Length),
            5);
        const std::int16_t r = RIPAudioItem(item);
        if (ShouldCompressAtOnce(r)) CompressAtOnce(true);
    });
    EndRipCommand();
}

// Outside the audio pool a failure gives kRipStopBatch, because no later turn will come for the
// job. In the pool, a failed read gives kRipRetryLater unless it was cancelled, and a missing disc
// does so until FailCount reaches its limit.
std::int16_t RIPAudioItem(AudioPoolItem& item) {
    RuntimeState& rt = AppSettings.Runtime;
    CDRipperSettings& cd = AppSettings.CD;
    TrackInfo& track = item.TrackInfo;
    Log(QStringLiteral("Entering RIPAudioItem"), 5);
    LastPeakLevel = -1;
    lastPushed.reset();
    const bool inPool = ActiveModule == QLatin1String(kPoolModule);

    if (cd.CurrentDrive != track.Drive)
        Log(QStringLiteral("Changing Selected CDROM from %1 to %2").arg(cd.CurrentDrive).arg(track.Drive), 3);
    // Must come before the disc check and FollowingAudioEnd, which both work on CurrentDisc.
    ReadCurrentDisc(track.Drive, true, false);
    Log(QStringLiteral("Filling disk information structure."), 5);
    InitRipWindow();

    if (track.CDDBId != CurrentDisc.CDDBId) {
        track.DiscMissing = true;
        ++item.FailCount;
        if (!inPool) {
            // Outside a batch nobody will ask for the disc later: say so now.
            CurrentUserQuestions().ShowMessage(QString(), NeedDiscText(item), MessageIcon::Error);
            rt.RipTrackState = 2;
            rt.StopRip = true;
            return kRipStopBatch;
        }
        // Counts 1 to 3 let the batch come back to the job; the fourth stops it. Failed reads
        // raise the same counter.
        return item.FailCount < kMaxFailures ? kRipRetryLater : kRipStopBatch;
    }
    track.DiscMissing = false;

    const bool simulate = cd.SimulateRIP;
    QString folder, name;
    BuildTrackFileName(track.TrackNumber, item.TagInfo, folder, name, false, !simulate);
    // An empty name arrives as the bare extension. Track 7 then becomes "Track-07.wav" and a
    // joined range, numbered 0, "Track-00.wav".
    if (name.toLower() == QLatin1String(".wav")) {
        Log(QStringLiteral("Track file name is empty. Creating a new one."), 5);
        name = QStringLiteral("Track-%1.wav").arg(track.TrackNumber, 2, 10, QLatin1Char('0'));
        Log(QStringLiteral("New file name is \"%1\"").arg(name), 5);
    }
    const QString path = ClaimTrackPath(JoinPath(folder, name), track);
    const PathParts parts = SplitPath(path);
    Log(QStringLiteral("Full RIP destination is \"%1\" for track %2").arg(path).arg(track.TrackNumber), 5);
    rt.CurrentTrackNumber = track.TrackNumber;

    RipTrackTexts texts;
    const std::int32_t start = MSFToFrames(track.StartMSF);
    texts.Start = FramesToTimeString(start, false);
    texts.End = FramesToTimeString(start + track.Length, false);
    texts.Length = FramesToTimeString(track.Length, false);
    // An audio sector holds 2352 bytes, so 15000 sectors show as "(34,453 KBytes)", rounded down.
    // The product is taken in 64 bits so that a long range cannot overflow.
    texts.Size = QStringLiteral("(") +
                 QLocale(QLocale::English).toString(static_cast<qlonglong>(track.Length) * 2352 / 1024) +
                 QStringLiteral(" KBytes)");
    texts.Path = ShortenText(parts.Path, 60);
    texts.File = ShortenText(parts.Name + parts.Extension, 60);
    CurrentRipWindow().SetTrackTexts(texts);
    rt.RipTrackState = 0;
    rt.RipTargetName = parts.Name + parts.Extension;

    Log(QStringLiteral("Ripping start."), 5);
    int attempt = 0;
    CDDAReadRequest request{};
    RipOutput output;
    bool ok = false;
    // Asked before runEnd is emptied. Emptying it ahead of the read means a failed track leaves no
    // end for the next one to join.
    const bool continuesRun = ContinuesRun(track);
    runEnd.reset();
    for (;;) {
        // Filled in again for each attempt, since ASPIReadTrack takes the request by reference and
        // completes it.
        request.StartSector = track.StartLBA;
        request.EndSector = track.StartLBA + track.Length;
        request.ContinueRun = continuesRun ? 1 : 0;
        request.ReadLimit = FollowingAudioEnd(request.EndSector);
        rt.JobStartTick = Ticks();
        if (rt.StopRip) {
            // A Cancel given while a retry was waiting still holds.
            ok = false;
            LastReadError = CDDA_ABORTED;
        } else {
            ok = ASPIReadTrack(track.TrackNumber, request, path, &ProgressInfo, item.TagInfo, output, track.CDDBId);
            if (continuesRun && request.ReadMode == CDDA_MODE_JITTER &&
                Korvane_ReadCDDASectorsStartAnchor() == CDDA_START_UNANCHORED)
                Log(QStringLiteral("Track %1 start is not anchored to the end of the track before")
                        .arg(track.TrackNumber),
                    2);
        }
        RestoreCaption();
        rt.JobEndTick = Ticks();
        rt.LastSpeedFactor = LastRipSpeed;
        // Each failed attempt counts, so losing sync three times adds 3 to FailCount; a cancel
        // adds nothing.
        if (!ok && LastReadError != CDDA_ABORTED) ++item.FailCount;
        // Only lost sync in jitter mode is worth another attempt here; other errors leave the loop
        // at once.
        if (!ok && request.ReadMode == CDDA_MODE_JITTER && LastReadError == CDDA_LOST_SYNC && !rt.StopRip) {
            if (attempt < kSyncRetries) {
                ++attempt;
                CurrentRipWindow().CountdownNotice(GetText(kTextSyncRetry) + QStringLiteral("(%1)").arg(attempt),
                                                   kSyncCountdownSeconds);
                Log(QStringLiteral("Rip track fail. Trying again (%1)").arg(attempt), 3);
                continue;
            }
            Log(QStringLiteral("Rip track fail. More than %1 tries, unable to syncronize. Aborting.").arg(kSyncRetries),
                3);
        }
        break;
    }

    std::int16_t result = kRipDone;
    // The working path is empty when no WAV file was written, as when the encoder made the only
    // output; there is then nothing to trim, tag or rename.
    if (ok && !output.WavWorkingPath.isEmpty()) {
        // Trim, tag and only then give the file its name: a file under its own name is a finished one.
        Log(QStringLiteral("Attaching extended information to WAV file."), 3);
        RemoveSilencesPerOptions(output.WavWorkingPath);
        // Has to precede IDToAttachInfo, so that the peak goes into the file's tags as well as
        // into the item.
        item.TagInfo.PeakValue = output.HaveFinal ? output.Final.PeakLevel : LastPeakLevel;
        AttachInfo pairs;
        IDToAttachInfo(item.TagInfo, pairs);
        // Missing tags do not fail the rip: the audio is kept and the failure only logged.
        if (!AttachInfoToWav(output.WavWorkingPath, pairs))
            Log(QStringLiteral("FAIL to attach extended information to \"%1\"").arg(path), 1);
        // A file that cannot get its name counts as a failed rip: the working file is deleted and
        // the error handling below takes over.
        if (!RenameFile(output.WavWorkingPath, path, true)) {
            KillFile(output.WavWorkingPath);
            ok = false;
            LastReadError = CDDA_WRITE_FAILED;
            ++item.FailCount;
        }
    }

    if (!ok) {
        if (LastReadError == kReadDiscChanged) track.DiscMissing = true;
        // A cancel ends the batch even in the pool; other read failures there stay without a
        // message because the job can be tried again.
        if (!inPool || LastReadError == CDDA_ABORTED) {
            result = kRipStopBatch;
            CurrentUserQuestions().ShowMessage(
                QString(), LastReadError == kReadDiscChanged ? NeedDiscText(item) : RipErrorText(LastReadError),
                MessageIcon::Error);
        } else {
            result = kRipRetryLater;
        }
        // The drive is reset only for these two errors and only if the setting allows it. The
        // table of contents is refreshed afterwards, even when the drive refused.
        if ((LastReadError == CDDA_READ_FAILED || LastReadError == CDDA_BLOCK_LENGTH) && cd.ResetOnError) {
            CurrentRipWindow().ShowNotice(QStringLiteral("Quorvel!"), GetText(kTextResetting));
            if (!ASPIResetDrive()) Log(QStringLiteral("FAIL the drive refused the reset"), 1);
            RefreshTocAfterReset();
            CurrentRipWindow().HideNotice();
        }
        rt.RipTrackState = 2;
        // Left alone for a retry, so that the batch can go on with other jobs.
        if (result != kRipRetryLater) rt.StopRip = true;
        return result;
    }

    // Only jitter-mode reads can be joined; after any other mode runEnd stays empty and the next
    // track begins on its own.
    if (request.ReadMode == CDDA_MODE_JITTER) runEnd = RunEnd{track.Drive, track.CDDBId, request.EndSector};
    // The time covers the last attempt alone, as JobStartTick is set anew for each one.
    Log(QStringLiteral("Track %1 rip success. Time: %2 (%3X)")
            .arg(track.TrackNumber)
            .arg(SecondsToText((rt.JobEndTick - rt.JobStartTick) / 1000))
            .arg(QString::number(rt.LastSpeedFactor, 'f', 2)),
        3);

    if (AppSettings.CompressAudio && !rt.StopRip && !simulate && !EncodesOnTheFly()) {
        Log(QStringLiteral("Creating audiopool item to compress track %1").arg(track.TrackNumber), 5);
        rt.CurrentTrackNumber = track.TrackNumber;
        rt.StopCompress = false;
        WavFileInfo info;
        // A true result means the file could not be read. The rip itself still counts as done;
        // only its compress job is left out.
        if (ReadWavFileInfo(path, info)) {
            Log(QStringLiteral("FAIL to create audiopool item for track %1").arg(track.TrackNumber), 3);
            return result;
        }
        AudioPoolItem compress;
        compress.Kind = kPoolCompressFile;
        compress.WavFileInfo = info;
        compress.TagInfo = item.TagInfo;
        compress.Checked = true;
        QueueCompressJob(item, compress);
        Log(QStringLiteral("Audiopool item created successfully."), 3);
    }
    return result;
}

}  // namespace quorvel

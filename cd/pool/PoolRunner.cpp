#include "cd/pool/PoolRunner.h"

#include "audio/compress/CompressDriver.h"
#include "cd/pool/AudioPool.h"
#include "cd/pool/AudioQueueFile.h"
#include "cd/pool/QueueJournal.h"
#include "cd/rip/RipDriver.h"
#include "cd/rip/RipHooks.h"
#include "cd/rip/RipWindow.h"
#include "foundation/ErrorReport.h"
#include "foundation/Log.h"
#include "foundation/MainFormLink.h"
#include "foundation/Paths.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramSettings.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"

namespace quorvel {

namespace {

constexpr int kMissingDiscFailures = 3;
constexpr int kMaxFailures = 4;
constexpr int kTextAudioQueue = 1276;
constexpr int kTextPowerOffNotice = 1323;
constexpr int kTextUnableToProcess = 1326;
constexpr int kTextAttempted = 1327;

class NoHost : public PoolRunnerHost {
public:
    void SetMainFormEnabled(bool) override {}
    bool PowerOffNoticeCancelled(const QString&, const QString&) override { return false; }
};

PoolRunnerHost* installedHost = nullptr;

PoolRunnerHost& Host() {
    static NoHost none;
    return installedHost ? *installedHost : none;
}

bool IsLive(const AudioPool& pool) { return &pool == &LiveAudioPool(); }

// The job leaves "in work" and goes back into the pool in one write of the queue file.
void PutBack(AudioPool& pool, const AudioPoolItem& item, bool atHead) {
    if (IsLive(pool)) {
        const bool journal = AudioQueueJournalEnabled();
        SetAudioQueueJournalEnabled(false);
        ClearJobInWork();
        SetAudioQueueJournalEnabled(journal);
    }
    if (atHead)
        AudioPoolPush(pool, item);
    else
        AudioPoolAdd(pool, item);
}

// The job leaves the pool and becomes the job in work in one write of the queue file: a crash in between
// must not find it in neither.
AudioPoolItem TakeJob(AudioPool& pool) {
    if (!IsLive(pool)) return AudioPoolTakeFirstChecked(pool);
    const bool journal = AudioQueueJournalEnabled();
    SetAudioQueueJournalEnabled(false);
    AudioPoolItem item = AudioPoolTakeFirstChecked(pool);
    SetAudioQueueJournalEnabled(journal);
    SetJobInWork(item);
    return item;
}

void JobFinished(AudioPool& pool) {
    if (IsLive(pool)) ClearJobInWork();
}

// While a file job of the live pool runs, its source is erased only after the queue file has let go of the
// job: output complete, queue rewritten, source deleted.
class SourceEraseAfterQueue {
public:
    explicit SourceEraseAfterQueue(const AudioPool& pool) {
        if (IsLive(pool)) SetBeforeSourceEraseHook([](const QString&) { return ClearJobInWork(); });
    }
    ~SourceEraseAfterQueue() { SetBeforeSourceEraseHook({}); }
    SourceEraseAfterQueue(const SourceEraseAfterQueue&) = delete;
    SourceEraseAfterQueue& operator=(const SourceEraseAfterQueue&) = delete;
};

// With power-off after the batch, nobody may be there to answer: a notice with a countdown comes first, and
// when it runs out the batch ends with the pool saved for the next start. True when the batch stops.
bool PowerOffTimedOut(AudioPool& pool, const AudioPoolItem& item) {
    if (!AppSettings.General.PowerOff) return false;
    if (Host().PowerOffNoticeCancelled(GetText(kTextAudioQueue), FormatText(kTextPowerOffNotice))) return false;
    PutBack(pool, item, true);
    // The live pool goes through the journal, which knows whether this run owns the file.
    if (IsLive(pool))
        SaveLiveAudioQueue();
    else
        SaveAudioQueue(pool, JoinPath(StateFolder(), QLatin1String(kAudioQueueFileName)));
    return true;
}

void RunCdJob(AudioPool& pool, AudioPoolItem& item, bool& stop) {
    RipWindow& window = CurrentRipWindow();
    window.InitWorking();
    window.SetSoftLoad(true);
    const std::int16_t r = RIPAudioItem(item);
    if (r == kRipStopBatch) {
        PutBack(pool, item, true);
        stop = true;
    } else if (r == kRipRetryLater && item.FailCount == kMissingDiscFailures && item.TrackInfo.DiscMissing) {
        const TrackInfo& t = item.TrackInfo;
        const QString disc = QStringLiteral("CDDBid: ") + t.CDDBId + QStringLiteral("\r\nCDPlayerId: ") + t.CDPlayerId +
                             QStringLiteral("\r\n\r\n") + item.TagInfo.AlbumArtist + QLatin1Char(' ') +
                             item.TagInfo.AlbumTitle + QLatin1Char(' ');
        const QString track = QString::number(item.TagInfo.TrackNumber) + QStringLiteral(", ") + item.TagInfo.Artist +
                              QStringLiteral(", ") + item.TagInfo.SongTitle;
        stop = PowerOffTimedOut(pool, item);
        if (!stop) {
            const Answer a =
                CurrentUserQuestions().Ask(QString(), FormatText(1322, disc, track, AppSettings.CD.CDSelected),
                                           Buttons::RetryCancel, MessageIcon::Error);
            if (a == Answer::Retry)
                --item.FailCount;
            else
                stop = true;
            PutBack(pool, item, true);
        }
    } else if (r == kRipRetryLater && item.FailCount < kMaxFailures) {
        PutBack(pool, item, false);
    } else if (r == kRipRetryLater) {
        const bool wasStopped = stop;
        stop = PowerOffTimedOut(pool, item);
        if (!stop) {
            const Answer a = CurrentUserQuestions().Ask(QString(),
                                                        FormatText(kTextUnableToProcess) + QStringLiteral("\r\n") +
                                                            FormatText(kTextAttempted, QStringLiteral("3")),
                                                        Buttons::RetryCancel, MessageIcon::Error);
            if (a == Answer::Retry)
                --item.FailCount;
            else
                stop = true;
            PutBack(pool, item, true);
        } else if (!wasStopped) {
            LogWrite(kLogProgram,
                     GetText(kTextUnableToProcess) + QLatin1Char(' ') + FormatText(kTextAttempted, QStringLiteral("3")),
                     2);
        }
    } else {
        JobFinished(pool);
    }
    window.SetSoftLoad(false);
}

void RunFileJob(AudioPool& pool, AudioPoolItem& item, bool& stop) {
    // A run that ended between erasing a source and rewriting the queue file left the job done.
    if (CompressedOutputExists(item.WavFileInfo, item.TagInfo)) {
        LogWrite(kLogProgram, QStringLiteral("\"%1\" was compressed already").arg(item.WavFileInfo.Path), 3);
        JobFinished(pool);
        return;
    }
    CompressRunner* runner = CurrentCompressRunner();
    bool done = false;
    if (runner) {
        if (!runner->Running()) runner->SetSoftLoad(true);
        const SourceEraseAfterQueue order(pool);
        done = runner->RunCompressAudioItem(item);
        runner->SetSoftLoad(false);
    } else {
        LogWrite(kLogProgram, QStringLiteral("FAIL no compression driver for \"%1\"").arg(item.WavFileInfo.Path), 1);
    }
    if (done) {
        JobFinished(pool);
    } else {
        PutBack(pool, item, true);
        stop = true;
    }
}

}  // namespace

void SetPoolRunnerHost(PoolRunnerHost* host) { installedHost = host; }

bool ProcessAudioPool(AudioPool& pool) {
    RuntimeState& rt = AppSettings.Runtime;
    rt.StopCompress = false;
    rt.StopRip = false;
    bool stop = false;
    // A batch's first track begins on its own, whatever an earlier batch ripped last.
    ForgetRipRunEnd();
    AudioPoolResetFailures(pool);
    Host().SetMainFormEnabled(false);
    ErrorGuard guard(QStringLiteral("ProcessAudioPool"));
    while (AudioPoolCheckedCount(pool) >= 1 && !stop) {
        AudioPoolItem item = TakeJob(pool);
        const bool ran = guard.Run([&] {
            if (item.Kind == kPoolRipTrack)
                RunCdJob(pool, item, stop);
            else if (item.Kind == kPoolCompressFile)
                RunFileJob(pool, item, stop);
            else
                JobFinished(pool);
        });
        // A step the user skipped leaves the job where a restart finds it.
        if (!ran && IsLive(pool) && JobInWork()) {
            PutBack(pool, item, true);
            stop = true;
        }
        if (MainFormLink* form = MainForm()) {
            form->RefreshListAudioPool();
            form->RefreshAudioPoolStatusBar();
        }
        if (rt.StopCompress || rt.StopRip) break;
    }
    Host().SetMainFormEnabled(true);
    CurrentRipWindow().SetSoftLoad(false);
    CurrentRipWindow().Unload();
    if (CompressRunner* runner = CurrentCompressRunner()) runner->Unload();
    return true;
}

}  // namespace quorvel

#include "shell/main/AudioQueueFile.h"

#include "cd/pool/AudioPool.h"
#include "cd/pool/AudioQueueFile.h"
#include "cd/pool/QueueJournal.h"
#include "foundation/FileChecks.h"
#include "foundation/Log.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"

namespace quorvel {

namespace {

constexpr int kTextQueueHeldElsewhere = 1581;

}  // namespace

bool RestoreAudioQueue() {
    const QString path = AudioQueueFilePath();
    // Another running copy keeps the queue file up to date: its jobs are its own.
    if (!ClaimAudioQueueFile()) {
        CurrentUserQuestions().ShowMessage(QString(), FormatText(kTextQueueHeldElsewhere), MessageIcon::Error);
        return false;
    }
    if (!FileExists(path)) return false;
    // Loading must not rewrite the file: it is the one copy of the last run's jobs until the pool changes.
    const bool journal = AudioQueueJournalEnabled();
    SetAudioQueueJournalEnabled(false);
    const int result = LoadAudioQueue(LiveAudioPool(), path);
    SetAudioQueueJournalEnabled(journal);
    if (result != 0 && result != kQueueOtherVersion && result != kQueueDamaged) {
        LogWrite(kLogProgram, QStringLiteral("FAIL to load the audio queue file %1 (%2)").arg(path).arg(result), 1);
        // Jobs this run could not read are not replaced by this run's pool, nor removed at its end.
        LeaveAudioQueueFileAlone();
    }
    return result == 0;
}

void SaveAudioQueue() {
    if (!SaveLiveAudioQueue()) LogWrite(kLogProgram, QStringLiteral("FAIL to write the audio queue file"), 1);
}

}  // namespace quorvel

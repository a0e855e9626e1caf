#include "shell/main/AudioQueueFile.h"

#include "cd/pool/AudioPool.h"
#include "cd/pool/AudioQueueFile.h"
#include "cd/pool/QueueJournal.h"
#include "foundation/FileChecks.h"
#include "foundation/Log.h"

namespace quorvel {

bool RestoreAudioQueue() {
    const QString path = AudioQueueFilePath();
    if (!FileExists(path)) return false;
    // Loading must not rewrite the file: it is the one copy of the last run's jobs until the pool changes.
    const bool journal = AudioQueueJournalEnabled();
    SetAudioQueueJournalEnabled(false);
    const int result = LoadAudioQueue(LiveAudioPool(), path);
    SetAudioQueueJournalEnabled(journal);
    if (result != 0 && result != kQueueOtherVersion && result != kQueueDamaged)
        LogWrite(kLogProgram, QStringLiteral("FAIL to load the audio queue file %1 (%2)").arg(path).arg(result), 1);
    return result == 0;
}

void SaveAudioQueue() {
    if (!SaveLiveAudioQueue()) LogWrite(kLogProgram, QStringLiteral("FAIL to write the audio queue file"), 1);
}

}  // namespace quorvel

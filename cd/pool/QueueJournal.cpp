#include "cd/pool/QueueJournal.h"

#include <QFile>

#include "cd/pool/AudioPool.h"
#include "cd/pool/AudioQueueFile.h"
#include "foundation/FileChecks.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "foundation/ProgramFolders.h"

namespace quorvel {

namespace {

bool journalEnabled = true;
std::optional<AudioPoolItem> jobInWork;

}  // namespace

QString AudioQueueFilePath() { return JoinPath(StateFolder(), QLatin1String(kAudioQueueFileName)); }

void SetAudioQueueJournalEnabled(bool enabled) { journalEnabled = enabled; }
bool AudioQueueJournalEnabled() { return journalEnabled; }

void NotifyAudioPoolChanged(const AudioPool& pool) {
    if (journalEnabled && &pool == &LiveAudioPool()) SaveLiveAudioQueue();
}

void SetJobInWork(const AudioPoolItem& item) {
    jobInWork = item;
    if (journalEnabled) SaveLiveAudioQueue();
}

void ClearJobInWork() {
    if (!jobInWork) return;
    jobInWork.reset();
    if (journalEnabled) SaveLiveAudioQueue();
}

const std::optional<AudioPoolItem>& JobInWork() { return jobInWork; }

bool SaveLiveAudioQueue() {
    const QString path = AudioQueueFilePath();
    const AudioPool& live = LiveAudioPool();
    if (live.Items.empty() && !jobInWork) {
        if (!FileExists(path)) return true;
        if (DeleteFileChecked(path)) return true;
        LogWrite(kLogProgram, QStringLiteral("FAIL to remove the empty audio queue file ") + path, 1);
        return false;
    }
    if (!jobInWork) return SaveAudioQueue(live, path) == 0;
    // The job in work would go back to the head if the batch stopped, so that is where a restart finds it.
    AudioPool copy;
    copy.Items.reserve(live.Items.size() + 1);
    copy.Items.push_back(*jobInWork);
    copy.Items.insert(copy.Items.end(), live.Items.begin(), live.Items.end());
    return SaveAudioQueue(copy, path) == 0;
}

}  // namespace quorvel

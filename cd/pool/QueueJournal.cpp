#include "cd/pool/QueueJournal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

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
bool leftAlone = false;
std::optional<AudioPoolItem> jobInWork;
// The lock on the queue file's lock file; never closed, so it lasts as long as the process. Close-on-exec:
// an encoder the program starts must not keep it after the program has ended.
int lockFd = -1;
constexpr char kLockSuffix[] = ".lock";

}  // namespace

QString AudioQueueFilePath() { return JoinPath(StateFolder(), QLatin1String(kAudioQueueFileName)); }

void SetAudioQueueJournalEnabled(bool enabled) { journalEnabled = enabled; }
bool AudioQueueJournalEnabled() { return journalEnabled; }

bool ClaimAudioQueueFile() {
    if (lockFd >= 0) return true;
    const QByteArray lockPath = QFile::encodeName(AudioQueueFilePath() + QLatin1String(kLockSuffix));
    // Readable by all, so that a lock file a run with sudo made can still be locked by the user's own runs
    // (a lock needs only a read descriptor); it holds nothing.
    int fd = open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EACCES) fd = open(lockPath.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // No lock can be had where no queue file can be written either; the writes will say so.
        LogWrite(kLogProgram, QStringLiteral("FAIL to open the audio queue lock ") + QFile::decodeName(lockPath), 1);
        return true;
    }
    int locked;
    do {
        locked = flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        if (!held) return true;
        LogWrite(kLogProgram, QStringLiteral("The audio queue file is held by another running copy"), 2);
        LeaveAudioQueueFileAlone();
        return false;
    }
    lockFd = fd;
    return true;
}

void LeaveAudioQueueFileAlone() { leftAlone = true; }

void NotifyAudioPoolChanged(const AudioPool& pool) {
    if (journalEnabled && &pool == &LiveAudioPool()) SaveLiveAudioQueue();
}

void SetJobInWork(const AudioPoolItem& item) {
    jobInWork = item;
    if (journalEnabled) SaveLiveAudioQueue();
}

bool ClearJobInWork() {
    if (!jobInWork) return true;
    jobInWork.reset();
    return !journalEnabled || SaveLiveAudioQueue();
}

const std::optional<AudioPoolItem>& JobInWork() { return jobInWork; }

bool SaveLiveAudioQueue() {
    if (leftAlone) return true;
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

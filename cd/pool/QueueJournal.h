#pragma once
// Keeps the queue file true to the live pool, so that a batch survives a crash: every change of the live
// pool rewrites the file atomically, the job the runner is working on stays in it (at the head, where it
// would go back), and the file is removed once nothing is left.

#include <QString>

#include <optional>

#include "cd/pool/AudioPoolItem.h"

namespace quorvel {

// The program's queue file: the state folder joined with "quorvelaudioqueuetmp.que".
QString AudioQueueFilePath();

// On by default. Tests of the pool alone may turn it off.
void SetAudioQueueJournalEnabled(bool enabled);
bool AudioQueueJournalEnabled();

// Called by the pool operations; rewrites the file when `pool` is the live pool.
void NotifyAudioPoolChanged(const AudioPool& pool);

// The runner's job, out of the pool while it runs. Setting or clearing it rewrites the file.
void SetJobInWork(const AudioPoolItem& item);
void ClearJobInWork();
const std::optional<AudioPoolItem>& JobInWork();

// Writes the live pool (and the job in work) now; false when the file could not be written or removed.
bool SaveLiveAudioQueue();

}  // namespace quorvel

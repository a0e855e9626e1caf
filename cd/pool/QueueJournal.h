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

// One queue file, one owner: a lock beside the file, held for the rest of the run (the system lets go of it
// when the process ends, however it ends). False when another running copy holds it; this run then leaves the
// file alone.
bool ClaimAudioQueueFile();
// From now on this run neither writes nor removes the queue file: it holds jobs this run could not read, or
// another copy owns it. The pool still works; it is only not kept.
void LeaveAudioQueueFileAlone();

// The runner's job, out of the pool while it runs. Setting or clearing it rewrites the file.
void SetJobInWork(const AudioPoolItem& item);
// False when the file that held the job could not be rewritten without it.
bool ClearJobInWork();
const std::optional<AudioPoolItem>& JobInWork();

// Writes the live pool (and the job in work) now; false when the file could not be written or removed. True,
// and nothing done, while the file is left alone.
bool SaveLiveAudioQueue();

}  // namespace quorvel

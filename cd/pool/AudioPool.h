#pragma once
// The list operations of the audio pool, and the live pool of the running program. Every change made to the
// live pool through these operations is written to the queue file at once (see QueueJournal).

#include "cd/pool/AudioPoolItem.h"

namespace quorvel {

// The pool the pool page shows and the runner works through.
AudioPool& LiveAudioPool();

void AudioPoolAdd(AudioPool& pool, const AudioPoolItem& item);
// Inserts at `position` (1..count + 1; outside that range, the end).
void AudioPoolInsert(AudioPool& pool, const AudioPoolItem& item, std::int32_t position);
void AudioPoolPush(AudioPool& pool, const AudioPoolItem& item);
void AudioPoolRemove(AudioPool& pool, std::int32_t position);
void AudioPoolMoveItem(AudioPool& pool, std::int32_t from, std::int32_t to);
// A copy, or an empty item outside 1..count.
AudioPoolItem AudioPoolGetItem(const AudioPool& pool, std::int32_t position);
// The item's Checked as it was; sets it when `value` is given.
bool AudioPoolItemChecked(AudioPool& pool, std::int32_t position, const bool* value = nullptr);
// Removes and returns the head item; throws ProgramError 1000 on an empty pool.
AudioPoolItem AudioPoolTakeFirst(AudioPool& pool);
// Removes and returns the first checked item; an empty item when there is none.
AudioPoolItem AudioPoolTakeFirstChecked(AudioPool& pool);
std::int32_t AudioPoolCheckedCount(const AudioPool& pool);
void AudioPoolResetFailures(AudioPool& pool);
// The position of the first matching item, 0 when none: a CD job matches on drive, start and length, a file
// job on its path. Every item is compared, whatever its own kind.
std::int32_t AudioPoolFind(const AudioPool& pool, const AudioPoolItem& item);
double AudioPoolTotalSeconds(const AudioPool& pool);

// For a CD job, the tag of its track from CurrentDisc; other kinds are left alone.
void FillItemTagFromDisc(AudioPoolItem& item);

}  // namespace quorvel

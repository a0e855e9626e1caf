/*
 * Edits and queries the ordered list of rip and compress jobs. Positions count from 1, and
 * operations that take one check it before At, which checks nothing itself. Operations that alter
 * the list finish with Changed, which passes the pool to the queue journal, while plain queries
 * leave the journal alone. The pool runner takes checked jobs from the front and puts unfinished
 * ones back through the same operations.
 */
#include "cd/pool/AudioPool.h"

#include <utility>

#include "cd/disc/CurrentDisc.h"
#include "cd/pool/QueueJournal.h"
#include "cd/tags/TrackTags.h"
#include "foundation/ErrorReport.h"

namespace quorvel {

namespace {

constexpr int kErrorEmptyPool = 1000;

// Called once the list is in its new state: the whole pool is handed over, and a call halfway
// through a move would show it with a job missing.
void Changed(const AudioPool& pool) { NotifyAudioPoolChanged(pool); }

}  // namespace

// Compares field by field, so a field added to WavFileInfo must be added here too, or two jobs
// that differ in it count as equal. The same holds for AudioPoolItem below.
bool operator==(const WavFileInfo& a, const WavFileInfo& b) {
    return a.Path == b.Path && a.DurationMs == b.DurationMs && a.FileSize == b.FileSize && a.DataSize == b.DataSize &&
           a.FormatTag == b.FormatTag && a.Channels == b.Channels && a.SampleRate == b.SampleRate &&
           a.BytesPerSecond == b.BytesPerSecond && a.BlockAlign == b.BlockAlign;
}

bool operator==(const AudioPoolItem& a, const AudioPoolItem& b) {
    return a.Kind == b.Kind && a.Reserved == b.Reserved && a.WavFileInfo == b.WavFileInfo &&
           a.TrackInfo == b.TrackInfo && a.TagInfo == b.TagInfo && a.Checked == b.Checked && a.FailCount == b.FailCount;
}

// Created on the first call. The pool runner recognises the live pool by this address, so a copy
// of it is treated as an ordinary pool.
AudioPool& LiveAudioPool() {
    static AudioPool pool;
    return pool;
}

void AudioPoolAdd(AudioPool& pool, const AudioPoolItem& item) {
    pool.Items.push_back(item);
    Changed(pool);
}

void AudioPoolInsert(AudioPool& pool, const AudioPoolItem& item, std::int32_t position) {
    if (position < 1 || position > pool.Count() + 1) position = pool.Count() + 1;
    pool.Items.insert(pool.Items.begin() + (position - 1), item);
    Changed(pool);
}

void AudioPoolPush(AudioPool& pool, const AudioPoolItem& item) { AudioPoolInsert(pool, item, 1); }

void AudioPoolRemove(AudioPool& pool, std::int32_t position) {
    if (position < 1 || position > pool.Count()) return;
    pool.Items.erase(pool.Items.begin() + (position - 1));
    Changed(pool);
}

void AudioPoolMoveItem(AudioPool& pool, std::int32_t from, std::int32_t to) {
    if (from < 1 || from > pool.Count()) return;
    AudioPoolItem item = std::move(pool.At(from));
    pool.Items.erase(pool.Items.begin() + (from - 1));
    // The target counts positions after the removal. Moving 1 to 3 in A B C D gives B C A D, and
    // moving 1 to 4 puts A at the end.
    if (to < 1 || to > pool.Count() + 1) to = pool.Count() + 1;
    pool.Items.insert(pool.Items.begin() + (to - 1), std::move(item));
    Changed(pool);
}

AudioPoolItem AudioPoolGetItem(const AudioPool& pool, std::int32_t position) {
    if (position < 1 || position > pool.Count()) return {};
    return pool.At(position);
}

bool AudioPoolItemChecked(AudioPool& pool, std::int32_t position, const bool* value) {
    if (position < 1 || position > pool.Count()) return false;
    const bool was = pool.At(position).Checked;
    // Setting the value it already has raises no change, which spares a needless notice to the
    // journal.
    if (value && *value != was) {
        pool.At(position).Checked = *value;
        Changed(pool);
    }
    return was;
}

AudioPoolItem AudioPoolTakeFirst(AudioPool& pool) {
    if (pool.Items.empty())
        throw ProgramError(kErrorEmptyPool, QStringLiteral("The audio pool is empty"), QStringLiteral("AudioPool"));
    AudioPoolItem item = std::move(pool.Items.front());
    pool.Items.erase(pool.Items.begin());
    Changed(pool);
    return item;
}

// Unchecked items are passed over and keep their order. The empty item returned when nothing is
// checked has Kind 0, the same as a file job, so callers should look at AudioPoolCheckedCount
// first, as ProcessAudioPool does.
AudioPoolItem AudioPoolTakeFirstChecked(AudioPool& pool) {
    for (std::int32_t i = 1; i <= pool.Count(); ++i) {
        if (!pool.At(i).Checked) continue;
        AudioPoolItem item = std::move(pool.At(i));
        pool.Items.erase(pool.Items.begin() + (i - 1));
        Changed(pool);
        return item;
    }
    return {};
}

std::int32_t AudioPoolCheckedCount(const AudioPool& pool) {
    std::int32_t n = 0;
    for (const AudioPoolItem& item : pool.Items) n += item.Checked ? 1 : 0;
    return n;
}

// Covers unchecked items as well. Both fields are cleared together because the pool runner reads
// them together when it decides whether to ask for a missing disc.
void AudioPoolResetFailures(AudioPool& pool) {
    for (AudioPoolItem& item : pool.Items) {
        item.FailCount = 0;
        item.TrackInfo.DiscMissing = false;
    }
    Changed(pool);
}

// The kind of the item searched for picks the comparison, and an unknown kind matches nothing.
// Paths must be equal to the letter, case included.
std::int32_t AudioPoolFind(const AudioPool& pool, const AudioPoolItem& item) {
    for (std::int32_t i = 1; i <= pool.Count(); ++i) {
        const AudioPoolItem& other = pool.At(i);
        if (item.Kind == kPoolRipTrack) {
            if (other.TrackInfo.Drive == item.TrackInfo.Drive && other.TrackInfo.StartLBA == item.TrackInfo.StartLBA &&
                other.TrackInfo.Length == item.TrackInfo.Length)
                return i;
        } else if (item.Kind == kPoolCompressFile) {
            if (other.WavFileInfo.Path == item.WavFileInfo.Path) return i;
        }
    }
    return 0;
}

// Counts checked and unchecked jobs alike. A CD second has 75 sectors, so a track of 4500 sectors
// adds 60 seconds, and a file of 90000 ms adds 90.
double AudioPoolTotalSeconds(const AudioPool& pool) {
    double total = 0;
    for (const AudioPoolItem& item : pool.Items) {
        if (item.Kind == kPoolRipTrack)
            total += item.TrackInfo.Length / 75.0;
        else if (item.Kind == kPoolCompressFile)
            total += item.WavFileInfo.DurationMs / 1000.0;
    }
    return total;
}

// Only the track number is passed on, so CurrentDisc must still describe the disc the job came
// from when this is called.
void FillItemTagFromDisc(AudioPoolItem& item) {
    if (item.Kind != kPoolRipTrack) return;
    item.TagInfo = BuildTrackTag(item.TrackInfo.TrackNumber, CurrentDisc);
}

}  // namespace quorvel

#pragma once
// The rip driver: turns CD tracks into WAV files (or, on the fly, into the encoder's files), one by one, as
// one file for a range, or one queued job at a time for the audio pool.

#include <cstdint>
#include <optional>

#include "cd/pool/AudioPoolItem.h"

namespace quorvel {

// Results of RIPAudioItem.
inline constexpr std::int16_t kRipDone = 0;
inline constexpr std::int16_t kRipRetryLater = 1;
inline constexpr std::int16_t kRipStopBatch = 2;

// Rips the tracks selected in the main window's track list.
void RIPTracks();
// Forgets where the last track ripped ended, so that the next rip begins on its own (a new batch).
void ForgetRipRunEnd();
// Rips tracks first..last as one file.
void RIPTracksTogether(int firstTrack, int lastTrack);
// Rips one CD job; may change its FailCount, DiscMissing and peak value.
std::int16_t RIPAudioItem(AudioPoolItem& item);

// The compress job the last RIPAudioItem put at the head of the live pool, if it made one.
const std::optional<AudioPoolItem>& LastPushedCompressItem();

// The CD job for track `track` of CurrentDisc in the selected drive.
AudioPoolItem MakeTrackItem(int track);

}  // namespace quorvel

#pragma once
// Trimming digital silence off the ends of a PCM WAV file without moving a byte of audio: the silent bytes
// become "PAD " chunks and the data chunk is narrowed to the audible part. The RIFF size, the file's length
// and the tag pairs after the RIFF data stay as they are.

#include <QString>

#include <cstdint>

namespace quorvel {

class AudioFileHandle;
struct WavLayout;

enum TrimFlags : std::int32_t { kTrimStart = 1, kTrimEnd = 2, kTrimBoth = 3 };

// Frames searched per read; a long silent stretch costs one read and one byte search per block.
inline constexpr std::int64_t kTrimBlockFrames = 8192;
// A cut this small cannot hold the header of the "PAD " chunk that replaces it.
inline constexpr std::int64_t kMinTrimBytes = 8;

// Trims the open file. False (and nothing changed) for a format other than PCM or a header that cannot be
// written.
bool TrimSilence(AudioFileHandle& file, std::int32_t flags, WavLayout& layout, float& startSecondsCut,
                 float& endSecondsCut);
// Opens, trims and closes. False (and a log line) for a missing file or a failed write.
bool RemoveWavSilences(const QString& path, std::int32_t flags, float& startSecondsCut, float& endSecondsCut);
// Trims as the DSP settings ask, keeping the file's date when they say so.
void RemoveSilencesPerOptions(const QString& path);

}  // namespace quorvel

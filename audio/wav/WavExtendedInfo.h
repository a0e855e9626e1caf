#pragma once
// The tag pairs a WAV file made here carries after its RIFF data: a block of key/value entries that begins
// with a "VERSION" entry and ends in a 16-byte trailer ("ATTINFO") holding the block's 1-based start. Programs
// that read only RIFF never see it. A trailer counts only when its start lies after the audio and points at
// the "VERSION" entry, so a damaged or foreign trailer can never make us cut audio.

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace quorvel {

class AudioFileHandle;

struct AttachInfoPair {
    QString Key;
    QString Value;
    bool operator==(const AttachInfoPair&) const = default;
};
using AttachInfo = std::vector<AttachInfoPair>;

inline constexpr int kExtendedInfoTrailerSize = 16;
inline constexpr int kExtendedInfoVersionSize = 16;
// A file this short cannot hold a RIFF header and a block (the old readers' bound).
inline constexpr std::int64_t kMinFileWithExtendedInfo = 44;
inline constexpr int kMaxPairKeyBytes = 255;

// The block for `pairs` when it starts at 0-based offset `start`; pairs with an empty value are left out, and
// a key that does not fit its length byte is cut to 255 bytes.
std::vector<std::uint8_t> BuildWavExtendedInfo(const AttachInfo& pairs, std::int64_t start);
// The entries of a block given as its bytes (from its start to the end of the file), "VERSION" first.
// False for anything malformed.
bool ParseWavExtendedInfo(std::span<const std::uint8_t> block, AttachInfo& pairs);

// The 0-based offset where the end of the audio lies: pairs may only start at or after it. For a RIFF WAVE
// file it is the end of its RIFF chunk (or of its data, when the RIFF size is smaller); 0 for other files.
std::int64_t WavAudioEnd(const AudioFileHandle& file);
// False for a RIFF WAVE file whose RIFF chunk, or its data chunk, claims to run on past the end of the file, or
// whose data size is 0, as a stream written to a pipe leaves them: every reader would take bytes appended to
// it for audio.
bool CanCarryWavExtendedInfo(const AudioFileHandle& file);
// The block's 1-based start position, or 0 when the file has none that may be trusted.
std::int64_t LocateWavExtendedInfo(const AudioFileHandle& file, std::int64_t audioEnd);
std::int64_t LocateWavExtendedInfo(const AudioFileHandle& file);

// Replaces the file's block by one built from `pairs`. False when the file was left as it was, also for a
// file that cannot carry a block.
bool AttachInfoToWav(const QString& fileName, const AttachInfo& pairs);
bool ReadWavExtendedInfo(const QString& fileName, AttachInfo& pairs);
// True when the file has no block afterwards; false when it cannot be opened for writing or cut.
bool RemoveWavExtendedInfo(const QString& fileName);

// The same on a file already open for reading and writing.
bool WriteWavExtendedInfo(AudioFileHandle& file, const AttachInfo& pairs);
bool ReadWavExtendedInfo(const AudioFileHandle& file, AttachInfo& pairs);

}  // namespace quorvel

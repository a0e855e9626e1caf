#pragma once
// Where things lie in a WAV file: its format and its data chunk. Positions are 1-based file positions (0 when
// not found), as every WAV routine of the program has always counted them; they are 64-bit in memory.

#include <QString>

#include <cstdint>

namespace quorvel {

class AudioFileHandle;

inline constexpr int kWavFormatPcm = 1;
inline constexpr int kWavFormatMpeg = 85;
inline constexpr int kFmtFieldsSize = 14;

struct WavLayout {
    std::int32_t FormatTag = 0;
    std::int32_t Channels = 0;
    std::int32_t SampleRate = 0;
    std::int32_t BytesPerSecond = 0;
    std::int32_t BlockAlign = 0;
    std::int32_t BitsPerSample = 0;  // read for PCM only
    std::int64_t FmtChunkPos = 0;
    std::int64_t DataChunkPos = 0;
    std::int64_t DataStart = 0;
    std::int64_t DataEnd = 0;  // just past the data; never past the end of the file
    std::int64_t FormTypePos = 0;
    std::int64_t RiffLimitPos = 0;
    std::int64_t ExtendedInfoPos = 0;  // start of the tag pairs, 0 when the file has none
    // The sample count of a "fact" chunk before the data, 0 when there is none.
    std::int64_t FactSamples = 0;
};

// The summary kept with an audio pool item.
struct WavFileInfo {
    QString Path;
    std::int32_t DurationMs = 0;
    std::int64_t FileSize = 0;
    std::int64_t DataSize = 0;
    std::int16_t FormatTag = 0;
    std::int16_t Channels = 0;
    std::int32_t SampleRate = 0;
    std::int32_t BytesPerSecond = 0;
    std::int16_t BlockAlign = 0;
};

// Reads the layout. False for anything that is not a RIFF WAVE file with a usable format chunk before its
// data chunk: no format, a zero rate, byte rate or channel count, or no data chunk at all.
bool ReadWavHeader(const AudioFileHandle& file, WavLayout& layout);

// Fills `info`. Returns the failure flag: false when the record was filled, true when the user gave up on a
// file that cannot be opened or the file is no WAV file.
bool ReadWavFileInfo(const QString& path, WavFileInfo& info);

}  // namespace quorvel

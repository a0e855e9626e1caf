#pragma once
// MPEG audio frame headers: decoding one, finding the first real frame of a stream, and reading the
// variable-bitrate header that may follow the first frame.

#include <QString>

#include <array>
#include <cstdint>
#include <span>

namespace quorvel {

class AudioFileHandle;

// Far enough to find the first frame behind junk, close enough to give up quickly on a file that has none.
inline constexpr int kFrameSearchBytes = 32768;
inline constexpr int kMaxFrameCandidates = 32;
inline constexpr int kFrameHeaderSize = 4;
inline constexpr int kXingTocSize = 100;

struct MP3FrameInfo {
    std::int16_t Layer = 0;        // 1..3, 4 for the reserved layer bits
    std::int16_t MPEGVersion = 0;  // 1 for MPEG-1, 2 for MPEG-2 and 2.5
    bool IsMPEG25 = false;
    std::int16_t LowSamplingFrequency = 0;
    std::int32_t Bitrate = 0;  // bit/s
    bool HaveCopyright = false;
    bool IsOriginal = false;
    std::int32_t Emphasis = 0;
    bool NoCRC = false;
    std::int32_t SampleRate = 0;
    std::int32_t Channels = 0;
    std::int32_t FrameLength = 0;  // bytes after the 4-byte header
    std::int32_t XingFrames = 0;
    bool HasID3v1 = false;
    std::int16_t ChannelMode = 0;
    std::int16_t ModeExtension = 0;
    std::int16_t Padding = 0;
    bool PrivateBit = false;
    std::int64_t StreamStart = 0;
    std::int64_t StreamEnd = 0;
    std::int32_t Spare1 = 0;
    std::int32_t XingApplied = 0;
    bool IsVBR = false;
    std::int32_t XingScale = 0;
    std::array<std::uint8_t, kXingTocSize> XingTOC{};
    std::int32_t XingDurationMs = 0;
};

// Samples per frame of the stream the header belongs to.
int SamplesPerFrame(const MP3FrameInfo& info);
// An all-zero record when the bytes hold no usable header (no sync, reserved version, layer, rate or
// bitrate index).
MP3FrameInfo DecodeFrameHeader(std::uint32_t header);
MP3FrameInfo DecodeFrameHeader(std::span<const std::uint8_t> bytes);
// The offset of the first frame in `buffer` whose successor begins where its length says; -1 when none.
std::int32_t FindFirstFrame(std::span<const std::uint8_t> buffer, int maxCandidates = kMaxFrameCandidates);
// The 0-based offset of the first frame of an open file, searched in the first 32 KB behind a leading ID3v2
// tag; -1 when none.
std::int64_t FindFirstFrame(const AudioFileHandle& file);
// Reads a Xing header in the frame that starts at `frame[0]`; fills the Xing fields of `info`.
bool ParseXingHeader(std::span<const std::uint8_t> frame, MP3FrameInfo& info);
// "2 (Stereo)", "2 (Joint Stereo)", "2 (Dual)", "1 (Mono)"; empty for another mode.
QString ChannelModeText(int mode);

}  // namespace quorvel

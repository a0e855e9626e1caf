#include "audio/mpeg/FrameHeader.h"

#include <KorvaneACM.h>

#include <cmath>

#include "audio/files/FileAccess.h"
#include "audio/mpeg/Id3v2Skip.h"
#include "audio/mpeg/MpegTables.h"
#include "foundation/Texts.h"
#include "os/ByteReader.h"

namespace quorvel {

namespace {

constexpr std::uint32_t kSyncMask = 0xFFE00000u;
constexpr int kVersionReserved = 1;  // the version bits 01
constexpr int kRateReserved = 3;
constexpr int kBitrateBad = 15;
constexpr int kTextStereo = 1134;

}  // namespace

int SamplesPerFrame(const MP3FrameInfo& info) {
    if (info.Layer == 1) return 384;
    if (info.Layer == 3 && info.LowSamplingFrequency) return 576;
    return 1152;
}

MP3FrameInfo DecodeFrameHeader(std::uint32_t header) {
    MP3FrameInfo info;
    if ((header & kSyncMask) != kSyncMask) return info;
    if (((header >> 19) & 3) == kVersionReserved || ((header >> 10) & 3) == kRateReserved) return info;
    MPEGHeaderFields fields{};
    Korvane_MP3InternalInfo(header, &fields);
    if (fields.Layer < 1 || fields.Layer > 3 || fields.BitrateIndex == kBitrateBad) return info;
    if (fields.SampleRateIndex >= kSampleRates.size()) return info;

    const int kbits = kBitrates[fields.LowSamplingFrequency][fields.Layer - 1][fields.BitrateIndex];
    const int rate = kSampleRates[fields.SampleRateIndex];
    info.Layer = static_cast<std::int16_t>(fields.Layer);
    info.IsMPEG25 = fields.IsMPEG25 != 0;
    info.LowSamplingFrequency = static_cast<std::int16_t>(fields.LowSamplingFrequency);
    info.MPEGVersion = static_cast<std::int16_t>(fields.LowSamplingFrequency + 1);
    info.SampleRate = rate;
    info.Padding = static_cast<std::int16_t>(fields.Padding);
    const int pad = fields.Padding;
    if (kbits > 0) {
        if (info.Layer == 1)
            info.FrameLength = (12000 * kbits / rate + pad) * 4 - kFrameHeaderSize;
        else if (info.Layer == 3 && info.LowSamplingFrequency)
            info.FrameLength = 72000 * kbits / rate + pad - kFrameHeaderSize;
        else
            info.FrameLength = 144000 * kbits / rate + pad - kFrameHeaderSize;
    }
    info.ChannelMode = static_cast<std::int16_t>(fields.ChannelMode);
    info.Channels = fields.ChannelMode == 3 ? 1 : 2;
    info.ModeExtension = static_cast<std::int16_t>(fields.ModeExtension);
    info.PrivateBit = fields.PrivateBit != 0;
    info.HaveCopyright = fields.Copyright != 0;
    info.IsOriginal = fields.Original != 0;
    info.Emphasis = fields.Emphasis;
    info.NoCRC = fields.ProtectionBit != 0;
    info.Bitrate = kbits * 1000;
    return info;
}

MP3FrameInfo DecodeFrameHeader(std::span<const std::uint8_t> bytes) {
    ByteReader r(bytes);
    const std::uint32_t header = r.U32BE();
    return r.Ok() ? DecodeFrameHeader(header) : MP3FrameInfo{};
}

std::int32_t FindFirstFrame(std::span<const std::uint8_t> buffer, int maxCandidates) {
    if (buffer.size() < 5) return -1;
    const auto end = static_cast<std::int32_t>(std::min<std::size_t>(buffer.size(), INT32_MAX));
    std::int32_t from = 0;
    for (int candidate = 0; candidate < maxCandidates; ++candidate) {
        const std::int32_t at = Korvane_SearchMP3HDR(buffer.data(), from, end);
        if (at < 0) return -1;
        const MP3FrameInfo info = DecodeFrameHeader(buffer.subspan(static_cast<std::size_t>(at)));
        if (info.FrameLength > 0) {
            const std::int64_t next = static_cast<std::int64_t>(at) + kFrameHeaderSize + info.FrameLength;
            // A frame that ends the buffer exactly cannot be confirmed, so a stream of a single frame is
            // still taken when it fills what was read.
            if (next + 1 < end) {
                const MP3FrameInfo following = DecodeFrameHeader(buffer.subspan(static_cast<std::size_t>(next)));
                if (following.FrameLength > 0 && following.SampleRate == info.SampleRate &&
                    following.Layer == info.Layer)
                    return at;
            } else if (next == end) {
                return at;
            }
        }
        from = at + 1;
    }
    return -1;
}

std::int64_t FindFirstFrame(const AudioFileHandle& file) {
    const std::int64_t start = Id3v2TagSize(file.ReadUpTo(0, kId3v2HeaderSize));
    const std::int32_t at = FindFirstFrame(file.ReadUpTo(start, kFrameSearchBytes));
    return at < 0 ? -1 : start + at;
}

bool ParseXingHeader(std::span<const std::uint8_t> frame, MP3FrameInfo& info) {
    std::size_t offset;
    if (!info.LowSamplingFrequency)
        offset = info.ChannelMode == 3 ? 21 : 36;
    else
        offset = info.ChannelMode == 3 ? 13 : 21;
    ByteReader r(frame);
    const bool found = r.Seek(offset) && r.Text(4) == "Xing" && info.SampleRate > 0;
    if (!found) {
        info.IsVBR = false;
        info.XingScale = 0;
        info.XingTOC.fill(0);
        return false;
    }
    const std::uint32_t flags = r.U32BE();
    if (flags & 1) info.XingFrames = static_cast<std::int32_t>(std::min<std::uint32_t>(r.U32BE(), INT32_MAX));
    if (flags & 2) r.U32BE();
    if (flags & 4) {
        const auto toc = r.Bytes(kXingTocSize);
        if (toc.size() == kXingTocSize) std::copy(toc.begin(), toc.end(), info.XingTOC.begin());
    }
    if (flags & 8) info.XingScale = static_cast<std::int32_t>(r.U32BE());
    if (!r.Ok()) return false;
    info.IsVBR = true;
    info.XingDurationMs = static_cast<std::int32_t>(
        std::llround(static_cast<double>(info.XingFrames) * SamplesPerFrame(info) / info.SampleRate * 1000.0));
    return true;
}

QString ChannelModeText(int mode) {
    switch (mode) {
        case 0:
        case 1:
        case 2:
            return QStringLiteral("2 (") + GetText(kTextStereo + mode) + QStringLiteral(")");
        case 3:
            return QStringLiteral("1 (") + GetText(kTextStereo + 3) + QStringLiteral(")");
        default:
            return {};
    }
}

}  // namespace quorvel

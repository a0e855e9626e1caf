/*
 * Runs a block of PCM through up to three converter calls, skipping those the settings make
 * unnecessary. ConvertBlock keeps the format reached so far in `current` and swaps two buffers
 * after each step, so the next step reads what the last one wrote. The converters learn both
 * formats from 18-byte areas that WriteWaveFormat fills. The rate converter carries state from
 * block to block, so ResetRateConversion has to run before the first block of a new stream.
 */
#include "ConversionChain.h"

#include <cstring>

#include "os/ByteReader.h"

namespace korvane {

namespace {

constexpr int kTargetBits = 16;
constexpr std::size_t kFormatBytes = 18;

bool Supported(const PcmFormat& f) {
    return (f.Bits == 8 || f.Bits == 16) && f.Channels >= 1 && f.Channels <= 2 && f.Rate > 0;
}

// Stores the low byte first whatever the host's byte order: 0x1234 becomes 34 12.
void PutU16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void PutU32(uint8_t* p, uint32_t v) {
    PutU16(p, v & 0xFFFF);
    PutU16(p + 2, v >> 16);
}

}  // namespace

PcmFormat ReadWaveFormat(const uint8_t* area) {
    // The reader moves forward field by field, so the unused fields must still be read to reach
    // the later ones.
    quorvel::ByteReader r(area, kFormatBytes);
    PcmFormat f;
    r.U16LE();  // format tag
    f.Channels = r.U16LE();
    f.Rate = static_cast<int>(r.U32LE());
    r.U32LE();  // bytes per second
    r.U16LE();  // block align
    f.Bits = r.U16LE();
    return f;
}

void WriteWaveFormat(const PcmFormat& f, uint8_t* area) {
    std::memset(area, 0, kFormatBytes);
    // Bytes per frame: 2 channels of 16 bits give 4, and at 44100 Hz the byte rate below is
    // 176400.
    const uint32_t align = static_cast<uint32_t>(f.Channels * f.Bits / 8);
    PutU16(area, 1);
    PutU16(area + 2, static_cast<uint32_t>(f.Channels));
    PutU32(area + 4, static_cast<uint32_t>(f.Rate));
    PutU32(area + 8, static_cast<uint32_t>(f.Rate) * align);
    PutU16(area + 12, align);
    PutU16(area + 14, static_cast<uint32_t>(f.Bits));
}

bool ChainCanConvert(const PcmFormat& input, const PcmFormat& output) {
    return Supported(input) && output.Channels >= 1 && output.Channels <= 2 && output.Rate > 0;
}

// The final 1 asks for a reset and no data goes with it; ConvertBlock passes 0 there.
void ResetRateConversion() { Korvane_ResampleBuffer(nullptr, nullptr, 0, nullptr, nullptr, 1); }

// An empty `out` has two meanings that `converted` tells apart: false means use the original
// block, true means the rate converter has given nothing for it yet.
bool ConvertBlock(const EncoderSettings& s, const uint8_t* pcm, int32_t bytes, std::vector<uint8_t>& out,
                  bool* converted) {
    out.clear();
    *converted = false;
    const PcmFormat declared = ReadWaveFormat(s.InputFormat);
    const int outputBits = ReadWaveFormat(s.OutputFormat).Bits;
    if (s.InputRate == s.OutputRate && s.InputChannels == s.OutputChannels && s.InputBits == outputBits) return true;
    if (bytes <= 0) return true;

    PcmFormat current{s.InputChannels, s.InputRate, declared.Bits};
    if (!Supported(current)) return false;
    std::vector<uint8_t> a(pcm, pcm + bytes), b;
    uint8_t from[kFormatBytes], to[kFormatBytes];

    if (declared.Bits != outputBits) {
        PcmFormat next = current;
        next.Bits = kTargetBits;
        WriteWaveFormat(current, from);
        WriteWaveFormat(next, to);
        // Twice the input is exactly what 8-bit samples need as 16-bit ones: 1000 bytes become
        // 2000.
        b.assign(a.size() * 2, 0);
        const int32_t n = Korvane_BitsResampleBuffer(a.data(), b.data(), static_cast<int32_t>(a.size()), from, to);
        if (n <= 0) return false;
        b.resize(static_cast<std::size_t>(n));
        a.swap(b);
        current = next;
    }
    // The steps below count on two-byte samples. Input that is 8-bit with an 8-bit output format
    // skips the widening above and is refused here.
    if (current.Bits != kTargetBits) return false;
    if (s.OutputChannels != s.InputChannels) {
        PcmFormat next = current;
        next.Channels = s.OutputChannels;
        WriteWaveFormat(current, from);
        WriteWaveFormat(next, to);
        b.assign(a.size() * 2, 0);
        const int32_t n = Korvane_StereoResampleBuffer(a.data(), b.data(), static_cast<int32_t>(a.size()), from, to);
        if (n <= 0) return false;
        b.resize(static_cast<std::size_t>(n));
        a.swap(b);
        current = next;
    }
    if (s.InputRate != s.OutputRate) {
        PcmFormat next = current;
        next.Rate = s.OutputRate;
        WriteWaveFormat(current, from);
        WriteWaveFormat(next, to);
        const std::size_t frame = static_cast<std::size_t>(current.Channels) * 2;
        // Multiplying before dividing keeps the precision, and two frames are added as slack: 4608
        // stereo bytes from 44100 to 22050 Hz get 2304 + 8 = 2312.
        b.assign(a.size() * static_cast<std::size_t>(next.Rate) / static_cast<std::size_t>(current.Rate) + 2 * frame,
                 0);
        // A block shorter than the converter's look-ahead yields nothing yet; that is not a failure.
        const int32_t n = Korvane_ResampleBuffer(a.data(), b.data(), static_cast<int32_t>(a.size()), from, to, 0);
        if (n < 0) return false;
        b.resize(static_cast<std::size_t>(n));
        a.swap(b);
        current = next;
    }
    out.swap(a);
    *converted = true;
    return true;
}

}  // namespace korvane

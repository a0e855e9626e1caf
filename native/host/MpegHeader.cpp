// MPEG audio frame headers: splitting one into its fields, and finding a frame sync in a buffer.
#include "KorvaneACM.h"

namespace {

uint16_t Bits(uint32_t header, int low, int count) {
    return static_cast<uint16_t>((header >> low) & ((1u << count) - 1));
}

}  // namespace

extern "C" {

KORVANE_API void Korvane_MP3InternalInfo(uint32_t header, MPEGHeaderFields* fields) {
    if (!fields) return;
    const bool mpeg25 = Bits(header, 20, 1) == 0;
    fields->IsMPEG25 = mpeg25 ? 1 : 0;
    fields->LowSamplingFrequency = (mpeg25 || Bits(header, 19, 1) == 0) ? 1 : 0;
    fields->Layer = static_cast<uint16_t>(4 - Bits(header, 17, 2));
    fields->ProtectionBit = Bits(header, 16, 1);
    fields->BitrateIndex = Bits(header, 12, 4);
    const uint16_t rateBits = Bits(header, 10, 2);
    fields->SampleRateIndex =
        static_cast<uint16_t>(mpeg25 ? MPEG_RATE_INDEX_MPEG25 + rateBits : rateBits + 3 * fields->LowSamplingFrequency);
    fields->Padding = Bits(header, 9, 1);
    fields->PrivateBit = Bits(header, 8, 1);
    fields->ChannelMode = Bits(header, 6, 2);
    fields->ModeExtension = Bits(header, 4, 2);
    fields->Copyright = Bits(header, 3, 1);
    fields->Original = Bits(header, 2, 1);
    fields->Emphasis = Bits(header, 0, 2);
}

KORVANE_API int32_t Korvane_SearchMP3HDR(const uint8_t* buffer, int32_t start, int32_t end) {
    if (!buffer) return -1;
    // Both bytes of a candidate lie inside the range, so nothing past `end` is read.
    for (int32_t at = start < 0 ? 0 : start; at + 1 < end; ++at)
        if (buffer[at] == 0xFF && (buffer[at + 1] & 0xE0) == 0xE0) return at;
    return -1;
}
}

#pragma once
// The PCM conversion chain in front of the block encoders: bit depth, then channels, then rate. It takes 8- or
// 16-bit PCM of one or two channels and gives 16-bit PCM of one or two channels.

#include <cstdint>
#include <vector>

#include "KorvaneACM.h"

namespace korvane {

struct PcmFormat {
    int Channels = 0;
    int Rate = 0;
    int Bits = 0;
};

// The fields of a WAVEFORMATEX area.
PcmFormat ReadWaveFormat(const uint8_t* area);
// A WAVEFORMATEX area of plain PCM.
void WriteWaveFormat(const PcmFormat& format, uint8_t* area);
// Whether the chain can turn `input` into 16-bit PCM of `output`'s channels and rate.
bool ChainCanConvert(const PcmFormat& input, const PcmFormat& output);

// Converts one block as the settings describe. `out` receives the converted block (empty when nothing
// needed converting: the block is used as it is). False when a step could not convert.
bool ConvertBlock(const EncoderSettings& settings, const uint8_t* pcm, int32_t bytes, std::vector<uint8_t>& out,
                  bool* converted);
// Starts a new stream of the rate converter.
void ResetRateConversion();

}  // namespace korvane

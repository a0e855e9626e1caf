#pragma once
// The encoder state the Blade, LAME, Vorbis and ACM families share: one encoding among them at a time.

#include <cstdint>
#include <memory>
#include <vector>

#include "ConversionChain.h"
#include "EncoderOutput.h"

namespace korvane {

struct SharedEncoderState {
    std::unique_ptr<EncoderOutput> Output;
    uintptr_t Stream = 0;
    bool StreamOpen = false;
    uint32_t SamplesPerChunk = 0;
    uint32_t OutputBufferSize = 0;
    std::vector<uint8_t> Accumulator;
    PcmFormat Current;
    PcmFormat Target;
};

SharedEncoderState& EncoderState();

}  // namespace korvane

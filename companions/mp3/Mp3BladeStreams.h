#pragma once
// The block encoder interface over the MP3 wrapper: what bladeenc.so and lame_enc.so have in common. They
// differ in the configuration kinds they take and in the VBR header.

#include "BladeInterface.h"
#include "BladeStreamTable.h"

namespace quorvel::mp3 {

enum class BladeFlavour {
    ConstantOnly,  // kind 0 only
    Full,          // kinds 0 and 256, VBR and its header
};

std::uint32_t InitMp3Stream(BladeFlavour flavour, const BladeConfig* config, std::uint32_t* samplesPerChunk,
                            std::uint32_t* outputBufferSize, BladeStream* stream);
blade::StreamTable& Mp3Streams();
std::uint32_t WriteVbrHeader(const char* path);
void Mp3Version(BladeVersionRecord* record);
const char* Mp3Description();

}  // namespace quorvel::mp3

// The exports of the Blade, LAME and Ogg Vorbis families.
#include "BladeFamilies.h"
#include "PlugInContract.h"

using namespace korvane;

namespace {

// Blade's own stream functions, passed straight through: a finish is passed only after a chunk was encoded.
bool gBladeChunkEncoded = false;

}  // namespace

extern "C" {

int32_t BladeVersion(EncoderVersion* version) {
    return Guarded([&] { return BindFamily(kBladeFamily, version); });
}
int32_t LameVersion(EncoderVersion* version) {
    return Guarded([&] { return BindFamily(kLameFamily, version); });
}
int32_t VorbisVersion(EncoderVersion* version) {
    return Guarded([&] { return BindFamily(kVorbisFamily, version); });
}

static int32_t BladeEndEncode(PlugInInstance*, EncoderSettings*) { return 0; }

int32_t BladePlugInInit(PlugInOperations* operations, PlugInInstance* slot, EncoderSettings* settings) {
    return Guarded([&] {
        return FamilyInit(kBladeFamily, operations, slot, settings, BladeAudioSetUp, BladeAudioStartEncode,
                          BladeAudioEncodeBlock, BladeAudioEndEncode, BladeAudioDeInit);
    });
}
int32_t BladeAudioSetUp(PlugInInstance* slot, EncoderSettings* settings) {
    return Guarded([&] { return FamilySetUp(kBladeFamily, slot, settings); });
}
int32_t BladeAudioEncodeBlock(PlugInInstance* slot, const void* pcm, int32_t bytes, EncoderSettings* settings) {
    return Guarded([&] { return FamilyEncodeBlock(kBladeFamily, slot, pcm, bytes, settings); });
}
int32_t BladeAudioEndEncode(PlugInInstance* slot, EncoderSettings* settings) { return BladeEndEncode(slot, settings); }
int32_t BladeAudioDeInit(PlugInInstance* slot, EncoderSettings* settings) {
    return Guarded([&] { return FamilyDeInit(kBladeFamily, slot, settings); });
}

int32_t LamePlugInInit(PlugInOperations* operations, PlugInInstance* slot, EncoderSettings* settings) {
    return Guarded([&] {
        return FamilyInit(kLameFamily, operations, slot, settings, LameAudioSetUp, LameAudioStartEncode,
                          LameAudioEncodeBlock, LameAudioEndEncode, LameAudioDeInit);
    });
}
int32_t LameAudioSetUp(PlugInInstance* slot, EncoderSettings* settings) {
    return Guarded([&] { return FamilySetUp(kLameFamily, slot, settings); });
}
int32_t LameAudioEncodeBlock(PlugInInstance* slot, const void* pcm, int32_t bytes, EncoderSettings* settings) {
    return Guarded([&] { return FamilyEncodeBlock(kLameFamily, slot, pcm, bytes, settings); });
}
int32_t LameAudioEndEncode(PlugInInstance* slot, EncoderSettings* settings) { return BladeEndEncode(slot, settings); }
int32_t LameAudioDeInit(PlugInInstance* slot, EncoderSettings* settings) {
    return Guarded([&] { return FamilyDeInit(kLameFamily, slot, settings); });
}
int32_t LameWriteVBRHeader(const char* path) {
    return Guarded([&] {
        if (BindFamily(kLameFamily, nullptr) != 0) return KORVANE_E_FAIL;
        return static_cast<int32_t>(BindingOf(kLameFamily).WriteVbrHeader(path));
    });
}

int32_t VorbisPlugInInit(PlugInOperations* operations, PlugInInstance* slot, EncoderSettings* settings) {
    return Guarded([&] {
        return FamilyInit(kVorbisFamily, operations, slot, settings, VorbisAudioSetUp, VorbisAudioStartEncode,
                          VorbisAudioEncodeBlock, VorbisAudioEndEncode, VorbisAudioDeInit);
    });
}
int32_t VorbisAudioSetUp(PlugInInstance* slot, EncoderSettings* settings) {
    return Guarded([&] { return FamilySetUp(kVorbisFamily, slot, settings); });
}
int32_t VorbisAudioEncodeBlock(PlugInInstance* slot, const void* pcm, int32_t bytes, EncoderSettings* settings) {
    return Guarded([&] { return FamilyEncodeBlock(kVorbisFamily, slot, pcm, bytes, settings); });
}
int32_t VorbisAudioEndEncode(PlugInInstance* slot, EncoderSettings* settings) { return BladeEndEncode(slot, settings); }
int32_t VorbisAudioDeInit(PlugInInstance* slot, EncoderSettings* settings) {
    return Guarded([&] { return FamilyDeInit(kVorbisFamily, slot, settings); });
}

uint32_t BladeInitStream(void* config, uint32_t* samplesPerChunk, uint32_t* outputBufferSize, uintptr_t* stream) {
    if (BindFamily(kBladeFamily, nullptr) != 0) return BLADE_ERR_INVALID_HANDLE;
    return BindingOf(kBladeFamily)
        .InitStream(static_cast<BladeConfig*>(config), samplesPerChunk, outputBufferSize, stream);
}
uint32_t BladeEncodeChunk(uintptr_t stream, uint32_t samples, const int16_t* pcm, uint8_t* output,
                          uint32_t* outputBytes) {
    if (BindFamily(kBladeFamily, nullptr) != 0) return BLADE_ERR_INVALID_HANDLE;
    gBladeChunkEncoded = true;
    return BindingOf(kBladeFamily).EncodeChunk(stream, samples, pcm, output, outputBytes);
}
uint32_t BladeDeInitStream(uintptr_t stream, uint8_t* output, uint32_t* outputBytes) {
    if (!gBladeChunkEncoded) return 0;
    gBladeChunkEncoded = false;
    if (BindFamily(kBladeFamily, nullptr) != 0) return BLADE_ERR_INVALID_HANDLE;
    return BindingOf(kBladeFamily).DeinitStream(stream, output, outputBytes);
}
uint32_t BladeCloseStream(uintptr_t stream) {
    gBladeChunkEncoded = false;
    if (BindFamily(kBladeFamily, nullptr) != 0) return BLADE_ERR_INVALID_HANDLE;
    const uint32_t result = BindingOf(kBladeFamily).CloseStream(stream);
    UnbindFamily(kBladeFamily);
    return result;
}

}  // extern "C"

#pragma once
// The three families over the block encoder interface. One implementation serves them all; what differs is
// the data in BladeFamily.

#include <cstdint>

#include "BladeInterface.h"
#include "KorvaneACM.h"

namespace korvane {

struct BladeFamily {
    const char* Library;      // the library's name as the suite knows it
    uint32_t ConfigKind;      // BLADE_CONFIG_...
    bool NeedsVbrHeader;      // beWriteVBRHeader must be there too
    bool ReturnedBufferSize;  // the output buffer is the size beInitStream answers (else the chunk's PCM size)
    uint32_t FlushRoom;       // extra bytes given to the accumulator before the last partial chunk
    bool FinishAlways;        // finish a stream even when SetUp did not open one
    bool UnloadAfterFinish;
};

extern const BladeFamily kBladeFamily;
extern const BladeFamily kLameFamily;
extern const BladeFamily kVorbisFamily;

// The library binding each family keeps.
struct BladeBinding {
    void* Module = nullptr;
    BladeVersionProc Version = nullptr;
    BladeInitStreamProc InitStream = nullptr;
    BladeEncodeChunkProc EncodeChunk = nullptr;
    BladeDeinitStreamProc DeinitStream = nullptr;
    BladeCloseStreamProc CloseStream = nullptr;
    BladeWriteVBRHeaderProc WriteVbrHeader = nullptr;
};

BladeBinding& BindingOf(const BladeFamily& family);
// Loads the library once and resolves its entry points: 0, or KORVANE_VERSION_LIBRARY_MISSING.
int32_t BindFamily(const BladeFamily& family, EncoderVersion* version);
void UnbindFamily(const BladeFamily& family);

int32_t FamilyInit(const BladeFamily& family, PlugInOperations* operations, PlugInInstance* slot,
                   EncoderSettings* settings, PlugInSetUpProc setUp, PlugInStartEncodeProc start,
                   PlugInEncodeBlockProc encode, PlugInEndEncodeProc end, PlugInDeInitProc deInit);
int32_t FamilySetUp(const BladeFamily& family, PlugInInstance* slot, EncoderSettings* settings);
int32_t FamilyEncodeBlock(const BladeFamily& family, PlugInInstance* slot, const void* pcm, int32_t bytes,
                          EncoderSettings* settings);
int32_t FamilyDeInit(const BladeFamily& family, PlugInInstance* slot, EncoderSettings* settings);

// The stream configuration a family hands to beInitStream for these settings.
BladeConfig BuildConfig(const BladeFamily& family, const EncoderSettings& settings);

}  // namespace korvane

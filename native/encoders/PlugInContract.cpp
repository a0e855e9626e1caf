// The plug-in contract: the name lookup, the availability test, the shared start and de-initialiser.
#include "PlugInContract.h"

#include <cstring>

#include "SharedEncoderState.h"
#include "XingServer.h"
#include "os/Module.h"

namespace korvane {

int32_t AllocateInstance(PlugInInstance* slot, const EncoderSettings* settings) {
    if (!slot || !settings) return KORVANE_E_FAIL;
    // The slot is written only once the copy exists, so a failed allocation leaves it as it was.
    auto* copy = new (std::nothrow) EncoderSettings(*settings);
    if (!copy) return KORVANE_E_OUTOFMEMORY;
    *slot = copy;
    return 0;
}

void ReleaseInstance(PlugInInstance* slot) {
    // Emptying the slot below makes a second release do nothing.
    if (!slot || !*slot) return;
    delete *slot;
    *slot = nullptr;
}

EncoderSettings* EffectiveSettings(PlugInInstance* slot, EncoderSettings* settings) {
    if (settings) return settings;
    return slot ? *slot : nullptr;
}

void FillOperations(PlugInOperations* operations, PlugInSetUpProc setUp, PlugInStartEncodeProc start,
                    PlugInEncodeBlockProc encode, PlugInEndEncodeProc end, PlugInDeInitProc deInit) {
    // A caller may pass no table; initialisation then goes on without one.
    if (!operations) return;
    operations->Reserved = nullptr;
    operations->SetUp = setUp;
    operations->StartEncode = start;
    operations->EncodeBlock = encode;
    operations->EndEncode = end;
    operations->DeInit = deInit;
}

SharedEncoderState& EncoderState() {
    // Built at the first call, so it does not depend on the order in which globals are
    // initialised.
    static SharedEncoderState state;
    return state;
}

namespace {

int32_t SharedStartEncode() {
    return Guarded([] {
        // Bytes left from an earlier encoding would otherwise end up at the head of the new one,
        // and the rate converter would go on from the old stream's samples.
        EncoderState().Accumulator.clear();
        ResetRateConversion();
        return 0;
    });
}

int32_t SharedDeInit(PlugInInstance* slot) {
    // Frees the settings copy alone; the shared encoder state is not touched here.
    ReleaseInstance(slot);
    return 0;
}

// A library is usable when it loads and exports `symbol`; it is unloaded again either way.
int32_t LibraryExports(const char* path, const char* symbol) {
    if (!path) return KORVANE_FALSE;
    void* module = quorvel::LoadModule(path);
    if (!module) return KORVANE_FALSE;
    // Reduced to a bool before the unload, because the symbol's address means nothing afterwards.
    const bool found = quorvel::ModuleSymbol(module, symbol) != nullptr;
    quorvel::UnloadModule(module);
    return found ? KORVANE_TRUE : KORVANE_FALSE;
}

}  // namespace

}  // namespace korvane

using namespace korvane;

extern "C" {

// Names must match exactly, case included: "LameDLL" finds its initialiser, "lamedll" gives null.
PlugInInitProc QuorvelGetPlugInIniter(const char* name) {
    if (!name) return nullptr;
    struct Entry {
        const char* Name;
        PlugInInitProc Init;
    };
    static const Entry kFamilies[] = {
        {"MSAudio", WMAPlugInInit},  {"BladeDLL", BladePlugInInit}, {"Windows", ACMPlugInInit},
        {"XingMP3", XingPlugInInit}, {"LameDLL", LamePlugInInit},   {"VorbisDLL", VorbisPlugInInit},
    };
    for (const Entry& e : kFamilies)
        if (std::strcmp(name, e.Name) == 0) return e.Init;
    return nullptr;
}

// `path` matters only to the two export tests. The Xing test ignores it, and a kind without a case
// here answers KORVANE_TRUE.
int32_t Korvane_TestPlugIn(const char* path, int32_t kind) {
    switch (kind) {
        case KORVANE_TEST_EXPORTS_INITER:
            return LibraryExports(path, "QuorvelGetPlugInIniter");
        case KORVANE_TEST_EXPORTS_WRITER:
            return LibraryExports(path, "WMAudioCreateWriter");
        case KORVANE_TEST_XING_SERVER:
            return XingServerUsable() ? KORVANE_TRUE : KORVANE_FALSE;
        default:
            return KORVANE_TRUE;
    }
}

// These four share one accumulator and one rate converter, so a start in any of them resets both
// for all; slot and settings are not used.
int32_t BladeAudioStartEncode(PlugInInstance*, EncoderSettings*) { return SharedStartEncode(); }
int32_t LameAudioStartEncode(PlugInInstance*, EncoderSettings*) { return SharedStartEncode(); }
int32_t VorbisAudioStartEncode(PlugInInstance*, EncoderSettings*) { return SharedStartEncode(); }
int32_t ACMAudioStartEncode(PlugInInstance*, EncoderSettings*) { return SharedStartEncode(); }

// The operation table is left as it is, so its entries stay filled after the instance is gone.
int32_t BladePlugInDeInit(PlugInOperations*, PlugInInstance* slot) { return SharedDeInit(slot); }
int32_t LamePlugInDeInit(PlugInOperations*, PlugInInstance* slot) { return SharedDeInit(slot); }
int32_t VorbisPlugInDeInit(PlugInOperations*, PlugInInstance* slot) { return SharedDeInit(slot); }
int32_t XingPlugInDeInit(PlugInOperations*, PlugInInstance* slot) { return SharedDeInit(slot); }
int32_t ACMPlugInDeInit(PlugInOperations*, PlugInInstance* slot) { return SharedDeInit(slot); }

}  // extern "C"

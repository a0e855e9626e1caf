#pragma once
// What every encoder family shares: the instance copy, the settings an operation works on, and the guard that
// keeps exceptions inside the library.

#include <new>

#include "KorvaneACM.h"

namespace korvane {

// Copies `settings` into a new instance held by `slot`: 0 or E_OUTOFMEMORY.
int32_t AllocateInstance(PlugInInstance* slot, const EncoderSettings* settings);
// Releases the slot's instance, if any, and empties the slot.
void ReleaseInstance(PlugInInstance* slot);
// The caller's record, or with 0 the instance copy (null when there is neither).
EncoderSettings* EffectiveSettings(PlugInInstance* slot, EncoderSettings* settings);
// Fills an operation table.
void FillOperations(PlugInOperations* operations, PlugInSetUpProc setUp, PlugInStartEncodeProc start,
                    PlugInEncodeBlockProc encode, PlugInEndEncodeProc end, PlugInDeInitProc deInit);

// Runs `body` and turns an escaping exception into E_OUTOFMEMORY or E_FAIL.
template <typename Body>
int32_t Guarded(Body body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return KORVANE_E_OUTOFMEMORY;
    } catch (...) {
        return KORVANE_E_FAIL;
    }
}

}  // namespace korvane

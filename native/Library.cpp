// What happens when the library is loaded and unloaded.
#include "KorvaneACM.h"

namespace {

// Nothing is needed at load. At unload every drive the pass-through opened is closed.
__attribute__((destructor)) void UnloadLibrary() {
    NTSCSIDeInit();
    Korvane_UnHookAllMsg(0);
}

}  // namespace

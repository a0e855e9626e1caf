// "gogo.dll" passed through. A missing or incomplete library is reported and refused; it never ends the
// program that asked.
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "KorvaneACM.h"
#include "os/Module.h"

namespace {

using NoArgs = uint32_t (*)();
using SetConfigure = uint32_t (*)(uint32_t, uintptr_t, uintptr_t);
using GetConfigure = uint32_t (*)(uint32_t, void*);
using GetVersion = uint32_t (*)(uint32_t*, char*);
using GetUnitStates = uint32_t (*)(uint32_t*);

// Either wholly empty or filled by a successful Bind; a set Module means that the entry points
// Bind insists on are present. CloseCoder is not among them and may be null.
struct GogoBinding {
    void* Module = nullptr;
    NoArgs InitializeWork = nullptr;
    SetConfigure SetConfigureProc = nullptr;
    GetConfigure GetConfigureProc = nullptr;
    NoArgs DetectConfigure = nullptr;
    NoArgs ProcessFrame = nullptr;
    NoArgs CloseCoder = nullptr;
    NoArgs EndCoder = nullptr;
    GetVersion GetVersionProc = nullptr;
    GetUnitStates GetUnitStatesProc = nullptr;
};

// Held for the whole of each library call, not just while the binding is read, so calls run one at
// a time and MPGE_endCoder cannot unload the library under a running one.
std::mutex gMutex;
GogoBinding gGogo;

template <typename T>
T Resolve(void* module, const char* name) {
    // The cast checks nothing: T has to match the real signature of the named entry point.
    return reinterpret_cast<T>(quorvel::ModuleSymbol(module, name));
}

// Loads the library from the library folder, else from where the user installed it.
bool Bind() {
    // A repeated MPGE_initializeWork reuses the loaded library. The caller must hold gMutex.
    if (gGogo.Module) return true;
    void* module = quorvel::LoadModule("gogo.dll");
    if (!module) {
        const char* installed = std::getenv("QUORVEL_GOGO_LIBRARY");
        // Only an absolute path is tried; a relative value is ignored as if the variable were
        // unset.
        if (installed && installed[0] == '/') module = quorvel::LoadModule(installed);
    }
    if (!module) {
        std::fputs("Failed to read gogo.dll.\nCopy gogo.dll in the same directory as exe.\n", stderr);
        return false;
    }
    // Collected in a local first, so a library that lacks an entry point leaves gGogo empty.
    GogoBinding b;
    b.Module = module;
    b.InitializeWork = Resolve<NoArgs>(module, "MPGE_initializeWork");
    b.SetConfigureProc = Resolve<SetConfigure>(module, "MPGE_setConfigure");
    b.GetConfigureProc = Resolve<GetConfigure>(module, "MPGE_getConfigure");
    b.DetectConfigure = Resolve<NoArgs>(module, "MPGE_detectConfigure");
    b.ProcessFrame = Resolve<NoArgs>(module, "MPGE_processFrame");
    b.CloseCoder = Resolve<NoArgs>(module, "MPGE_closeCoder");
    b.EndCoder = Resolve<NoArgs>(module, "MPGE_endCoder");
    b.GetVersionProc = Resolve<GetVersion>(module, "MPGE_getVersion");
    b.GetUnitStatesProc = Resolve<GetUnitStates>(module, "MPGE_getUnitStates");
    if (!b.InitializeWork || !b.SetConfigureProc || !b.GetConfigureProc || !b.DetectConfigure || !b.ProcessFrame ||
        !b.EndCoder || !b.GetVersionProc || !b.GetUnitStatesProc) {
        std::fputs("fail to read gogo.dll normally.\n", stderr);
        quorvel::UnloadModule(module);
        return false;
    }
    gGogo = b;
    return true;
}

// Calls an entry point of the loaded library; without one the call is refused.
template <typename Proc, typename... Args>
uint32_t Pass(Proc GogoBinding::*member, Args... args) {
    std::lock_guard lock(gMutex);
    // The member is looked up under the lock, so a binding that MPGE_endCoder has just emptied is
    // seen as empty. The second test covers an entry point Bind let through as null.
    if (!gGogo.Module || !(gGogo.*member)) return KORVANE_GOGO_NOT_LOADED;
    return (gGogo.*member)(args...);
}

}  // namespace

extern "C" {

uint32_t MPGE_initializeWork(void) {
    std::lock_guard lock(gMutex);
    // The one call that loads the library; until it has succeeded, the others answer
    // KORVANE_GOGO_NOT_LOADED.
    if (!Bind()) return KORVANE_GOGO_NOT_LOADED;
    return gGogo.InitializeWork();
}

uint32_t MPGE_setConfigure(uint32_t mode, uintptr_t value1, uintptr_t value2) {
    return Pass(&GogoBinding::SetConfigureProc, mode, value1, value2);
}
uint32_t MPGE_getConfigure(uint32_t mode, void* value) { return Pass(&GogoBinding::GetConfigureProc, mode, value); }
uint32_t MPGE_detectConfigure(void) { return Pass(&GogoBinding::DetectConfigure); }
uint32_t MPGE_processFrame(void) { return Pass(&GogoBinding::ProcessFrame); }
uint32_t MPGE_closeCoder(void) { return Pass(&GogoBinding::CloseCoder); }
uint32_t MPGE_getVersion(uint32_t* version, char* text) { return Pass(&GogoBinding::GetVersionProc, version, text); }
uint32_t MPGE_getUnitStates(uint32_t* units) { return Pass(&GogoBinding::GetUnitStatesProc, units); }

uint32_t MPGE_endCoder(void) {
    std::lock_guard lock(gMutex);
    if (!gGogo.Module) return KORVANE_GOGO_NOT_LOADED;
    const uint32_t result = gGogo.EndCoder();
    // Only a zero result unloads. After any other the binding stays, so the caller can go on using
    // the library or end it again. The pointers are cleared along with the module, since they
    // would otherwise lead into unloaded code.
    if (result == 0) {
        quorvel::UnloadModule(gGogo.Module);
        gGogo = GogoBinding{};
    }
    return result;
}

}  // extern "C"

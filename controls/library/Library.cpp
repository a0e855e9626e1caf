// The library's four entry points: the only symbols it exports.
#include <dlfcn.h>

#include <QString>

#include "KorvaneControls.h"
#include "library/ClassFactory.h"
#include "library/ClassTable.h"

// C linkage keeps the names unmangled, so the loader can look up "DllGetClassObject" as plain
// text.
#define KORVANE_CONTROLS_API extern "C" __attribute__((visibility("default")))

namespace {

QString ThisLibraryPath() {
    Dl_info info{};
    // dladdr finds the loaded file that holds a given address; the address of a function in this
    // library gives the library's own path, not the host program's.
    if (!dladdr(reinterpret_cast<void*>(&ThisLibraryPath), &info) || !info.dli_fname) return {};
    return QString::fromLocal8Bit(info.dli_fname);
}

}  // namespace

KORVANE_CONTROLS_API int32_t DllRegisterServer(void) {
    const QString path = ThisLibraryPath();
    if (path.isEmpty() || !korvane::RegisterClasses(path)) return KORVANE_SELFREG_E_CLASS;
    return KORVANE_S_OK;
}

KORVANE_CONTROLS_API int32_t DllUnregisterServer(void) {
    return korvane::UnregisterClasses() ? KORVANE_S_OK : KORVANE_SELFREG_E_CLASS;
}

KORVANE_CONTROLS_API int32_t DllGetClassObject(const char* progId, KorvaneClassFactory** factory) {
    if (!factory) return KORVANE_E_POINTER;
    *factory = korvane::FactoryFor(progId);
    // An unknown identifier has already set *factory to null here, so the caller gets both the
    // null and the error code.
    return *factory ? KORVANE_S_OK : KORVANE_CLASS_E_CLASSNOTAVAILABLE;
}

KORVANE_CONTROLS_API int32_t DllCanUnloadNow(void) { return korvane::CanUnload() ? KORVANE_S_OK : KORVANE_S_FALSE; }

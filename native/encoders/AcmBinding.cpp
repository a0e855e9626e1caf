// The compression manager's binding and the access exports over its driver list.
#include "AcmBinding.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "KorvaneACM.h"
#include "PlugInContract.h"
#include "os/Module.h"

namespace korvane {

namespace {

constexpr const char* AcmLibrary = "msacm32.dll";

struct DriverRecord {
    std::uint32_t Id;
    std::uint32_t Support;
};

struct AcmBindingState {
    std::mutex Lock;
    void* Module = nullptr;
    AcmEntryPoints Entry;
    std::atomic<bool> Initialised{false};
    std::vector<DriverRecord> Drivers;
    std::atomic<std::uint32_t> LastError{0};
};

AcmBindingState& Binding() {
    static AcmBindingState state;
    return state;
}

template <typename Proc>
bool Resolve(void* module, const char* name, Proc& into) {
    into = reinterpret_cast<Proc>(quorvel::ModuleSymbol(module, name));
    return into != nullptr;
}

// Records every driver whose details can be read, and always goes on.
int32_t RecordDriver(HACMDRIVERID id, uintptr_t instance, uint32_t support) {
    auto* drivers = reinterpret_cast<std::vector<DriverRecord>*>(instance);
    if (drivers->size() >= KORVANE_ACM_DRIVER_LIMIT || id > UINT32_MAX) return 1;
    ACMDRIVERDETAILSA details{};
    details.cbStruct = sizeof details;
    if (Binding().Entry.DriverDetails(id, &details, 0) == MMSYSERR_NOERROR)
        drivers->push_back({static_cast<std::uint32_t>(id), support});
    return 1;
}

}  // namespace

bool BindAcm() {
    AcmBindingState& b = Binding();
    std::lock_guard lock(b.Lock);
    if (b.Initialised) return true;
    b.Drivers.clear();
    if (!b.Module) b.Module = quorvel::LoadModule(AcmLibrary);
    if (!b.Module) return false;
    AcmEntryPoints& e = b.Entry;
    const bool complete =
        Resolve(b.Module, "acmDriverEnum", e.DriverEnum) && Resolve(b.Module, "acmDriverDetailsA", e.DriverDetails) &&
        Resolve(b.Module, "acmDriverOpen", e.DriverOpen) && Resolve(b.Module, "acmDriverClose", e.DriverClose) &&
        Resolve(b.Module, "acmStreamOpen", e.StreamOpen) && Resolve(b.Module, "acmStreamSize", e.StreamSize) &&
        Resolve(b.Module, "acmStreamPrepareHeader", e.StreamPrepareHeader) &&
        Resolve(b.Module, "acmStreamConvert", e.StreamConvert) &&
        Resolve(b.Module, "acmStreamUnprepareHeader", e.StreamUnprepareHeader) &&
        Resolve(b.Module, "acmStreamClose", e.StreamClose);
    if (!complete) {
        quorvel::UnloadModule(b.Module);
        b.Module = nullptr;
        e = AcmEntryPoints{};
        return false;
    }
    std::vector<DriverRecord> drivers;
    const std::uint32_t result = e.DriverEnum(RecordDriver, reinterpret_cast<uintptr_t>(&drivers), 0);
    if (result != MMSYSERR_NOERROR) {
        b.LastError = result;
        return false;
    }
    b.Drivers = std::move(drivers);
    b.Initialised = true;
    return true;
}

const AcmEntryPoints& Acm() { return Binding().Entry; }

void SetAcmLastError(std::uint32_t result) { Binding().LastError = result; }

}  // namespace korvane

using namespace korvane;

extern "C" {

int32_t KorvaneACM_Init(void) {
    return Guarded([] { return BindAcm() ? KORVANE_TRUE : KORVANE_FALSE; });
}

int32_t KorvaneACM_GetDriversCounter(void) {
    AcmBindingState& b = Binding();
    if (!b.Initialised) return 0;
    std::lock_guard lock(b.Lock);
    return static_cast<int32_t>(b.Drivers.size());
}

int32_t KorvaneACM_GetDriverHandle(int32_t index) {
    AcmBindingState& b = Binding();
    if (!b.Initialised) return 0;
    std::lock_guard lock(b.Lock);
    if (index < 0 || static_cast<std::size_t>(index) >= b.Drivers.size()) return 0;
    return static_cast<int32_t>(b.Drivers[static_cast<std::size_t>(index)].Id);
}

int32_t KorvaneACM_GetDriverInfo(int32_t driverId, ACMDRIVERDETAILSA* details) {
    if (!details || !Binding().Initialised) return KORVANE_FALSE;
    details->cbStruct = sizeof *details;
    const std::uint32_t result =
        Acm().DriverDetails(static_cast<HACMDRIVERID>(static_cast<std::uint32_t>(driverId)), details, 0);
    SetAcmLastError(result);
    return result == MMSYSERR_NOERROR ? KORVANE_TRUE : KORVANE_FALSE;
}

uint32_t KorvaneACM_GetLastError(void) { return Binding().LastError; }

uint32_t KorvaneACM_acmFormatEnum(uintptr_t driver, ACMFORMATDETAILSA* details, KorvaneACMFormatEnumCallback callback,
                                  uintptr_t instance, uint32_t flags) {
    // Resolved on each call, so the export works without KorvaneACM_Init.
    void* module = quorvel::LoadModule(AcmLibrary);
    if (!module) return MMSYSERR_ERROR;
    acmFormatEnumAProc formatEnum = nullptr;
    const uint32_t result = Resolve(module, "acmFormatEnumA", formatEnum)
                                ? formatEnum(driver, details, callback, instance, flags)
                                : static_cast<uint32_t>(MMSYSERR_ERROR);
    quorvel::UnloadModule(module);
    return result;
}

}  // extern "C"

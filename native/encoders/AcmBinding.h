#pragma once
// The compression manager "msacm32.dll", bound at run time: its entry points, the driver list and the last
// result. Bound once; the binding stays for the life of the library.

#include <cstdint>

#include "AcmInterface.h"

namespace korvane {

struct AcmEntryPoints {
    acmDriverEnumProc DriverEnum = nullptr;
    acmDriverDetailsAProc DriverDetails = nullptr;
    acmDriverOpenProc DriverOpen = nullptr;
    acmDriverCloseProc DriverClose = nullptr;
    acmStreamOpenProc StreamOpen = nullptr;
    acmStreamSizeProc StreamSize = nullptr;
    acmStreamPrepareHeaderProc StreamPrepareHeader = nullptr;
    acmStreamConvertProc StreamConvert = nullptr;
    acmStreamUnprepareHeaderProc StreamUnprepareHeader = nullptr;
    acmStreamCloseProc StreamClose = nullptr;
};

// Binds the manager and lists its drivers, once. False when it is missing or incomplete.
bool BindAcm();
// The entry points; only valid after BindAcm() succeeded.
const AcmEntryPoints& Acm();
// Keeps a manager result as the last error.
void SetAcmLastError(std::uint32_t result);

}  // namespace korvane

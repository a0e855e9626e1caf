#pragma once
// The pass-through emulation of the ASPI calls over SG_IO, for the library's tests: where it finds its drives
// and which system calls reach them.

#include "os/CdDrives.h"
#include "os/SgIo.h"

namespace korvane {

// Drives come from `lister` and are reached through `system`; an empty function keeps the real one.
void SetPassThroughForTesting(quorvel::CdDriveLister lister, quorvel::SgIoSystem system);
// Back to never started (in-use flag cleared too) with the real lister and system calls.
void ResetPassThroughForTesting();

}  // namespace korvane

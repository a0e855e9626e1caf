#pragma once
// Runs one ASPI command block on a pass-through drive and fills its status, adapter and target status and
// sense area.

#include "KorvaneACM.h"
#include "os/SgIo.h"
#include "scsi/PassThroughDrive.h"

namespace korvane {

// Target status reported for a command that failed without a word from the drive (it never reached it).
constexpr std::uint8_t kNoTargetStatus = 4;

void ExecuteOnDrive(PassThroughDrive& entry, SRB_ExecSCSICmd& request, const quorvel::SgIoSystem& system);

}  // namespace korvane

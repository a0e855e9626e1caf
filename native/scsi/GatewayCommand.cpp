#include "scsi/GatewayCommand.h"

namespace korvane {

std::size_t PostProcOffset(std::uint8_t command) {
    // With pointer-sized fields the reset block's posting routine sits before where the command block keeps it.
    return command == SC_RESET_DEV ? offsetof(SRB_BusDeviceReset, SRB_PostProc)
                                   : offsetof(SRB_ExecSCSICmd, SRB_PostProc);
}

}  // namespace korvane

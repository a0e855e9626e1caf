#include "scsi/PassThroughCommand.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace korvane {

namespace {

constexpr std::uint8_t kInquiry = 0x12;
constexpr std::uint8_t kStartStopUnit = 0x1B;
constexpr std::uint8_t kPreventAllowRemoval = 0x1E;
// Kernel host words worth telling the caller apart.
constexpr std::uint8_t kHostNoConnect = 0x01;
constexpr std::uint8_t kHostTimedOut = 0x03;
constexpr std::uint8_t kHostBadTarget = 0x04;

quorvel::ScsiCommand CommandOf(const SRB_ExecSCSICmd& request) {
    quorvel::ScsiCommand command;
    command.cdbLength = std::min<std::uint8_t>(request.SRB_CDBLen, sizeof command.cdb);
    std::memcpy(command.cdb, request.CDBByte, command.cdbLength);
    // A block that names no direction reads when it has a buffer, as the kernel treats "both ways".
    if (request.SRB_Flags & SRB_DIR_IN)
        command.direction = quorvel::ScsiDirection::In;
    else if (request.SRB_Flags & SRB_DIR_OUT)
        command.direction = quorvel::ScsiDirection::Out;
    else
        command.direction = request.SRB_BufLen ? quorvel::ScsiDirection::In : quorvel::ScsiDirection::None;
    command.data = static_cast<std::uint8_t*>(request.SRB_BufPointer);
    command.dataLength = request.SRB_BufLen;
    command.timeoutMs = kPassThroughTimeoutMs;
    return command;
}

bool IsEject(const quorvel::ScsiCommand& command) {
    return command.cdb[0] == kStartStopUnit && (command.cdb[4] & 0x03) == 0x02;  // LoEj set, Start clear
}

// Desktop services lock the door while a disc is in use; the drive then refuses to open its tray.
void AllowRemoval(quorvel::ScsiDevice& device, const quorvel::ScsiCommand& eject) {
    quorvel::ScsiCommand allow;
    allow.cdb[0] = kPreventAllowRemoval;
    allow.cdb[1] = eject.cdb[1] & 0xE0;  // same LUN bits
    allow.cdbLength = 6;
    allow.timeoutMs = kPassThroughTimeoutMs;
    // Its failure (a read-only open, say) is left to the eject itself to report.
    static_cast<void>(device.Execute(allow));
}

bool WorthReopening(const quorvel::ScsiResult& result) {
    return result.MediaChanged() || result.error == ENODEV || result.error == ENXIO || result.error == EBADF;
}

void Complete(SRB_ExecSCSICmd& request, const quorvel::ScsiResult& result, bool shortRead = false) {
    if (shortRead && result.Ok()) {
        request.SRB_Status = SS_ERR;
        request.SRB_HaStat = HASTAT_DO_DU;
        request.SRB_TargStat = STATUS_GOOD;
        return;
    }
    if (result.Ok()) {
        request.SRB_Status = SS_COMP;
        request.SRB_HaStat = HASTAT_OK;
        request.SRB_TargStat = STATUS_GOOD;
        return;
    }
    request.SRB_Status = SS_ERR;
    request.SRB_TargStat = result.status != quorvel::kScsiGood ? result.status : kNoTargetStatus;
    if (result.error == ETIMEDOUT || result.hostStatus == kHostTimedOut)
        request.SRB_HaStat = HASTAT_TIMEOUT;
    else if (result.hostStatus == kHostNoConnect || result.hostStatus == kHostBadTarget)
        request.SRB_HaStat = HASTAT_SEL_TO;
    else
        request.SRB_HaStat = HASTAT_OK;
    const std::size_t room = std::min<std::size_t>(request.SRB_SenseLen, sizeof request.SenseArea);
    std::memcpy(request.SenseArea, result.sense, std::min<std::size_t>(room, result.senseLength));
}

void Fail(SRB_ExecSCSICmd& request) {
    quorvel::ScsiResult failed;
    failed.error = ENODEV;
    Complete(request, failed);
}

}  // namespace

void ExecuteOnDrive(PassThroughDrive& entry, SRB_ExecSCSICmd& request, const quorvel::SgIoSystem& system) {
    const std::size_t room = std::min<std::size_t>(request.SRB_SenseLen, sizeof request.SenseArea);
    std::memset(request.SenseArea, 0, room);
    const quorvel::ScsiCommand command = CommandOf(request);

    // The standard INQUIRY data was read when the drive was found; it is not asked again.
    if (command.cdb[0] == kInquiry && !(command.cdb[1] & 0x01)) {
        if (command.data)
            std::memcpy(command.data, entry.inquiry, std::min<std::size_t>(kCachedInquiryLength, command.dataLength));
        Complete(request, quorvel::ScsiResult{});
        return;
    }

    for (int attempt = 0;; ++attempt) {
        if (!OpenDrive(entry, system)) return Fail(request);
        if (IsEject(command)) AllowRemoval(*entry.device, command);
        const quorvel::ScsiResult result = entry.device->Execute(command);
        if (result.Ok() || attempt > 0 || !WorthReopening(result))
            return Complete(request, result, quorvel::IsShortSectorRead(command, result));
        // The disc was changed (or the drive went away for a moment): find the drive afresh and try once more.
        entry.device.reset();
        if (!ScanDrive(entry, system)) {
            entry.active = false;
            return Complete(request, result);
        }
    }
}

}  // namespace korvane

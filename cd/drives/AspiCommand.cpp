/*
 * Sends one SCSI request at a time to the gateway and waits up to kAspiTimeoutMs for it to finish.
 * Posted commands and device resets share one flag and one event, which are made ready before the
 * send and signalled by the completion routine on the transport's thread; event commands wait on
 * the caller's event instead. After the wait the block is fetched back with Korvane_GetBuffer, and
 * the status is taken from it. The host adapter inquiry sends and fetches in the same way but does
 * not wait.
 */
#include "cd/drives/AspiCommand.h"

#include <atomic>
#include <cstring>

#include "KorvaneACM.h"
#include "desktop/Wait.h"

namespace quorvel {

namespace {

// One flag serves all posted commands and resets, so it can follow only one request at a time. It
// is atomic because the sender and the completion routine run on different threads.
std::atomic<bool> pending{false};

// Set by the posting routine so that the wait wakes at once instead of at its next look at the flag.
EventHandle PostedEvent() {
    static const EventHandle event = CreateEvent();
    return event;
}

// The posting routine handed to the gateway; it runs on the transport's thread.
void ASPIPostCompletion(void*) {
    // The order matters: with the event set first, the waiter could wake, still read true here and
    // report a time-out for a command that had completed.
    pending.store(false);
    SetEvent(PostedEvent());
}

std::uint8_t FlagsFor(DataDirection direction) {
    switch (direction) {
        case DataDirection::In:
            return SRB_DIR_IN;
        case DataDirection::Out:
            return SRB_DIR_OUT;
        case DataDirection::None:
            break;
    }
    return 0;
}

// The block starts zeroed, so its status reads SS_PENDING (0) until the transport writes another
// one. The data pointer is not stored here; callers pass it with the block to both the send and
// the fetch.
SRB_ExecSCSICmd Block(ScsiAddress address, const Cdb& cdb, DataDirection direction, std::span<std::uint8_t> buffer,
                      std::uint8_t notify) {
    SRB_ExecSCSICmd srb{};
    srb.SRB_Cmd = SC_EXEC_SCSI_CMD;
    srb.SRB_HaId = address.Adapter;
    srb.SRB_Target = address.Target;
    srb.SRB_Lun = address.Lun;
    srb.SRB_Flags = static_cast<std::uint8_t>(FlagsFor(direction) | notify);
    srb.SRB_BufLen = static_cast<std::uint32_t>(buffer.size());
    srb.SRB_SenseLen = SENSE_LEN;
    srb.SRB_CDBLen = cdb.length;
    std::memcpy(srb.CDBByte, cdb.bytes.data(), cdb.length);
    return srb;
}

CommandStatus StatusOf(const SRB_ExecSCSICmd& srb, bool timedOut) {
    return {srb.SRB_Status, srb.SRB_HaStat, srb.SRB_TargStat, timedOut};
}

}  // namespace

bool CommandStatus::Ok() const { return !TimedOut && Status == SS_COMP; }

bool CommandPending() { return pending.load(); }

CommandStatus RunPostedCommand(ScsiAddress address, const Cdb& cdb, DataDirection direction,
                               std::span<std::uint8_t> buffer) {
    SRB_ExecSCSICmd srb = Block(address, cdb, direction, buffer, SRB_POSTING);
    // Cleared before the send, because the completion may arrive before the send returns. An event
    // left set by an earlier command would end the wait at once.
    ResetEvent(PostedEvent());
    pending.store(true);
    const std::uint32_t sent =
        Korvane_SendASPI32Command(&srb, buffer.data(), reinterpret_cast<void*>(&ASPIPostCompletion));
    bool timedOut = false;
    if (sent == SS_PENDING) {
        // The flag is cleared before the event is set, so a set event always finds it cleared.
        if (pending.load()) WaitForEvent(PostedEvent(), kAspiTimeoutMs);
        // The flag decides, not the result of the wait, so a completion that arrives just as the
        // wait runs out still counts.
        timedOut = pending.load();
    }
    pending.store(false);
    // After a time-out this abandons the command; the block then reads SS_PENDING.
    Korvane_GetBuffer(&srb, buffer.data());
    // When the send was turned down and the block was never filled in, the send's own result
    // becomes the status; otherwise the caller would see a pending command.
    if (sent != SS_PENDING && srb.SRB_Status == SS_PENDING) srb.SRB_Status = static_cast<std::uint8_t>(sent);
    return StatusOf(srb, timedOut);
}

CommandStatus RunEventCommand(ScsiAddress address, const Cdb& cdb, DataDirection direction,
                              std::span<std::uint8_t> buffer, EventHandle event) {
    // Without an event there is nothing to wait on, so the command is not sent and the caller gets
    // an error status.
    if (event == kNoEvent) return {SS_ERR, 0, 0, false};
    SRB_ExecSCSICmd srb = Block(address, cdb, direction, buffer, SRB_EVENT_NOTIFY);
    ResetEvent(event);
    const std::uint32_t sent = Korvane_SendASPI32Command(&srb, buffer.data(), reinterpret_cast<void*>(event));
    bool timedOut = false;
    if (sent == SS_PENDING) timedOut = !WaitForEvent(event, kAspiTimeoutMs);
    Korvane_GetBuffer(&srb, buffer.data());
    if (sent != SS_PENDING && srb.SRB_Status == SS_PENDING) srb.SRB_Status = static_cast<std::uint8_t>(sent);
    return StatusOf(srb, timedOut);
}

HostAdapterInfo InquireHostAdapter(std::uint8_t adapter) {
    std::uint8_t area[SRB_AREA_SIZE] = {};
    area[offsetof(SRB_Header, SRB_Cmd)] = SC_HA_INQUIRY;
    area[offsetof(SRB_Header, SRB_HaId)] = adapter;
    Korvane_SendASPI32Command(area, nullptr, nullptr);
    Korvane_GetBuffer(area, nullptr);
    SRB_HAInquiry inquiry;
    std::memcpy(&inquiry, area, sizeof inquiry);
    HostAdapterInfo info;
    if (inquiry.SRB_Status != SS_COMP) return info;
    // The name fields have a fixed width and may fill it without a NUL, so the scan stops at the
    // field's size as well.
    const auto text = [](const std::uint8_t* bytes, std::size_t size) {
        std::size_t n = 0;
        while (n < size && bytes[n] != 0) ++n;
        return QString::fromLatin1(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(n)).trimmed();
    };
    info.Ok = true;
    info.Count = inquiry.HA_Count;
    info.ScsiId = inquiry.HA_SCSI_ID;
    info.ManagerId = text(inquiry.HA_ManagerId, sizeof inquiry.HA_ManagerId);
    info.Identifier = text(inquiry.HA_Identifier, sizeof inquiry.HA_Identifier);
    return info;
}

std::uint8_t ResetScsiDevice(ScsiAddress address) {
    std::uint8_t area[SRB_AREA_SIZE] = {};
    area[offsetof(SRB_BusDeviceReset, SRB_Cmd)] = SC_RESET_DEV;
    area[offsetof(SRB_BusDeviceReset, SRB_HaId)] = address.Adapter;
    area[offsetof(SRB_BusDeviceReset, SRB_Flags)] = SRB_POSTING;
    area[offsetof(SRB_BusDeviceReset, SRB_Target)] = address.Target;
    area[offsetof(SRB_BusDeviceReset, SRB_Lun)] = address.Lun;
    ResetEvent(PostedEvent());
    pending.store(true);
    const std::uint32_t sent = Korvane_SendASPI32Command(area, nullptr, reinterpret_cast<void*>(&ASPIPostCompletion));
    if (sent == SS_PENDING && pending.load()) WaitForEvent(PostedEvent(), kAspiTimeoutMs);
    // Read before the flag is cleared on the next line, which would hide the time-out.
    const bool timedOut = sent == SS_PENDING && pending.load();
    pending.store(false);
    Korvane_GetBuffer(area, nullptr);
    if (timedOut) return SS_PENDING;
    const std::uint8_t status = area[offsetof(SRB_Header, SRB_Status)];
    return status == SS_PENDING ? static_cast<std::uint8_t>(sent) : status;
}

}  // namespace quorvel

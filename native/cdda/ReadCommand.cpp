/*
 * Builds SCSI read commands, hands them to the submitter in a slot's request block, and sees them
 * through to completion or surrender. Submit marks the slot in flight, Await sleeps on its event
 * and clears the mark, and Succeeded then judges the status fields. When no answer comes, GiveUp
 * settles who owns the slot, using Abandon if the transport already holds the block. Buffer and
 * block must stay alive until one of these has handed the slot back.
 */
#include "cdda/ReadCommand.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>

#include "cdda/Submitter.h"
#include "os/ByteReader.h"

namespace korvane {

namespace {

constexpr std::uint8_t kReadCd = 0xBE;
constexpr std::uint8_t kRead12 = 0xA8;
constexpr std::uint8_t kVendorRead12 = 0xD8;
constexpr std::uint8_t kReadCdUserData = 0x10;
// Abandoning a request: the common header, then the address of the block to forget.
constexpr std::uint8_t kAbortRequest = 0x03;
constexpr std::size_t kAbortTargetOffset = sizeof(SRB_Header);

// The acquire load pairs with that store, so the adapter and target status written before it are
// visible once the final status is seen.
std::uint8_t LoadStatus(const ReadSlot& slot) {
    // The transport publishes the final status last, with a release store.
    return std::atomic_ref<const std::uint8_t>(slot.srb.SRB_Status).load(std::memory_order_acquire);
}

// Called by the transport, on its own thread, with the completed block. Setting the event is the last thing
// done to the slot: the reader may release it as soon as it wakes.
void ReaderPosted(void* block) { quorvel::SetEvent(reinterpret_cast<ReadSlot*>(block)->event); }

}  // namespace

std::int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Also runs on a slot NewSlot could not complete, where the buffer may be null or the event
// kNoEvent.
ReadSlot::~ReadSlot() {
    delete[] buffer;
    quorvel::CloseEvent(event);
}

ReadSlot* NewSlot(std::uint32_t bytes) {
    auto* slot = new (std::nothrow) ReadSlot;
    if (!slot) return nullptr;
    // A request for 0 bytes still gets a one-byte buffer, while bufferBytes stays 0. The trailing
    // parentheses zero the memory.
    slot->buffer = new (std::nothrow) std::uint8_t[bytes == 0 ? 1 : bytes]();
    slot->bufferBytes = bytes;
    slot->event = quorvel::CreateEvent();
    if (!slot->buffer || slot->event == quorvel::kNoEvent) {
        delete slot;
        return nullptr;
    }
    return slot;
}

void BuildReadCdb(std::uint8_t opcode, std::uint8_t lun, std::int32_t address, std::int32_t count, std::uint8_t* cdb,
                  std::uint8_t* cdbLength) {
    std::memset(cdb, 0, SRB_CDB_AREA);
    cdb[0] = opcode;
    // The unit number goes into the top three bits: lun 2 gives 0x40.
    cdb[1] = static_cast<std::uint8_t>(lun << 5);
    quorvel::PutU32BE(cdb + 2, static_cast<std::uint32_t>(address));
    if (opcode == kRead12 || opcode == kVendorRead12) {
        quorvel::PutU32BE(cdb + 6, static_cast<std::uint32_t>(count));
        *cdbLength = 12;
    } else if (opcode == kReadCd) {
        // READ CD has a three-byte length in bytes 6 to 8. Only the low two are filled, so a count
        // must fit in 16 bits.
        quorvel::PutU16BE(cdb + 7, static_cast<std::uint16_t>(count));
        cdb[9] = kReadCdUserData;
        *cdbLength = 12;
    } else {
        quorvel::PutU16BE(cdb + 7, static_cast<std::uint16_t>(count));
        *cdbLength = 10;
    }
}

void Submit(ReadSlot& slot, const ReadTarget& to, const std::uint8_t* cdb, std::uint8_t cdbLength,
            std::uint8_t direction, std::uint32_t length) {
    SRB_ExecSCSICmd& srb = slot.srb;
    std::memset(&srb, 0, sizeof srb);
    srb.SRB_Cmd = SC_EXEC_SCSI_CMD;
    srb.SRB_HaId = to.adapter;
    srb.SRB_Target = to.target;
    srb.SRB_Lun = to.lun;
    srb.SRB_SenseLen = SENSE_LEN;
    srb.SRB_BufLen = length;
    srb.SRB_BufPointer = slot.buffer;
    srb.SRB_CDBLen = cdbLength;
    std::memcpy(srb.CDBByte, cdb, cdbLength);
    slot.posting = to.posting;
    if (to.posting) {
        srb.SRB_Flags = static_cast<std::uint8_t>(direction | SRB_POSTING);
        srb.SRB_PostProc = reinterpret_cast<void*>(&ReaderPosted);
    } else {
        srb.SRB_Flags = static_cast<std::uint8_t>(direction | SRB_EVENT_NOTIFY);
        srb.SRB_PostProc = reinterpret_cast<void*>(slot.event);
    }
    // Reset and mark before queueing: the request can complete on another thread before
    // QueueSubmission returns, and a later reset would wipe out its signal.
    quorvel::ResetEvent(slot.event);
    slot.inFlight = true;
    slot.issuedMs = SteadyMs();
    QueueSubmission(slot, to);
}

bool Await(ReadSlot& slot, int timeoutMs) {
    if (!slot.inFlight) return true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    // Either way the event is the completion: set by the transport, by the posting routine, or by the
    // submitter for a request refused at once.
    if (!quorvel::WaitEvent(slot.event, std::max(0, timeoutMs))) return false;
    // Shares the deadline of the wait above. On false the slot stays in flight, so the caller can
    // wait again or give up.
    if (!AwaitSent(slot, deadline)) return false;
    quorvel::ResetEvent(slot.event);
    slot.inFlight = false;
    return true;
}

bool Succeeded(const ReadSlot& slot) {
    // inFlight is tested first because the transport may still be writing the block until then.
    return !slot.inFlight && LoadStatus(slot) == SS_COMP && slot.srb.SRB_HaStat == HASTAT_OK &&
           slot.srb.SRB_TargStat == STATUS_GOOD;
}

bool Abandon(ReadSlot& slot, const ReadTarget& to) {
    std::uint8_t block[SRB_AREA_SIZE] = {};
    block[0] = kAbortRequest;
    block[offsetof(SRB_Header, SRB_HaId)] = to.adapter;
    void* which = &slot.srb;
    std::memcpy(block + kAbortTargetOffset, &which, sizeof which);
    // Without a transport entry point the answer is an error, so the caller does not take the slot
    // back.
    const std::uint32_t status = to.send ? to.send(block) : SS_ERR;
    return status == SS_COMP;
}

bool GiveUp(ReadSlot& slot, const ReadTarget& to) {
    if (!slot.inFlight) return true;
    switch (TakeBack(slot)) {
        case TakenBack::Orphaned:
            return false;
        case TakenBack::WithTransport:
            // A refused abort leaves inFlight set: the transport may still write to the block and
            // its buffer.
            if (!Abandon(slot, to)) return false;
            slot.state = SlotState::Idle;
            break;
        case TakenBack::Free:
            break;
    }
    quorvel::ResetEvent(slot.event);
    slot.inFlight = false;
    return true;
}

}  // namespace korvane

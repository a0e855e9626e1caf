#pragma once
// The reader's own request blocks: one per buffer, submitted through the bound transport and completed either
// through the posting routine or through the buffer's event. Either way the reader sleeps on the event.

#include <atomic>
#include <cstdint>
#include <type_traits>

#include "KorvaneACM.h"
#include "os/Event.h"

namespace korvane {

// Where a slot's request is on its way to the transport (see Submitter.h).
enum class SlotState : std::uint8_t { Idle, Queued, Sending, Sent };

struct ReadSlot {
    // First member: the posting routine is handed this block's address and finds the slot from it.
    SRB_ExecSCSICmd srb{};
    std::uint8_t* buffer = nullptr;
    std::uint32_t bufferBytes = 0;
    quorvel::EventHandle event = quorvel::kNoEvent;
    bool posting = false;   // completion through the posting routine, else through the event
    bool inFlight = false;  // submitted and not yet seen to complete
    std::int32_t address = 0;
    std::int32_t count = 0;
    std::int64_t issuedMs = 0;          // SteadyMs() at submission
    SlotState state = SlotState::Idle;  // kept by the submitter, under its lock
    bool orphan = false;                // given up while its send ran: the submitter frees it

    ReadSlot() = default;
    ~ReadSlot();
    ReadSlot(const ReadSlot&) = delete;
    ReadSlot& operator=(const ReadSlot&) = delete;
};
static_assert(std::is_standard_layout_v<ReadSlot>, "the posting routine casts the block back to its slot");

// Where a request goes: the drive's address and the transport.
struct ReadTarget {
    SendASPI32CommandProc send = nullptr;
    std::uint8_t adapter = 0;
    std::uint8_t target = 0;
    std::uint8_t lun = 0;
    bool posting = false;
};

// Milliseconds on the monotonic clock the slots are timed with.
std::int64_t SteadyMs();

// A slot with a buffer of `bytes` and its event; null when either cannot be had.
ReadSlot* NewSlot(std::uint32_t bytes);

// The CDB of an audio read of `count` sectors at `address` with `opcode`, as the drive's dialect wants it.
void BuildReadCdb(std::uint8_t opcode, std::uint8_t lun, std::int32_t address, std::int32_t count, std::uint8_t* cdb,
                  std::uint8_t* cdbLength);

// Submits the slot's block through the submitter (it returns at once). `direction` is SRB_DIR_IN or
// SRB_DIR_OUT; `length` bytes of the slot's buffer take part. A block the transport refuses at once is
// complete, with its error status.
void Submit(ReadSlot& slot, const ReadTarget& to, const std::uint8_t* cdb, std::uint8_t cdbLength,
            std::uint8_t direction, std::uint32_t length);

// Sleeps until the slot's request completes, at most `timeoutMs`. False on time-out (still in flight).
bool Await(ReadSlot& slot, int timeoutMs);

// After completion: SS_COMP, a clean adapter status and GOOD from the target.
bool Succeeded(const ReadSlot& slot);

// Asks the transport to forget a request it was handed. True when it will not touch the slot again.
bool Abandon(ReadSlot& slot, const ReadTarget& to);

// Gives up on the slot's request at once. True when the slot is the reader's again; false when it is not (its
// send is still running, or the transport gave no promise to forget it): the slot must then be neither reused
// nor freed by the reader.
bool GiveUp(ReadSlot& slot, const ReadTarget& to);

}  // namespace korvane

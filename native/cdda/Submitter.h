#pragma once
// The reader's requests reach the transport from a thread of their own. A transport may run a command to its
// end inside the send (the pass-through does, for as long as the kernel lets a drive take); the reader must
// still stop waiting at its deadline, honour a Cancel and end the read, so it never calls the send itself.
// Requests go out one after the other, in the order they were queued.

#include <chrono>

#include "cdda/ReadCommand.h"

namespace korvane {

// Queues the slot's prepared block for the transport.
void QueueSubmission(ReadSlot& slot, const ReadTarget& to);

// After the slot's event was set: waits until the send that carried it has returned, at most until
// `deadline` (it returns at once, as the transport has completed the request). False when it has not.
bool AwaitSent(ReadSlot& slot, std::chrono::steady_clock::time_point deadline);

enum class TakenBack {
    Free,           // never sent, or sent and answered: the slot is the reader's again
    WithTransport,  // sent and not answered: the transport must be asked to forget it
    Orphaned,       // its send has not returned: the slot now belongs to the submitter, which frees it
};
// The reader gives up on the slot's request.
TakenBack TakeBack(ReadSlot& slot);

}  // namespace korvane

/*
 * Runs transport sends on one detached worker, fed by a queue. A slot goes from Queued to Sending,
 * then to Sent if the transport still has it pending, or to Idle if it was answered at once. The
 * queue's mutex guards state and orphan, so TakeBack and the worker always agree on who owns a
 * slot.
 */
#include "cdda/Submitter.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "os/Event.h"

namespace korvane {

namespace {

struct Entry {
    ReadSlot* slot;
    ReadTarget to;
};

struct Queue {
    std::mutex mutex;
    std::condition_variable work;
    std::condition_variable sent;
    std::deque<Entry> entries;
    std::thread worker;
};

// Fills in a status only where the block still says pending, so one the transport has already
// stored stands.
void StoreImmediateStatus(ReadSlot& slot, std::uint32_t status) {
    auto field = std::atomic_ref<std::uint8_t>(slot.srb.SRB_Status);
    if (field.load(std::memory_order_acquire) == SS_PENDING)
        field.store(static_cast<std::uint8_t>(status == SS_COMP ? SS_COMP : SS_ERR), std::memory_order_release);
}

void Work(Queue* q) {
    std::unique_lock lock(q->mutex);
    for (;;) {
        q->work.wait(lock, [&] { return !q->entries.empty(); });
        const Entry e = q->entries.front();
        q->entries.pop_front();
        e.slot->state = SlotState::Sending;
        // The lock is released for the send, which may block for long. Meanwhile others can queue,
        // time out or take a slot back.
        lock.unlock();
        const std::uint32_t status = e.to.send ? e.to.send(&e.slot->srb) : SS_ERR;
        lock.lock();
        ReadSlot* slot = e.slot;
        // Refused or done at once: nothing will be posted for it, the status is final.
        const bool immediate = status != SS_PENDING;
        if (immediate) StoreImmediateStatus(*slot, status);
        // TakeBack gave this slot to the worker during the send, so no reader is waiting for it
        // and it is not announced as sent.
        if (slot->orphan) {
            lock.unlock();
            // A transport that completes inside the send (the pass-through) is done with the slot by now.
            const bool done = immediate || quorvel::WaitEvent(slot->event, 0) || Abandon(*slot, e.to);
            if (done) delete slot;  // else the transport may still write it: given up for good, never freed
            lock.lock();
            continue;
        }
        slot->state = immediate ? SlotState::Idle : SlotState::Sent;
        if (immediate) quorvel::SetEvent(slot->event);
        // All waiters share this condition, so each is woken and checks its own slot.
        q->sent.notify_all();
    }
}

// Never destroyed: a send may still be running while the process exits.
Queue& TheQueue() {
    static Queue* q = [] {
        auto* made = new Queue;
        made->worker = std::thread(Work, made);
        made->worker.detach();
        return made;
    }();
    return *q;
}

}  // namespace

void QueueSubmission(ReadSlot& slot, const ReadTarget& to) {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    slot.state = SlotState::Queued;
    slot.orphan = false;
    q.entries.push_back({&slot, to});
    q.work.notify_one();
}

// A slot still Queued counts as not sent, so the wait covers its time in the queue too.
bool AwaitSent(ReadSlot& slot, std::chrono::steady_clock::time_point deadline) {
    Queue& q = TheQueue();
    std::unique_lock lock(q.mutex);
    return q.sent.wait_until(lock, deadline,
                             [&] { return slot.state != SlotState::Sending && slot.state != SlotState::Queued; });
}

TakenBack TakeBack(ReadSlot& slot) {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    switch (slot.state) {
        case SlotState::Queued:
            for (auto it = q.entries.begin(); it != q.entries.end(); ++it)
                if (it->slot == &slot) {
                    // Once the entry is gone the worker can't reach the slot, and the caller may
                    // reuse it.
                    q.entries.erase(it);
                    break;
                }
            slot.state = SlotState::Idle;
            return TakenBack::Free;
        case SlotState::Sending:
            // From here the caller must not touch the slot, as the worker may delete it when the
            // send returns.
            slot.orphan = true;
            return TakenBack::Orphaned;
        case SlotState::Sent:
            // A zero timeout only polls whether the answer has already come.
            return quorvel::WaitEvent(slot.event, 0) ? TakenBack::Free : TakenBack::WithTransport;
        default:
            return TakenBack::Free;
    }
}

}  // namespace korvane

/*
 * Carries each request block from the calling thread to a device worker and back. Send answers the
 * immediate codes itself and hands SCSI commands to Execute, which copies the block into a Job,
 * records it in outstanding_ and queues it on its Unit. Work takes jobs from that queue, runs the
 * device with the mutex released and passes the result to Deliver. One mutex guards the queues,
 * the outstanding map and the job states, and a job's state decides whether its result is still
 * wanted. Abandon and the destructor withdraw jobs by changing that state.
 */
#include "AspiAdapter.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include "os/ByteReader.h"
#include "os/Event.h"

namespace quorvel {

// Held by shared_ptr, so a job outlives its removal from outstanding_ while a worker or a waiting
// Abandon still uses it.
struct AspiAdapter::Job {
    // A job moves from Queued to Running to Delivering to Done, or to Abandoned from Queued or
    // Running. Once Delivering, it can only be waited for.
    enum class State { Queued, Running, Delivering, Done, Abandoned };
    void* request = nullptr;
    std::uint8_t flags = 0;
    // The posting routine or the event handle; flags tells Deliver which.
    void* post = nullptr;
    std::uint8_t* callerBuffer = nullptr;
    std::uint8_t senseLength = 0;
    ScsiCommand command;
    std::vector<std::uint8_t> buffer;  // the device works on this copy, never on the caller's buffer
    State state = State::Queued;
    std::thread::id deliverer;
};

// An attached device with its own queue and thread. Having one worker per unit is what keeps a
// device's commands in submission order.
struct AspiAdapter::Unit {
    std::shared_ptr<ScsiDevice> device;
    std::uint8_t type = DTYPE_CDROM;
    std::deque<std::shared_ptr<Job>> queue;
    std::condition_variable wake;
    std::thread worker;
};

namespace {

// A text longer than the field is cut to width. One that fills the field has no terminating zero;
// a shorter one is padded with zeros.
void CopyText(std::uint8_t* to, const std::string& text, std::size_t width) {
    std::memset(to, 0, width);
    std::memcpy(to, text.data(), std::min(text.size(), width));
}

void StoreStatus(std::uint8_t& field, std::uint8_t status) {
    std::atomic_ref<std::uint8_t>(field).store(status, std::memory_order_release);
}

}  // namespace

AspiAdapter::AspiAdapter(std::uint8_t adapterId, AspiAdapterIdentity identity)
    : adapterId_(adapterId), identity_(std::move(identity)) {}

AspiAdapter::~AspiAdapter() {
    {
        std::unique_lock lock(mutex_);
        stopping_ = true;
        // Jobs in Delivering keep their state, and the join below waits until their delivery ends.
        for (auto& [request, job] : outstanding_)
            if (job->state == Job::State::Queued || job->state == Job::State::Running)
                job->state = Job::State::Abandoned;
        for (auto& [key, unit] : units_) {
            unit->queue.clear();
            unit->wake.notify_all();
        }
    }
    // The mutex must be free here, since a worker needs it to see stopping_ and to finish its
    // current job.
    for (auto& [key, unit] : units_)
        if (unit->worker.joinable()) unit->worker.join();
}

void AspiAdapter::Attach(std::uint8_t target, std::uint8_t lun, std::shared_ptr<ScsiDevice> device,
                         std::uint8_t deviceType) {
    if (target >= kMaxTargets || lun >= kMaxLuns || !device) return;
    std::lock_guard lock(mutex_);
    // Target 2, LUN 3 gives key 2 * 8 + 3 = 19; the range check above keeps two addresses from
    // sharing a key.
    auto& slot = units_[target * kMaxLuns + lun];
    if (slot) return;
    slot = std::make_unique<Unit>();
    slot->device = std::move(device);
    slot->type = deviceType;
    // The worker holds a plain pointer to the Unit, which stays put because the map owns it
    // through a unique_ptr. Its first step blocks on the mutex until Attach lets go of it.
    slot->worker = std::thread(&AspiAdapter::Work, this, slot.get());
}

std::size_t AspiAdapter::Outstanding() const {
    std::lock_guard lock(mutex_);
    return outstanding_.size();
}

std::uint32_t AspiAdapter::Immediate(void* request, std::uint8_t status) {
    StoreStatus(static_cast<SRB_Header*>(request)->SRB_Status, status);
    return status;
}

std::uint32_t AspiAdapter::Send(void* request) {
    if (!request) return SS_INVALID_SRB;
    auto* header = static_cast<SRB_Header*>(request);
    if (header->SRB_Cmd == SC_ABORT_SRB) {
        auto* abort = static_cast<SRB_Abort*>(request);
        if (abort->SRB_HaId != adapterId_) return Immediate(request, SS_INVALID_HA);
        // The answer is SS_COMP whether or not the named block was still outstanding.
        Abandon(abort->SRB_ToAbort);
        return Immediate(request, SS_COMP);
    }
    // Whatever the block carried before is dropped: its late completion must not land in this request.
    Abandon(request);
    if (header->SRB_HaId != adapterId_) return Immediate(request, SS_INVALID_HA);

    if (header->SRB_Cmd == SC_HA_INQUIRY) {
        auto* inquiry = static_cast<SRB_HAInquiry*>(request);
        inquiry->HA_Count = identity_.adapterCount;
        inquiry->HA_SCSI_ID = identity_.scsiId;
        CopyText(inquiry->HA_ManagerId, identity_.managerId, sizeof inquiry->HA_ManagerId);
        CopyText(inquiry->HA_Identifier, identity_.identifier, sizeof inquiry->HA_Identifier);
        std::memset(inquiry->HA_Unique, 0, sizeof inquiry->HA_Unique);
        inquiry->HA_Unique[3] = kMaxTargets;
        PutU32LE(inquiry->HA_Unique + 4, kMaxTransferBytes);
        return Immediate(request, SS_COMP);
    }
    if (header->SRB_Cmd == SC_GET_DEV_TYPE || header->SRB_Cmd == SC_RESET_DEV) {
        // Both blocks keep target and LUN at the same offsets.
        auto* block = static_cast<SRB_GDEVBlock*>(request);
        // DTYPE_UNKNOWN doubles as the mark for an address with no unit.
        std::uint8_t type = DTYPE_UNKNOWN;
        {
            std::lock_guard lock(mutex_);
            // Without the range check, target 0 with LUN 8 would give key 8 and find the device at
            // target 1, LUN 0.
            auto it = block->SRB_Target < kMaxTargets && block->SRB_Lun < kMaxLuns
                          ? units_.find(block->SRB_Target * kMaxLuns + block->SRB_Lun)
                          : units_.end();
            if (it != units_.end()) type = it->second->type;
        }
        if (header->SRB_Cmd == SC_GET_DEV_TYPE) block->SRB_DeviceType = type;
        // The devices behind this adapter keep no bus state, so a reset has nothing to do.
        return Immediate(request, type == DTYPE_UNKNOWN ? SS_NO_DEVICE : SS_COMP);
    }
    if (header->SRB_Cmd == SC_EXEC_SCSI_CMD) return Execute(request);
    return Immediate(request, SS_INVALID_SRB);
}

std::uint32_t AspiAdapter::Execute(void* request) {
    auto* srb = static_cast<SRB_ExecSCSICmd*>(request);
    const bool in = srb->SRB_Flags & SRB_DIR_IN;
    const bool out = srb->SRB_Flags & SRB_DIR_OUT;
    if ((in && out) || srb->SRB_CDBLen == 0 || srb->SRB_CDBLen > SRB_CDB_AREA ||
        (srb->SRB_BufLen > 0 && srb->SRB_BufPointer == nullptr))
        return Immediate(request, SS_INVALID_SRB);
    if (srb->SRB_BufLen > kMaxTransferBytes) return Immediate(request, SS_BUFFER_TOO_BIG);

    auto job = std::make_shared<Job>();
    job->request = request;
    job->flags = srb->SRB_Flags;
    job->post = srb->SRB_PostProc;
    job->callerBuffer = static_cast<std::uint8_t*>(srb->SRB_BufPointer);
    job->senseLength = srb->SRB_SenseLen;
    std::memcpy(job->command.cdb, srb->CDBByte, srb->SRB_CDBLen);
    job->command.cdbLength = srb->SRB_CDBLen;
    job->buffer.assign(srb->SRB_BufLen, 0);
    if (out && srb->SRB_BufLen > 0) std::memcpy(job->buffer.data(), job->callerBuffer, srb->SRB_BufLen);
    // A block without a direction moves no data worth naming; treat a buffer as data in.
    job->command.direction = out                           ? ScsiDirection::Out
                             : (in || srb->SRB_BufLen > 0) ? ScsiDirection::In
                                                           : ScsiDirection::None;
    job->command.data = job->buffer.empty() ? nullptr : job->buffer.data();
    job->command.dataLength = srb->SRB_BufLen;

    std::unique_lock lock(mutex_);
    auto it = srb->SRB_Target < kMaxTargets && srb->SRB_Lun < kMaxLuns
                  ? units_.find(srb->SRB_Target * kMaxLuns + srb->SRB_Lun)
                  : units_.end();
    // A stopping adapter must queue nothing more, as its workers leave once their queues are
    // empty.
    if (it == units_.end() || stopping_) {
        lock.unlock();
        srb->SRB_HaStat = HASTAT_SEL_TO;
        srb->SRB_TargStat = STATUS_GOOD;
        return Immediate(request, SS_NO_DEVICE);
    }
    Unit* unit = it->second.get();
    srb->SRB_HaStat = HASTAT_OK;
    srb->SRB_TargStat = STATUS_GOOD;
    // Stored before the job is queued and under the mutex. Any later, it could overwrite the final
    // status of a command that completed quickly.
    StoreStatus(srb->SRB_Status, SS_PENDING);
    outstanding_[request] = job;
    unit->queue.push_back(std::move(job));
    unit->wake.notify_one();
    return SS_PENDING;
}

bool AspiAdapter::Abandon(void* request) {
    std::unique_lock lock(mutex_);
    return AbandonLocked(lock, request);
}

bool AspiAdapter::AbandonLocked(std::unique_lock<std::mutex>& lock, void* request) {
    auto it = outstanding_.find(request);
    if (it == outstanding_.end()) return false;
    // This copy keeps the job alive through the wait below, during which Work may erase the map
    // entry.
    std::shared_ptr<Job> job = it->second;
    if (job->state == Job::State::Queued || job->state == Job::State::Running) {
        job->state = Job::State::Abandoned;  // the worker skips it or drops its result
        outstanding_.erase(it);
        return true;
    }
    // Being delivered right now: its writes must be over before the caller reuses or frees anything.
    if (job->deliverer == std::this_thread::get_id()) return false;
    // The wait releases the mutex, which Work needs in order to mark the job Done.
    delivered_.wait(lock, [&] { return job->state == Job::State::Done; });
    return false;
}

void AspiAdapter::Work(Unit* unit) {
    std::unique_lock lock(mutex_);
    for (;;) {
        unit->wake.wait(lock, [&] { return stopping_ || !unit->queue.empty(); });
        if (unit->queue.empty()) return;  // stopping, and nothing left
        std::shared_ptr<Job> job = std::move(unit->queue.front());
        unit->queue.pop_front();
        if (job->state != Job::State::Queued) continue;
        job->state = Job::State::Running;
        // The mutex is free during the device call, so other threads can send and abandon
        // meanwhile.
        lock.unlock();
        const ScsiResult result = unit->device->Execute(job->command);
        lock.lock();
        if (job->state != Job::State::Running) continue;  // abandoned while the device worked
        // From here on Abandon waits instead of dropping the job, so Deliver may write to the
        // caller's memory without the mutex.
        job->state = Job::State::Delivering;
        job->deliverer = std::this_thread::get_id();
        lock.unlock();
        Deliver(*job, result);
        lock.lock();
        job->state = Job::State::Done;
        // The posting routine may have sent the same block again, which puts a new job under this
        // address. Comparing the jobs keeps that new entry in place.
        auto it = outstanding_.find(job->request);
        if (it != outstanding_.end() && it->second == job) outstanding_.erase(it);
        delivered_.notify_all();
    }
}

// Runs on the worker without the mutex, so the posting routine can itself call Send or Abandon.
void AspiAdapter::Deliver(Job& job, const ScsiResult& result) {
    auto* srb = static_cast<SRB_ExecSCSICmd*>(job.request);
    const std::uint32_t length = job.command.dataLength;
    if (job.command.direction == ScsiDirection::In && length > 0) {
        // A 4096-byte read with a residual of 2048 copies 2048 bytes; a residual of 4096 or more
        // copies none.
        const std::uint32_t moved = result.residual < length ? length - result.residual : 0;
        std::memcpy(job.callerBuffer, job.buffer.data(), moved);
    }
    std::uint8_t status = SS_COMP;
    srb->SRB_HaStat = HASTAT_OK;
    srb->SRB_TargStat = result.status;
    // A transport failure gives SS_ERR even when result.status reads good.
    if (result.error != 0 || result.hostStatus != 0 || result.driverStatus != 0) {
        status = SS_ERR;
        srb->SRB_HaStat = result.error == ETIMEDOUT ? HASTAT_TIMEOUT
                          : result.error == ENODEV  ? HASTAT_SEL_TO
                                                    : HASTAT_BUS_FREE;
    }
    if (result.status != kScsiGood) status = SS_ERR;
    // Tested only while the command still counts as successful, so an earlier failure keeps its
    // own host status.
    if (status == SS_COMP && IsShortSectorRead(job.command, result)) {
        status = SS_ERR;
        srb->SRB_HaStat = HASTAT_DO_DU;
    }
    if (result.status == kScsiCheckCondition) {
        const std::size_t n = std::min<std::size_t>(
            {std::size_t{job.senseLength}, std::size_t{SRB_SENSE_AREA}, std::size_t{result.senseLength}});
        // Clearing the whole area first leaves no old sense bytes beyond the n copied.
        std::memset(srb->SenseArea, 0, SRB_SENSE_AREA);
        std::memcpy(srb->SenseArea, result.sense, n);
    }
    StoreStatus(srb->SRB_Status, status);
    // Once the final status is stored the caller may change the block, so the flags and the handle
    // come from the job.
    if ((job.flags & SRB_POSTING) && job.post) {
        reinterpret_cast<ASPIPostProc>(job.post)(job.request);
    } else if (job.flags & SRB_EVENT_NOTIFY) {
        SetEvent(reinterpret_cast<EventHandle>(job.post));
    }
}

}  // namespace quorvel

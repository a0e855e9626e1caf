#pragma once
// One ASPI host adapter over SCSI devices: it takes the request blocks of KorvaneACM.h, runs SCSI commands on a
// worker thread per device and completes them asynchronously, as an ASPI manager does. The image drive
// companion is this adapter over image drives; tests put it over test drives.
//
// Contract, per request code:
//  - SC_HA_INQUIRY, SC_GET_DEV_TYPE, SC_RESET_DEV and SC_ABORT_SRB complete at once. Send() returns the final
//    status, which is also in SRB_Status; no posting routine is called and no event is set for them.
//  - SC_EXEC_SCSI_CMD to a missing adapter, device, or with a malformed block also completes at once
//    (SS_INVALID_HA, SS_NO_DEVICE with SRB_HaStat HASTAT_SEL_TO, SS_INVALID_SRB, SS_BUFFER_TOO_BIG).
//    Otherwise Send() returns SS_PENDING and SRB_Status reads SS_PENDING until the command completes.
//  - At submission the adapter copies what it needs: the CDB, the flags, SRB_BufPointer and SRB_BufLen, the
//    sense length, SRB_PostProc, and for SRB_DIR_OUT the SRB_BufLen bytes of data. It reads the block and the
//    buffer no more after that.
//  - Completion, on the device's worker thread, in submission order per device: the bytes the device
//    transferred (never more than SRB_BufLen) are copied into SRB_BufPointer; SRB_HaStat, SRB_TargStat and
//    the sense area (at most min(SRB_SenseLen, SRB_SENSE_AREA) bytes) are written; then SRB_Status, with a
//    release store, so a thread that sees the final status with an acquire load sees the rest. Then, with
//    SRB_POSTING, the posting routine in SRB_PostProc is called with the block's address; with
//    SRB_EVENT_NOTIFY, the event handle in SRB_PostProc is set (quorvel::SetEvent). An event must stay open
//    until it has been waited for or the request abandoned.
//  - Status: SS_COMP when the device reports GOOD; SS_ERR otherwise. A CHECK CONDITION is SS_ERR with
//    SRB_TargStat STATUS_CHKCOND and the sense data; a transport failure is SS_ERR with SRB_HaStat set.
//
// Abandoning: a caller that gives up on a request calls Abandon() (from C: an SC_ABORT_SRB block naming it).
// After that returns, the adapter never again touches that block, its data buffer or its event, nor calls its
// posting routine; the late result of the device is dropped. Sending a block again while its earlier command
// is outstanding abandons the earlier command first, so a caller that reuses one block after a time-out never
// sees the old command land in the new one. If the completion is being delivered at that very moment on the
// worker, Abandon() waits for the delivery to end, so a posting routine must not wait for a thread that
// abandons; abandoning from inside the posting routine of the request being posted returns at once.
//
// Send() and Abandon() may be called from any thread.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "KorvaneACM.h"
#include "os/Scsi.h"

namespace quorvel {

struct AspiAdapterIdentity {
    std::uint8_t adapterCount = 1;  // HA_Count: the adapters of the manager this one belongs to
    std::uint8_t scsiId = 15;       // HA_SCSI_ID, the adapter's own id; no device sits there
    std::string managerId = "QUORVEL ASPI";
    std::string identifier = "IMAGE DRIVES";
};

class AspiAdapter {
public:
    static constexpr int kMaxTargets = 16;
    static constexpr int kMaxLuns = 8;
    // Largest SRB_BufLen accepted (also reported in HA_Unique).
    static constexpr std::uint32_t kMaxTransferBytes = 4u << 20;

    explicit AspiAdapter(std::uint8_t adapterId, AspiAdapterIdentity identity = {});
    // Abandons every outstanding request and stops the workers.
    ~AspiAdapter();
    AspiAdapter(const AspiAdapter&) = delete;
    AspiAdapter& operator=(const AspiAdapter&) = delete;

    // Puts a device at target:lun, with the peripheral type that SC_GET_DEV_TYPE reports. Attach every device
    // before the first request; a second Attach to the same address is ignored.
    void Attach(std::uint8_t target, std::uint8_t lun, std::shared_ptr<ScsiDevice> device,
                std::uint8_t deviceType = DTYPE_CDROM);

    // SendASPI32Command: `request` is an SRB_AREA_SIZE area holding one of the request blocks.
    std::uint32_t Send(void* request);

    // Forgets `request` (see above). True when it was still outstanding and will not complete.
    bool Abandon(void* request);

    // Requests submitted and not yet completed nor abandoned.
    std::size_t Outstanding() const;

private:
    struct Job;
    struct Unit;

    std::uint32_t Execute(void* request);
    std::uint32_t Immediate(void* request, std::uint8_t status);
    bool AbandonLocked(std::unique_lock<std::mutex>& lock, void* request);
    void Work(Unit* unit);
    void Deliver(Job& job, const ScsiResult& result);

    const std::uint8_t adapterId_;
    const AspiAdapterIdentity identity_;
    mutable std::mutex mutex_;
    std::condition_variable delivered_;
    std::map<int, std::unique_ptr<Unit>> units_;  // by target * kMaxLuns + lun
    std::unordered_map<void*, std::shared_ptr<Job>> outstanding_;
    bool stopping_ = false;
};

}  // namespace quorvel

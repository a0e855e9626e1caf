// The ASPI calls the suite needs, answered over the kernel's SG_IO pass-through on /dev/srN. Each drive is an
// ASPI device at (adapter, target, lun); commands run synchronously and complete before the send returns.
#include <atomic>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "KorvaneACM.h"
#include "os/ByteReader.h"
#include "os/Event.h"
#include "scsi/PassThrough.h"
#include "scsi/PassThroughCommand.h"
#include "scsi/PassThroughDrive.h"

namespace korvane {

namespace {

constexpr std::uint8_t kAdapterScsiId = 7;
// Exactly 16 characters; the inquiry copies as many bytes as its field holds, so a shorter text
// would be read past its end.
constexpr char kManagerId[] = "Quorvel! ASPIHAL";
constexpr char kIdentifierStem[] = "SCSI card    ";  // the adapter's digit follows at index 13
constexpr std::uint8_t kMaxTargets = 8;
constexpr std::uint32_t kMaxTransfer = 65536;

// The mutex guards everything here except the in-use flag, which is atomic so that it can be read
// without the lock.
struct PassThroughState {
    std::mutex mutex;
    quorvel::CdDriveLister lister;
    quorvel::SgIoSystem system;
    std::vector<PassThroughDrive> drives;
    std::uint8_t adapterCount = 0;
    bool initialised = false;
    std::atomic<bool> inUse{false};
};

// Lets DeInit see whether the state exists without calling State(), which would create it.
std::atomic<PassThroughState*> created{nullptr};

// Never destroyed: the library's unload routine closes the drives, whatever order the run-time tears down in.
PassThroughState& State() {
    static auto* state = [] {
        auto* s = new PassThroughState;
        s->lister = [] { return quorvel::ListCdDrives(); };
        s->system = quorvel::DefaultSgIoSystem();
        created = s;
        return s;
    }();
    return *state;
}

// The result points into the drive list, so it is valid only while the caller holds the lock.
// Drives that a failed rescan made inactive are passed over.
PassThroughDrive* FindDrive(PassThroughState& s, std::uint8_t adapter, std::uint8_t target, std::uint8_t lun) {
    for (auto& entry : s.drives)
        if (entry.active && entry.adapter == adapter && entry.target == target && entry.lun == lun) return &entry;
    return nullptr;
}

// Returns the number of drives found by this call, so a repeated call gives 0 even when drives are
// present. If listing throws, the state stays uninitialised and the next call starts over with an
// empty list.
std::int32_t Init() {
    PassThroughState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.initialised) return 0;
    s.drives.clear();
    for (auto& drive : s.lister()) {
        // The casts below keep only the low byte: target 256 would otherwise pass for target 0.
        if (drive.target > 0xFF || drive.lun > 0xFF) continue;  // not reachable through an ASPI address
        PassThroughDrive entry;
        entry.drive = std::move(drive);
        entry.target = static_cast<std::uint8_t>(entry.drive.target);
        entry.lun = static_cast<std::uint8_t>(entry.drive.lun);
        if (!ScanDrive(entry, s.system)) continue;
        entry.active = true;
        s.drives.push_back(std::move(entry));
    }
    // Numbering waits for the complete list, because an adapter number depends on all the distinct
    // buses in it.
    s.adapterCount = NumberAdapters(s.drives);
    s.initialised = true;
    // DeInit leaves this flag set; only the test reset clears it.
    if (!s.drives.empty()) s.inUse = true;
    return static_cast<std::int32_t>(s.drives.size());
}

// Returns true only when it ended an initialised state, so a second call gives 0. Init may run
// again afterwards and lists the drives anew.
std::int32_t DeInit() {
    if (!created.load()) return 0;  // never started: nothing to close, and nothing to create at unload
    PassThroughState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.initialised) return 0;
    s.drives.clear();  // closes every open device
    s.adapterCount = 0;
    s.initialised = false;
    return KORVANE_TRUE;
}

std::uint32_t HostAdapterInquiry(std::uint8_t* area) {
    PassThroughState& s = State();
    std::lock_guard lock(s.mutex);
    SRB_HAInquiry inquiry;
    std::memcpy(&inquiry, area, sizeof inquiry);
    // Filled in before the adapter is checked, so a caller asking for a wrong one still learns the
    // count: with two adapters, number 2 gets SS_INVALID_HA and a count of 2.
    inquiry.HA_Count = s.adapterCount;
    if (inquiry.SRB_HaId >= s.adapterCount) {
        inquiry.SRB_Status = SS_INVALID_HA;
    } else {
        inquiry.HA_SCSI_ID = kAdapterScsiId;
        std::memcpy(inquiry.HA_ManagerId, kManagerId, sizeof inquiry.HA_ManagerId);
        std::memset(inquiry.HA_Identifier, 0, sizeof inquiry.HA_Identifier);
        std::memcpy(inquiry.HA_Identifier, kIdentifierStem, sizeof kIdentifierStem - 1);
        // Only the last digit fits, so adapter 12 shows as 2.
        inquiry.HA_Identifier[sizeof kIdentifierStem - 1] = static_cast<std::uint8_t>('0' + inquiry.SRB_HaId % 10);
        std::memset(inquiry.HA_Unique, 0, sizeof inquiry.HA_Unique);
        inquiry.HA_Unique[3] = kMaxTargets;
        // Bytes 4 to 7 carry the transfer limit, low byte first: 65536 is stored as 00 00 01 00.
        quorvel::PutU32LE(inquiry.HA_Unique + 4, kMaxTransfer);
        inquiry.SRB_Status = SS_COMP;
    }
    std::memcpy(area, &inquiry, sizeof inquiry);
    return inquiry.SRB_Status;
}

std::uint32_t DeviceType(std::uint8_t* area) {
    PassThroughState& s = State();
    std::lock_guard lock(s.mutex);
    SRB_GDEVBlock block;
    std::memcpy(&block, area, sizeof block);
    // Answered from the drive list alone; no command goes to the drive.
    const bool found = FindDrive(s, block.SRB_HaId, block.SRB_Target, block.SRB_Lun) != nullptr;
    block.SRB_DeviceType = found ? DTYPE_CDROM : DTYPE_UNKNOWN;
    block.SRB_Status = found ? SS_COMP : SS_NO_DEVICE;
    std::memcpy(area, &block, sizeof block);
    return block.SRB_Status;
}

std::uint32_t Execute(std::uint8_t* area) {
    SRB_ExecSCSICmd request;
    // Works on a local copy, which also keeps the flags and posting routine for the notification
    // after the block is handed back.
    std::memcpy(&request, area, sizeof request);
    {
        PassThroughState& s = State();
        std::lock_guard lock(s.mutex);
        if (PassThroughDrive* entry = FindDrive(s, request.SRB_HaId, request.SRB_Target, request.SRB_Lun))
            ExecuteOnDrive(*entry, request, s.system);
        else
            request.SRB_Status = SS_ERR;
    }
    // The results must be in the caller's block before it is notified. After that the block is not
    // touched again, since its owner may already reuse it.
    std::memcpy(area, &request, sizeof request);
    // Told outside the lock: a posting routine may well send the next command.
    if ((request.SRB_Flags & SRB_POSTING) && request.SRB_PostProc)
        reinterpret_cast<ASPIPostProc>(request.SRB_PostProc)(area);
    else if (request.SRB_Flags & SRB_EVENT_NOTIFY)
        quorvel::SetEvent(reinterpret_cast<quorvel::EventHandle>(request.SRB_PostProc));
    // The command is finished by now, but the answer is that of an asynchronous transport. The
    // outcome is in the block's status, and the gateway's Send leaves a pending command to its
    // posting routine, which has already run.
    return SS_PENDING;
}

std::uint32_t Send(void* request) {
    if (!request) return SS_ERR;
    auto* area = static_cast<std::uint8_t*>(request);
    switch (area[0]) {
        case SC_HA_INQUIRY:
            return HostAdapterInquiry(area);
        case SC_GET_DEV_TYPE:
            return DeviceType(area);
        case SC_EXEC_SCSI_CMD:
            return Execute(area);
        // A device reset ends here too. Its status is not pending, so the gateway counts it as
        // finished at once.
        default:
            area[offsetof(SRB_Header, SRB_Status)] = SS_ERR;
            return SS_ERR;
    }
}

}  // namespace

// Each function is replaced separately. A new lister takes effect at the next Init that really
// scans.
void SetPassThroughForTesting(quorvel::CdDriveLister lister, quorvel::SgIoSystem system) {
    PassThroughState& s = State();
    std::lock_guard lock(s.mutex);
    if (lister) s.lister = std::move(lister);
    if (system.open) s.system.open = std::move(system.open);
    if (system.close) s.system.close = std::move(system.close);
    if (system.ioctl) s.system.ioctl = std::move(system.ioctl);
}

void ResetPassThroughForTesting() {
    // Must run before the lock is taken: DeInit locks the same mutex, which is not recursive.
    DeInit();
    PassThroughState& s = State();
    std::lock_guard lock(s.mutex);
    s.inUse = false;
    s.lister = [] { return quorvel::ListCdDrives(); };
    s.system = quorvel::DefaultSgIoSystem();
}

}  // namespace korvane

extern "C" {

KORVANE_API int32_t NTSCSIInit(void) {
    try {
        return korvane::Init();
    } catch (...) {
        // No exception may cross the C boundary; the caller sees the same 0 as when no drive was
        // found.
        return 0;
    }
}

KORVANE_API int32_t NTSCSIDeInit(void) {
    try {
        return korvane::DeInit();
    } catch (...) {
        return KORVANE_FALSE;
    }
}

KORVANE_API uint32_t NTSCSIGetASPI32SupportInfo(void) {
    korvane::PassThroughState& s = korvane::State();
    std::lock_guard lock(s.mutex);
    // The status sits in the second byte and the adapter count in the lowest, so two adapters give
    // 0x0102. Before Init and after DeInit the count is 0, which reports no adapters.
    return s.adapterCount == 0 ? (SS_NO_ADAPTERS << 8) : ((SS_COMP << 8) | s.adapterCount);
}

KORVANE_API uint32_t NTSCSISendASPI32Command(void* request) {
    try {
        return korvane::Send(request);
    } catch (...) {
        return SS_ERR;
    }
}

KORVANE_API int32_t IsUsingNTSCSI(void) { return korvane::State().inUse ? KORVANE_TRUE : KORVANE_FALSE; }
}

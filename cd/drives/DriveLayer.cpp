/*
 * Keeps the table of CD drives, the selected drive and the drive object built for it in a single
 * state that its functions share. The first call that needs the table picks a transport, the
 * installed manager or else the built-in pass-through, scans each adapter and gives each drive
 * found a number from 1 and a read profile. Setters write to the table and, for most values, to
 * the stored settings too. Procedures that talk to the drive hold a busy count while they run, and
 * calls that must wait for the end of that are queued until the count falls to zero.
 */
#include "cd/drives/DriveLayer.h"

#include <QPointer>

#include <atomic>
#include <utility>

#include "KorvaneACM.h"
#include "cd/drives/AspiCommand.h"
#include "cd/drives/CdRom.h"
#include "cd/drives/KernelDrives.h"
#include "cd/drives/Player.h"
#include "cd/profiles/ReadProfiles.h"
#include "cd/scsi/Cdb.h"
#include "desktop/Wait.h"
#include "foundation/Log.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SettingsStore.h"
#include "foundation/UserQuestions.h"
#include "os/Module.h"

namespace quorvel {

namespace {

constexpr char kManagerName[] = "wnaspi32.dll";
constexpr char kManagerSupportInfo[] = "GetASPI32SupportInfo";
// With kMaxLuns this makes 128 addresses per adapter, each asked with an INQUIRY during a scan.
constexpr int kMaxTargets = 16;
constexpr int kMaxLuns = 8;
constexpr std::uint8_t kInquiryAllocation = 255;
constexpr int kResetSettleMs = 2000;
constexpr int kReloadSettleMs = 4000;

struct LayerState {
    // Drive() and the functions built on it hand out pointers into this vector, so a new scan
    // makes them invalid.
    std::vector<DriveRecord> drives;  // drive n is drives[n - 1]
    int selected = 0;
    int adapterCount = 0;
    // Set only after a scan has run. A failed start leaves it false, so the next call that needs
    // the drives tries again.
    bool initialised = false;
    // Kept apart from initialised, so a repeated start after a failure does not run NTSCSIInit a
    // second time.
    bool emulationStarted = false;
    bool copiedToSettings = false;
    std::atomic<int> busy{0};  // guarded procedures under way: they nest when a wait runs window events
    // The guarded pointer turns null when its object is destroyed, and the call belonging to it is
    // then dropped.
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> whenIdle;
    QString lastCaller;
    int lastError = 0;
    DriveTransport transport = DriveTransport::None;
    void* manager = nullptr;
    // Filled only by the pass-through start; the scan looks up device names and bus types here by
    // address.
    std::vector<KernelDrive> kernelDrives;
    std::unique_ptr<cCDROM> selectedObject;
    DriveEnvironment environment;
};

// Never destroyed: a late completion may still come while the process exits.
LayerState& State() {
    static LayerState* state = [] {
        auto* s = new LayerState;
        s->environment.lister = [] { return ListCdDrives(); };
        s->environment.system = DefaultSgIoSystem();
        return s;
    }();
    return *state;
}

void Log(const QString& text, int level) { LogWrite(kLogAspi, text, level); }

// The low byte holds the number of adapters and the byte above it the status: 0x0102 means SS_COMP
// (1) with two adapters.
bool SupportInfoOk(std::uint32_t info) { return (info >> 8) == SS_COMP; }

std::uint32_t ManagerSupportInfo(LayerState& s) {
    if (!s.manager) s.manager = LoadModule(kManagerName);
    const auto ask = reinterpret_cast<GetASPI32SupportInfoProc>(ModuleSymbol(s.manager, kManagerSupportInfo));
    // A manager without the function is reported as having no adapters, with the status shifted
    // into the place where SupportInfoOk looks for it.
    return ask ? ask() : (static_cast<std::uint32_t>(SS_NO_ADAPTERS) << 8);
}

const KernelDrive* KernelDriveAt(const LayerState& s, ScsiAddress address) {
    for (const KernelDrive& k : s.kernelDrives)
        if (k.Address == address) return &k;
    return nullptr;
}

// Image drives and drives on an ATA or ATAPI-style bus (SATA, USB) all take READ CD; only a drive that sysfs
// shows on a parallel SCSI bus may need its vendor's own read command.
bool AtapiDriverTest(const LayerState& s, ScsiAddress address, const QString& identifier) {
    // Stays true on the manager transport and for an address the kernel scan did not list. Only a
    // pass-through drive on a parallel SCSI bus gets false, so only such a drive can fall back to
    // its vendor's profile in ChooseReadProfile.
    bool atapi = true;
    QString name = identifier;
    if (s.transport == DriveTransport::PassThrough) {
        if (const KernelDrive* k = KernelDriveAt(s, address)) {
            name = QString::fromStdString(k->Drive.name);
            atapi = !OnParallelScsiBus(k->Drive, s.environment.spiTargetsFolder);
        }
    }
    Log(QStringLiteral("Checking for ATAPI devices ") + name +
            (atapi ? QStringLiteral(" seens to be an ATAPI device") : QStringLiteral(" seens to be an SCSI device")),
        5);
    return atapi;
}

// The first choice that is not empty wins: the stored profile, then ATAPI, then the vendor's name.
// Both the table and the settings list must already hold entry n, which ScanBus sees to before the
// call.
void ChooseReadProfile(LayerState& s, int n, const QString& identifier) {
    DriveRecord& drive = s.drives[static_cast<std::size_t>(n) - 1];
    DriveSettings& stored = AppSettings.CD.Drives[static_cast<std::size_t>(n) - 1];
    stored.Name = DriveSectionName(drive);
    LoadDriveSettings(n);
    QString profile = stored.UseItLike;
    // A stored value made up only of NULs and spaces counts as no choice.
    if (QString(profile).remove(QChar(0)).trimmed().isEmpty()) profile.clear();
    if (profile.isEmpty() && AtapiDriverTest(s, {drive.Adapter, drive.Target, drive.Lun}, identifier))
        profile = QString::fromLatin1(kProfileAtapi);
    if (profile.isEmpty()) profile = drive.Vendor.trimmed();
    // A name that is not a known profile is ignored, and the record keeps its default.
    if (IsKnownProfile(profile)) drive.UseItLike = profile.trimmed();
}

bool InquireDevice(LayerState& s, ScsiAddress address, DriveRecord& out) {
    std::uint8_t buffer[kInquiryAllocation] = {};
    const CommandStatus status =
        RunPostedCommand(address, cdb::Inquiry(address.Lun, kInquiryAllocation), DataDirection::In, buffer);
    // A device that does not answer, or answers with something that cannot be parsed, gives false
    // and leaves the record as it was.
    if (!status.Ok()) return false;
    const auto answer = ParseInquiry(buffer);
    if (!answer) return false;
    out = DriveRecord{};
    out.IsCDROM = answer->IsCDROM ? 1 : 0;
    out.Adapter = address.Adapter;
    out.Target = address.Target;
    out.Lun = address.Lun;
    out.Vendor = answer->Vendor;
    out.Product = answer->Product;
    out.Revision = answer->Revision;
    out.Removable = answer->Removable;
    out.BusWidth = answer->BusWidth;
    if (s.transport == DriveTransport::PassThrough)
        if (const KernelDrive* k = KernelDriveAt(s, address)) out.DriveLetter = QString::fromStdString(k->Drive.name);
    Log(QStringLiteral("SCSI Device %1:%2:%3 ").arg(address.Adapter).arg(address.Target).arg(address.Lun) + out.Vendor +
            out.Product + QStringLiteral(" Peripheral: ") + QString::number(answer->PeripheralByte),
        4);
    return true;
}

// Drives are numbered in scan order: by adapter, then target, then LUN. Devices that are not CD
// drives are logged but take no number, so a drive's number can change when another drive is added
// or removed.
void ScanBus(LayerState& s) {
    s.drives.clear();
    for (int k = 0; k < s.adapterCount; ++k) {
        const auto adapter = static_cast<std::uint8_t>(k);
        const HostAdapterInfo host = InquireHostAdapter(adapter);
        if (host.Ok)
            Log(QStringLiteral("Host adapter info= Adapters:%1 Current:%2 SCSI Id:%3 Identifier: \"%4\" "
                               "Manufacturer: \"%5\"")
                    .arg(host.Count)
                    .arg(k)
                    .arg(host.ScsiId)
                    .arg(host.Identifier, host.ManagerId),
                5);
        QString seen;
        for (int target = 0; target < kMaxTargets; ++target)
            for (int lun = 0; lun < kMaxLuns; ++lun) {
                const ScsiAddress address{adapter, static_cast<std::uint8_t>(target), static_cast<std::uint8_t>(lun)};
                DriveRecord record;
                const bool found = InquireDevice(s, address, record) && record.IsCDROM;
                seen += QStringLiteral("%1:%2=%3 ").arg(target).arg(lun).arg(found ? "True" : "False");
                if (!found) continue;
                s.drives.push_back(record);
                const int n = static_cast<int>(s.drives.size());
                // The settings list grows so that entry n exists for the new drive; entries beyond
                // the drives found are left in place.
                if (AppSettings.CD.Drives.size() < static_cast<std::size_t>(n))
                    AppSettings.CD.Drives.resize(static_cast<std::size_t>(n));
                ChooseReadProfile(s, n, host.Identifier);
            }
        Log(QStringLiteral("Seek devices in adapter (%1) ").arg(k) + seen, 5);
    }
}

bool StartPassThrough(LayerState& s) {
    // The same look the pass-through takes, to say in the log which drives it cannot use and why, and to
    // know each drive's device.
    KernelDriveScan scan = ScanKernelDrives(s.environment.lister, s.environment.system);
    for (const QString& problem : scan.Problems) Log(problem, 1);
    // Must be filled before the scan, because InquireDevice and AtapiDriverTest look up each
    // address here.
    s.kernelDrives = std::move(scan.Reachable);
    if (!s.emulationStarted) {
        s.emulationStarted = true;
        NTSCSIInit();
    }
    const std::uint32_t info = NTSCSIGetASPI32SupportInfo();
    if (!SupportInfoOk(info)) return false;
    s.adapterCount = static_cast<int>(info & 0xFF);
    s.transport = DriveTransport::PassThrough;
    return true;
}

bool Initialise(LayerState& s) {
    if (s.initialised) return true;
    const std::uint32_t info = ManagerSupportInfo(s);
    // A usable manager takes precedence; the pass-through is started only when the manager gives
    // no usable answer.
    if (SupportInfoOk(info)) {
        s.adapterCount = static_cast<int>(info & 0xFF);
        s.transport = DriveTransport::Manager;
    } else if (!StartPassThrough(s)) {
        s.adapterCount = 0;
        s.transport = DriveTransport::None;
        return false;
    }
    Log(QStringLiteral("Found %1 adapters").arg(s.adapterCount), 5);
    // The transport has to be set before this call, since the scan decides by it whether to
    // consult the kernel's drives. A scan that finds no drive still counts as a successful start.
    ScanBus(s);
    s.initialised = true;
    return true;
}

DriveRecord* Drive(LayerState& s, int n) {
    // Numbers start at 1, so 0, the value for no selection, gives null, as does a number past the
    // end.
    if (n < 1 || n > static_cast<int>(s.drives.size())) return nullptr;
    return &s.drives[static_cast<std::size_t>(n) - 1];
}

DriveSettings* Stored(int n) {
    // Checked apart from the drive table because the two lists can differ in length. The setters
    // skip the stored value when this gives null.
    if (n < 1 || n > static_cast<int>(AppSettings.CD.Drives.size())) return nullptr;
    return &AppSettings.CD.Drives[static_cast<std::size_t>(n) - 1];
}

// The common shape of the setters of drive n: the table and the stored entry both get the value.
template <typename Apply>
void SetWithIndex(const char* caller, int n, bool initialiseFirst, Apply apply) {
    LayerState& s = State();
    BusyScope busy(QString::fromLatin1(caller));
    // Without initialiseFirst a setter called before the first scan finds an empty table and does
    // nothing.
    if (initialiseFirst && !s.initialised) Initialise(s);
    if (s.drives.empty()) return;
    DriveRecord* drive = Drive(s, n);
    if (!drive) return;
    apply(*drive, Stored(n));
}

}  // namespace

// Padding is trimmed from each part: "ABC     ", "DRV-1 " and "1.0" give "ABC DRV-1 1.0". The
// revision is part of the name, so the same model with other firmware gets another name.
QString DriveSectionName(const DriveRecord& drive) {
    return drive.Vendor.trimmed() + QLatin1Char(' ') + drive.Product.trimmed() + QLatin1Char(' ') +
           drive.Revision.trimmed();
}

// A second entry is reported to the user but not refused: the count still rises, so each entry
// needs its own leave.
void ASPIEnterBusy(const QString& caller) {
    LayerState& s = State();
    if (s.busy.load() > 0)
        CurrentUserQuestions().ShowMessage(QString::fromLatin1(kProgramTitle),
                                           QStringLiteral("ASPI busy error\r\n\r\nDebug info: ASPIBUSY at module:") +
                                               caller + QStringLiteral("  Last ASPI caller: ") + s.lastCaller,
                                           MessageIcon::Information);
    // Set after the message, which has to name the procedure that was already under way.
    s.lastCaller = caller;
    ++s.busy;
}

void ASPILeaveBusy() {
    LayerState& s = State();
    // A procedure that entered while another one waited leaves the outer one's guard in place.
    if (--s.busy > 0) return;
    // Brings the count back to 0 if a leave without an entry took it below.
    s.busy.store(0);
    // The list is emptied before its calls are queued. They run later from the event loop of their
    // object, by which time the layer may be busy again.
    for (auto& [context, call] : std::exchange(s.whenIdle, {}))
        if (context) QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
}

bool ASPIBusy() { return State().busy.load() > 0; }
bool ASPICommandPending() { return CommandPending(); }

// Even on an idle layer the call is queued, so it does not run before this function returns.
void CallWhenDriveLayerIdle(QObject* context, std::function<void()> call) {
    LayerState& s = State();
    if (s.busy.load() > 0)
        s.whenIdle.emplace_back(context, std::move(call));
    else
        QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
}

bool ASPIInitialize() {
    LayerState& s = State();
    BusyScope busy(QStringLiteral("ASPIInitialize"));
    return Initialise(s);
}

int ASPIGetDriveCount() {
    LayerState& s = State();
    BusyScope busy(QStringLiteral("ASPIGetDriveCount"));
    if (!s.initialised && !Initialise(s)) return 0;
    return static_cast<int>(s.drives.size());
}

int ASPISelectByIndex(int n, bool readTOC) {
    LayerState& s = State();
    // Selecting does not start a scan, so one must have run before. A number outside the table
    // also gives -1, but leaves the last error as it was.
    if (!s.initialised) {
        s.lastError = kErrorNotInitialised;
        return -1;
    }
    DriveRecord* drive = Drive(s, n);
    if (!drive) return -1;
    {
        // The braces release the guard before ReadTOC runs; the selection is already made by then.
        BusyScope busy(QStringLiteral("ASPISelectByIndex"));
        s.selected = n;
    }
    // A disc that cannot be read does not undo the selection; the play range then keeps its old
    // values.
    if (readTOC && ReadTOC(*drive)) {
        const Toc& toc = CurrentToc();
        if (!toc.Tracks.empty()) {
            drive->PlayStart = toc.Tracks.front().StartMSF;
            // The end of the range is the lead-out: a start of 00:02:00 plus 4500 frames, 60
            // seconds at 75 frames a second, gives 01:02:00.
            drive->PlayEnd = FramesToMSF(MSFToFrames(drive->PlayStart) + toc.Disc.TotalFrames);
        }
    }
    auto object = std::make_unique<cCDROM>();
    object->SCSIControllerId = drive->Adapter;
    object->SCSIUnitId = drive->Target;
    object->SCSILUNId = drive->Lun;
    object->SetUseItLike(drive->UseItLike.trimmed());
    object->SetHardwareModel(drive->Product);
    object->SetHardwareVendor(drive->Vendor);
    object->SetHardwareVersion(drive->Revision);
    // Replaces and destroys the object of the previous selection, so a pointer taken earlier from
    // SelectedCDROM must not be used after this.
    s.selectedObject = std::move(object);
    return n;
}

QString ASPIGetDriveNameString(int n) {
    LayerState& s = State();
    BusyScope busy(QStringLiteral("ASPIGetDriveNameString"));
    const DriveRecord* drive = Drive(s, n);
    // An unknown number gives the text "False", not an empty string, so callers have to compare
    // with that.
    if (!drive) return QStringLiteral("False");
    return drive->DriveLetter + QStringLiteral(":  ") + drive->Vendor.trimmed() + QLatin1Char(' ') +
           drive->Product.trimmed() + QLatin1Char(' ') + drive->Revision.trimmed();
}

DriveRecord ASPIGetCDROMProperties() {
    LayerState& s = State();
    BusyScope busy(QStringLiteral("ASPIGetCDROMProperties"));
    // Returns a copy, so changing it does not touch the table. With no drive selected the result
    // is a default record and the last error is set.
    if (const DriveRecord* drive = Drive(s, s.selected)) return *drive;
    s.lastError = kErrorNoDriveSelected;
    return {};
}

void ASPICopyDrivesToSettings() {
    LayerState& s = State();
    BusyScope busy(QStringLiteral("ASPICopyDrivesToSettings"));
    // The copy is made once. An empty table does not use it up, so a call before the scan leaves a
    // later one free to do the work.
    if (s.copiedToSettings || s.drives.empty()) return;
    s.copiedToSettings = true;
    std::vector<DriveSettings> entries;
    for (const DriveRecord& d : s.drives) {
        DriveSettings e;
        e.Name = DriveSectionName(d);
        e.ReadMode = d.ReadMode;
        e.UseItLike = d.UseItLike.trimmed();
        e.JitterOverlap = d.JitterOverlap;
        e.ReadSecATime = d.SectorsPerRead;
        e.ReadRetries = d.ReadRetries;
        e.BiturboBufferSize = d.BurstBuffers;
        e.ReadCDText = d.ReadCDText;
        entries.push_back(e);
    }
    // What the table does not hold (the spin-up time) is kept from the stored entries.
    for (std::size_t i = 0; i < entries.size() && i < AppSettings.CD.Drives.size(); ++i)
        entries[i].SpinUPCDROM = AppSettings.CD.Drives[i].SpinUPCDROM;
    // The list now has exactly one entry per drive in the table; stored entries beyond that are
    // dropped.
    AppSettings.CD.Drives = std::move(entries);
}

void ASPISetReadSectorsATimeWithIndex(int n, int sectors) {
    SetWithIndex("ASPISetReadSectorsATimeWithIndex", n, false, [&](DriveRecord& d, DriveSettings* e) {
        // The table keeps this in one byte, so the number must lie between 0 and 255 for both
        // places to agree.
        d.SectorsPerRead = static_cast<std::uint8_t>(sectors);
        if (e) e->ReadSecATime = sectors;
    });
}

void ASPISetJitterOverlapWithIndex(int n, int overlap) {
    SetWithIndex("ASPISetJitterOverlapWithIndex", n, false, [&](DriveRecord& d, DriveSettings* e) {
        d.JitterOverlap = overlap;
        if (e) e->JitterOverlap = overlap;
    });
}

void ASPISetBlockReadRetriesWithIndex(int n, int retries) {
    SetWithIndex("ASPISetBlockReadRetriesWithIndex", n, false, [&](DriveRecord& d, DriveSettings* e) {
        d.ReadRetries = retries;
        if (e) e->ReadRetries = retries;
    });
}

void ASPISetBiturboBufferSizeWithIndex(int n, int buffers) {
    SetWithIndex("ASPISetBiturboBufferSizeWithIndex", n, false, [&](DriveRecord& d, DriveSettings* e) {
        d.BurstBuffers = buffers;
        if (e) e->BiturboBufferSize = buffers;
    });
}

void ASPISetDriveUseItLikeWithIndex(int n, const QString& profile) {
    SetWithIndex("ASPISetDriveUseItLikeWithIndex", n, false, [&](DriveRecord& d, DriveSettings* e) {
        // Kept as given, with no trimming and no check against the known profiles. The drive
        // object of the selected drive took its profile when it was built and follows this change
        // only after the drive is selected again.
        d.UseItLike = profile;
        if (e) e->UseItLike = profile;
    });
}

void ASPISetDriveReadModeWithIndex(int n, int mode) {
    SetWithIndex("ASPISetDriveReadModeWithIndex", n, true, [&](DriveRecord& d, DriveSettings* e) {
        d.ReadMode = static_cast<std::uint8_t>(mode);
        if (e) e->ReadMode = mode;
    });
}

void ASPISetDriveRIPSimulateWithIndex(int n, bool simulate) {
    // Changes the table only; unlike the other setters it stores nothing in the settings.
    SetWithIndex("ASPISetDriveRIPSimulateWithIndex", n, true,
                 [&](DriveRecord& d, DriveSettings*) { d.Simulate = simulate; });
}

void ASPISetDriveReadCDTextWithIndex(int n, bool read) {
    SetWithIndex("ASPISetDriveReadCDTextWithIndex", n, true, [&](DriveRecord& d, DriveSettings* e) {
        d.ReadCDText = read;
        if (e) e->ReadCDText = read;
    });
}

// With nothing selected the number is 0, so the call may start a scan but changes no drive.
void ASPISetDriveReadMode(int mode) { ASPISetDriveReadModeWithIndex(State().selected, mode); }
void ASPISetDriveRIPSimulate(bool simulate) { ASPISetDriveRIPSimulateWithIndex(State().selected, simulate); }
void ASPISetDriveReadCDText(bool read) { ASPISetDriveReadCDTextWithIndex(State().selected, read); }

bool ASPIResetDevice(int adapter, int target, int lun) {
    BusyScope busy(QStringLiteral("ASPIResetDevice"));
    const std::uint8_t status = ResetScsiDevice(
        {static_cast<std::uint8_t>(adapter), static_cast<std::uint8_t>(target), static_cast<std::uint8_t>(lun)});
    Log(QStringLiteral("Reset of SCSI device %1:%2:%3 %4 (status %5)")
            .arg(adapter)
            .arg(target)
            .arg(lun)
            .arg(status == SS_COMP ? QStringLiteral("done") : QStringLiteral("refused"))
            .arg(status),
        status == SS_COMP ? 4 : 2);
    // Only a reset that happened needs the device to settle; a refused one changed nothing.
    if (status == SS_COMP) WaitFor(kResetSettleMs);
    // Any other status counts as a failure, including the SS_PENDING that ResetScsiDevice gives
    // after a time-out.
    return status == SS_COMP;
}

bool ASPIResetDrive() {
    LayerState& s = State();
    const DriveRecord* drive = Drive(s, s.selected);
    if (!drive) {
        s.lastError = kErrorNoDriveSelected;
        return false;
    }
    // The address is copied first, so the later steps do not depend on a pointer into the table
    // while waits run window events.
    const ScsiAddress address{drive->Adapter, drive->Target, drive->Lun};
    ASPIEject();
    const bool accepted = ASPIResetDevice(address.Adapter, address.Target, address.Lun);
    // The disc was ejected above, so loading follows even when the reset was refused; the result
    // still reports the reset alone.
    ASPILoadTry();
    ASPILoadTry();
    WaitFor(kReloadSettleMs);
    return accepted;
}

MMCCapabilities ASPIGetMMCCapabilities() {
    LayerState& s = State();
    BusyScope busy(QStringLiteral("ASPIGetMMCCapabilities"));
    return s.selectedObject ? s.selectedObject->ReadCapabilities() : MMCCapabilities{};
}

// This accessor and those below take no guard and start no scan. Before the first scan DriveAt and
// SelectedDrive give null, and SelectedCDROM does so until a drive has been selected.
DriveTransport ActiveTransport() { return State().transport; }
int SelectedDriveIndex() { return State().selected; }
DriveRecord* DriveAt(int n) { return Drive(State(), n); }
DriveRecord* SelectedDrive() { return Drive(State(), State().selected); }
int LastDriveError() { return State().lastError; }
void SetLastDriveError(int code) { State().lastError = code; }
cCDROM* SelectedCDROM() { return State().selectedObject.get(); }

// Call it before the first scan, which is what uses these values. An empty lister or system keeps
// the current one, but the targets folder is replaced even by an empty value.
void SetDriveEnvironmentForTesting(DriveEnvironment environment) {
    LayerState& s = State();
    if (environment.lister) s.environment.lister = std::move(environment.lister);
    if (environment.system.open) s.environment.system = std::move(environment.system);
    s.environment.spiTargetsFolder = std::move(environment.spiTargetsFolder);
}

void ResetDriveLayerForTesting() {
    LayerState& s = State();
    s.drives.clear();
    s.selected = 0;
    s.adapterCount = 0;
    s.initialised = false;
    // Lets the next start run NTSCSIInit again.
    s.emulationStarted = false;
    s.copiedToSettings = false;
    s.busy.store(0);
    s.whenIdle.clear();
    s.lastCaller.clear();
    s.lastError = 0;
    s.transport = DriveTransport::None;
    UnloadModule(s.manager);
    s.manager = nullptr;
    s.kernelDrives.clear();
    s.selectedObject.reset();
    // Puts back the same defaults that State() installs at first use; a change to one has to be
    // made in the other too.
    s.environment = DriveEnvironment{};
    s.environment.lister = [] { return ListCdDrives(); };
    s.environment.system = DefaultSgIoSystem();
    ClearCurrentToc();
}

}  // namespace quorvel

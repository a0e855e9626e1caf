#pragma once
// The drive layer: finds the CD drives (through the ASPI manager, else the pass-through), keeps one record per
// drive, and offers the selected drive or drive n to the rest of the program. Every public procedure passes
// the busy guard. Drives are numbered from 1; 0 means none.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "cd/drives/DriveRecord.h"
#include "cd/parse/DriveAnswers.h"
#include "os/CdDrives.h"
#include "os/SgIo.h"

class QObject;

namespace quorvel {

class cCDROM;

// Last error codes of the layer.
inline constexpr int kErrorNoDriveSelected = 500;
inline constexpr int kErrorNoDisc = 501;
inline constexpr int kErrorTrackOutOfRange = 502;
inline constexpr int kErrorNotInitialised = 504;

enum class DriveTransport { None, Manager, PassThrough };

bool ASPIInitialize();
int ASPIGetDriveCount();
// Selects drive n, reading its table of contents when asked; n, or -1.
int ASPISelectByIndex(int n, bool readTOC);
QString ASPIGetDriveNameString(int n);
DriveRecord ASPIGetCDROMProperties();
void ASPICopyDrivesToSettings();

void ASPISetReadSectorsATimeWithIndex(int n, int sectors);
void ASPISetJitterOverlapWithIndex(int n, int overlap);
void ASPISetBlockReadRetriesWithIndex(int n, int retries);
void ASPISetBiturboBufferSizeWithIndex(int n, int buffers);
void ASPISetDriveUseItLikeWithIndex(int n, const QString& profile);
void ASPISetDriveReadModeWithIndex(int n, int mode);
void ASPISetDriveRIPSimulateWithIndex(int n, bool simulate);
void ASPISetDriveReadCDTextWithIndex(int n, bool read);
void ASPISetDriveReadMode(int mode);
void ASPISetDriveRIPSimulate(bool simulate);
void ASPISetDriveReadCDText(bool read);

// True only when the device accepted the reset.
bool ASPIResetDevice(int adapter, int target, int lun);
// Ejects, resets and loads the selected drive again. True when the reset was accepted.
bool ASPIResetDrive();
MMCCapabilities ASPIGetMMCCapabilities();

// The busy guard: re-entry tells the user (with the caller names) and goes on. The layer stays busy until the
// outermost guarded procedure has left.
void ASPIEnterBusy(const QString& caller);
void ASPILeaveBusy();
bool ASPIBusy();
bool ASPICommandPending();
// Runs `call` from the event loop, in `context`'s thread, once no guarded procedure is under way: soon when
// none is, else after the outermost one has left. The procedures run on the user-interface thread and wait
// for their commands with window events running, so what those events start cannot wait for them to end.
void CallWhenDriveLayerIdle(QObject* context, std::function<void()> call);

class BusyScope {
public:
    explicit BusyScope(const QString& caller) { ASPIEnterBusy(caller); }
    ~BusyScope() { ASPILeaveBusy(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

// Layer state that other parts of the drive code read.
DriveTransport ActiveTransport();
int SelectedDriveIndex();
// Drive n of the table (1-based); null outside it.
DriveRecord* DriveAt(int n);
DriveRecord* SelectedDrive();
int LastDriveError();
void SetLastDriveError(int code);
// The drive object of the selected drive; null before a selection.
cCDROM* SelectedCDROM();

// Where the pass-through's drives are looked for and how they are opened, and where sysfs shows the
// parallel SCSI targets. Tests point these elsewhere.
struct DriveEnvironment {
    CdDriveLister lister;
    SgIoSystem system;
    std::string spiTargetsFolder = "/sys/class/spi_transport";
};
void SetDriveEnvironmentForTesting(DriveEnvironment environment);
// Forgets every drive, the selection, the transport and the manager (for tests).
void ResetDriveLayerForTesting();

}  // namespace quorvel

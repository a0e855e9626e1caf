/*
 * Copies a drive record's address and read settings into a read request, then has the profile
 * table choose how that drive reads audio. The result is false only when there is no drive.
 */
#include "cd/profiles/FillRequest.h"

#include "KorvaneACM.h"
#include "cd/drives/AspiCommand.h"
#include "cd/drives/DriveLayer.h"
#include "cd/profiles/ReadProfiles.h"

namespace quorvel {

namespace {

// The host adapter identifier prefix of the ESDI/IDE port drivers that give no vendor read commands.
constexpr char kIdePortPrefix[] = "ESDI_";

}  // namespace

bool ASPIFillCDDAInfoStructure(CDDAReadRequest& request) {
    if (ASPIGetDriveCount() == 0) return false;
    const DriveRecord drive = ASPIGetCDROMProperties();
    request.Adapter = drive.Adapter;
    request.Target = drive.Target;
    request.Lun = drive.Lun;
    request.ReadMode = drive.ReadMode;
    request.SectorsPerRead = drive.SectorsPerRead;
    request.NoFile = drive.Simulate ? 1 : 0;
    request.ReadRetries = static_cast<std::uint8_t>(drive.ReadRetries);
    request.BufferCount = drive.BurstBuffers;
    request.JitterOverlap = static_cast<std::uint8_t>(2 * drive.JitterOverlap);
    // This and the next three values do not last: ApplyReadProfile overwrites all four on both
    // paths below.
    request.ReadCommand = 0x28;
    request.SwapBytes = 0;
    request.SetBlockLength = 1;
    request.Density = 0;

    QString name = drive.UseItLike.trimmed();
    // A name of blanks or NULs counts as empty; only then do the vendor and the adapter decide.
    if (QString(name).remove(QChar(0)).isEmpty()) {
        name = drive.Vendor.trimmed();
        BusyScope busy(QStringLiteral("ASPIFillCDDAInfoStructure"));
        if (InquireHostAdapter(drive.Adapter).Identifier.startsWith(QLatin1String(kIdePortPrefix)))
            name = QString::fromLatin1(kProfileAtapi);
    }
    // The second call is sure to find its row and so returns true.
    if (!ApplyReadProfile(name, request, drive.Product))
        return ApplyReadProfile(QString::fromLatin1(kProfileAtapi), request, drive.Product);
    return true;
}

}  // namespace quorvel

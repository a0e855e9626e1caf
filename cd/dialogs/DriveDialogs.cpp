/*
 * Builds the text of the drive capabilities list and carries out the SCSI reset from typed text.
 * Both entry points work on plain values and strings, so they need no window. The small helpers
 * fix how flags, speeds and typed numbers are written or read.
 */
#include "cd/dialogs/DriveDialogs.h"

#include <QLocale>
#include <utility>

#include "cd/drives/DriveLayer.h"

namespace quorvel {

namespace {

QString Bool(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// The rate is grouped the English way whatever the system's locale, and the factor is printed as
// given, not worked out from the rate: 7056 and 40 give "7,056 KB/Sec (40 X)".
QString Speed(std::int32_t kbs, std::int32_t x) {
    return QLocale(QLocale::English).toString(kbs) + QStringLiteral(" KB/Sec (") + QString::number(x) +
           QStringLiteral(" X)");
}

// Blanks around the number are accepted. Empty text, "1.5" and "0x1F" all fail the decimal
// conversion and give 0.
int NumberOf(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

}  // namespace

QString Return_MMC_AS_Text(const MMCCapabilities& c) {
    // The order of the rows is the order of the lines shown. The array takes its size from the
    // rows, so a new capability needs one row here and no change to the loop. Labels are read as
    // Latin-1 below, so they must stay within that character set.
    const std::pair<const char*, QString> items[] = {
        {"Is ATAPI", Bool(c.IsATAPI)},
        {"Can play audio", Bool(c.PlayAudio)},
        {"Can perform digital audio extraction (DAE)", Bool(c.DAE)},
        {"DAE is accurate", Bool(c.DAEAccurate)},
        {"Can read CD-R", Bool(c.ReadCDR)},
        {"Can read CD-RW", Bool(c.ReadCDRW)},
        {"Can read multisession", Bool(c.ReadMultisession)},
        {"Can read Mode 2 Form 2", Bool(c.ReadMode2Form2)},
        {"Can read Mode 2 Form 1 (XA)", Bool(c.ReadMode2Form1)},
        {"Can read R-W bits", Bool(c.ReadRW)},
        {"R-W bits error free", Bool(c.RWErrorFree)},
        {"Can read C2 pointers", Bool(c.ReadC2Pointers)},
        {"Can read ISRC", Bool(c.ReadISRC)},
        {"Can read UPC", Bool(c.ReadUPC)},
        {"Can read bar code", Bool(c.ReadBarCode)},
        {"Audio & video data stream", Bool(c.AudioVideoStream)},
        {"Maximun read speed", Speed(c.MaxReadKBs, c.MaxReadX)},
        {"Current read speed", Speed(c.CurrentReadKBs, c.CurrentReadX)},
        {"Can write CD-R", Bool(c.WriteCDR)},
        {"Can write CD-RW", Bool(c.WriteCDRW)},
        {"Can simulate writes", Bool(c.SimulateWrites)},
        {"Maximun write speed", Speed(c.MaxWriteKBs, c.MaxWriteX)},
        {"Current write speed", Speed(c.CurrentWriteKBs, c.CurrentWriteX)},
        {"CDROM Buffer", QString::number(c.BufferKB) + QStringLiteral(" Kb.")},
        {"Digital port 1", Bool(c.DigitalPort1)},
        {"Digital port 2", Bool(c.DigitalPort2)},
        {"Can lock media", Bool(c.CanLock)},
        {"Can hardware lock media", Bool(c.HardwareLock)},
        {"Media is locked", Bool(c.MediaLocked)},
        {"Separate channels mute support", Bool(c.SeparateMute)},
        {"Separate volume levels per channel", Bool(c.SeparateVolume)},
        {"Volume levels", QString::number(c.VolumeLevels)},
        {"Changer supports 'Disc present'", Bool(c.DiscPresent)},
        {"Changer software slot selection", Bool(c.SlotSelection)},
    };
    QString text;
    for (const auto& [label, value] : items)
        text += QLatin1String(label) + QStringLiteral(": ") + value + QStringLiteral("\r\n");
    return text;
}

QString ResetFromTexts(const QString& adapter, const QString& target, const QString& lun) {
    // Blank boxes are not refused: three of them address adapter 0, target 0, lun 0, and the reset
    // is still sent there.
    return ASPIResetDevice(NumberOf(adapter), NumberOf(target), NumberOf(lun)) ? QStringLiteral("SCSI reseted")
                                                                               : QStringLiteral("SCSI reset failed");
}

}  // namespace quorvel

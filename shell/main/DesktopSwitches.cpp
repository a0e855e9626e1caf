#include "shell/main/DesktopSwitches.h"

#include "desktop/MediaAutorun.h"
#include "desktop/ScreenSaverInhibit.h"
#include "foundation/Log.h"
#include "foundation/SettingsKeys.h"

namespace quorvel {

namespace {

// The stored value keeps its old shape, a mask of drive types without autorun; the CD-ROM bit is what the
// desktop's switch holds.
constexpr int kCdRomAutorunBit = 0x20;

const SettingKey& VolatileKey(const char* name) {
    return *FindSettingKey(QStringLiteral("Volatile"), QLatin1String(name));
}

struct ScreenSaverState {
    bool suspended = false;
    quint32 cookie = 0;
    bool inhibited = false;
};
ScreenSaverState screenSaver;

}  // namespace

void SetCDAutoPlay(bool restore) {
    // What an earlier run left pending is taken up first, so that its value from before the change wins.
    const bool pending = ReadTableSetting(VolatileKey("DataPendingNoDrive")).toBool();
    const int saved = ReadTableSetting(VolatileKey("NoDriveTypeAutoRun")).toInt();
    if (!MediaAutorunAvailable()) return;  // the "key cannot be opened": nothing is touched
    if (restore) {
        if (!pending) return;
        if (!WriteMediaAutorunNever((saved & kCdRomAutorunBit) != 0)) return;
        WriteTableSetting(VolatileKey("DataPendingNoDrive"), false);
        LogWrite(kLogProgram, QStringLiteral("Disc autorun restored"), 3);
        return;
    }
    if (pending) return;
    const std::optional<bool> never = ReadMediaAutorunNever();
    if (!never) return;
    if (!WriteMediaAutorunNever(true)) return;
    WriteTableSetting(VolatileKey("NoDriveTypeAutoRun"), *never ? kCdRomAutorunBit : 0);
    WriteTableSetting(VolatileKey("DataPendingNoDrive"), true);
    LogWrite(kLogProgram, QStringLiteral("Disc autorun suppressed"), 3);
}

void SetScreenSaverSuspended(bool restore) {
    if (restore == !screenSaver.suspended) return;
    if (restore) {
        if (screenSaver.inhibited) UnInhibitScreenSaver(screenSaver.cookie);
        screenSaver = {};
        return;
    }
    screenSaver.suspended = true;
    QString error;
    screenSaver.inhibited =
        InhibitScreenSaver(QStringLiteral("Reading or compressing audio"), &screenSaver.cookie, &error);
    if (!screenSaver.inhibited) LogWrite(kLogProgram, QStringLiteral("Screen saver not inhibited: ") + error, 3);
}

bool ScreenSaverSuspended() { return screenSaver.suspended; }

}  // namespace quorvel

/*
 * Converts the window's rectangle between stored twips and pixels, while the splitter places stay
 * in twips throughout. Reading raises a too small size to the minimum but checks neither position
 * nor splitters; KeepInsideWorkArea and ClampSplitter are separate steps for that.
 */
#include "shell/main/MainWindowPlacement.h"

#include <algorithm>

#include "foundation/SettingsKeys.h"

namespace quorvel {

namespace {

// The name must be one FindSettingKey knows, as its result is dereferenced at once.
const SettingKey& Key(const char* name) { return *FindSettingKey(QStringLiteral("Settings"), QLatin1String(name)); }
int ReadTwips(const char* name) { return qRound(ReadTableSetting(Key(name)).toDouble()); }
void WriteTwips(const char* name, int twips) { WriteTableSetting(Key(name), twips); }

}  // namespace

StoredPlacement ReadStoredPlacement() {
    StoredPlacement p;
    // The division drops the fraction: 6800 twips give 453 pixels, are written back as 6795 and
    // raised to 6800 on the next read.
    p.Window = QRect(ReadTwips("MainLeft") / kTwipsPerPixel, ReadTwips("MainTop") / kTwipsPerPixel,
                     std::max(kMinWindowWidthTwips, ReadTwips("MainWidth")) / kTwipsPerPixel,
                     std::max(kMinWindowHeightTwips, ReadTwips("MainHeight")) / kTwipsPerPixel);
    p.SplitterH = ReadTwips("SplitterH");
    p.SplitterV = ReadTwips("SplitterV");
    return p;
}

void WriteStoredPlacement(const StoredPlacement& p, bool windowToo) {
    if (windowToo) {
        WriteTwips("MainLeft", p.Window.x() * kTwipsPerPixel);
        WriteTwips("MainTop", p.Window.y() * kTwipsPerPixel);
        WriteTwips("MainWidth", p.Window.width() * kTwipsPerPixel);
        WriteTwips("MainHeight", p.Window.height() * kTwipsPerPixel);
    }
    WriteTwips("SplitterH", p.SplitterH);
    WriteTwips("SplitterV", p.SplitterV);
}

QRect KeepInsideWorkArea(QRect w, const QRect& area) {
    const int areaRight = area.x() + area.width();
    const int areaBottom = area.y() + area.height();
    // For an area 0 to 1000 wide, a window at 200 with width 1200 moves to -200, then to 0, and is
    // cut to 1000.
    if (w.x() + w.width() > areaRight) w.moveLeft(areaRight - w.width());
    if (w.y() + w.height() > areaBottom) w.moveTop(areaBottom - w.height());
    if (w.x() < area.x()) w.moveLeft(area.x());
    if (w.y() < area.y()) w.moveTop(area.y());
    if (w.x() + w.width() > areaRight) w.setWidth(areaRight - w.x());
    if (w.y() + w.height() > areaBottom) w.setHeight(areaBottom - w.y());
    return w;
}

int ClampSplitter(int position, int length, int margin) {
    // With length 3000 and margin 2000 the bounds cross, which std::clamp does not allow; this
    // order gives 2000.
    return std::max(margin, std::min(position, length - margin));
}

}  // namespace quorvel

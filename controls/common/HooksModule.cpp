/*
 * Converts lengths and placements between a host form's units and pixels. Each conversion looks up
 * a ScaleMode, divides by that mode's units per pixel and multiplies by the target's, so the pixel
 * is the common middle step. Lengths stay doubles until the end, where Nearest rounds them once.
 * No state is kept: the mode is read from the widget at each call, so a changed property counts
 * from the next one.
 */
#include "common/HooksModule.h"

#include <cmath>

#include <QVariant>
#include <QWidget>

namespace korvane {

namespace {

// Units of each scale mode in one logical pixel (96 to the inch; 15 twips to a pixel).
double UnitsPerPixel(int mode) {
    switch (mode) {
        case kScaleTwips:
            return 15.0;
        case kScalePoints:
            return 0.75;
        case kScaleInches:
            return 1.0 / 96.0;
        case kScaleMillimetres:
            return 25.4 / 96.0;
        case kScaleCentimetres:
            return 2.54 / 96.0;
        case kScaleHimetric:
            return 2540.0 / 96.0;
        // User scale, pixels and unknown numbers all count as one unit to the pixel, so the
        // divisor is never zero.
        default:
            return 1.0;
    }
}

const QWidget* ScalingObject(const QWidget* control) {
    return control && control->parentWidget() ? control->parentWidget() : control;
}

}  // namespace

// With the default rounding mode 2.5 gives 2 and 3.5 gives 4. The value must lie in the 32-bit
// range.
std::int32_t Nearest(double value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

std::int32_t MinLong(const std::int32_t& a, const std::int32_t& b) { return a < b ? a : b; }
std::int32_t MaxLong(const std::int32_t& a, const std::int32_t& b) { return b < a ? a : b; }

int ScaleModeOf(const QWidget* widget) {
    if (!widget) return kScalePixels;
    bool ok = false;
    // An unset property is an invalid QVariant, and a text that is no number fails too; both leave
    // ok false.
    const int mode = widget->property("ScaleMode").toInt(&ok);
    return ok ? mode : kScalePixels;
}

double ScaleLength(double value, int fromMode, int toMode) {
    // 1440 twips to inches: 1440 / 15 is 96 pixels, times 1/96 is 1 inch.
    return value / UnitsPerPixel(fromMode) * UnitsPerPixel(toMode);
}

std::optional<RECT> GetControlRect(const QWidget* control) {
    if (!control) return std::nullopt;
    const int mode = ScaleModeOf(control->parentWidget());
    // A placement record: the last two members take the width and height, not edges. In a twips
    // parent a control 100 pixels wide gets Right = 1500.
    return RECT{Nearest(ScaleLength(control->x(), kScalePixels, mode)),
                Nearest(ScaleLength(control->y(), kScalePixels, mode)),
                Nearest(ScaleLength(control->width(), kScalePixels, mode)),
                Nearest(ScaleLength(control->height(), kScalePixels, mode))};
}

void MoveControl(QWidget* control, const RECT& placement) {
    if (!control) return;
    const RECT pixels = RectToPixels(placement, control);
    // Right and Bottom go in as width and height, so an edge rectangle passed here would give a
    // wrong size.
    control->setGeometry(pixels.Left, pixels.Top, pixels.Right, pixels.Bottom);
}

RECT RectToPixels(const RECT& rect, const QWidget* control) {
    const int mode = ScaleModeOf(ScalingObject(control));
    auto convert = [mode](std::int32_t v) { return Nearest(ScaleLength(v, mode, kScalePixels)); };
    return {convert(rect.Left), convert(rect.Top), convert(rect.Right), convert(rect.Bottom)};
}

RECT RectFromPixels(const RECT& rect, const QWidget* control) {
    const int mode = ScaleModeOf(ScalingObject(control));
    auto convert = [mode](std::int32_t v) { return Nearest(ScaleLength(v, kScalePixels, mode)); };
    return {convert(rect.Left), convert(rect.Top), convert(rect.Right), convert(rect.Bottom)};
}

}  // namespace korvane

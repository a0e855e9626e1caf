#pragma once
// Small geometry helpers shared by the controls. A host form may work in other units than pixels: its
// dynamic property "ScaleMode" names them (1 twips, 2 points, 3 pixels, 5 inches, 6 mm, 7 cm; pixels when
// unset). Every conversion to an integer rounds to the nearest value, halves to the even neighbour.

#include <cstdint>
#include <optional>

class QWidget;

namespace korvane {

// The library's rectangle. As an edge rectangle Right and Bottom are edges; as a placement record Right holds
// a width and Bottom a height.
struct RECT {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    friend bool operator==(const RECT&, const RECT&) = default;
};

enum ScaleMode : int {
    kScaleUser = 0,
    kScaleTwips = 1,
    kScalePoints = 2,
    kScalePixels = 3,
    kScaleInches = 5,
    kScaleMillimetres = 6,
    kScaleCentimetres = 7,
    kScaleHimetric = 8
};

std::int32_t Nearest(double value);
std::int32_t MinLong(const std::int32_t& a, const std::int32_t& b);
std::int32_t MaxLong(const std::int32_t& a, const std::int32_t& b);

// The scale mode of a widget (pixels when it names none or a mode without a fixed size).
int ScaleModeOf(const QWidget* widget);
// A length converted between two scale modes (not rounded).
double ScaleLength(double value, int fromMode, int toMode);

// The control's placement in its parent's units; nothing for a control that has none (no widget).
std::optional<RECT> GetControlRect(const QWidget* control);
// Moves and sizes a control to a placement record in its parent's units.
void MoveControl(QWidget* control, const RECT& placement);

// From the units of the control's parent (the control's own when it has none) to pixels, and back.
RECT RectToPixels(const RECT& rect, const QWidget* control);
RECT RectFromPixels(const RECT& rect, const QWidget* control);

}  // namespace korvane

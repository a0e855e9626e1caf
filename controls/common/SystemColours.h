#pragma once
// OLE colours on the desktop: 0x00BBGGRR is a colour of its own, 0x800000nn the system colour nn, which is
// taken from the widget's palette so light and dark desktops both work.

#include <cstdint>

#include <QColor>

class QWidget;

namespace korvane {

constexpr std::uint32_t kSysButtonFace = 0x8000000F;
constexpr std::uint32_t kSysButtonText = 0x80000012;
constexpr std::uint32_t kSysHighlight = 0x8000000D;
constexpr std::uint32_t kSysButtonHighlight = 0x80000014;
constexpr std::uint32_t kSys3dDarkShadow = 0x80000015;
constexpr std::uint32_t kSys3dLight = 0x80000016;
constexpr std::uint32_t kSysButtonShadow = 0x80000010;
constexpr std::uint32_t kSysCaptionText = 0x80000009;

QColor TranslateColour(std::uint32_t colour, const QWidget* widget);
// The contrast ratio of two colours (1 to 21), by their relative luminance.
double ContrastRatio(const QColor& a, const QColor& b);

}  // namespace korvane

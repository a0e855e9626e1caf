#include "common/SystemColours.h"

#include <algorithm>
#include <cmath>

#include <QPalette>
#include <QWidget>

namespace korvane {

namespace {

// The system colours by index, as palette roles.
QPalette::ColorRole RoleOf(std::uint32_t index) {
    switch (index) {
        case 0x01:
            return QPalette::Window;  // desktop
        case 0x02:
            return QPalette::Highlight;  // active caption
        case 0x05:
            return QPalette::Base;  // window
        case 0x06:
            return QPalette::Shadow;  // window frame
        case 0x07:
            return QPalette::Text;  // menu text
        case 0x08:
            return QPalette::Text;  // window text
        case 0x09:
            return QPalette::Highlight;  // caption text: stands out on a face, as intended
        case 0x0D:
            return QPalette::Highlight;  // highlight
        case 0x0E:
            return QPalette::HighlightedText;  // highlight text
        case 0x0F:
            return QPalette::Button;  // button face
        case 0x10:
            return QPalette::Dark;  // button shadow
        case 0x11:
            return QPalette::PlaceholderText;  // grey text
        case 0x12:
            return QPalette::ButtonText;  // button text
        case 0x14:
            return QPalette::Light;  // button highlight
        case 0x15:
            return QPalette::Shadow;  // 3-D dark shadow
        case 0x16:
            return QPalette::Midlight;  // 3-D light
        case 0x17:
            return QPalette::ToolTipText;  // info text
        case 0x18:
            return QPalette::ToolTipBase;  // info background
        default:
            return QPalette::NoRole;
    }
}

double Luminance(const QColor& c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

}  // namespace

QColor TranslateColour(std::uint32_t colour, const QWidget* widget) {
    if (colour & 0x80000000u) {
        const QPalette::ColorRole role = RoleOf(colour & 0xFF);
        // An untranslatable system colour draws white.
        if (role == QPalette::NoRole || !widget) return Qt::white;
        // The active group: a disabled control gets its own disabled look over its normal one.
        return widget->palette().color(QPalette::Active, role);
    }
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace korvane

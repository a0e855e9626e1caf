/*
 * Builds a control's flat frame as a list of one-pixel coloured strips and hands it to the window
 * drawing store, which asks for the repaint. A combo's strips use its own coordinates and go into
 * its own window; another control's use its parent's coordinates and go into the parent. Both are
 * stored under the control's window handle, so clearing needs only that handle. Later strips cover
 * earlier ones, so the order of the rings matters.
 */
#include "foundation/ui/FlatLookDrawing.h"

#include <QStyle>
#include <QWidget>

#include "foundation/ui/WindowDrawing.h"
#include "foundation/ui/WindowMessageFilter.h"

namespace quorvel {

namespace {

using Pieces = std::vector<DrawnPiece>;

// A ring along the outermost pixels of `r`: the first colour up the left side and across the top, the second
// down the right side and back along the bottom (not for a rectangle without width).
void Ring(Pieces& out, const QRect& r, const QColor& first, const QColor& second) {
    // Repeated insets can use up a small rectangle; without height or with a negative width
    // nothing is drawn. The second colour's strips come last, so they take the top right and
    // bottom left corners.
    if (r.height() <= 0 || r.width() < 0) return;
    out.push_back({QRect(r.left(), r.top(), 1, r.height()), first});
    out.push_back({QRect(r.left(), r.top(), std::max(1, r.width()), 1), first});
    if (r.width() <= 1) return;
    out.push_back({QRect(r.right(), r.top(), 1, r.height()), second});
    out.push_back({QRect(r.left(), r.bottom(), r.width(), 1), second});
}

struct Colours {
    QColor face, shadow, highlight, background;
};

Colours ColoursOf(const QWidget* widget) {
    const QPalette& p = widget->palette();
    return {p.color(QPalette::Active, QPalette::Button), p.color(QPalette::Active, QPalette::Dark),
            p.color(QPalette::Active, QPalette::Light), p.color(QPalette::Active, QPalette::Base)};
}

Pieces ComboFrame(const QWidget* combo, int style) {
    const Colours c = ColoursOf(combo);
    const bool active = style == kFlatActive || style == kFlatDropped;
    const bool enabled = combo->isEnabled();
    Pieces out;
    QRect r = combo->rect();
    Ring(out, r, active ? c.shadow : c.face, active ? c.highlight : c.face);
    r.adjust(1, 1, -1, -1);
    Ring(out, r, enabled ? c.face : c.highlight, enabled ? c.face : c.highlight);
    r.adjust(1, 1, -1, -1);
    const int thumb = combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
    // QRect::right() is the last pixel inside, hence the + 1: a combo 100 wide leaves r at 2 to
    // 97, and a thumb of 17 puts the button at 81 to 97.
    QRect button(r.right() + 1 - thumb, r.top(), thumb, r.height());
    Ring(out, button, c.face, c.face);
    Ring(out, button.adjusted(1, 1, -1, -1), c.face, c.face);
    if (!enabled) return out;
    if (style == kFlatNormal) {
        const QRect wide = button.adjusted(0, -1, 0, 1);
        Ring(out, wide, c.highlight, c.highlight);
        out.push_back({QRect(wide.left() - 1, wide.top(), 1, wide.height()), c.background});
    } else if (style == kFlatActive) {
        Ring(out, button.adjusted(0, -1, 1, 1), c.highlight, c.shadow);
    } else if (style == kFlatDropped) {
        // Works out to the same rectangle as in the active style, with the two colours swapped so
        // that the button looks pressed.
        Ring(out, button.adjusted(-1, -2, 0, 0).translated(1, 1), c.shadow, c.highlight);
    }
    return out;
}

Pieces ControlFrame(const QWidget* control, int style) {
    const Colours c = ColoursOf(control);
    const bool active = style == kFlatActive || style == kFlatDropped;
    const bool enabled = control->isEnabled();
    Pieces out;
    // A control at (10, 10) sized 100 by 20 gets its outer ring at (8, 8) sized 104 by 24; the
    // three rings of the loop fall on the control's own outer pixels.
    QRect r = control->geometry().adjusted(-2, -2, 2, 2);
    Ring(out, r, active ? c.shadow : c.face, active ? c.highlight : c.face);
    r.adjust(1, 1, -1, -1);
    Ring(out, r, enabled ? c.face : c.highlight, enabled ? c.face : c.highlight);
    if (enabled && active)
        for (int i = 0; i < 3; ++i) {
            r.adjust(1, 1, -1, -1);
            Ring(out, r, c.highlight, c.highlight);
        }
    return out;
}

}  // namespace

void DrawFlatFrame(const FlatControlState& state, int style) {
    QWidget* control = WidgetOf(state.window);
    if (!control) return;
    if (state.combo) {
        SetWindowDrawing(state.window, state.window, ComboFrame(control, style));
    } else if (QWidget* parent = control->parentWidget()) {
        SetWindowDrawing(WindowOf(parent), state.window, ControlFrame(control, style));
    }
}

void ClearFlatFrame(std::intptr_t window) { ClearDrawingsOf(window); }

}  // namespace quorvel

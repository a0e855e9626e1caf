/*
 * Slides the widget that contains the expander between its unfolded place and a strip, and paints
 * the bar with its caption and arrow. The first show that finds a container stores its place and
 * folds it at once; after that, clicks call Collapse or Expand. Both hand a start and an end
 * rectangle to Animate, which jumps to the end or lets the timer call Step until Finish.
 * direction_ ties this together: it picks the slide, shapes the arrow, and is reversed by Finish
 * so that the next slide goes back.
 */
#include "expander/KorvaneExpander.h"

#include <QMouseEvent>
#include <QPainter>

#include "common/SystemColours.h"
#include "common/WordEllipsisText.h"

using namespace korvane;

namespace {

constexpr int kFrameMs = 15;  // about 60 steps a second

}  // namespace

KorvaneExpander::KorvaneExpander(QWidget* parent) : QWidget(parent) {
    // Qt no longer clears the background before painting, so paintEvent has to fill the whole
    // widget itself, even when it draws nothing else.
    setAttribute(Qt::WA_OpaquePaintEvent);
    animation_.setInterval(kFrameMs);
    connect(&animation_, &QTimer::timeout, this, [this] {
        // The place follows elapsed time, not the number of ticks, so late ticks do not lengthen
        // the slide: 60 ms of 250 gives 0.24. delay_ is at least 1 here, since Animate starts no
        // timer for less.
        const double fraction = static_cast<double>(clock_.elapsed()) / delay_;
        if (fraction >= 1.0) return Finish();
        Step(fraction);
    });
}

void KorvaneExpander::setForeColor(OleColour value) {
    foreColor_ = value;
    update();
}

void KorvaneExpander::setBackColor(OleColour value) {
    backColor_ = value;
    update();
}

void KorvaneExpander::setDirection(int value) {
    // Moves nothing by itself; it changes the arrow and the next slide. A value set during a slide
    // is overwritten by Finish.
    direction_ = value;
    update();
}

void KorvaneExpander::setArrowLocation(int value) {
    arrowLocation_ = value;
    update();
}

void KorvaneExpander::setCaption(const QString& value) {
    caption_ = value;
    update();
}

void KorvaneExpander::setFont(const QFont& value) {
    QWidget::setFont(value);
    update();
}

void KorvaneExpander::FindContainer() {
    QWidget* form = window();
    QWidget* found = nullptr;
    if (containerName_.isEmpty()) {
        // A parent that is the window itself does not count, so the whole form is never folded
        // away.
        found = parentWidget() && parentWidget() != form ? parentWidget() : nullptr;
        if (found) containerName_ = found->objectName();
    } else if (form) {
        found = form->findChild<QWidget*>(containerName_);
    }
    if (!found) return;  // the earlier container, if any, stays
    container_ = found;
    containerRect_ = RectToPixels(*GetControlRect(found), found);
}

void KorvaneExpander::showEvent(QShowEvent*) {
    // The unfolded placement is taken once, when the control is first shown: shown again (its window restored
    // after a minimise), a folded container would be taken in its folded place and could never unfold.
    if (IsAnimating() || placementTaken_) return;
    FindContainer();
    // With no container this stays false, and the next show searches again.
    placementTaken_ = container_ != nullptr;
    Collapse(0);
}

void KorvaneExpander::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    // Nothing to fold, or already sliding: the click is not another fold inside the running one.
    if (!container_ || IsAnimating()) return;
    if (isCollapsed_)
        Expand(effectDelay_);
    else
        Collapse(effectDelay_);
}

void KorvaneExpander::Collapse(int delayMs) {
    hideMethod_ = lMove;
    if (isCollapsed_ || IsAnimating() || !container_) {
        // With no container the fold fails without effect.
        update();
        return;
    }
    const RECT c = *GetControlRect(container_);
    const RECT self = *GetControlRect(this);
    const RECT from = RectFromPixels(containerRect_, container_);
    switch (direction_) {
        case UpDown:
            // Only Top changes: with the container's Top at 10 and Bottom at 100 and the
            // expander's Bottom at 20, it ends at 10 - 100 + 20 = -70.
            return Animate(from, {c.Left, c.Top - c.Bottom + self.Bottom, c.Right, c.Bottom}, delayMs, Follow::Bottom,
                           DownUp, true);
        case RightLeft:
            return Animate(from, {c.Left - c.Right + self.Right, c.Top, c.Right, c.Bottom}, delayMs, Follow::Right,
                           LeftRight, true);
        case LeftRight:
            return Animate(from, {c.Left + c.Right - self.Right, c.Top, c.Right, c.Bottom}, delayMs, Follow::Right,
                           RightLeft, true);
        default:
            // Nothing moves, but the container counts as folded.
            isCollapsed_ = true;
            update();
    }
}

void KorvaneExpander::Expand(int delayMs) {
    if (!isCollapsed_ || IsAnimating() || !container_) {
        update();
        return;
    }
    const RECT from = *GetControlRect(container_);
    const RECT to = RectFromPixels(containerRect_, container_);
    // Finish has already reversed direction_, so a container folded by UpDown arrives here as
    // DownUp, slides back and gets UpDown again.
    switch (direction_) {
        case UpDown:
            return Animate(from, to, delayMs, Follow::None, DownUp, false);
        case RightLeft:
            return Animate(from, to, delayMs, Follow::None, LeftRight, false);
        case DownUp:
            return Animate(from, to, delayMs, Follow::Bottom, UpDown, false);
        case LeftRight:
            return Animate(from, to, delayMs, Follow::Right, RightLeft, false);
        default:
            isCollapsed_ = false;
            update();
    }
}

// Callers check IsAnimating first, because a second call would overwrite the running slide kept in
// these members. The direction and the folded flag change only in Finish, so until then
// IsCollapsed reports the old state.
void KorvaneExpander::Animate(const RECT& from, const RECT& to, int delayMs, Follow follow, int directionAfter,
                              bool collapsedAfter) {
    from_ = from;
    to_ = to;
    delay_ = delayMs;
    follow_ = follow;
    directionAfter_ = directionAfter;
    collapsedAfter_ = collapsedAfter;
    if (delayMs < 1) return Finish();
    Step(0.0);  // the first step shows the starting place exactly
    clock_.start();
    animation_.start();
}

void KorvaneExpander::Step(double f) {
    if (!container_) return;
    // Straight-line blend: from 10 to -70, f = 0.25 gives 10 - 0.25 * 80 = -10, and f = 1 gives
    // the end value exactly.
    auto at = [f](std::int32_t a, std::int32_t b) { return Nearest(a - f * (a - b)); };
    MoveControl(container_, {at(from_.Left, to_.Left), at(from_.Top, to_.Top), at(from_.Right, to_.Right),
                             at(from_.Bottom, to_.Bottom)});
    // Runs after MoveControl so that it reads the container's size after the move: at height 100,
    // an expander 20 high goes to y = 80.
    if (follow_ == Follow::Bottom) move(x(), container_->height() - height());
    if (follow_ == Follow::Right) move(container_->width() - width(), y());
}

void KorvaneExpander::Finish() {
    animation_.stop();
    // Ticks rarely land on the exact end, so the last step is forced before the state changes.
    Step(1.0);
    direction_ = directionAfter_;
    isCollapsed_ = collapsedAfter_;
    update();
}

RECT KorvaneExpander::ArrowBox(const RECT& area) {
    RECT box{area.Left + 1, area.Top + 1, area.Right - 1, area.Bottom - 1};
    const int w = box.Right - box.Left, h = box.Bottom - box.Top;
    // A box more than twice as wide as high is narrowed to twice its height and centred: the area
    // {0, 0, 100, 22} shrinks to {1, 1, 99, 21}, then to {30, 1, 70, 21}.
    if (w / 2.0 > h) {
        const int left = Nearest(box.Left + w / 2.0 - h);
        if (left + 2 * h <= box.Right) box = {left, box.Top, left + 2 * h, box.Bottom};
    }
    return box;
}

void KorvaneExpander::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), TranslateColour(backColor_, this));
    const QRect client = rect();
    // An empty caption is measured as a blank, so a side arrow, whose square takes this height,
    // does not vanish.
    const int textH =
        fontMetrics().boundingRect(client, Qt::TextWordWrap, caption_.isEmpty() ? " " : caption_).height();
    const int L = client.left(), T = client.top(), R = client.right() + 1, B = client.bottom() + 1;
    RECT caption, arrow;
    switch (arrowLocation_) {
        case lLeft:
            caption = {L + textH, T, R, B}, arrow = {L, T, L + textH, T + textH};
            break;
        case lRight:
            caption = {L, T, R - textH, B}, arrow = {R - textH, T, R, T + textH};
            break;
        case lUp:
            caption = {L, B - textH, R, B}, arrow = {L, T, R, B - textH};
            break;
        case lDown:
            caption = {L, T, R, B}, arrow = {L, T + textH + 1, R, B};
            break;
        default:
            return;  // an empty bar
    }
    p.setPen(TranslateColour(foreColor_, this));
    DrawWordEllipsisText(p,
                         QRect(caption.Left, caption.Top, caption.Right - caption.Left, caption.Bottom - caption.Top),
                         Qt::AlignHCenter, caption_, false);

    const RECT a = ArrowBox(arrow);
    const double l = a.Left, t = a.Top, r = a.Right, b = a.Bottom, mx = (l + r) / 2, my = t + (b - t) / 2;
    const QColor shadow = TranslateColour(kSysButtonShadow, this), light = TranslateColour(kSysButtonHighlight, this),
                 dark = TranslateColour(kSys3dDarkShadow, this);
    auto line = [&p](const QColor& c, double x1, double y1, double x2, double y2) {
        p.setPen(QPen(c, 1));
        p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    };
    // The tip shows the direction: in the box {30, 1, 70, 21}, UpDown points up, with its tip at
    // (50, 1) and its base from (30, 21) to (70, 21).
    switch (direction_) {
        case UpDown:
            line(shadow, mx, t, r, b), line(light, l, b, mx, t), line(dark, l, b, r, b);
            break;
        case RightLeft:
            line(light, r, t, l, my), line(dark, r, t, r, b), line(dark, r, b, l, my);
            break;
        case DownUp:
            line(shadow, l, t, mx, b), line(light, l, t, r, t), line(dark, mx, b, r, t);
            break;
        case LeftRight:
            line(shadow, l, t, r, my), line(light, l, t, l, b), line(dark, l, b, r, my);
            break;
        default:
            break;
    }
}

// Everything is read into locals first and assigned only after all conversions succeed, so a
// failed load leaves the control as it was.
bool KorvaneExpander::ReadProperties(KorvanePropertyBag& bag, const QString&, QString* error) {
    auto read = [&bag](const char* key, const QVariant& fallback) {
        QVariant v;
        return bag.ReadProperty(QString::fromLatin1(key), v) ? v : fallback;
    };
    bool ok = true;
    // Reads 64 bits because a colour such as 0x80000012 does not fit a signed 32-bit integer. Only
    // the first failure sets the message.
    auto integer = [&](const char* key, qlonglong fallback) {
        bool converted = false;
        const qlonglong n = read(key, fallback).toLongLong(&converted);
        if (!converted && ok && error) *error = QStringLiteral("Type mismatch in property \"%1\"").arg(key);
        ok = ok && converted;
        return n;
    };
    // "Font" is read and not applied: the font is the surface's own.
    (void)read("Font", QVariant());
    const QString caption = read("Caption", QString()).toString();
    const auto direction = static_cast<int>(integer("Direction", 0));
    const auto arrow = static_cast<int>(integer("ArrowLocation", 1));
    const auto fore = static_cast<OleColour>(integer("ForeColor", 0x80000012));
    const auto back = static_cast<OleColour>(integer("BackColor", 0x8000000F));
    const auto delay = static_cast<int>(integer("EffectDelay", 250));
    if (!ok) return false;
    caption_ = caption;
    direction_ = direction;
    arrowLocation_ = arrow;
    foreColor_ = fore;
    backColor_ = back;
    effectDelay_ = delay;  // as stored, without the assignment's limit
    update();
    return true;
}

// Values equal to the fallbacks in ReadProperties (0, 1 and 250) are left out, so both places must
// change together; otherwise a control saved without the key would load with a different value.
void KorvaneExpander::WriteProperties(KorvanePropertyBag& bag) const {
    if (!caption_.isEmpty()) bag.WriteProperty("Caption", caption_);
    if (direction_ != 0) bag.WriteProperty("Direction", direction_);
    if (arrowLocation_ != 1) bag.WriteProperty("ArrowLocation", arrowLocation_);
    bag.WriteProperty("ForeColor", foreColor_);
    bag.WriteProperty("BackColor", backColor_);
    if (effectDelay_ != 250) bag.WriteProperty("EffectDelay", effectDelay_);
}

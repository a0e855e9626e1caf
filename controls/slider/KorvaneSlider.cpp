/*
 * Maps a number onto the place of a thumb picture along a track picture, and back. Redraw is the
 * centre: from the bounds, the value and the picture sizes it derives both rectangles and
 * rangeInverted_, then paints the back buffer that paintEvent copies out. Keys and mouse read that
 * derived state and feed new numbers to setValue, which clamps, redraws and emits Change. Code
 * that alters anything Redraw reads must therefore call it before the next input is handled.
 */
#include "slider/KorvaneSlider.h"

#include <cmath>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "common/HooksModule.h"
#include "common/SystemColours.h"

using namespace korvane;

namespace {

// The codes are bits that add up: Shift with Alt gives 1 + 4 = 5.
int ShiftCode(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}
int ButtonCode(Qt::MouseButton b) {
    return b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : b == Qt::MiddleButton ? 4 : 0;
}

// Hit tests count all four edges of the drawn rectangle, the far ones included (right = left + width).
bool OnRect(const QRect& r, QPoint at) {
    // With left 10 and width 20 this takes x from 10 to 30, where QRect::right() would stop at 29.
    // An empty rectangle, as left by a missing picture, takes no point.
    return !r.isEmpty() && at.x() >= r.left() && at.x() <= r.left() + r.width() && at.y() >= r.top() &&
           at.y() <= r.top() + r.height();
}

}  // namespace

KorvaneSlider::KorvaneSlider(QWidget* parent) : QWidget(parent) {
    // Tells Qt not to clear the widget before painting; this holds because the buffer is filled
    // with the background colour and covers the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

// The new bound is stored before Redraw runs, which then refreshes rangeInverted_ for setValue,
// the keys and the mouse.
void KorvaneSlider::setMax(float v) { max_ = v, Redraw(); }
void KorvaneSlider::setMin(float v) { min_ = v, Redraw(); }
void KorvaneSlider::setSliderMaskColor(OleColour c) { maskColor_ = c, Redraw(); }
void KorvaneSlider::setUseMaskColor(bool b) { useMaskColor_ = b, Redraw(); }
void KorvaneSlider::setDrawSelectBox(bool b) { drawSelectBox_ = b, Redraw(); }
void KorvaneSlider::setBackgroundPicture(const QPixmap& p) { backgroundPicture_ = p, Redraw(); }
void KorvaneSlider::setEnabled(bool b) { QWidget::setEnabled(b), Redraw(); }
void KorvaneSlider::setBackColor(OleColour c) { backColor_ = c, Redraw(); }

void KorvaneSlider::setOrientation(int o) {
    const bool changed = o != orientation_;
    orientation_ = o;
    if (changed) Redraw();
}

void KorvaneSlider::setValue(float v) {
    // floor rounds towards minus infinity: 2.7 becomes 2 and -1.5 becomes -2.
    if (integerStep_) v = std::floor(v);
    const bool changed = v != value_;
    value_ = v;
    // Clamped into [Min, Max], or into [Max, Min] while the range is inverted.
    if (!rangeInverted_)
        value_ = value_ > max_ ? max_ : value_ < min_ ? min_ : value_;
    else
        value_ = value_ > min_ ? min_ : value_ < max_ ? max_ : value_;
    if (!changed) return;
    // The picture and ThumbRect() are brought up to date before the signal, so a slot sees the new
    // position. A slot that sets the same value again stops at the return above.
    Redraw();
    emit Change(value_);
}

void KorvaneSlider::setIntegerStep(bool b) {
    if (b) {
        // The bounds are rounded before the value, because setValue clamps against them. With Min
        // 0.5 and value 0.7, Min becomes 0 and the value 0; in the other order the value would be
        // clamped back up to 0.5.
        max_ = std::floor(max_);
        min_ = std::floor(min_);
        setValue(std::floor(value_));
    }
    const bool changed = b != integerStep_;
    integerStep_ = b;
    if (changed) Redraw();
}

void KorvaneSlider::ApplyAutoSize() {
    // Without either picture there is no size to take, so the widget keeps the one it has.
    // Otherwise each direction takes the larger picture: a 200 by 20 track with a 12 by 30 thumb
    // gives 200 by 30.
    if (!autoSize_ || (sliderPicture_.isNull() && sliderBackground_.isNull())) return;
    resize(std::max(track_.Width(), thumb_.Width()), std::max(track_.Height(), thumb_.Height()));
}

void KorvaneSlider::setAutoSize(bool b) {
    const bool changed = b != autoSize_;
    autoSize_ = b;
    ApplyAutoSize();
    if (changed) Redraw();
}

void KorvaneSlider::setSliderPicture(const QPixmap& p) {
    sliderPicture_ = p;
    // The surface only grows, so it is emptied first; otherwise a smaller picture would leave the
    // old width and height behind, and ApplyAutoSize would read them.
    thumb_.Free();
    thumb_.CreateFromPicture(p);
    ApplyAutoSize();
    Redraw();
}

void KorvaneSlider::setSliderBackground(const QPixmap& p) {
    sliderBackground_ = p;
    track_.Free();
    track_.CreateFromPicture(p);
    ApplyAutoSize();
    Redraw();
}

// The number of pixels the thumb can move, taken from the rectangles of the last Redraw: a thumb
// 20 wide on a track 120 wide has 100.
int KorvaneSlider::Travel() const {
    return orientation_ == Vertical ? trackRect_.height() - thumbRect_.height()
                                    : trackRect_.width() - thumbRect_.width();
}

void KorvaneSlider::Redraw() {
    // While ReadProperties runs, the setters only store their values; it calls Redraw once at the
    // end.
    if (loading_) return;
    // A default QSize is -1 by -1, so a missing picture fails the test for positive heights
    // further down and no pictures are painted.
    const QSize trackSize = sliderBackground_.isNull() ? QSize() : sliderBackground_.size();
    const QSize thumbSize = sliderPicture_.isNull() ? QSize() : sliderPicture_.size();
    const int TW = trackSize.width(), TH = trackSize.height(), SW = thumbSize.width(), SH = thumbSize.height();
    QPoint trackAt, thumbAt;
    int travel = 0;
    // Across the direction of travel the narrower picture is shifted by half the difference, so
    // both share a centre line: a thumb 30 wide on a vertical track 20 wide puts the track at x =
    // 5.
    if (orientation_ == Vertical) {
        (SW > TW ? trackAt : thumbAt).setX(Nearest(std::abs(SW - TW) / 2.0));
        travel = TH - SH;
    } else {
        (SH > TH ? trackAt : thumbAt).setY(Nearest(std::abs(SH - TH) / 2.0));
        travel = TW - SW;
    }
    // Equal bounds count as inverted too. The offset then stays 0 until it is mirrored, which puts
    // the thumb at the far end.
    rangeInverted_ = max_ <= min_;
    const float high = std::max(max_, min_), low = std::min(max_, min_);
    int offset = 0;
    // The first test keeps the division from having zero under it when the bounds are equal. With
    // bounds 0 and 10, value 3 and travel 100 the offset is 3 * 100 / 10 = 30.
    if (high - low != 0 && value_ - low != 0 && travel != 0) offset = Nearest((value_ - low) * travel / (high - low));
    // Mirrors the offset so that Min stays at the left or top. With Max 0, Min 10, value 3, a
    // track of 120 and a thumb of 20, the offset 30 becomes 120 - 30 - 20 = 70.
    if (rangeInverted_) offset = (orientation_ == Vertical ? TH - offset - SH : TW - offset - SW);
    thumbRect_ = (orientation_ == Vertical ? QRect(0, offset, SW, SH) : QRect(offset, 0, SW, SH)).translated(thumbAt);
    trackRect_ = QRect(0, 0, TW, TH).translated(trackAt);

    buffer_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    buffer_.fill(TranslateColour(backColor_, this));
    if (TH > 0 && SH > 0) {
        QPainter p(&buffer_);
        if (!backgroundPicture_.isNull()) p.drawPixmap(0, 0, backgroundPicture_);
        // An image takes one painter at a time, so this one ends before the loop below writes to
        // the same buffer.
        p.end();
        const QRgb mask = TranslateColour(maskColor_, this).rgb();
        // The track comes first in the list so that the thumb is painted over it.
        for (const auto& [surface, at] :
             {std::pair{&track_, trackRect_.topLeft()}, std::pair{&thumb_, thumbRect_.topLeft()}}) {
            const QImage picture =
                surface->hDC().copy(0, 0, surface == &track_ ? TW : SW, surface == &track_ ? TH : SH);
            if (useMaskColor_) {
                TransparentBlt(buffer_, picture, at.x(), at.y(), mask);
            } else {
                QPainter(&buffer_).drawImage(at, picture);
            }
        }
    }
    if (hasFocus_ && drawSelectBox_) {
        QPainter p(&buffer_);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
    }
    update();
}

void KorvaneSlider::paintEvent(QPaintEvent*) {
    // Catches a buffer that is out of step with the widget, such as after a resize that came while
    // loading_ held Redraw back. The update() at the end of Redraw asks for one more paint, which
    // finds the sizes equal.
    if (buffer_.size() != size()) Redraw();
    QPainter(this).drawImage(0, 0, buffer_);
}

void KorvaneSlider::resizeEvent(QResizeEvent*) { Redraw(); }

void KorvaneSlider::keyPressEvent(QKeyEvent* event) {
    float step = 0;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Right:
            step = ctrl ? longStep_ : shortStep_;
            break;
        case Qt::Key_Left:
        case Qt::Key_Down:
            step = -(ctrl ? longStep_ : shortStep_);
            break;
        default:
            // Other keys go to the base class, which ignores them so that the parent widget can
            // have them.
            return QWidget::keyPressEvent(event);
    }
    // The step is meant for a value that grows to the right. An inverted range grows to the left,
    // and a vertical track grows downwards, so each turns the sign and both together cancel out.
    // On a plain vertical slider Up takes 5 to 4, which moves the thumb up.
    if (rangeInverted_) step = -step;
    if (orientation_ == Vertical) step = -step;
    setValue(value_ + step);
}

void KorvaneSlider::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // The thumb is tested before the track because it lies on top of it.
        if (OnRect(thumbRect_, at)) {
            dragging_ = true;
            // Remembers where in the thumb the pointer took hold, so that the thumb does not jump
            // to the pointer on the first move.
            grabOffset_ = at - thumbRect_.topLeft();
        } else if (OnRect(trackRect_, at)) {
            // A click beside the thumb moves it towards the pointer by one long step. On an
            // inverted range the lower values lie to the right or below, so a click there has to
            // lower the value.
            const float direction = rangeInverted_ ? -1 : 1;
            const bool before =
                orientation_ == Vertical ? at.y() < thumbRect_.bottom() + 1 : at.x() < thumbRect_.right() + 1;
            setValue(before ? value_ - direction * longStep_ : value_ + direction * longStep_);
        }
    }
    emit MouseDown(ButtonCode(event->button()), ShiftCode(event->modifiers()),
                   static_cast<float>(event->position().x()), static_cast<float>(event->position().y()));
}

void KorvaneSlider::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) {
        const int travel = Travel();
        // Without travel no position stands for a value, and the division below would have zero
        // under it.
        if (travel == 0) return;
        const QPoint at = event->position().toPoint() - grabOffset_;
        const float position = static_cast<float>(orientation_ == Vertical ? at.y() : at.x());
        const float high = std::max(max_, min_), low = std::min(max_, min_);
        // The reverse of the mapping in Redraw: position 30 of 100 on bounds 0 and 10 gives 3, and
        // an inverted range turns that into 10 + 0 - 3 = 7. The clamp holds the value at a bound
        // while the pointer is dragged past the end of the track.
        float v = std::clamp(low + (high - low) * position / static_cast<float>(travel), low, high);
        if (rangeInverted_) v = high + low - v;
        setValue(v);
        emit Scroll();
    }
    // Qt numbers the left, right and middle buttons 1, 2 and 4, the same as ButtonCode, so the
    // mask is enough. Several held buttons add up here: left with right gives 3.
    emit MouseMove(static_cast<int>(event->buttons() & 7), ShiftCode(event->modifiers()),
                   static_cast<float>(event->position().x()), static_cast<float>(event->position().y()));
}

void KorvaneSlider::mouseReleaseEvent(QMouseEvent* event) {
    dragging_ = false;
    emit MouseUp(ButtonCode(event->button()), ShiftCode(event->modifiers()), static_cast<float>(event->position().x()),
                 static_cast<float>(event->position().y()));
}

void KorvaneSlider::focusInEvent(QFocusEvent*) { hasFocus_ = true, Redraw(); }
void KorvaneSlider::focusOutEvent(QFocusEvent*) { hasFocus_ = false, Redraw(); }

bool KorvaneSlider::ReadProperties(KorvanePropertyBag& bag, const QString&, QString* error) {
    auto read = [&bag](const char* key, const QVariant& fallback) {
        QVariant v;
        return bag.ReadProperty(QString::fromLatin1(key), v) ? v : fallback;
    };
    bool ok = true;
    // A value that is no number is taken as 0 and makes the result false, but reading goes on;
    // only the first such property is named in `error`. Flags pass through here as well, since a
    // stored true converts to 1.
    auto number = [&](const char* key, double fallback) {
        bool converted = false;
        const double n = read(key, fallback).toDouble(&converted);
        if (!converted && ok && error) *error = QStringLiteral("Type mismatch in property \"%1\"").arg(key);
        ok = ok && converted;
        return n;
    };
    auto picture = [&](const char* key) { return read(key, QPixmap()).value<QPixmap>(); };
    loading_ = true;
    setBackgroundPicture(picture("BackgroundPicture"));
    setSliderBackground(picture("SliderBackground"));
    setSliderPicture(picture("SliderPicture"));
    setMax(static_cast<float>(number("Max", 10)));
    setMin(static_cast<float>(number("Min", 0)));
    // Goes straight into the field, because setValue would clamp it and emit Change.
    value_ = static_cast<float>(number("Value", 0));
    setSliderMaskColor(static_cast<OleColour>(number("MaskColor", 0x8000000F)));
    setAutoSize(number("AutoSize", 0) != 0);
    setIntegerStep(number("IntegerStep", 0) != 0);
    setUseMaskColor(number("UseMaskColor", 0) != 0);
    setBackColor(static_cast<OleColour>(number("BackColor", 0x8000000F)));
    setShortStep(static_cast<float>(number("ShortStep", 1)));
    setLongStep(static_cast<float>(number("LongStep", 2)));
    setOrientation(static_cast<int>(number("Orientation", 0)));
    drawSelectBox_ = number("DrawSelectBox", 1) != 0;
    loading_ = false;
    Redraw();
    return ok;
}

// Stores only what differs from the fallbacks in ReadProperties, so the two lists must agree. A
// Max of 10 is left out and read back as 10; changing one list alone would alter sliders that were
// stored earlier.
void KorvaneSlider::WriteProperties(KorvanePropertyBag& bag) const {
    auto put = [&bag](const char* key, const QVariant& v) { bag.WriteProperty(QString::fromLatin1(key), v); };
    if (!backgroundPicture_.isNull()) put("BackgroundPicture", backgroundPicture_);
    if (!sliderBackground_.isNull()) put("SliderBackground", sliderBackground_);
    if (!sliderPicture_.isNull()) put("SliderPicture", sliderPicture_);
    if (max_ != 10) put("Max", max_);
    if (min_ != 0) put("Min", min_);
    if (value_ != 0) put("Value", value_);
    if (maskColor_ != 0x8000000F) put("MaskColor", maskColor_);
    if (autoSize_) put("AutoSize", true);
    if (integerStep_) put("IntegerStep", true);
    if (useMaskColor_) put("UseMaskColor", true);
    if (backColor_ != 0x8000000F) put("BackColor", backColor_);
    if (shortStep_ != 1) put("ShortStep", shortStep_);
    if (longStep_ != 2) put("LongStep", longStep_);
    if (orientation_ != 0) put("Orientation", orientation_);
    if (!drawSelectBox_) put("DrawSelectBox", false);
}

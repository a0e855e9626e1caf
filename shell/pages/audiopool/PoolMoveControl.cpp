/*
 * Turns a press on the upper or lower half, or an arrow key, into the MoveUp and MoveDown signals.
 * A press sets held_, moves once and starts a single-shot timer; each tick moves again and rearms
 * the timer while held_ is still set. Letting go or disabling the control ends in Release, which
 * stops the timer and clears held_.
 */
#include "shell/pages/audiopool/PoolMoveControl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>

namespace quorvel {

namespace {
// The interval from which a tick switches to the quick repeat.
constexpr int kSlowIntervalMs = 250;
}  // namespace

PoolMoveControl::PoolMoveControl(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("udAudioPoolMove"));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    timer_.setObjectName(QStringLiteral("UpDownTimer"));
    // Single-shot, so the next wait starts only after the move's slots have returned and slow
    // moves cannot pile up.
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &PoolMoveControl::Tick);
}

QSize PoolMoveControl::sizeHint() const {
    const int h = fontMetrics().height();
    return {h * 5 / 2, h * 3};
}

void PoolMoveControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionButton box;
    box.initFrom(this);
    const int half = height() / 2;
    // The lower half takes the odd pixel: a height of 61 gives 30 and 31.
    const QRect halves[] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    for (int i = 0; i < 2; ++i) {
        box.rect = halves[i];
        box.state = (isEnabled() ? QStyle::State_Enabled : QStyle::State_None) | QStyle::State_Raised;
        if (held_ == (i == 0 ? Up : Down)) box.state |= QStyle::State_Sunken;
        if (hasFocus()) box.state |= QStyle::State_HasFocus;
        style()->drawControl(QStyle::CE_PushButtonBevel, &box, &painter, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        const int m = std::min(halves[i].width(), halves[i].height()) / 4;
        arrow.rect = halves[i].adjusted(m, m, -m, -m);
        style()->drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &arrow, &painter,
                               this);
    }
}

void PoolMoveControl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    held_ = event->position().y() >= height() / 2.0 ? Down : Up;
    timer_.setInterval(kFirstRepeatMs);
    update();
    MoveOnce();
    // The slots run by MoveOnce may disable the control, which clears held_ through Release; the
    // timer must not start then.
    if (held_ != None) timer_.start();
}

void PoolMoveControl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) Release();
    QWidget::mouseReleaseEvent(event);
}

void PoolMoveControl::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up)
        emit MoveUp();
    else if (event->key() == Qt::Key_Down)
        emit MoveDown();
    else
        QWidget::keyPressEvent(event);
}

void PoolMoveControl::changeEvent(QEvent* event) {
    // A control greyed while held (the pool emptied under it) must not keep moving.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) Release();
    QWidget::changeEvent(event);
}

void PoolMoveControl::MoveOnce() {
    if (held_ == Up)
        emit MoveUp();
    else if (held_ == Down)
        emit MoveDown();
}

void PoolMoveControl::Tick() {
    // The first tick finds 500, which is at least 250, and sets 100; later ticks find 100 and
    // leave it.
    if (timer_.interval() >= kSlowIntervalMs) timer_.setInterval(kRepeatMs);
    MoveOnce();
    if (held_ != None) timer_.start();
}

void PoolMoveControl::Release() {
    timer_.stop();
    held_ = None;
    update();
}

}  // namespace quorvel

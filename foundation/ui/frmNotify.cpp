#include "foundation/ui/frmNotify.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>

#include <algorithm>

#include "desktop/Wait.h"
#include "foundation/SettingsStore.h"
#include "foundation/Texts.h"
#include "foundation/ui/ApplyLanguage.h"
#include "foundation/ui/ShutdownBoxes.h"

namespace quorvel {

namespace {

// The box's metrics, from its twip layout at 15 twips to a pixel.
constexpr int kTextMargin = 600 / 15;  // added to the widest text
constexpr int kGap = 30 / 15;          // between texts, buttons and the bar
constexpr int kButtonWidth = 1335 / 15;
constexpr int kButtonHeight = 375 / 15;
constexpr int kProgressHeight = 195 / 15;
// Room around the text that the layout's own gaps are too small to give on a desktop font.
constexpr int kFramePadding = 8;
// A message never makes the box wider than this share of the screen; longer lines wrap.
constexpr double kMaxScreenShare = 0.8;
constexpr int kTextFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;

QFont BoldFont(const QFont& font) {
    QFont bold = font;
    bold.setBold(true);
    return bold;
}

}  // namespace

frmNotify::frmNotify()
    // No title bar, so no frame buttons in any window manager: the box prints its own title, draws its own thin
    // frame, and only its buttons or its caller close it.
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), NotifyStyleForm(this) {
    setWindowTitle(QString::fromUtf8(kProgramTitle));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    setPalette(colours);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i] = new QPushButton(this);
        buttons_[i]->setObjectName(QStringLiteral("Button%1").arg(i));
        buttons_[i]->setFixedSize(kButtonWidth, kButtonHeight);
        buttons_[i]->hide();
        connect(buttons_[i], &QPushButton::clicked, this, [this, i] { PressButton(static_cast<int>(i)); });
    }
    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("ProgressBar"));
    progressBar_->setTextVisible(false);
    progressBar_->hide();
    fadeOutTimer_.setInterval(kTickMs);
    connect(&fadeOutTimer_, &QTimer::timeout, this, &frmNotify::FadeOutTimerTick);
    ApplyLanguage(this);
}

frmNotify::~frmNotify() { Unload(); }

void frmNotify::ActiveBox(const QString& title, const QString& message, int buttons, bool progressShow,
                          int fadeOutSeconds) {
    exitButton_ = 0;
    fadeOutTimer_.stop();
    for (QPushButton* button : buttons_) button->hide();
    title_ = title;
    message_ = message;

    const QScreen* screen = this->screen();
    const int maxTextWidth =
        screen ? static_cast<int>(screen->availableGeometry().width() * kMaxScreenShare) - kTextMargin : 4096;
    const QFontMetrics titleMetrics(BoldFont(font()));
    const QFontMetrics messageMetrics(font());
    const QRect titleBox =
        title_.isEmpty() ? QRect() : titleMetrics.boundingRect(QRect(0, 0, maxTextWidth, 0), kTextFlags, title_);
    const QRect messageBox =
        message_.isEmpty() ? QRect() : messageMetrics.boundingRect(QRect(0, 0, maxTextWidth, 0), kTextFlags, message_);

    const int wantedButtons = ((buttons & kAcceptButton) ? 1 : 0) + ((buttons & kCancelButton) ? 1 : 0);
    int width = std::max(titleBox.width(), messageBox.width()) + kTextMargin;
    // Never narrower than its buttons with a margin between them.
    width = std::max(width, wantedButtons * kButtonWidth + (wantedButtons + 1) * kFramePadding);

    const int titleHeight = titleBox.height();
    int textBottom = titleHeight > 0 ? kFramePadding + titleHeight + kGap : 0;
    titleRect_ = QRect(0, kFramePadding, width, titleHeight);
    messageRect_ = QRect();
    if (!message_.isEmpty()) {
        const int top = kFramePadding + titleHeight;
        messageRect_ = QRect(0, top, width, messageBox.height());
        textBottom = std::max(textBottom, top + messageBox.height() + kGap);
    }
    int height = textBottom + kFramePadding;
    const int buttonTop = height + kGap;

    visibleButtons_ = 0;
    if (buttons > 0) {
        height += kButtonHeight + kGap + kFramePadding;
        if (buttons & kAcceptButton) buttons_[0]->setText(GetText(kTextAccept));
        if (buttons & kCancelButton) buttons_[1]->setText(GetText(kTextCancel));
        std::array<QPushButton*, 2> shown{};
        if (buttons & kAcceptButton) shown[static_cast<std::size_t>(visibleButtons_++)] = buttons_[0];
        if (buttons & kCancelButton) shown[static_cast<std::size_t>(visibleButtons_++)] = buttons_[1];
        // Even spacing: equal gaps at both edges and between the buttons.
        const int n = visibleButtons_;
        const int gap = static_cast<int>(std::lround(double(width) / (n + 1) - double(kButtonWidth) * n / (n + 1)));
        for (int k = 0; k < n; ++k) {
            shown[static_cast<std::size_t>(k)]->move(gap * (k + 1) + kButtonWidth * k, buttonTop);
            shown[static_cast<std::size_t>(k)]->show();
        }
    }

    totalTicks_ = 0;
    bool showBar = progressShow;
    progressBar_->setMinimum(0);
    if (fadeOutSeconds > 0) {
        totalTicks_ = fadeOutSeconds * kTicksPerSecond;
        progressBar_->setMaximum(totalTicks_);
        progressBar_->setValue(totalTicks_);
        showBar = true;
        fadeOutTimer_.start();
    }
    if (showBar) {
        height += kGap + kProgressHeight;
        progressBar_->setGeometry(0, height - kProgressHeight, width, kProgressHeight);
    }
    progressBar_->setVisible(showBar);
    ticksElapsed_ = 0;
    setFixedSize(width, height);
    update();
}

void frmNotify::FadeOutTimerTick() {
    fadeOutTimer_.stop();
    ++ticksElapsed_;
    progressBar_->setValue(std::max(0, totalTicks_ - ticksElapsed_));
    // A box hidden only because the program sits in the tray still answers when its time is up: an
    // unattended question must not wait forever.
    if (ticksElapsed_ >= totalTicks_ && (isVisible() || SoftLoad())) {
        if (visibleButtons_ == 1)
            Unload();
        else
            PressButton(0);
    }
    if (ticksElapsed_ < totalTicks_ && loaded_) fadeOutTimer_.start();
}

void frmNotify::PressButton(int index) {
    exitButton_ = (index + 1) * (index + 1);
    fadeOutTimer_.stop();
    if (visibleButtons_ < 2) Unload();
}

void frmNotify::CloseAsCancel() {
    if (!loaded_) return;
    if (!buttons_[1]->isHidden())
        PressButton(1);
    else if (!buttons_[0]->isHidden())
        PressButton(0);
    else
        Unload();
}

void frmNotify::Unload() {
    if (!loaded_) return;
    loaded_ = false;
    fadeOutTimer_.stop();
    NotifyStyleUnload();
    centred_ = false;
    emit Unloaded();
}

void frmNotify::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    if (!title_.isEmpty()) {
        painter.setFont(BoldFont(font()));
        painter.drawText(titleRect_, kTextFlags, title_);
    }
    if (!message_.isEmpty()) {
        painter.setFont(font());
        painter.drawText(messageRect_, kTextFlags, message_);
    }
    // A thin frame, so the box stands out where the desktop draws no border around tool windows.
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void frmNotify::closeEvent(QCloseEvent* event) {
    // The box has no close button; the caller decides when it goes.
    event->ignore();
}

void frmNotify::showEvent(QShowEvent* event) {
    if (!centred_) {
        centred_ = true;
        // A box its caller placed (centred over a window) stays there; any other starts at the screen's centre.
        if (const QScreen* screen = this->screen(); screen && !testAttribute(Qt::WA_Moved)) {
            const QRect area = screen->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
    QWidget::showEvent(event);
}

int WaitForExitButton(frmNotify& box) {
    // Button presses and the box's own unload arrive as events, which wake the wait; the poll is a backstop.
    WaitUntil(
        [&] {
            if (ShutdownClosesBoxes()) box.CloseAsCancel();
            return box.ExitButton() != 0 || !box.IsLoaded();
        },
        -1, 1000);
    return box.ExitButton();
}

}  // namespace quorvel

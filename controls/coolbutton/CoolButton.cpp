// CoolButton: creation, the properties and what assigning them triggers.
#include "coolbutton/CoolButton.h"

#include <QPushButton>

#include "common/SystemColours.h"
#include "coolbutton/CoolButtonAccessible.h"

using namespace korvane;

CoolButton::CoolButton(QWidget* parent) : QWidget(parent) {
    InstallCoolButtonAccessibility();
    // Qt no longer clears the background before a paint event, so the painting has to cover the
    // whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);  // pointer moves arrive without a button held, as the hover look needs
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);

    // Being a child, the button is deleted by Qt along with this widget. It stays hidden until
    // SyncStandardButton shows it, and its clicks come out as this control's own Click.
    command1_ = new QPushButton(this);
    command1_->setObjectName("Command1");
    command1_->hide();
    command1_->installEventFilter(this);
    connect(command1_, &QPushButton::clicked, this, [this] { emit Click(); });

    // Only the interval is set here. Once running, the timer polls every 10 ms while the pointer
    // is over the control; when it has left, the timer stops itself and reports a move to (-1,
    // -1), a point outside, so that leaving takes the same path as moving.
    tmrCheck_.setInterval(10);
    connect(&tmrCheck_, &QTimer::timeout, this, [this] {
        if (IsMouseOver()) return;
        tmrCheck_.stop();
        HandleMouseMove(0, 0, QPointF(-1, -1));
    });

    // Painting is not allowed yet, so these assignments only store.
    setcolourHighlight(0x80000014);
    setcolourLowLight(0x80000015);
    setcolourBackColour(kSysButtonFace);
    setcolourTextStdColour(kSysButtonText);
    setcolourTextOverColour(0x8000000D);
    ready_ = true;
}

CoolButton::~CoolButton() = default;

void CoolButton::ForceRedraw() { Repaint(); }

void CoolButton::setPicture(const QPixmap& value) {
    picture_ = value;
    if (autoSize_) ApplyAutoSize();
    // The standard button holds its own copy of the picture, taken in SyncStandardButton, so a new
    // picture has to be marked for copying.
    if (usesStandardButton_) standardNeedsSync_ = true;
    ApplyAutoSize();
    // Tells a surrounding layout to ask for the size hint again; otherwise it would go on using
    // the old one.
    updateGeometry();
    Repaint();
}

void CoolButton::setPictureOver(const QPixmap& value) {
    pictureOver_ = value;
    Repaint();
}

void CoolButton::setcolourBackColour(OleColour value) {
    // Kept as given, untranslated: a system colour is looked up in the palette only on use, so it
    // can follow a change of theme.
    colourBackColour_ = value;
    Repaint();
}

void CoolButton::setcolourTextStdColour(OleColour value) {
    colourTextStdColour_ = value;
    Repaint();
}

void CoolButton::setPicturePosition(std::int32_t value) {
    picturePosition_ = value;
    Repaint();
    ApplyAutoSize();
    updateGeometry();
}

void CoolButton::setCaptionFont(const QFont& value) {
    // The font handed over becomes the drawing font, so what a host sets is what it sees.
    setFont(value);
    ApplyAutoSize();
    updateGeometry();
    Repaint();
}

void CoolButton::setSpecialMultiline(bool value) {
    specialMultiline_ = value;
    updateGeometry();
    Repaint();
}

void CoolButton::setDisableMode(std::int32_t value) {
    disableMode_ = value;
    Repaint();
}

void CoolButton::setCaption(const QString& value) {
    // Stored first, because PlainCaption below reads the member and not the argument.
    caption_ = value;
    SetAccessKey(value);
    setAccessibleName(PlainCaption());
    standardNeedsSync_ = true;
    updateGeometry();
    if (autoSize_)
        ApplyAutoSize();
    else
        Repaint();
    ApplyAutoSize();
}

void CoolButton::setUseBevels(bool value) {
    useBevels_ = value;
    ApplyAutoSize();
    Repaint();
}

void CoolButton::setUsesStandardButton(bool value) {
    usesStandardButton_ = value;
    // Keys and the access key belong to the standard button while it shows.
    setFocusProxy(value ? command1_ : nullptr);
    // The shortcut is switched off, not released, so going back to the control's own look needs no
    // new grab. An id of 0 means none was grabbed.
    if (accessKeyId_) setShortcutEnabled(accessKeyId_, !value);
    Repaint();
}

void CoolButton::setAutoSize(bool value) {
    autoSize_ = value;
    updateGeometry();
    ApplyAutoSize();
}

void CoolButton::setAlwaysDrawBevel(bool value) {
    alwaysDrawBevel_ = value;
    ApplyAutoSize();
    Repaint();
}

void CoolButton::setTextPositionV(std::int32_t value) {
    textPositionV_ = value;
    ApplyAutoSize();
    Repaint();
}

void CoolButton::setTextPositionH(std::int32_t value) {
    textPositionH_ = value;
    ApplyAutoSize();
    Repaint();
}

void CoolButton::setEnabled(bool value) {
    if (value == enabled_) return;
    if (!value) {
        // The states are cleared before Qt is told, so the control is drawn without hover or
        // focus.
        mouseOver_ = enabled_ = hasFocus_ = false;
        QWidget::setEnabled(false);
        DrawButton(0, hasFocus_, mouseOver_);
    } else {
        enabled_ = true;
        ApplyAutoSize();
        QWidget::setEnabled(true);
        // The pointer may have moved while the control was disabled, so its position is asked for
        // anew and the cleared mouseOver_ is not used.
        DrawButton(0, hasFocus_, IsMouseOver());
    }
}

QString CoolButton::PlainCaption() const {
    // "&x" shows as "x" and "&&" as "&", as the drawing does.
    QString plain;
    for (qsizetype i = 0; i < caption_.size(); ++i) {
        // Skips the marker and takes the next character as it is: "Save && E&xit" becomes "Save &
        // Exit". A lone '&' at the end has nothing to mark and stays.
        if (caption_[i] == u'&' && i + 1 < caption_.size()) ++i;
        plain += caption_[i];
    }
    return plain;
}

void CoolButton::SetAccessKey(const QString& caption) {
    const qsizetype amp = caption.indexOf(u'&');
    // No "&", or only a last one: the earlier access key stays.
    if (amp < 0 || amp + 1 >= caption.size()) return;
    // Qt's key codes for Latin letters are those of the capitals, so "E&xit" needs 'X' to give
    // Alt+X.
    const QChar key = caption[amp + 1].toUpper();
    // Without this the previous caption's key would go on working beside the new one.
    if (accessKeyId_) releaseShortcut(accessKeyId_);
    accessKey_ = QKeySequence(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(key.unicode())));
    accessKeyId_ = grabShortcut(accessKey_, Qt::WindowShortcut);
    // A newly grabbed shortcut is enabled. While the standard button shows it must be off, since
    // QPushButton makes its own shortcut from the '&' in its text and the two would be ambiguous.
    setShortcutEnabled(accessKeyId_, !usesStandardButton_);
}

void CoolButton::SyncStandardButton() {
    command1_->show();
    command1_->setText(caption_);
    QPalette palette = command1_->palette();
    // Only a colour given as plain RGB is put into the palette here; with a system colour the
    // button's palette is left as it is.
    if (!(colourBackColour_ & 0x80000000u))
        palette.setColor(QPalette::Button, TranslateColour(colourBackColour_, this));
    command1_->setPalette(palette);
    // The picture shows only when there is no caption; the empty icon removes one set by an
    // earlier sync.
    command1_->setIcon(caption_.isEmpty() ? QIcon(picture_) : QIcon());
    // The size is in logical pixels: a 64 x 64 pixmap with a device pixel ratio of 2 gives a 32 x
    // 32 icon.
    command1_->setIconSize(picture_.deviceIndependentSize().toSize());
    command1_->setGeometry(rect());
    standardNeedsSync_ = false;
}

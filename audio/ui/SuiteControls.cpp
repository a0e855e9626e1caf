/*
 * Creates buttons and upright sliders from the controls library, or Qt's own widgets when
 * CreateControl returns null, and hides the difference from callers. Later calls tell the two
 * kinds apart by the properties, signals or class of the widget, so no flag is kept. Clicks reach
 * a function directly or through a ClickRelay, and slider signals of both kinds end in the Moved,
 * Pressed and Released signals of a SliderRelay owned by the slider.
 */
#include "audio/ui/SuiteControls.h"

#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QVariant>
#include <QWidget>

#include <cmath>

#include "foundation/Texts.h"
#include "foundation/ui/ApplyLanguage.h"
#include "loader/ControlsLoader.h"

namespace quorvel {

namespace {

constexpr char kCoolButtonClass[] = "KorvaneControlsProject.CoolButton";
constexpr char kSliderClass[] = "KorvaneControlsProject.KorvaneSlider";
constexpr int kButtonMinimumWidth = 88;
constexpr int kButtonHeight = 26;
constexpr int kKorvaneVertical = 1;
constexpr int kKorvaneLeftButton = 1;
// The slider's pictures: a groove with a tick at every position, and a thumb that stands out from it.
constexpr int kTrackWidth = 24;
// Distance between neighbouring positions, used for the drawn track and for the plain slider's
// minimum height, so both kinds have similar proportions.
constexpr int kPixelsPerPosition = 18;
constexpr int kThumbWidth = 22;
constexpr int kThumbHeight = 10;
constexpr int kGrooveWidth = 4;
constexpr int kTickLength = 4;

// Property names are case-sensitive: QSlider declares orientation in lower case, so only the
// library's control matches.
bool IsKorvane(const QWidget* widget) { return widget->metaObject()->indexOfProperty("Orientation") >= 0; }

// Half a thumb is left free above the first tick and below the last, so the thumb's centre can
// reach both. Five positions give a height of 4 * 18 + 10 = 82 with ticks at 5, 23, 41, 59 and 77.
QPixmap TrackPicture(const QPalette& palette, int positions) {
    const int height = (positions - 1) * kPixelsPerPosition + kThumbHeight;
    QPixmap track(kTrackWidth, height);
    track.fill(palette.color(QPalette::Button));
    QPainter p(&track);
    const int grooveLeft = (kTrackWidth - kGrooveWidth) / 2;
    p.setPen(palette.color(QPalette::Dark));
    p.setBrush(palette.color(QPalette::Mid));
    // The outline adds one pixel to the width and height passed to drawRect, hence the - 1: the
    // groove covers columns 10 to 13.
    p.drawRect(grooveLeft, kThumbHeight / 2 - 1, kGrooveWidth - 1, height - kThumbHeight + 1);
    p.setPen(palette.color(QPalette::ButtonText));
    for (int i = 0; i < positions; ++i) {
        const int y = i * kPixelsPerPosition + kThumbHeight / 2;
        p.drawLine(0, y, kTickLength - 1, y);
        p.drawLine(kTrackWidth - kTickLength, y, kTrackWidth - 1, y);
    }
    return track;
}

QPixmap ThumbPicture(const QPalette& palette) {
    QPixmap thumb(kThumbWidth, kThumbHeight);
    thumb.fill(palette.color(QPalette::Button));
    QPainter p(&thumb);
    p.setPen(palette.color(QPalette::Shadow));
    p.setBrush(palette.color(QPalette::Highlight));
    p.drawRect(0, 0, kThumbWidth - 1, kThumbHeight - 1);
    return thumb;
}

}  // namespace

ClickRelay::ClickRelay(QObject* parent, std::function<void()> slot) : QObject(parent), slot_(std::move(slot)) {}

void ClickRelay::Fire() {
    // Calling an empty std::function would throw, so an empty one is skipped.
    if (slot_) slot_();
}

QWidget* MakeCoolButton(QWidget* parent, const QString& name, int textId, const QString& caption) {
    QWidget* button = CreateControl(QString::fromLatin1(kCoolButtonClass), parent);
    const QString text = textId > 0 ? GetText(textId) : caption;
    if (button)
        button->setProperty("Caption", text);
    else
        button = new QPushButton(text, parent);
    button->setObjectName(name);
    // A fixed caption gets no tag, which leaves ApplyLanguage no text number for it.
    if (textId > 0) button->setProperty(kTextTagProperty, textId);
    button->setMinimumSize(kButtonMinimumWidth, kButtonHeight);
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    return button;
}

// Connects by name, so the receiver's slot must be declared to Qt's meta-object system and written
// with SLOT().
void ConnectClick(QWidget* button, QObject* receiver, const char* slot) {
    if (button->metaObject()->indexOfSignal("Click()") >= 0)
        QObject::connect(button, SIGNAL(Click()), receiver, slot);
    else
        QObject::connect(button, SIGNAL(clicked()), receiver, slot);
}

// In both branches the connection ends with the context: Qt drops the first one itself, and the
// relay of the second is the context's child. Each call adds a connection, so calling twice runs
// both functions per click.
void OnButtonClick(QWidget* button, QObject* context, std::function<void()> slot) {
    if (auto* push = qobject_cast<QPushButton*>(button)) {
        QObject::connect(push, &QPushButton::clicked, context, std::move(slot));
        return;
    }
    // The control's class is the library's own: its signal is reached by name.
    QObject::connect(button, SIGNAL(Click()), new ClickRelay(context, std::move(slot)), SLOT(Fire()));
}

void SetButtonEnabled(QWidget* button, bool enabled) {
    // QWidget's own property is enabled in lower case, so a push button does not match and goes
    // through setEnabled.
    if (button->metaObject()->indexOfProperty("Enabled") >= 0)
        button->setProperty("Enabled", enabled);
    else
        button->setEnabled(enabled);
}

// Rounds instead of cutting, so a float that arrives as 2.9999 is reported as position 3, not 2.
void SliderRelay::KorvaneChange(float value) { emit Moved(static_cast<int>(std::lround(value))); }

void SliderRelay::KorvaneMouseDown(int button, int, float, float) {
    if (button == kKorvaneLeftButton) emit Pressed();
}

void SliderRelay::KorvaneMouseUp(int button, int, float, float) {
    if (button == kKorvaneLeftButton) emit Released();
}

QWidget* NewUprightSlider(QWidget* parent, const QString& name, int first, int last) {
    QWidget* slider = CreateControl(QString::fromLatin1(kSliderClass), parent);
    // Has no parent until the kind of slider is settled; each branch then hands it to its slider,
    // where RelayOf looks for it.
    auto* relay = new SliderRelay;
    if (slider) {
        slider->setProperty("Orientation", kKorvaneVertical);
        slider->setProperty("IntegerStep", true);
        slider->setProperty("Min", static_cast<float>(first));
        slider->setProperty("Max", static_cast<float>(last));
        slider->setProperty("ShortStep", 1.0f);
        slider->setProperty("LongStep", 1.0f);
        const QPixmap track = TrackPicture(slider->palette(), last - first + 1);
        slider->setProperty("SliderBackground", track);
        slider->setProperty("SliderPicture", ThumbPicture(slider->palette()));
        // The control gets exactly the size of its track picture.
        slider->setFixedSize(track.size());
        relay->setParent(slider);
        // Connected after the setup above, so setting the range and steps reports no move.
        QObject::connect(slider, SIGNAL(Change(float)), relay, SLOT(KorvaneChange(float)));
        QObject::connect(slider, SIGNAL(MouseDown(int, int, float, float)), relay,
                         SLOT(KorvaneMouseDown(int, int, float, float)));
        QObject::connect(slider, SIGNAL(MouseUp(int, int, float, float)), relay,
                         SLOT(KorvaneMouseUp(int, int, float, float)));
    } else {
        auto* plain = new QSlider(Qt::Vertical, parent);
        plain->setRange(first, last);
        // The first position at the top, and the arrow keys move the thumb the way they point.
        plain->setInvertedAppearance(true);
        plain->setInvertedControls(true);
        plain->setTickPosition(QSlider::TicksBothSides);
        // Qt's default page step is 10; with 1, the page keys also go one position at a time.
        plain->setPageStep(1);
        plain->setMinimumHeight((last - first) * kPixelsPerPosition + kThumbHeight);
        relay->setParent(plain);
        // valueChanged also fires when code sets the value, which is why SetSliderPosition blocks
        // signals.
        QObject::connect(plain, &QSlider::valueChanged, relay, &SliderRelay::Moved);
        QObject::connect(plain, &QSlider::sliderPressed, relay, &SliderRelay::Pressed);
        QObject::connect(plain, &QSlider::sliderReleased, relay, &SliderRelay::Released);
        slider = plain;
    }
    slider->setObjectName(name);
    slider->setFocusPolicy(Qt::StrongFocus);
    return slider;
}

// Searches direct children only, and gives null for a widget that has no relay.
SliderRelay* RelayOf(QWidget* slider) { return slider->findChild<SliderRelay*>(QString(), Qt::FindDirectChildrenOnly); }

// The cast is unchecked, so the widget must come from NewUprightSlider; this holds for
// SetSliderPosition too.
int SliderPosition(const QWidget* slider) {
    if (IsKorvane(slider)) return static_cast<int>(std::lround(slider->property("Value").toFloat()));
    return static_cast<const QSlider*>(slider)->value();
}

void SetSliderPosition(QWidget* slider, int position) {
    // Silences all signals of the slider until the function returns, so the relay emits no Moved.
    // A plain slider still repaints, since Qt updates it without using the signal.
    const QSignalBlocker block(slider);
    if (IsKorvane(slider))
        slider->setProperty("Value", static_cast<float>(position));
    else
        static_cast<QSlider*>(slider)->setValue(position);
}

}  // namespace quorvel

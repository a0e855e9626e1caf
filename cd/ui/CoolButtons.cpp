/*
 * Handles buttons whose class is known only at run time, so it works through Qt's meta-object
 * instead of a shared type. MakeCoolButton creates either kind, and the other two functions ask
 * the widget for a signal or property by name to find out which kind they hold.
 */
#include "cd/ui/CoolButtons.h"

#include <QPushButton>
#include <QVariant>

#include "foundation/Texts.h"
#include "foundation/ui/ApplyLanguage.h"
#include "loader/ControlsLoader.h"

namespace quorvel {

namespace {

constexpr char kCoolButtonClass[] = "KorvaneControlsProject.CoolButton";
constexpr int kButtonMinimumWidth = 88;
constexpr int kButtonHeight = 26;

}  // namespace

QWidget* MakeCoolButton(QWidget* parent, const QString& name, int textId, const QString& caption) {
    QWidget* button = CreateControl(QString::fromLatin1(kCoolButtonClass), parent);
    const QString text = textId > 0 ? GetText(textId) : caption;
    if (button)
        button->setProperty("Caption", text);
    else
        button = new QPushButton(text, parent);
    button->setObjectName(name);
    if (textId > 0) button->setProperty(kTextTagProperty, textId);
    button->setMinimumSize(kButtonMinimumWidth, kButtonHeight);
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    return button;
}

// The slot is a SLOT() string, so it must name a slot declared to the receiver's meta-object; a
// plain member function would not be found.
void ConnectClick(QWidget* button, QObject* receiver, const char* slot) {
    if (button->metaObject()->indexOfSignal("Click()") >= 0)
        QObject::connect(button, SIGNAL(Click()), receiver, slot);
    else
        QObject::connect(button, SIGNAL(clicked()), receiver, slot);
}

void SetButtonEnabled(QWidget* button, bool enabled) {
    if (button->metaObject()->indexOfProperty("Enabled") >= 0)
        button->setProperty("Enabled", enabled);
    else
        button->setEnabled(enabled);
}

}  // namespace quorvel

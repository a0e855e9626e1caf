/*
 * Presents a CoolButton to assistive technology as a push button: the factory wraps the widget,
 * and the wrapper answers with its accessible name, caption and access key and turns the press
 * action into a Click.
 */
#include "coolbutton/CoolButtonAccessible.h"

#include <QAccessibleWidget>

#include "coolbutton/CoolButton.h"

namespace korvane {

namespace {

class CoolButtonAccessible final : public QAccessibleWidget {
public:
    explicit CoolButtonAccessible(CoolButton* button) : QAccessibleWidget(button, QAccessible::Button) {
        addControllingSignal(QStringLiteral("Click()"));
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? Button()->PlainCaption() : name;
        }
        if (t == QAccessible::Accelerator) return Button()->AccessKey().toString(QKeySequence::NativeText);
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override {
        if (action == pressAction() && Button()->Enabled()) {
            // Queued, so doAction returns before a Click handler runs, and a button destroyed in
            // between gets no call.
            QMetaObject::invokeMethod(Button(), "Click", Qt::QueuedConnection);
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    CoolButton* Button() const { return static_cast<CoolButton*>(widget()); }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    // The class name is tested first because static_cast checks nothing; the null below leaves
    // other objects to Qt's other factories.
    if (className == QLatin1String("CoolButton") && object && object->isWidgetType())
        return new CoolButtonAccessible(static_cast<CoolButton*>(object));
    return nullptr;
}

}  // namespace

void InstallCoolButtonAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
}

}  // namespace korvane

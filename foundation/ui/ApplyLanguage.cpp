#include "foundation/ui/ApplyLanguage.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QColor>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMetaProperty>
#include <QPalette>
#include <QTabBar>
#include <QToolBar>
#include <QWidget>

#include "foundation/ProgramSettings.h"
#include "foundation/Texts.h"

namespace quorvel {

namespace {

constexpr int kMaxIdDigits = 9;
// The system colours as the owner-drawn buttons' colour properties name them when they hold numbers.
constexpr quint32 kSystemButtonTextColour = 0x80000012;
constexpr quint32 kSystemTitleTextColour = 0x80000009;

int TagId(const QObject* object) { return LeadingTextId(object->property(kTextTagProperty).toString()); }

bool IsCoolButton(const QWidget* widget) {
    const QString name = QString::fromLatin1(widget->metaObject()->className());
    return name == u"CoolButton" || name.endsWith(u"::CoolButton");
}

// Sets a colour property whichever way the control declares it: as a colour, or as a system colour number.
void SetColourProperty(QObject* object, const char* name, const QColor& colour, quint32 systemColour) {
    const int index = object->metaObject()->indexOfProperty(name);
    if (index < 0) return;
    const QMetaType type = object->metaObject()->property(index).metaType();
    if (type == QMetaType::fromType<QColor>())
        object->setProperty(name, colour);
    else
        object->setProperty(name, QVariant(systemColour));
}

// The caption font is left alone: it follows the button's own font, which gets the family like every widget.
void RestyleCoolButton(QWidget* button) {
    button->setProperty("UseUnderlineOnFocus", false);
    const QPalette palette = QApplication::palette(button);
    SetColourProperty(button, "colourTextStdColour", palette.color(QPalette::ButtonText), kSystemButtonTextColour);
    // The desktop gives no title-bar colours; its window text is what title bars show on it.
    SetColourProperty(button, "colourTextOverColour", palette.color(QPalette::WindowText), kSystemTitleTextColour);
    button->setProperty("AlwaysDrawBevel", false);
    button->setProperty("DrawSelectBox", false);
    button->setProperty("UseBevels", true);
    if (AppSettings.UseStandardButtons) button->setProperty("UsesStandardButton", true);
}

void SetCaption(QWidget* widget, const QString& text) {
    if (widget->metaObject()->indexOfProperty("Caption") >= 0)
        widget->setProperty("Caption", text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setTitle(text);
}

// Only what carries an id is relabelled: a tip that already holds its text is not blanked by a second pass.
void RelabelTabs(QTabBar* tabs) {
    for (int i = 0; i < tabs->count(); ++i) {
        if (const int id = LeadingTextId(tabs->tabData(i).toString()); id > 0) tabs->setTabText(i, GetText(id));
        if (const int id = LeadingTextId(tabs->tabToolTip(i)); id > 0) tabs->setTabToolTip(i, GetText(id));
    }
}

void RelabelToolTip(QAction* action) {
    if (const int id = LeadingTextId(action->toolTip()); id > 0) action->setToolTip(GetText(id));
}

void RelabelColumns(QAbstractItemView* view) {
    QAbstractItemModel* model = view->model();
    if (!model) return;
    for (int column = 0; column < model->columnCount(); ++column) {
        const int id = LeadingTextId(model->headerData(column, Qt::Horizontal, Qt::UserRole).toString());
        if (id > 0) model->setHeaderData(column, Qt::Horizontal, GetText(id), Qt::DisplayRole);
    }
}

void RelabelWidget(QWidget* widget, const QString& family) {
    QFont font = widget->font();
    font.setFamily(family);
    widget->setFont(font);
    if (IsCoolButton(widget)) RestyleCoolButton(widget);

    if (auto* label = qobject_cast<QLabel*>(widget)) {
        // A label without an id keeps the text its window gave it.
        if (const int id = TagId(label); id > 0) label->setText(GetText(id));
        return;
    }
    if (auto* tabs = qobject_cast<QTabBar*>(widget)) return RelabelTabs(tabs);
    if (auto* toolbar = qobject_cast<QToolBar*>(widget)) {
        for (QAction* action : toolbar->actions()) RelabelToolTip(action);
        return;
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(widget)) RelabelColumns(view);

    if (const int id = TagId(widget); id > 0) SetCaption(widget, GetText(id));
    if (const int id = LeadingTextId(widget->toolTip()); id > 0) widget->setToolTip(GetText(id));
}

// A menu item whose text is a positive number keeps it as its tag; later relabellings leave it alone.
void RelabelMenuItem(QAction* action) {
    bool ok = false;
    const int id = action->text().toInt(&ok);
    if (!ok || id <= 0) return;
    action->setProperty(kTextTagProperty, id);
    action->setText(GetText(id));
}

}  // namespace

int LeadingTextId(const QString& text) {
    const QString trimmed = text.trimmed();
    int value = 0;
    for (qsizetype i = 0; i < trimmed.size() && i < kMaxIdDigits; ++i) {
        const char16_t c = trimmed[i].unicode();
        if (c < u'0' || c > u'9') break;
        value = value * 10 + (c - u'0');
    }
    return value;
}

void ApplyLanguage(QWidget* form, const QFont* font) {
    if (!form) return;
    if (const int id = TagId(form); id > 0) form->setWindowTitle(GetText(id));
    const QString family = font ? font->family() : QApplication::font().family();
    QFont formFont = form->font();
    formFont.setFamily(family);
    form->setFont(formFont);
    for (QWidget* widget : form->findChildren<QWidget*>()) RelabelWidget(widget, family);
    for (QAction* action : form->findChildren<QAction*>()) RelabelMenuItem(action);
}

}  // namespace quorvel

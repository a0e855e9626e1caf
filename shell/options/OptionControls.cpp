/*
 * Builds the widgets of the options pages and moves values between drop-down lists and settings.
 * The Make functions create a widget under its parent, which owns it, and give it the object name
 * and, for captioned widgets, the caption id used for relabelling. The list functions work on
 * entry texts: a number is compared by reading the leading number of each entry, so ReadDecimal
 * and ReadNumber decide what counts as a match.
 */
#include "shell/options/OptionControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

#include "foundation/ui/ApplyLanguage.h"
#include "shell/options/OptionTables.h"

namespace quorvel {
namespace {

// A caption id of 0 sets no property, so the text given here stays fixed. The choice is made at
// compile time because QGroupBox has setTitle but no setText.
template <typename Widget>
Widget* Named(Widget* widget, const char* name, int textId, const QString& text) {
    widget->setObjectName(QString::fromLatin1(name));
    if (textId > 0) widget->setProperty(kTextTagProperty, textId);
    if (!text.isEmpty()) {
        if constexpr (std::is_same_v<Widget, QGroupBox>)
            widget->setTitle(text);
        else
            widget->setText(text);
    }
    return widget;
}

}  // namespace

QCheckBox* MakeCheck(QWidget* parent, const char* name, int textId, const QString& text) {
    return Named(new QCheckBox(parent), name, textId, text);
}
QRadioButton* MakeOption(QWidget* parent, const char* name, int textId, const QString& text) {
    return Named(new QRadioButton(parent), name, textId, text);
}
QLabel* MakeLabel(QWidget* parent, const char* name, int textId, const QString& text) {
    return Named(new QLabel(parent), name, textId, text);
}
QPushButton* MakeButton(QWidget* parent, const char* name, int textId, const QString& text) {
    return Named(new QPushButton(parent), name, textId, text);
}
QGroupBox* MakeGroup(QWidget* parent, const char* name, int textId, const QString& text) {
    return Named(new QGroupBox(parent), name, textId, text);
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0) edit->setMaxLength(maxLength);
    return edit;
}

QComboBox* MakeList(QWidget* parent, const char* name) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    return list;
}

namespace {

// The widest number a box takes by typing; the rules bring it back into range.
constexpr int kTypedLimit = 99999;

// Separates what can be typed from what the arrows reach. The Qt range is wide, so a value beyond
// the arrow limits can be entered and judged by the page, while steps are clamped to the limits.
// The minimum must not exceed the maximum, as std::clamp requires.
class RuleSpinBox final : public QSpinBox {
public:
    RuleSpinBox(int arrowMinimum, int arrowMaximum, bool beepAtEnds, QWidget* parent)
        : QSpinBox(parent), arrowMinimum_(arrowMinimum), arrowMaximum_(arrowMaximum), beepAtEnds_(beepAtEnds) {
        setRange(-kTypedLimit, kTypedLimit);
    }
    void stepBy(int steps) override {
        // With limits 0 to 10 and a typed 500, a step down gives 499, clamped to 10, so a single
        // step brings the value back into range. At 10 a step up changes nothing and may beep.
        const int target = std::clamp(value() + steps, arrowMinimum_, arrowMaximum_);
        if (target != value())
            setValue(target);
        else if (beepAtEnds_)
            QApplication::beep();
    }

protected:
    StepEnabled stepEnabled() const override {
        // A box that beeps at its ends keeps both arrows, so the arrow that can go no further answers.
        if (beepAtEnds_) return StepUpEnabled | StepDownEnabled;
        StepEnabled enabled = StepNone;
        if (value() < arrowMaximum_) enabled |= StepUpEnabled;
        if (value() > arrowMinimum_) enabled |= StepDownEnabled;
        return enabled;
    }

private:
    int arrowMinimum_;
    int arrowMaximum_;
    bool beepAtEnds_;
};

}  // namespace

// A new box starts at 0 even if arrowMinimum is higher, because the wide Qt range accepts 0.
QSpinBox* MakeSpin(QWidget* parent, const char* name, int arrowMinimum, int arrowMaximum, bool beepAtEnds) {
    auto* spin = new RuleSpinBox(arrowMinimum, arrowMaximum, beepAtEnds, parent);
    spin->setObjectName(QString::fromLatin1(name));
    // The rules run when a value is complete (Enter, leaving the box, an arrow step), not on every digit.
    spin->setKeyboardTracking(false);
    return spin;
}

// Adding to an empty list selects its first entry, so a stored choice has to be selected after
// this call.
void FillList(QComboBox* list, const ChoiceTable& table) {
    list->clear();
    list->addItems(table.Entries);
}

void SelectStoredEntry(QComboBox* list, const ChoiceTable& table, const QString& stored) {
    for (int i = list->count() - 1; i >= 0; --i)
        if (list->itemText(i) == stored) {
            list->setCurrentIndex(i);
            return;
        }
    // Reached for a stored rate of 0 on a list without "Auto": the MSAudio list then selects
    // 44100. A default that is not in the list either leaves nothing selected.
    list->setCurrentIndex(list->findText(table.DefaultEntry));
}

QString SampleRateText(int rate) { return rate == 0 ? QString::fromLatin1(kAutoEntry) : QString::number(rate); }

void SelectListEntryByText(QComboBox* list, const QString& text) {
    const int index = list->findText(text, Qt::MatchExactly);
    if (index >= 0) list->setCurrentIndex(index);
}

void SelectListEntryByValue(QComboBox* list, int value) {
    // A value of 0 matches "Auto", as that text reads as 0. Without a match the selection stays.
    int found = -1;
    for (int i = 0; i < list->count(); ++i)
        if (ReadNumber(list->itemText(i)) == value) found = i;
    if (found >= 0) list->setCurrentIndex(found);
}

int ListNumber(const QComboBox* list) { return ReadNumber(list->currentText()); }

double ReadDecimal(const QString& text) {
    // Takes optional blanks, a sign and plain decimal digits, and ignores the rest: " 12.5 Kb" is
    // 12.5, ".5x" is 0.5 and "1e3" is 1.
    static const QRegularExpression leading(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch match = leading.match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

int ReadNumber(const QString& text) {
    // Halves round away from zero, so 2.5 becomes 3 and -2.5 becomes -3. Larger values are cut to
    // the limits of int first, because casting a double outside them is undefined.
    const double value = std::round(ReadDecimal(text));
    if (value > 2147483647.0) return 2147483647;
    if (value < -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(value);
}

}  // namespace quorvel

#pragma once
// Building the options pages: widgets that carry their control name and caption id, the drop-down lists
// filled from tables, and reading numbers from texts the way the pages always have.

#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace quorvel {

struct ChoiceTable;

// A widget named `name` whose caption is relabelled from `textId` (0: a fixed caption `text`).
QCheckBox* MakeCheck(QWidget* parent, const char* name, int textId, const QString& text = {});
QRadioButton* MakeOption(QWidget* parent, const char* name, int textId, const QString& text = {});
QLabel* MakeLabel(QWidget* parent, const char* name, int textId, const QString& text = {});
QPushButton* MakeButton(QWidget* parent, const char* name, int textId, const QString& text = {});
QGroupBox* MakeGroup(QWidget* parent, const char* name, int textId, const QString& text = {});
QLineEdit* MakeEdit(QWidget* parent, const char* name, int maxLength = 0);
QComboBox* MakeList(QWidget* parent, const char* name);
// A number box whose arrows stop at `arrowMinimum` and `arrowMaximum`; a typed value outside them is left to
// the page's rules to correct. With `beepAtEnds`, an arrow that can go no further beeps.
QSpinBox* MakeSpin(QWidget* parent, const char* name, int arrowMinimum, int arrowMaximum, bool beepAtEnds = false);

// Fills a list from a table.
void FillList(QComboBox* list, const ChoiceTable& table);
// Selects the stored text, searching from the last entry to the first, else the table's default entry.
void SelectStoredEntry(QComboBox* list, const ChoiceTable& table, const QString& stored);
// The stored sample rate: "Auto" for 0, else its number's text.
QString SampleRateText(int rate);
// The first entry equal to `text` is selected; nothing when none is.
void SelectListEntryByText(QComboBox* list, const QString& text);
// The entry whose number equals `value` is selected (the last such entry wins).
void SelectListEntryByValue(QComboBox* list, int value);
// The chosen entry's number; "Auto" and texts that are no number read as 0.
int ListNumber(const QComboBox* list);

// The leading decimal number of a text ("12 Kb" is 12, "abc" is 0), rounded to a whole number.
int ReadNumber(const QString& text);
double ReadDecimal(const QString& text);

}  // namespace quorvel

#pragma once
// One page of the options dialog: it builds its controls, fills them from AppSettings when the dialog loads,
// and copies them back when the dialog applies.

#include <QWidget>

namespace quorvel {

class frmOptions;

class OptionsPage : public QWidget {
    Q_OBJECT
public:
    OptionsPage(frmOptions& form, const char* name, QWidget* parent);
    virtual void Load() = 0;
    virtual void Apply() = 0;

protected:
    frmOptions& form_;
};

// The page's widget inside a scroll area, so a page taller than the screen still fits.
QWidget* ScrollablePage(QWidget* page);

}  // namespace quorvel

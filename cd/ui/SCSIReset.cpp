/*
 * Asks for an adapter, a target id and a LUN, and hands the three typed texts to ResetFromTexts
 * when the reset button is clicked. The outcome comes back as a text and is shown in a message
 * box. The dialog itself does not interpret the numbers.
 */
#include "cd/ui/SCSIReset.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "audio/ui/SuiteControls.h"
#include "cd/dialogs/DriveDialogs.h"
#include "foundation/ProgramSettings.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "foundation/ui/ApplyLanguage.h"
#include "foundation/ui/FlatLook.h"

namespace quorvel {

namespace {

constexpr char kCaption[] = "Quorvel! Reset SCSI BUS";
// Adapter, target and LUN numbers are small; three digits hold any of them.
constexpr int kAddressDigits = 3;
constexpr int kAddressBoxWidth = 56;

}  // namespace

SCSIReset::SCSIReset(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SCSIReset"));
    setWindowTitle(QString::fromLatin1(kCaption));
    auto* address = new QGridLayout;
    const char* labels[] = {"Adapt.", "ID", "Lun"};
    // The index ties everything together: it is the grid column, the place in text1_ and the
    // suffix of the box's name, while label names count from 1. Command1_Click relies on the order
    // adapter, ID, LUN.
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromLatin1(labels[i]), this);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        text1_[static_cast<std::size_t>(i)] = new QLineEdit(QStringLiteral("0"), this);
        QLineEdit* box = text1_[static_cast<std::size_t>(i)];
        box->setObjectName(QStringLiteral("Text1_%1").arg(i));
        // This limits the length alone; letters can still be typed, and the text is passed on as
        // it stands.
        box->setMaxLength(kAddressDigits);
        box->setAlignment(Qt::AlignRight);
        box->setFixedWidth(kAddressBoxWidth);
        label->setBuddy(box);
        address->addWidget(label, 0, i, Qt::AlignHCenter);
        address->addWidget(box, 1, i, Qt::AlignHCenter);
    }
    // Text id 0 gives the button a fixed caption that ApplyLanguage does not change, unlike the
    // cancel button.
    QWidget* reset = MakeCoolButton(this, QStringLiteral("Command1"), 0, QStringLiteral("SCSI Reset"));
    QWidget* cancel = MakeCoolButton(this, QStringLiteral("Command2"), kTextCancel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(reset);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(address);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ConnectClick(reset, this, SLOT(Command1_Click()));
    ConnectClick(cancel, this, SLOT(Command2_Click()));
}

SCSIReset::~SCSIReset() = default;

void SCSIReset::showEvent(QShowEvent* event) {
    ApplyLanguage(this);
    if (AppSettings.General.UseFlatControls && !flat_) {
        MakeFormFlat(this);
        flat_ = true;
    }
    QDialog::showEvent(event);
}

// Undoes the flat look only if showEvent applied it, which keeps the two calls paired across
// repeated shows.
void SCSIReset::hideEvent(QHideEvent* event) {
    if (flat_) {
        UndoFormFlat(this);
        flat_ = false;
    }
    QDialog::hideEvent(event);
}

// The result text is shown with the same icon whatever it says. The dialog stays open afterwards,
// so another address can be tried.
void SCSIReset::Command1_Click() {
    const QString result = ResetFromTexts(text1_[0]->text(), text1_[1]->text(), text1_[2]->text());
    CurrentUserQuestions().ShowMessage(windowTitle(), result, MessageIcon::Information);
}

void SCSIReset::Command2_Click() { reject(); }

}  // namespace quorvel

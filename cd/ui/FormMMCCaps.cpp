/*
 * Shows a drive's capabilities as a two-column list and sizes the dialog to fit them.
 * UpdateInfoCurrentDrive queries the drive and passes the answer to ShowCapabilities, which turns
 * its text form into rows. Showing and hiding the dialog applies and removes the flat look, with
 * flat_ recording whether it is on.
 */
#include "cd/ui/FormMMCCaps.h"

#include <QHeaderView>

#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "audio/ui/SuiteControls.h"
#include "cd/dialogs/DriveDialogs.h"
#include "cd/drives/DriveLayer.h"
#include "foundation/ProgramSettings.h"
#include "foundation/Texts.h"
#include "foundation/ui/ApplyLanguage.h"
#include "foundation/ui/FlatLook.h"

namespace quorvel {

namespace {

constexpr int kTextCaption = 1329;
// Room beside a column's widest text (180 twips) and around both columns (690 twips).
constexpr int kColumnRoom = 12;
constexpr int kListRoom = 46;
constexpr int kMinimumListHeight = 240;
constexpr int kMaximumListHeight = 600;

}  // namespace

FormMMCCaps::FormMMCCaps(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormMMCCaps"));
    setProperty(kTextTagProperty, kTextCaption);
    setWindowTitle(GetText(kTextCaption));
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("LVCapabilities"));
    list_->setColumnCount(2);
    list_->setHeaderLabels({QStringLiteral("Capability"), QStringLiteral("Value")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setMinimumHeight(kMinimumListHeight);
    close_ = MakeCoolButton(this, QStringLiteral("Command1"), kTextAccept);
    close_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);  // as wide as the list
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addWidget(close_);
    ConnectClick(close_, this, SLOT(Command1_Click()));
}

FormMMCCaps::~FormMMCCaps() = default;

void FormMMCCaps::UpdateInfoCurrentDrive() { ShowCapabilities(ASPIGetMMCCapabilities()); }

void FormMMCCaps::ShowCapabilities(const MMCCapabilities& caps) {
    list_->clear();
    // The list has been cleared by now, so invalid capabilities leave it empty and the dialog at
    // its earlier size.
    if (!caps.Valid) return;
    const QStringList lines = Return_MMC_AS_Text(caps).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        // The line splits at its first colon, so further colons stay in the value: "A: 1:2"
        // becomes "A" and "1:2". A line without a colon fills the first column alone.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        auto* row = new QTreeWidgetItem(list_);
        row->setText(0, colon < 0 ? line : line.left(colon));
        row->setText(1, colon < 0 ? QString() : line.mid(colon + 1).trimmed());
    }
    int width = kListRoom;
    for (int column = 0; column < 2; ++column) {
        list_->resizeColumnToContents(column);
        list_->setColumnWidth(column, list_->columnWidth(column) + kColumnRoom);
        width += list_->columnWidth(column);
    }
    // With columns 212 and 92 pixels wide, the minimum is 46 + 212 + 92 = 350.
    list_->setMinimumWidth(width);
    // Tall enough for every row, so the list reads without scrolling on any usual screen.
    const int rowHeight = list_->visualItemRect(list_->topLevelItem(0)).height();
    // Row heights are uniform, so the first row's height stands for all. A 24 pixel header, 30
    // rows of 18 and a 1 pixel frame need 24 + 540 + 2 = 566; 40 rows would need 746 and are held
    // to 600, where the list scrolls.
    const int allRows =
        list_->header()->sizeHint().height() + rowHeight * list_->topLevelItemCount() + 2 * list_->frameWidth();
    list_->setMinimumHeight(std::clamp(allRows, kMinimumListHeight, kMaximumListHeight));
    adjustSize();
}

void FormMMCCaps::showEvent(QShowEvent* event) {
    ApplyLanguage(this);
    if (AppSettings.General.UseFlatControls && !flat_) {
        MakeFormFlat(this);
        flat_ = true;
    }
    QDialog::showEvent(event);
}

void FormMMCCaps::hideEvent(QHideEvent* event) {
    // Tests flat_ rather than the setting, so the look is undone even if the setting was switched
    // off while the dialog was open.
    if (flat_) {
        UndoFormFlat(this);
        flat_ = false;
    }
    QDialog::hideEvent(event);
}

void FormMMCCaps::Command1_Click() { accept(); }

}  // namespace quorvel

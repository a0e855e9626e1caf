/*
 * Lets the user pick the encoder, the output folder and what happens to files around a
 * compression. Choosing an encoder is announced through SoftwareChosen, both for a user's pick and
 * while Load fills the list, so a listener connected before Load learns the stored encoder without
 * asking. The other controls are only copied between the settings and the page.
 */
#include "shell/options/CompressionPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/ProgramSettings.h"
#include "foundation/Texts.h"
#include "foundation/ui/DesktopActions.h"
#include "shell/options/OptionControls.h"
#include "shell/options/OptionTables.h"
#include "shell/options/OptionsHost.h"

namespace quorvel {

CompressionPage::CompressionPage(frmOptions& form, QWidget* parent) : OptionsPage(form, "FrameOption(3)", parent) {
    software_ = MakeList(this, "ComboCompressSoft");
    outPath_ = MakeEdit(this, "TextCompOutPath");
    auto* browse = MakeButton(this, "ButCompBrowseOut", 1120);
    deleteAfter_ = MakeCheck(this, "CheckCompDeleteAfter", 1160);
    newDir_ = MakeCheck(this, "CheckCompNewDir", 1249);
    auto* tags = MakeButton(this, "ButCompID3Auto", 1031);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeLabel(this, "lblCompressSoft", 1124));
    auto* softwareRow = new QHBoxLayout;
    softwareRow->addWidget(software_);
    softwareRow->addStretch();
    layout->addLayout(softwareRow);
    layout->addWidget(MakeLabel(this, "lblCompOutPath", 1157));
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(outPath_, 1);
    pathRow->addWidget(browse);
    layout->addLayout(pathRow);
    layout->addWidget(deleteAfter_);
    layout->addWidget(newDir_);
    layout->addWidget(MakeLabel(this, "lblCompID3Auto", 1161));
    auto* tagRow = new QHBoxLayout;
    tagRow->addWidget(tags);
    tagRow->addStretch();
    layout->addLayout(tagRow);
    layout->addStretch();

    connect(software_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Clearing the list reports index -1, which has no encoder name to pass on.
        if (index >= 0) emit SoftwareChosen(software_->itemText(index));
    });
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString folder = BrowseForFolder(window(), GetText(1157), outPath_->text().trimmed());
        // An empty result means no folder was picked, and the path in the box stays.
        if (!folder.isEmpty()) outPath_->setText(folder);
    });
    // The tag-defaults dialog stores its own settings on its OK, so this dialog's Cancel does not undo them.
    connect(tags, &QPushButton::clicked, this, [this] { CurrentOptionsHost().ShowTagDefaults(window()); });
}

void CompressionPage::Load() {
    const CompressionSettings& c = AppSettings.Compression;
    outPath_->setText(c.DestinationPath);
    software_->clear();
    // These names are both the text shown and the value stored in UsingSoftware, so changing one
    // would stop existing settings from matching. The first entry added to an empty list becomes
    // current by itself, so listeners can hear "Windows" before the stored encoder; the last
    // announcement is the one that counts.
    for (const char* name :
         {"Windows", "L3Enc", "MP3Enc", "BladeDLL", "Psytel MP4", "MSAudio", "XingMP3", "LameDLL", "Ogg Vorbis"})
        software_->addItem(QString::fromLatin1(name));
    // A stored name that is not in the list gives -1: nothing is selected and SoftwareChosen stays
    // silent.
    software_->setCurrentIndex(software_->findText(c.UsingSoftware, Qt::MatchExactly));
    deleteAfter_->setChecked(c.DeleteAfterCompression);
    newDir_->setChecked(c.NewDirAlbum);
}

void CompressionPage::Apply() {
    CompressionSettings& c = AppSettings.Compression;
    c.DestinationPath = outPath_->text().trimmed();
    c.UsingSoftware = software_->currentText();
    c.DeleteAfterCompression = deleteAfter_->isChecked();
    c.NewDirAlbum = newDir_->isChecked();
}

}  // namespace quorvel

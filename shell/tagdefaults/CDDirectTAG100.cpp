/*
 * Edits the default tags for ripped tracks directly in AppSettings.AutoTag, with no working copy.
 * The constructor builds the rows, loads the settings and applies the tagging switch; after that
 * RefreshFields carries settings to the boxes and Store carries the boxes back. Store runs when a
 * text box is left and on acceptance, so cancelling closes the dialog without taking back what was
 * already stored. Buttons and keys meet in Accept and CancelDialog, and the latter sets the flag
 * that DialogCancelled reports.
 */
#include "shell/tagdefaults/CDDirectTAG100.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "audio/mpeg/GenreTable.h"
#include "audio/ui/SuiteControls.h"
#include "cd/disc/CurrentDisc.h"
#include "foundation/ProgramSettings.h"
#include "foundation/Texts.h"
#include "foundation/ui/ApplyLanguage.h"
#include "foundation/ui/FlatLook.h"
#include "os/QuorvelVersion.h"
#include "shell/pages/cdripper/ButtonRelay.h"

namespace quorvel {

namespace {

constexpr int kCaption = 1161;
// The index here is the field number throughout: text_, auto_, the ID3AutoTAG and ID3AutoAuto
// settings and AutomaticValue share the order title, artist, album, comment, year. A change of
// order has to be made in all of them.
constexpr int kLabels[CDDirectTAG100::kFieldCount] = {1503, 1504, 1505, 1506, 1507};
constexpr int kTextAutomatic = 1513;
constexpr int kTextStyle = 1508;
constexpr int kTextDontTag = 1246;
constexpr int kTextAcceptButton = 1066;
constexpr int kTextCancelButton = 1065;
constexpr int kMaxText = 255;
constexpr int kYearIndex = 4;

}  // namespace

CDDirectTAG100::CDDirectTAG100(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("CDDirectTAG100"));
    setProperty(kTextTagProperty, kCaption);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int i = 0; i < kFieldCount; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("LabelTAG_%1").arg(i));
        label->setProperty(kTextTagProperty, kLabels[i]);
        text_[i] = new QLineEdit(this);
        text_[i]->setObjectName(QStringLiteral("TextTAG_%1").arg(i));
        text_[i]->setMaxLength(kMaxText);
        text_[i]->setMinimumWidth(220);
        label->setBuddy(text_[i]);
        auto_[i] = new QCheckBox(this);
        auto_[i]->setObjectName(QStringLiteral("CheckAuto_%1").arg(i));
        auto_[i]->setProperty(kTextTagProperty, kTextAutomatic);
        grid->addWidget(label, i, 0);
        grid->addWidget(text_[i], i, 1);
        grid->addWidget(auto_[i], i, 2);
        // clicked comes from the user's clicks and not from setChecked, so loading the ticks below
        // does not start RefreshFields.
        connect(auto_[i], &QCheckBox::clicked, this, &CDDirectTAG100::RefreshFields);
        // A text is kept as soon as the box is left, even when the dialog is then cancelled.
        connect(text_[i], &QLineEdit::editingFinished, this, &CDDirectTAG100::Store);
    }
    auto* genreLabel = new QLabel(this);
    genreLabel->setObjectName(QStringLiteral("LabelEstilo"));
    genreLabel->setProperty(kTextTagProperty, kTextStyle);
    genre_ = new QComboBox(this);
    genre_->setObjectName(QStringLiteral("ComboEstilo"));
    genreLabel->setBuddy(genre_);
    grid->addWidget(genreLabel, kFieldCount, 0);
    grid->addWidget(genre_, kFieldCount, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    dontTag_ = new QCheckBox(this);
    dontTag_->setObjectName(QStringLiteral("CheckDontTAG"));
    dontTag_->setProperty(kTextTagProperty, kTextDontTag);
    layout->addWidget(dontTag_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = MakeCoolButton(this, QStringLiteral("CancelBut"), kTextCancelButton);
    ok_ = MakeCoolButton(this, QStringLiteral("OKBut"), kTextAcceptButton);
    buttons->addWidget(cancel_);
    buttons->addWidget(ok_);
    layout->addLayout(buttons);
    // Hidden until SetCancelButtonVisible shows it. Esc cancels even then, because keyPressEvent
    // calls CancelDialog itself.
    cancel_->hide();
    new ButtonRelay(ok_, [this] { Accept(); });
    new ButtonRelay(cancel_, [this] { CancelDialog(); });
    connect(dontTag_, &QCheckBox::clicked, this, &CDDirectTAG100::DontTagClicked);

    // Load.
    ApplyLanguage(this);
    setWindowTitle(GetText(kCaption));
    const GenreTable& genres = Genres();
    for (const QString& name : genres.Names) genre_->addItem(name);
    const int style = AppSettings.AutoTag.ID3AutoStyle;
    // Place 0 of EntryOf means no genre, so a saved genre is looked up one higher: 17 reads
    // EntryOf[18], while -1 or a number from kGenreCount up selects EntryOf[0].
    genre_->setCurrentIndex(style >= 0 && style < kGenreCount ? genres.EntryOf[static_cast<std::size_t>(style + 1)]
                                                              : genres.EntryOf[0]);
    const AutoTagSettings& tags = AppSettings.AutoTag;
    for (int i = 0; i < kFieldCount; ++i) {
        auto_[i]->setChecked(tags.ID3AutoAuto[static_cast<std::size_t>(i)]);
        // Needed when tagging is off: DontTagClicked then skips RefreshFields, and the fixed texts
        // would stay blank.
        if (!auto_[i]->isChecked()) text_[i]->setText(tags.ID3AutoTAG[static_cast<std::size_t>(i)]);
    }
    dontTag_->setChecked(!tags.AutoTAG);
    // setChecked sent no clicked signal, so the enabled states are set by this direct call.
    DontTagClicked();
    if (AppSettings.General.UseFlatControls) MakeFormFlat(this);
}

CDDirectTAG100::~CDDirectTAG100() {
    // Must happen in this body, while the child widgets still exist; the base class deletes them
    // afterwards.
    if (AppSettings.General.UseFlatControls) UndoFormFlat(this);
}

void CDDirectTAG100::SetCancelButtonVisible(bool visible) { cancel_->setVisible(visible); }

// Title and artist are taken from track 1. While the disc has no tracks, fields 0 to 2 give their
// own label text instead, and an index outside 0 to 4 gives an empty string.
QString CDDirectTAG100::AutomaticValue(int index) {
    const AlbumRecord& disc = CurrentDisc;
    switch (index) {
        case 0:
            return disc.TrackCount > 0 ? GetTrackSongTitle(disc, 1) : GetText(kLabels[0]);
        case 1:
            return disc.TrackCount > 0 ? GetTrackArtist(disc, 1) : GetText(kLabels[1]);
        case 2:
            return disc.TrackCount > 0 ? disc.AlbumTitle : GetText(kLabels[2]);
        case 3:
            // The minor version is padded to two digits, so 3 and 5 become "3.05".
            return QStringLiteral("%1 %2.%3")
                .arg(QStringLiteral(QUORVEL_PRODUCT_NAME))
                .arg(QUORVEL_VERSION_MAJOR)
                .arg(QUORVEL_VERSION_MINOR, 2, 10, QLatin1Char('0'));
        case kYearIndex:
            return QString::number(QDate::currentDate().year());
        default:
            return {};
    }
}

void CDDirectTAG100::DontTagClicked() {
    const bool off = dontTag_->isChecked();
    // This reaches every child, so switching tagging back on also enables the text boxes of
    // automatic fields; RefreshFields has to follow to disable those again.
    for (QWidget* w : findChildren<QWidget*>()) w->setEnabled(!off);
    if (off) {
        for (QWidget* w : {static_cast<QWidget*>(dontTag_), ok_, cancel_}) w->setEnabled(true);
        for (QWidget* w : {ok_, cancel_}) SetButtonEnabled(w, true);
    } else {
        RefreshFields();
    }
}

void CDDirectTAG100::RefreshFields() {
    const AutoTagSettings& tags = AppSettings.AutoTag;
    for (int i = 0; i < kFieldCount; ++i) {
        const bool automatic = auto_[i]->isChecked();
        const QSignalBlocker block(text_[i]);
        // A fixed text is reloaded from the settings, not kept from the box, so typed text lasts
        // only if Store ran before. The blocker lives to the end of the pass and also covers
        // setEnabled, so a focus change cannot trigger Store halfway through the loop.
        text_[i]->setText(automatic ? AutomaticValue(i) : tags.ID3AutoTAG[static_cast<std::size_t>(i)]);
        text_[i]->setEnabled(!automatic);
    }
}

// Writes the whole dialog, not just the box that was left: ticks, texts, genre and the tagging
// switch.
void CDDirectTAG100::Store() {
    AutoTagSettings& tags = AppSettings.AutoTag;
    for (int i = 0; i < kFieldCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        tags.ID3AutoAuto[k] = auto_[i]->isChecked();
        // An automatic value is not saved, so the earlier fixed text survives and returns when the
        // box is unticked.
        if (!tags.ID3AutoAuto[k]) tags.ID3AutoTAG[k] = text_[i]->text().trimmed();
    }
    // currentIndex is -1 when nothing is selected, which would be an invalid place in NumberOf.
    const int entry = std::max(0, genre_->currentIndex());
    const int number = Genres().NumberOf[static_cast<std::size_t>(entry)];
    // Reverses the shift made on loading: number 18 is saved as 17, and 0 as kNoGenre.
    tags.ID3AutoStyle = number == 0 ? kNoGenre : number - 1;
    tags.AutoTAG = !dontTag_->isChecked();
}

void CDDirectTAG100::Accept() {  // NOLINT(bugprone-virtual-near-miss)
    Store();
    accept();
}

void CDDirectTAG100::keyPressEvent(QKeyEvent* event) {
    // The buttons are not push buttons, so the dialog's own default-button and Esc handling would bypass
    // them: Esc would close without the extraction learning of it, and Enter would do nothing.
    const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        Accept();
        return;
    }
    if (plain && event->key() == Qt::Key_Escape) {
        CancelDialog();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CDDirectTAG100::CancelDialog() {
    // Set before reject, whose signals may lead a listener to ask DialogCancelled at once.
    cancelled_ = true;
    reject();
}

}  // namespace quorvel

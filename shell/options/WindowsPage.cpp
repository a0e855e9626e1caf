/*
 * Lets the user pick a Windows ACM codec, one of its format types and an exact format, together
 * with the output extension. The choice runs down a chain: selecting a codec makes CodecRule
 * enumerate its formats into catalog_, selecting a type makes FormatRule list that type's formats,
 * and the format found there decides which extensions are offered. Load starts the chain by
 * selecting a codec while loading_ is set, so that the stored type is preferred. Apply copies the
 * final choice from catalog_ into the settings.
 */
#include "shell/options/WindowsPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/ProgramSettings.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "foundation/ui/frmNotify.h"
#include "shell/options/EncoderPageParts.h"
#include "shell/options/OptionControls.h"
#include "shell/options/frmOptions.h"

namespace quorvel {
namespace {

// Wave format tag for MPEG Layer 3 (0x55); it decides whether the mp3 extension is offered.
constexpr int kMpegLayer3Tag = 85;

}  // namespace

// Signals are connected last, after the controls exist. No handler is attached to formats_, so
// picking another exact format leaves the extension alone.
WindowsPage::WindowsPage(frmOptions& form, QWidget* parent) : OptionsPage(form, "frmCompression(0)", parent) {
    codecs_ = MakeList(this, "ComboWinCodecsNames");
    tags_ = MakeList(this, "ComboWinCodecFormats");
    formats_ = MakeList(this, "ComboWinFormatCombinations");
    extension_ = MakeList(this, "ComboACMExtension");
    extension_->setEditable(true);
    auto* qualityFrame = MakeGroup(this, "FrameACMQuality", 1181);
    quality_[0] = MakeOption(qualityFrame, "OptACMQuality(0)", 1300);
    quality_[1] = MakeOption(qualityFrame, "OptACMQuality(1)", 1301);
    auto* qualityRow = new QVBoxLayout(qualityFrame);
    qualityRow->addWidget(quality_[0]);
    qualityRow->addWidget(quality_[1]);
    onTheFly_ = MakeCheck(this, "CheckACMOnTheFly", 1245);
    info_ = MakeButton(this, "ButACMInfo", 1280);
    // The program path controls the other command-line pages have are never shown here.
    for (const char* name : {"TextCompPath(0)", "ButCompBrowse(0)", "ButCompLocate(0)"}) {
        auto* hidden = new QWidget(this);
        hidden->setObjectName(QString::fromLatin1(name));
        hidden->hide();
    }

    auto* layout = new QGridLayout(this);
    layout->addWidget(MakeLabel(this, "lblWinCodecs", 1607), 0, 0);
    layout->addWidget(codecs_, 0, 1, 1, 2);
    layout->addWidget(MakeLabel(this, "lblWinFormats", 1608), 1, 0);
    layout->addWidget(tags_, 1, 1, 1, 2);
    layout->addWidget(MakeLabel(this, "lblWinCombinations", 1609), 2, 0);
    layout->addWidget(formats_, 2, 1, 1, 2);
    layout->addWidget(MakeLabel(this, "lblACMExtension", 1610), 3, 0);
    layout->addWidget(extension_, 3, 1);
    layout->addWidget(info_, 0, 3);
    layout->addWidget(qualityFrame, 4, 0, 1, 2);
    layout->addWidget(onTheFly_, 5, 0, 1, 3);
    auto* infoGrid = new QGridLayout;
    MakeVersionLines(this, 0, QStringLiteral("https://www.quorvel.example/encoders/codecs"), infoGrid, 0);
    layout->addLayout(infoGrid, 6, 0, 1, 4);
    layout->setRowStretch(7, 1);
    layout->setColumnStretch(2, 1);

    connect(codecs_, &QComboBox::currentIndexChanged, this, [this] { CodecRule(); });
    connect(tags_, &QComboBox::currentIndexChanged, this, [this] { FormatRule(); });
    // textEdited is raised by typing but not by setEditText, so extensions set by the page itself
    // are not taken for custom ones.
    connect(extension_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) { ExtensionEdited(t); });
    connect(extension_->lineEdit(), &QLineEdit::editingFinished, this, [this] { ExtensionValidated(); });
    connect(info_, &QPushButton::clicked, this, [this] {
        if (codecs_->currentIndex() < 0) return;
        CurrentUserQuestions().ShowMessage(GetText(1280),
                                           ACMGetDriverDescription(ACMGetDriverHandle(codecs_->currentIndex())),
                                           MessageIcon::Information);
    });
}

// 1-based type number, 0 when none is selected; subtract 1 to index catalog_.Formats.
int WindowsPage::ChosenTag() const { return tags_->currentIndex() + 1; }

// Reads the settings, lists the installed codecs and selects one, which fills the other lists
// through CodecRule and FormatRule.
void WindowsPage::Load() {
    const ACMSettings& s = AppSettings.Compression.ACM;
    extension_->clear();
    extension_->addItems({QStringLiteral("raw"), QStringLiteral("wav")});
    // Stays set until the end, as CodecRule runs inside the setCurrentIndex calls below and needs
    // to know that the stored type applies.
    loading_ = true;
    quality_[s.Quality == 1 ? 1 : 0]->setChecked(true);
    onTheFly_->setChecked(s.OnTheFly);
    ACMInitialize();
    const int n = ACMGetDriversCount();
    QProgressBar* progress = nullptr;
    // The loading box is optional; without one the codecs are listed with no progress shown.
    if (frmNotify* box = form_.LoadingBox()) progress = box->ProgressBar();
    if (progress) progress->setRange(0, n);
    int remembered = -1;
    bool exact = false;
    codecs_->blockSignals(true);
    codecs_->clear();
    for (int i = 0; i < n; ++i) {
        if (progress) {
            progress->setValue(i + 1);
            // The loop does not return to the event loop, so the bar is painted at once.
            progress->repaint();
        }
        const QString name = ACMGetDriverName(ACMGetDriverHandle(i));
        // Rows have to stay in driver order, because the row number is later passed to
        // ACMGetDriverHandle.
        codecs_->addItem(name);
        // After an exact match the loop only adds the remaining names. Until then, the last name
        // containing MPEG is kept as a substitute: with the stored codec absent and MPEG drivers
        // in rows 2 and 4, row 4 is selected.
        if (exact) continue;
        if (name == s.Codec) {
            remembered = i;
            exact = true;
        } else if (name.toUpper().contains(QLatin1String("MPEG"))) {
            remembered = i;
        }
    }
    // The first added entry became current while signals were blocked. Resetting to -1 makes
    // selecting row 0 a change too, so CodecRule runs.
    codecs_->setCurrentIndex(-1);
    codecs_->blockSignals(false);
    if (remembered >= 0)
        codecs_->setCurrentIndex(remembered);
    else if (codecs_->count() > 0)
        codecs_->setCurrentIndex(0);
    // wav, raw and mp3 in any letter case are not custom, which lets the page swap them when the
    // format changes. Another extension is remembered as the user's own.
    const QString upper = s.Extension.toUpper();
    customExtension_ = (upper == QLatin1String("WAV") || upper == QLatin1String("RAW") || upper == QLatin1String("MP3"))
                           ? QString()
                           : s.Extension;
    if (extension_->currentText().isEmpty()) extension_->setEditText(s.Extension);
    // With no drivers there is nothing to choose, so the whole set of controls is disabled.
    if (n == 0)
        for (QWidget* w : std::initializer_list<QWidget*>{codecs_, tags_, formats_, extension_, quality_[0],
                                                          quality_[1], onTheFly_, info_})
            w->setEnabled(false);
    loading_ = false;
}

// Reads the formats of the selected codec into catalog_ and rebuilds the type list, whose
// selection then runs FormatRule.
void WindowsPage::CodecRule() {
    const int codec = codecs_->currentIndex();
    if (codec < 0) return;
    // Emptied first so that no entries of the previous codec remain.
    catalog_ = {};
    ACMEnumDriverFormats(ACMGetDriverHandle(codec), catalog_);
    tags_->blockSignals(true);
    tags_->clear();
    int stored = -1;
    for (int i = 0; i < static_cast<int>(catalog_.Tags.size()); ++i) {
        tags_->addItem(catalog_.Tags[static_cast<std::size_t>(i)].Name);
        if (catalog_.Tags[static_cast<std::size_t>(i)].Name == AppSettings.Compression.ACM.Format) stored = i;
    }
    // Again reset to -1, so that the selection below raises a signal even for row 0.
    tags_->setCurrentIndex(-1);
    tags_->blockSignals(false);
    // The stored type is used only while loading. When the user changes the codec, the second type
    // is selected if there are two or more, otherwise the single one. With no types FormatRule
    // does not run, so the old formats are cleared here.
    if (loading_ && stored >= 0)
        tags_->setCurrentIndex(stored);
    else if (tags_->count() > 0)
        tags_->setCurrentIndex(tags_->count() >= 2 ? 1 : 0);
    else
        formats_->clear();
}

// Lists the exact formats of the selected type and selects the stored one by name, or the first if
// none matches. If several share that name, the last one wins.
void WindowsPage::FormatRule() {
    const int tag = ChosenTag();
    formats_->clear();
    // Covers both no selection, where the tag is 0, and a type without a format list.
    if (tag < 1 || tag > static_cast<int>(catalog_.Formats.size())) {
        UpdateACMExtensionList(FormatKind::Other);
        return;
    }
    const std::vector<ACMFormatEntry>& formats = catalog_.Formats[static_cast<std::size_t>(tag - 1)];
    int chosen = 0;
    for (int i = 0; i < static_cast<int>(formats.size()); ++i) {
        formats_->addItem(formats[static_cast<std::size_t>(i)].Name);
        if (formats[static_cast<std::size_t>(i)].Name == AppSettings.Compression.ACM.Config) chosen = i;
    }
    if (formats.empty()) {
        UpdateACMExtensionList(FormatKind::Other);
        return;
    }
    formats_->setCurrentIndex(chosen);
    // The extension follows the entry selected here, not the type as a whole.
    UpdateACMExtensionList(formats[static_cast<std::size_t>(chosen)].FormatTag == kMpegLayer3Tag ? FormatKind::Mp3
                                                                                                 : FormatKind::Other);
}

// Keeps mp3 in the extension list only while the format is MPEG Layer 3. Finding it there
// therefore tells that the previous format was one too.
void WindowsPage::UpdateACMExtensionList(FormatKind kind) {
    const int mp3 = extension_->findText(QStringLiteral("mp3"), Qt::MatchFixedString);
    if (mp3 >= 0) {
        if (kind == FormatKind::Other) {
            extension_->removeItem(mp3);
            // An extension the user typed is kept; otherwise the text returns to wav.
            if (customExtension_.isEmpty()) extension_->setEditText(QStringLiteral("wav"));
        } else {
            extension_->setEditText(QStringLiteral("mp3"));
        }
        return;
    }
    if (kind == FormatKind::Mp3) {
        extension_->addItem(QStringLiteral("mp3"));
        if (customExtension_.isEmpty()) extension_->setEditText(QStringLiteral("mp3"));
    }
    // With mp3 not listed before, an empty box gets wav as its default.
    if (extension_->currentText().isEmpty()) extension_->setEditText(QStringLiteral("wav"));
}

// Drops a leading dot, so ".ogg" becomes "ogg" and the caret moves from 4 to 3. The result is
// remembered as the custom extension; clearing the box forgets it, and the defaults apply again.
void WindowsPage::ExtensionEdited(const QString& text) {
    QString cleaned = text;
    if (cleaned.startsWith(QLatin1Char('.'))) {
        const int caret = extension_->lineEdit()->cursorPosition();
        cleaned.remove(0, 1);
        extension_->setEditText(cleaned);
        extension_->lineEdit()->setCursorPosition(std::max(0, caret - 1));
    }
    customExtension_ = cleaned;
}

// Acts only when the box is left blank. The type's first format decides which default is offered,
// then CodecRule enumerates the codec again and rebuilds the lists.
void WindowsPage::ExtensionValidated() {
    if (!extension_->currentText().trimmed().isEmpty()) return;
    const int tag = ChosenTag();
    FormatKind kind = FormatKind::Other;
    if (tag >= 1 && tag <= static_cast<int>(catalog_.Formats.size()) &&
        !catalog_.Formats[static_cast<std::size_t>(tag - 1)].empty() &&
        catalog_.Formats[static_cast<std::size_t>(tag - 1)].front().FormatTag == kMpegLayer3Tag)
        kind = FormatKind::Mp3;
    UpdateACMExtensionList(kind);
    CodecRule();
}

// Without drivers or format types the stored codec choice stays untouched, while quality and
// on-the-fly are saved either way.
void WindowsPage::Apply() {
    ACMSettings& s = AppSettings.Compression.ACM;
    if (ACMGetDriversCount() >= 1 && tags_->count() > 0) {
        s.DriverHandle = ACMGetDriverHandle(codecs_->currentIndex());
        const int tag = ChosenTag();
        const int format = formats_->currentIndex();
        // Both indexes are checked because a type can have no formats; the tag, wave format and
        // format name then keep their old values.
        if (tag >= 1 && tag <= static_cast<int>(catalog_.Formats.size()) && format >= 0 &&
            format < static_cast<int>(catalog_.Formats[static_cast<std::size_t>(tag - 1)].size())) {
            const ACMFormatEntry& entry =
                catalog_.Formats[static_cast<std::size_t>(tag - 1)][static_cast<std::size_t>(format)];
            s.FormatTag = entry.FormatTag;
            s.WaveFormat = entry.WaveFormat;
            // Latin-1 gives each byte the character with the same code, so the byte values survive
            // as text.
            s.FormatName = QString::fromLatin1(entry.ExtraBytes);
        }
        // Load, CodecRule and FormatRule find the choice again by these names, so they have to be
        // stored exactly as listed.
        s.Codec = codecs_->currentText();
        s.Format = tags_->currentText();
        s.Config = formats_->currentText();
        s.Extension = extension_->currentText();
    }
    s.Quality = quality_[1]->isChecked() ? 1 : 0;
    s.OnTheFly = onTheFly_->isChecked();
}

}  // namespace quorvel

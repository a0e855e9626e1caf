#include "shell/pages/tageditor/TagEditorPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include "audio/files/AudioFile.h"
#include "audio/mpeg/GenreTable.h"
#include "foundation/FileChecks.h"
#include "foundation/FileNames.h"
#include "foundation/Paths.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SettingsStore.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "foundation/ui/DesktopActions.h"
#include "loader/ControlsLoader.h"
#include "shell/browser/FileBrowser.h"
#include "shell/icons/ImageList.h"
#include "shell/icons/StandardImages.h"
#include "shell/pages/tageditor/ExtensionConflict.h"
#include "shell/pages/tageditor/RenameStyles.h"

namespace quorvel {

namespace {

constexpr std::array<int, TagEditorPage::kFieldCount> kLabelIds = {1503, 1504, 1505, 1506, 1507, 1514};
constexpr std::array<int, TagEditorPage::kFieldCount> kMaxLengths = {255, 255, 255, 255, 4, 254};
constexpr int kTextTrack = 1075;
constexpr int kTextGenre = 1508;
constexpr int kTextFix = 1512;
constexpr int kTextRename = 1511;
constexpr int kTextAutoIncrement = 1344;
constexpr int kTextJumpNext = 1345;
constexpr int kTextSave = 1509;
constexpr int kTextIdle = 1500;
constexpr int kTextFailed = 1070;
constexpr int kTextNameExists = 1533;
constexpr int kTextNotUnderstood = 1670;
constexpr int kMaxTrack = 9999;
// Names this long or longer are cut by old players; the lamp turns red.
constexpr int kLongFileName = 65;

QCheckBox* MakeCheck(QWidget* parent, const QString& name, int textId) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    box->setProperty("tag", textId);
    return box;
}

QWidget* MakeSaveButton(QWidget* parent) {
    QWidget* button = CreateControl(QStringLiteral("KorvaneControlsProject.CoolButton"), parent);
    if (!button) button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("ID3SaveBut"));
    button->setProperty("tag", kTextSave);
    button->setMinimumSize(96, 28);
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    return button;
}

}  // namespace

TagEditorPage::TagEditorPage(FileBrowser* browser, QWidget* parent)
    : QWidget(parent), browser_(browser), tag_(std::make_unique<TAG>()) {
    setObjectName(QStringLiteral("AppFrame_0"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);

    for (int i = 0; i < kFieldCount; ++i) {
        labels_[i] = new QLabel(this);
        labels_[i]->setObjectName(QStringLiteral("ID3Label_%1").arg(i));
        labels_[i]->setProperty("tag", kLabelIds[i]);
        texts_[i] = new QLineEdit(this);
        texts_[i]->setObjectName(QStringLiteral("ID3Texts_%1").arg(i));
        texts_[i]->setMaxLength(kMaxLengths[i]);
        labels_[i]->setBuddy(texts_[i]);
    }
    for (int i : {0, 1, 2, 3, 4, 5}) preserve_[i] = MakeCheck(this, QStringLiteral("ID3Preserve_%1").arg(i), kTextFix);
    preserve_[kPreserveTrack] = MakeCheck(this, QStringLiteral("ID3Preserve_7"), kTextFix);
    preserve_[kPreserveRename] = MakeCheck(this, QStringLiteral("ID3Preserve_6"), kTextRename);
    preserve_[kPreserveAutoIncrement] = MakeCheck(this, QStringLiteral("ID3Preserve_8"), kTextAutoIncrement);
    jumpNext_ = MakeCheck(this, QStringLiteral("ID3ChkJumpNext"), kTextJumpNext);

    track_ = new QSpinBox(this);
    track_->setObjectName(QStringLiteral("ID3Texts_6"));
    track_->setRange(0, kMaxTrack);
    track_->setSpecialValueText(QStringLiteral(" "));  // no track number shows as an empty box
    track_->setAlignment(Qt::AlignRight);
    auto* trackLabel = new QLabel(this);
    trackLabel->setObjectName(QStringLiteral("ID3Label_6"));
    trackLabel->setProperty("tag", kTextTrack);
    trackLabel->setBuddy(track_);
    genre_ = new QComboBox(this);
    genre_->setObjectName(QStringLiteral("ID3Style_0"));
    auto* genreLabel = new QLabel(this);
    genreLabel->setObjectName(QStringLiteral("ID3Label_7"));
    genreLabel->setProperty("tag", kTextGenre);
    genreLabel->setBuddy(genre_);
    renameStyle_ = new QComboBox(this);
    renameStyle_->setObjectName(QStringLiteral("ID3Style_1"));
    renameStyle_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    led_ = new QLabel(this);
    led_->setObjectName(QStringLiteral("ID3Led"));
    led_->setFixedSize(18, 18);
    saveButton_ = MakeSaveButton(this);

    for (int row = 0; row < 4; ++row) {
        grid->addWidget(labels_[row], row, 0);
        grid->addWidget(texts_[row], row, 1, 1, 4);
        grid->addWidget(preserve_[row], row, 5);
    }
    grid->addWidget(labels_[kYear], 4, 0);
    const QFontMetrics metrics = fontMetrics();
    texts_[kYear]->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("00000")) + 16);
    track_->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("00000")) + 36);
    auto* numbers = new QHBoxLayout;
    numbers->setSpacing(8);
    numbers->addWidget(texts_[kYear]);
    numbers->addWidget(preserve_[kYear]);
    numbers->addSpacing(16);
    numbers->addWidget(trackLabel);
    numbers->addWidget(track_);
    numbers->addWidget(preserve_[kPreserveTrack]);
    numbers->addWidget(preserve_[kPreserveAutoIncrement]);
    numbers->addStretch(1);
    grid->addLayout(numbers, 4, 1, 1, 5);
    grid->addWidget(genreLabel, 5, 0);
    grid->addWidget(genre_, 5, 1, 1, 4);
    grid->addWidget(preserve_[kPreserveGenre], 5, 5);
    grid->addWidget(labels_[kFileName], 6, 0);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(led_);
    nameRow->addWidget(texts_[kFileName], 1);
    grid->addLayout(nameRow, 6, 1, 1, 4);
    auto* rename = new QHBoxLayout;
    rename->addWidget(preserve_[kPreserveRename]);
    rename->addWidget(renameStyle_);
    rename->addStretch(1);
    grid->addLayout(rename, 7, 0, 1, 6);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(jumpNext_);
    actions->addSpacing(8);
    actions->addWidget(saveButton_);
    grid->addLayout(actions, 8, 0, 1, 6);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(9, 1);
    // Tab follows the rows as they are seen: each box, then its Fix check.
    QWidget* const order[] = {texts_[kSong],
                              preserve_[kSong],
                              texts_[kArtist],
                              preserve_[kArtist],
                              texts_[kAlbum],
                              preserve_[kAlbum],
                              texts_[kComment],
                              preserve_[kComment],
                              texts_[kYear],
                              preserve_[kYear],
                              track_,
                              preserve_[kPreserveTrack],
                              preserve_[kPreserveAutoIncrement],
                              genre_,
                              preserve_[kPreserveGenre],
                              texts_[kFileName],
                              preserve_[kPreserveRename],
                              renameStyle_,
                              jumpNext_,
                              saveButton_};
    for (std::size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    for (int i : {kSong, kArtist, kAlbum, kComment, kYear})
        connect(texts_[i], &QLineEdit::textEdited, this, &TagEditorPage::RefreshFileNameBox);
    connect(track_, &QSpinBox::valueChanged, this, [this] {
        if (!filling_) RefreshFileNameBox();
    });
    connect(preserve_[kPreserveRename], &QCheckBox::toggled, this, &TagEditorPage::RefreshFileNameBox);
    connect(texts_[kFileName], &QLineEdit::textChanged, this, &TagEditorPage::UpdateFileNameLed);
    connect(renameStyle_, &QComboBox::activated, this, [this](int index) {
        AppSettings.ID3RenameStyle = index;
        RefreshFileNameBox();
    });
    if (saveButton_->metaObject()->indexOfSignal("Click()") >= 0)
        connect(saveButton_, SIGNAL(Click()), this, SLOT(Save()));
    else
        connect(static_cast<QPushButton*>(saveButton_), &QPushButton::clicked, this, &TagEditorPage::Save);
    connect(browser_, &FileBrowser::FileChosen, this, [this](const QString& name) {
        if (isVisible() || !name.isEmpty()) ChooseFile(name);
    });
    connect(browser_, &FileBrowser::FolderChanged, this, [this] { EnableID3Box(); });
    // A double click opens the file with the program the desktop has for it.
    connect(browser_, &FileBrowser::FileActivated, this, [this](const QString& name) {
        if (isVisible()) ShellExecuteWait(JoinPath(browser_->Path(), name), false);
    });
}

TagEditorPage::~TagEditorPage() = default;

void TagEditorPage::InitOnce() {
    const QSignalBlocker block(renameStyle_);
    renameStyle_->clear();
    renameStyle_->addItems(RenameStyleNames());
    // A valid stored style is shown as it is; any other gives the first.
    const int style = AppSettings.ID3RenameStyle;
    renameStyle_->setCurrentIndex(style >= 0 && style < kRenameStyleCount ? style : 0);
    const QSignalBlocker blockGenre(genre_);
    genre_->clear();
    for (const QString& name : Genres().Names) genre_->addItem(name);
    genre_->setCurrentIndex(Genres().EntryOf[0]);
    UpdateFileNameLed({});
    EnableID3Box();
}

void TagEditorPage::RefreshLanguage() {
    // The lamp and the lists keep their state; only captions change, and ApplyLanguage has set them.
    UpdateFileNameLed(texts_[kFileName]->text());
}

QString TagEditorPage::StatusText() const {
    return tag_->SourceFile().isEmpty() ? GetText(kTextIdle) : tag_->SourceFile();
}

void TagEditorPage::ChooseFile(const QString& name) {
    tag_ = std::make_unique<TAG>();
    nature_ = kNatureByExtension;
    const QString path = JoinPath(browser_->Path(), name);
    if (name.isEmpty() || !FileExists(path)) {
        TAGToForm(*tag_);
        EnableID3Box(true);
        emit StatusChanged(StatusText());
        return;
    }
    tag_->SetSourceFile(path);
    cFile file;
    file.SetFullFileName(path);
    nature_ = file.Identify();
    const QString extension = QFileInfo(path).suffix().isEmpty() ? QString() : u'.' + QFileInfo(path).suffix();
    if (nature_ != kNatureByExtension && !file.RightExtension().isEmpty() &&
        file.RightExtension().compare(extension, Qt::CaseInsensitive) != 0) {
        // Choosing the mended file starts over with its new content or name.
        if (const QString fixed = FixFileExtension(file); !fixed.isEmpty() && browser_->SelectFileName(fixed)) return;
    }
    if (AudioFormatObject* object = file.CurrentObject()) {
        if (TAG* found = object->Tag()) {
            tag_ = found->Clone();
            // The copy does not carry the kind of tag, which decides whether it can be written.
            tag_->SetTAGType(found->TAGTypeValue());
            tag_->SetSourceFile(path);
            EnableID3Box(!tag_->CanWrite());
        } else {
            EnableID3Box(true);
        }
    }
    emit StatusChanged(StatusText());
    if (preserve_[kPreserveAutoIncrement]->isChecked() && tag_->TrackNumber() == 0)
        tag_->SetTrackNumber(track_->value() + 1);
    TAGToForm(*tag_);
    RefreshFileNameBox();
}

void TagEditorPage::TAGToForm(const TAG& tag) {
    filling_ = true;
    const auto fill = [this](int field, const QString& text) {
        if (!preserve_[field]->isChecked()) texts_[field]->setText(text);
    };
    fill(kSong, tag.SongTitle());
    fill(kArtist, tag.Artist());
    fill(kAlbum, tag.AlbumTitle());
    fill(kComment, tag.Comment());
    fill(kYear, tag.Year() < 1 ? QString() : QString::number(tag.Year()));
    if (!preserve_[kPreserveTrack]->isChecked()) track_->setValue(std::max(0, tag.TrackNumber()));
    if (!preserve_[kPreserveGenre]->isChecked()) {
        // Genre 0 is a genre like any other; only numbers without a name show as "Unknown".
        const int number = tag.WinAMPGenre();
        genre_->setCurrentIndex(number < kGenreCount ? Genres().EntryOf[number + 1] : Genres().EntryOf[0]);
    }
    filling_ = false;
}

void TagEditorPage::FormToTAG(TAG& tag) {
    tag.SetSongTitle(texts_[kSong]->text());
    tag.SetArtist(texts_[kArtist]->text());
    tag.SetAlbumTitle(texts_[kAlbum]->text());
    tag.SetComment(texts_[kComment]->text());
    tag.SetYear(texts_[kYear]->text().trimmed().toInt());
    texts_[kYear]->setText(tag.Year() < 1 ? QString() : QString::number(tag.Year()));
    tag.SetTrackNumber(track_->value());
    const int entry = std::max(0, genre_->currentIndex());
    const int number = Genres().NumberOf[static_cast<std::size_t>(entry)];
    tag.SetWinAMPGenre(number == 0 ? kNoGenre : number - 1);
}

void TagEditorPage::EnableID3Box(bool disable) {
    const bool hasSource = !tag_->SourceFile().isEmpty();
    const bool off = disable || !hasSource || !IsFileWritable(tag_->SourceFile());
    for (QLineEdit* box : texts_) box->setEnabled(!off);
    track_->setEnabled(!off);
    genre_->setEnabled(!off);
    for (QLabel* label : labels_) label->setEnabled(!off);
    saveButton_->setEnabled(!off || hasSource);
    texts_[kFileName]->setEnabled(!off || hasSource);
    labels_[kFileName]->setEnabled(!off || hasSource);
}

void TagEditorPage::RefreshFileNameBox() {
    if (filling_) return;
    const QFileInfo source(tag_->SourceFile());
    QString name;
    if (preserve_[kPreserveRename]->isChecked()) {
        const QString extension = source.suffix().isEmpty() ? QString() : u'.' + source.suffix();
        name = BuildFileNameFromTAG(renameStyle_->currentIndex(), texts_[kArtist]->text(), texts_[kSong]->text(),
                                    texts_[kComment]->text(), track_->value(), extension);
    }
    if (name.isEmpty()) name = source.fileName();
    texts_[kFileName]->setText(name);
    UpdateFileNameLed(name);
}

void TagEditorPage::UpdateFileNameLed(const QString& name) {
    const ImageList& images = StandardImageList();
    const int image = name.size() < kLongFileName ? kImageLampNameOk : kImageLampLongName;
    led_->setPixmap(images.Icon(image).pixmap(led_->size()));
}

bool TagEditorPage::RenameTaggedFile() {
    if (!preserve_[kPreserveRename]->isChecked() || tag_->SourceFile().isEmpty()) return true;
    const QString typed = texts_[kFileName]->text().trimmed();
    if (typed.isEmpty()) return true;
    const QString target = JoinPath(browser_->Path(), SanitizeTypedFileName(typed));
    if (target == tag_->SourceFile()) return true;
    const QString title = QString::fromUtf8(kProgramTitle);
    if (QFileInfo::exists(target)) {
        CurrentUserQuestions().ShowMessage(title, GetText(kTextNameExists), MessageIcon::Error);
        return false;
    }
    if (!RenameFile(tag_->SourceFile(), target)) {
        CurrentUserQuestions().ShowMessage(title, GetText(kTextFailed), MessageIcon::Error);
        return false;
    }
    tag_->SetSourceFile(target);
    return true;
}

void TagEditorPage::Save() {
    if (tag_->SourceFile().isEmpty()) return;
    // A file whose tag could not be read at all is one the editor does not understand: saying so is the whole
    // answer, and the file is neither written nor renamed.
    if (!tag_->CanRead()) {
        CurrentUserQuestions().ShowMessage(QString::fromUtf8(kProgramTitle),
                                           FormatText(kTextNotUnderstood, QFileInfo(tag_->SourceFile()).fileName()),
                                           MessageIcon::Warning);
        return;
    }
    bool saved = true;
    if (tag_->CanWrite()) {
        FormToTAG(*tag_);
        const QDateTime date = GetFileDate(tag_->SourceFile());
        // The kind the file was identified as decides how its tag is written, not its extension.
        saved = tag_->SaveToFile(tag_->SourceFile(), nature_, kModeLyrics3);
        SetFileDate(tag_->SourceFile(), date);
        if (!saved)
            CurrentUserQuestions().ShowMessage(QString::fromUtf8(kProgramTitle), GetText(kTextFailed),
                                               MessageIcon::Warning);
    }
    // After a failed save nothing is renamed and the editor stays on the file.
    if (!saved) return;
    QString next;
    if (jumpNext_->isChecked()) {
        const QStringList names = browser_->FileNames();
        const qsizetype at = names.indexOf(QFileInfo(tag_->SourceFile()).fileName());
        if (at >= 0 && at + 1 < names.size()) next = names.at(at + 1);
    }
    RenameTaggedFile();
    emit StatusChanged(StatusText());
    browser_->SelectFileName(next.isEmpty() ? QFileInfo(tag_->SourceFile()).fileName() : next);
}

}  // namespace quorvel

/*
 * Shows the disc in the chosen drive as a track list, plays it, edits its titles and sends its
 * tracks to a rip or to the batch queue. CurrentDisc is the shared state: reading a disc fills it,
 * FillCDTrackList draws it, and edits write to it and the list together. A timer runs PollTick,
 * which redraws the player displays and starts CDRefreshProc when the drive becomes ready or stops
 * being so. Code that reaches the drive first checks extracting_ and JobRunning, because a job
 * must have the drive to itself. InitOnce must have listed the drives before a disc can be read;
 * BringUp sees to that.
 */
#include "shell/pages/cdripper/CdRipperPage.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "audio/compress/CompressDriver.h"
#include "audio/ui/SuiteControls.h"
#include "cd/album/CDPlayerIni.h"
#include "cd/disc/CurrentDisc.h"
#include "cd/drives/CdRom.h"
#include "cd/drives/DriveLayer.h"
#include "cd/drives/Player.h"
#include "cd/pool/AudioPool.h"
#include "cd/rip/RipDriver.h"
#include "cd/rip/RipWindow.h"
#include "cd/ui/CDRIPForm.h"
#include "foundation/ErrorReport.h"
#include "foundation/Log.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SettingsStore.h"
#include "foundation/TextUtils.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "foundation/ui/ApplyLanguage.h"
#include "foundation/ui/NotifyStyleForm.h"
#include "shell/icons/ImageList.h"
#include "shell/lcd/LcdText.h"
#include "shell/main/RunningJob.h"
#include "shell/options/OptionsHost.h"
#include "shell/pages/cdripper/ButtonRelay.h"
#include "shell/tagdefaults/CDDirectTAG100.h"

namespace quorvel {

namespace {

constexpr int kTextNotLoaded = 1081;
constexpr int kTextLookingForNames = 1091;
constexpr int kTextIdle = 1500;
constexpr int kTextMaximumSpeed = 1348;
constexpr int kTextNothingSelected = 1121;
constexpr int kTextTrack = 1075;
constexpr int kTextTracks = 1126;
constexpr int kTextDriveKs = 1083;
constexpr int kTextCd = 1127;
constexpr int kTextMegabytes = 1284;
constexpr int kTextProtectedYes = 1088;
constexpr int kTextProtectedNo = 1089;
constexpr int kTextSentToQueue = 1282;
// One audio CD frame is 1/75 of a second, so a second of sound takes 75 * 2352 = 176400 bytes.
constexpr int kBytesPerFrame = 2352;
constexpr int kMaxTitle = 255;
constexpr int kTextEditTrackName = 1517;
constexpr int kTextAsOne = 1350;
// An audio CD has at most 99 tracks. Loops over CurrentDisc.Tracks stop here whatever the track
// count says.
constexpr int kMaxPageTracks = 99;
constexpr int kDefaultPollMs = 200;
constexpr int kSeekRepeatMs = 150;
constexpr int kPositionWidth = 100;
constexpr int kTrackWidth = 76;
constexpr int kDisplayHeight = 20;
// The title column is never narrower than this many average characters.
constexpr int kLeastTitleChars = 24;

// Text ids indexed by column number, so the order must match the Column values.
constexpr int kHeaderIds[CdRipperPage::ColumnCount] = {1075, 1076, 1077, 1078, 1079, 1083, 1087};
constexpr int kPlayerTips[CdRipperPage::PlayerButtonCount] = {1214, 1215, 1216, 1217, 1218, 1219, 1220, 1221};
// The player buttons' pictures; the two seek buttons, which have none, show arrows.
constexpr const char* kPlayerIcons[CdRipperPage::PlayerButtonCount] = {"Previous", nullptr, nullptr, "Next",
                                                                       "Play",     "Pause", "Stop",  "Eject"};
// Indexed by button number minus Rewind, so FastForward has to follow Rewind directly.
constexpr const char16_t* kSeekArrows[2] = {u"\u25C0\u25C0", u"\u25B6\u25B6"};

// A button with a Picture property is given a pixmap drawn for its screen's pixel ratio; an
// ordinary button takes the icon itself. A widget that is neither is left without a picture.
void SetButtonPicture(QWidget* button, const QIcon& icon) {
    if (button->metaObject()->indexOfProperty("Picture") >= 0)
        button->setProperty("Picture", icon.pixmap(QSize(16, 16), button->devicePixelRatioF()));
    else if (auto* push = qobject_cast<QAbstractButton*>(button))
        push->setIcon(icon);
}

QString Title() { return QString::fromUtf8(kProgramTitle); }

// Runs one statement of a command; an error goes to the error report, whose Retry repeats it and whose Abort
// ends the program.
bool Guarded(const QString& extra, const std::function<void()>& step) {
    // Retry runs the step again from its top, so a step must bear being repeated after it got
    // halfway. Ignore gives up the rest of the step, not just the failing statement, and still
    // returns true; the remaining answers return false. No exception gets out of here, so code
    // after a Guarded call runs even when the step failed.
    for (;;) {
        try {
            step();
            return true;
        } catch (...) {
            const Answer answer = ShowErrorReport(CurrentErrorInfo(QStringLiteral("frmMain")), extra);
            if (answer == Answer::Retry) continue;
            if (answer == Answer::Abort) AbortProgram();
            return answer == Answer::Ignore;
        }
    }
}

bool DriveReady() {
    cCDROM* drive = SelectedCDROM();
    try {
        return drive && drive->IsUnitReady();
    } catch (...) {
        return false;  // an unreadable unit counts as not ready
    }
}

// The speed box lists the drive's speeds as it opens.
class DropDownSpeedBox final : public QComboBox {
public:
    DropDownSpeedBox(QWidget* parent, std::function<void()> beforePopup)
        : QComboBox(parent), beforePopup_(std::move(beforePopup)) {}
    // The list is filled before the base class opens the popup, so the popup already shows the new
    // speeds. The function is called without a test and must not be empty.
    void showPopup() override {
        beforePopup_();
        QComboBox::showPopup();
    }

private:
    std::function<void()> beforePopup_;
};

// 8 becomes "8 X"; zero and negative values become the text for maximum speed.
QString SpeedText(int x) { return x > 0 ? QStringLiteral("%1 X").arg(x) : GetText(kTextMaximumSpeed); }

// The drive box's text: the drive's letter (image drives have none), vendor, model and revision, without the
// separator of a part that is empty.
QString DriveBoxText(const QString& name) {
    // "D: VENDOR   MODEL  1.0" becomes "D: VENDOR MODEL 1.0", since simplified() folds the runs of
    // blanks. With nothing before the colon only "VENDOR MODEL 1.0" is left, and with nothing
    // after it only the letter.
    const qsizetype colon = name.indexOf(u':');
    const QString letter = colon >= 0 ? name.left(colon).trimmed() : QString();
    const QString rest = (colon >= 0 ? name.mid(colon + 1) : name).simplified();
    if (letter.isEmpty()) return rest;
    return rest.isEmpty() ? letter : letter + QStringLiteral(": ") + rest;
}

QLabel* MakeDisplay(QWidget* parent, const char* name, int width) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFixedSize(width, kDisplayHeight);
    label->setStyleSheet(QStringLiteral("background: black"));
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

}  // namespace

CdRipperPage::CdRipperPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AppFrame_1"));
    BuildControls();
    // The list's least width counts from the start, before the page is first prepared: the main window is as
    // wide as every page needs when it comes up, and keeps its width from page to page.
    SetLeastListWidth();
    poll_ = new QTimer(this);
    poll_->setObjectName(QStringLiteral("CDRefreshTimer"));
    connect(poll_, &QTimer::timeout, this, &CdRipperPage::PollTick);
    // The default way to run a rip: a rip window of its own for the time of the call, with the
    // main window disabled. The form is a local object, so its registration has to be taken back
    // before it is destroyed; the scope guard is declared after the form and therefore runs first,
    // also when the rip throws.
    ripRunner_ = [this](const std::function<void()>& rip) {
        CDRIPForm form;
        PrepareNotifyForm(form);
        SetRipWindow(&form);
        form.SetSoftLoad(true);
        QWidget* main = window();
        main->setEnabled(false);
        const auto restore = qScopeGuard([&] {
            // The main window is enabled before the rip window closes. A disabled window cannot
            // take the activation, which could otherwise pass to another program.
            main->setEnabled(true);
            form.SetSoftLoad(false);
            form.Unload();
            SetRipWindow(nullptr);
            main->activateWindow();
        });
        rip();
    };
}

void CdRipperPage::BuildControls() {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(8);
    auto* left = new QVBoxLayout;
    outer->addLayout(left, 1);

    // Drive, read mode and speed; artist, album, various artists. The drive's name has a row of its own, so
    // that it is read whole.
    auto* names = new QGridLayout;
    drives_ = new QComboBox(this);
    drives_->setObjectName(QStringLiteral("CDSelect"));
    drives_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    drives_->setMinimumContentsLength(16);
    names->addWidget(drives_, 0, 0, 1, 2);
    auto* readLabel = new QLabel(this);
    readLabel->setObjectName(QStringLiteral("LabelReadMode"));
    readLabel->setProperty(kTextTagProperty, 1202);
    readMode_ = new QComboBox(this);
    readMode_->setObjectName(QStringLiteral("CDReadMode"));
    readLabel->setBuddy(readMode_);
    speed_ = new DropDownSpeedBox(this, [this] { ListSpeeds(); });
    speed_->setObjectName(QStringLiteral("CDComboSpeed"));
    speed_->setEditable(true);
    speed_->setInsertPolicy(QComboBox::NoInsert);
    speed_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    speed_->installEventFilter(this);
    speed_->addItem(QStringLiteral("Default X"));
    auto* driveRow = new QHBoxLayout;
    driveRow->addWidget(readMode_);
    driveRow->addWidget(speed_);
    driveRow->addStretch(1);
    names->addWidget(readLabel, 1, 0);
    names->addLayout(driveRow, 1, 1);

    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("LabelCDAuthor_%1").arg(i));
        label->setProperty(kTextTagProperty, i == 0 ? 1504 : 1505);
        author_[i] = new QLineEdit(this);
        author_[i]->setObjectName(QStringLiteral("TextCDAuthor_%1").arg(i));
        label->setBuddy(author_[i]);
        names->addWidget(label, i + 2, 0);
        names->addWidget(author_[i], i + 2, 1);
        // textEdited fires only for typing, not for setText. Filling the boxes from CurrentDisc
        // therefore does not write back to it, and code that changes a box by setText must update
        // the disc itself.
        connect(author_[i], &QLineEdit::textEdited, this,
                [i](const QString& text) { (i == 0 ? CurrentDisc.Artist : CurrentDisc.AlbumTitle) = text; });
    }
    auto* variousRow = new QHBoxLayout;
    various_ = new QCheckBox(this);
    various_->setObjectName(QStringLiteral("CheckVariosArtistas"));
    various_->setProperty(kTextTagProperty, 1176);
    separatorLabel_ = new QLabel(this);
    separatorLabel_->setObjectName(QStringLiteral("LabelVariosSeparator"));
    separatorLabel_->setProperty(kTextTagProperty, 1177);
    separator_ = new QLineEdit(this);
    separator_->setObjectName(QStringLiteral("TextVariosSeparator"));
    // One character only: SetTrackArtistPart steps over exactly one character when it cuts a title
    // at the separator.
    separator_->setMaxLength(1);
    separator_->setFixedWidth(32);
    separatorLabel_->setBuddy(separator_);
    variousRow->addWidget(various_);
    variousRow->addWidget(separatorLabel_);
    variousRow->addWidget(separator_);
    variousRow->addStretch(1);
    separatorLabel_->hide();
    separator_->hide();
    names->addLayout(variousRow, 4, 1);
    names->setColumnStretch(1, 1);
    left->addLayout(names);
    // clicked, unlike toggled, is not sent by setChecked, so FillCDTrackList can set the box
    // without running VariousToggled on the disc it is just showing.
    connect(various_, &QCheckBox::clicked, this, &CdRipperPage::VariousToggled);
    connect(separator_, &QLineEdit::editingFinished, this,
            [this] { CurrentDisc.Separator = separator_->text().trimmed(); });

    // The track list.
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("CDView"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->setColumnCount(ColumnCount);
    auto* header = new QTreeWidgetItem;
    for (int c = 0; c < ColumnCount; ++c) header->setData(c, Qt::UserRole, kHeaderIds[c]);
    list_->setHeaderItem(header);
    // The columns are sized by FitColumns: the numbers take what they need, the title the rest.
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The title must be the one column that is not sized to its contents, because FitColumns sets
    // its width by hand and the header would override that.
    list_->header()->setSectionResizeMode(ColTitle, QHeaderView::Interactive);
    list_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);
    left->addWidget(list_, 1);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &CdRipperPage::TrackClicked);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { PlayerButtonClick(Play); });
    connect(list_, &QWidget::customContextMenuRequested, this, &CdRipperPage::ShowTrackMenu);
    // A child of the viewport, so the row rectangles that the list reports can be used as its
    // geometry without conversion.
    editor_ = new QLineEdit(list_->viewport());
    editor_->setObjectName(QStringLiteral("CDViewEdit"));
    editor_->setMaxLength(kMaxTitle);
    editor_->hide();
    editor_->installEventFilter(this);
    // F2 is bound once, by the window's Edit > Edit Track Name; a binding here too would make it ambiguous.

    // The command column on the right.
    auto* right = new QVBoxLayout;
    outer->addLayout(right);
    cddb_ = MakeCoolButton(this, QStringLiteral("CDDBQuery"), 1162);
    cddb_->setToolTip(QStringLiteral("1156"));
    cddbId_ = new QLabel(this);
    cddbId_->setObjectName(QStringLiteral("LabelCDDBId"));
    cdPlayerId_ = new QLabel(this);
    cdPlayerId_->setObjectName(QStringLiteral("LabelCDPlayerId"));
    for (QLabel* label : {cddbId_, cdPlayerId_}) label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    storeTitles_ = MakeCoolButton(this, QStringLiteral("ButStoreTitles"), 1114);
    refresh_ = MakeCoolButton(this, QStringLiteral("CDRefreshBut"), 1080);
    extract_ = MakeCoolButton(this, QStringLiteral("CDRIPBut"), 1174);
    extract_->setToolTip(QStringLiteral("1175"));
    sendToPool_ = MakeCoolButton(this, QStringLiteral("ButSendToAudioPool"), 1289);
    compress_ = new QCheckBox(this);
    compress_->setObjectName(QStringLiteral("CheckSendToCompress_0"));
    compress_->setProperty(kTextTagProperty, 1113);
    for (QWidget* w : {cddb_, static_cast<QWidget*>(cddbId_), static_cast<QWidget*>(cdPlayerId_), storeTitles_,
                       refresh_, extract_, sendToPool_, static_cast<QWidget*>(compress_)})
        right->addWidget(w);
    new ButtonRelay(cddb_, [this] { emit CddbRequested(); });
    new ButtonRelay(storeTitles_, [this] { StoreTitles(); });
    new ButtonRelay(refresh_, [this] {
        AppSettings.Runtime.DriveNotReady = true;
        CDRefreshProc(true);
    });
    new ButtonRelay(extract_, [this] { Extract(); });
    new ButtonRelay(sendToPool_, [this] { SendToAudioQueue(); });
    connect(compress_, &QCheckBox::clicked, this, [](bool on) { AppSettings.CompressAudio = on; });
    right->addStretch(1);

    // The player: status image, the two displays, the eight buttons.
    auto* displays = new QHBoxLayout;
    statusIcon_ = new QLabel(this);
    statusIcon_->setObjectName(QStringLiteral("CDStatusIcon"));
    statusIcon_->setFixedSize(20, 20);
    position_ = MakeDisplay(this, "DigitsPosition", kPositionWidth);
    trackDisplay_ = MakeDisplay(this, "DigitsTrack", kTrackWidth);
    displays->addWidget(statusIcon_);
    displays->addWidget(position_);
    displays->addWidget(trackDisplay_);
    right->addLayout(displays);
    position_->installEventFilter(this);
    auto* buttons = new QGridLayout;
    buttons->setSpacing(2);
    // Two rows of four: button 5 goes to row 5 / 4 = 1, column 5 % 4 = 1.
    for (int i = 0; i < PlayerButtonCount; ++i) {
        const bool seek = i == Rewind || i == FastForward;
        QWidget* b = MakeCoolButton(this, QStringLiteral("CDPlayerButton_%1").arg(i), 0,
                                    seek ? QString::fromUtf16(kSeekArrows[i - Rewind]) : QString());
        if (!seek)
            SetButtonPicture(b, QIcon(QStringLiteral(":/quorvel/icons/%1.svg").arg(QLatin1String(kPlayerIcons[i]))));
        b->setMinimumSize(40, 26);
        b->setToolTip(QString::number(kPlayerTips[i]));
        player_[i] = b;
        buttons->addWidget(b, i / 4, i % 4);
        auto* relay = new ButtonRelay(b, [this, i] { PlayerButtonClick(i); });
        // The seek buttons act while held and not on the click, which PlayerButtonClick ignores
        // for them. Release only clears the flag; the repeat timer in SeekWhileHeld sees that at
        // its next tick and ends itself.
        if (i == Rewind || i == FastForward)
            relay->OnPressRelease([this, i] { SeekWhileHeld(i); }, [this] { seekHeld_ = false; });
    }
    right->addLayout(buttons);
    DrawPosition(QStringLiteral(" 00:00:00"));
    DrawTrack(QStringLiteral("P:  0:00"));

    connect(drives_, &QComboBox::activated, this, &CdRipperPage::DriveBoxChanged);
    connect(readMode_, &QComboBox::activated, this, &CdRipperPage::ReadModeChanged);
    connect(speed_->lineEdit(), &QLineEdit::returnPressed, this, &CdRipperPage::SpeedEntered);
    connect(speed_, &QComboBox::activated, this, &CdRipperPage::SpeedEntered);
}

bool CdRipperPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_) {
        // The poll stands still while a title is edited. A refresh started by a tick clears the
        // list, and editedRow_ points to one of its rows.
        if (event->type() == QEvent::FocusIn) StopPoll();
        if (event->type() == QEvent::FocusOut && editor_->isVisible()) {
            editor_->hide();
            editedRow_ = nullptr;
            RestartPoll();
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Kept before storing, because StoreEditedTitle clears editedRow_. Enter then
                // moves on to the next row: from track 3 (index 2) next is 3, which is track 4. On
                // the last row next equals the row count and editing ends.
                QTreeWidgetItem* row = editedRow_;
                StoreEditedTitle();
                const int next = row ? list_->indexOfTopLevelItem(row) + 1 : 0;
                if (row && next < list_->topLevelItemCount()) {
                    list_->clearSelection();
                    list_->topLevelItem(next)->setSelected(true);
                    list_->setCurrentItem(list_->topLevelItem(next));
                    EditTrackName();
                }
                return true;
            }
            // Moving the focus to the list sends the editor a FocusOut, and the branch above then
            // hides it without storing the text.
            if (key == Qt::Key_Escape) {
                list_->setFocus();
                return true;
            }
        }
    }
    // The viewport's size is the one the columns share out; it follows the list's after the scroll bars.
    if (list_ && ((watched == list_ && event->type() == QEvent::Show) ||
                  (watched == list_->viewport() && event->type() == QEvent::Resize)))
        FitColumns();
    // Leaving the box applies the typed speed. Opening its popup can take the focus too, and that
    // must not count as leaving.
    if (watched == speed_ && event->type() == QEvent::FocusOut && !speed_->view()->isVisible()) SpeedEntered();
    if (watched == position_ && event->type() == QEvent::MouseButtonPress) {
        int& mode = AppSettings.Runtime.PositionDisplayMode;
        // Each click goes one mode on, and from 3 back to 0. Clearing drawnValid_ makes the next
        // tick redraw even if the position itself has not changed.
        mode = (mode + 1) % 4;
        drawnValid_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

void CdRipperPage::SetLeastListWidth() {
    for (int c = 0; c < ColumnCount; ++c) list_->headerItem()->setText(c, GetText(kHeaderIds[c]));
    // The list is never so narrow that a title and every number cannot be read side by side.
    const QFontMetrics fm = list_->fontMetrics();
    const int padding = 2 * list_->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list_) + 8;
    // One sample text per column, as wide as its contents are expected to get. The title's is
    // empty because that column is counted in average characters instead. For the protection
    // column the longer of the two translated answers is taken.
    const QString samples[ColumnCount] = {
        QStringLiteral("99"),
        QString(),
        QStringLiteral("00:00:00"),
        QStringLiteral("00:00:00"),
        QStringLiteral("00:00:00"),
        QStringLiteral("999.999"),
        std::max(GetText(kTextProtectedYes), GetText(kTextProtectedNo),
                 [](const QString& a, const QString& b) { return a.size() < b.size(); })};
    int width = fm.averageCharWidth() * kLeastTitleChars;
    for (int c = 0; c < ColumnCount; ++c) {
        if (c == ColTitle) continue;
        const int icon = c == ColTrack ? list_->iconSize().width() + 16 : 0;
        width += std::max(list_->header()->sectionSizeHint(c), fm.horizontalAdvance(samples[c]) + padding + icon);
    }
    // Room for the vertical scroll bar is always included, so its appearance does not push the
    // last column out of view.
    list_->setMinimumWidth(width + 2 * list_->frameWidth() +
                           list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_));
}

void CdRipperPage::RefreshLanguage() {
    SetLeastListWidth();
    FitColumns();
    const QSignalBlocker block(readMode_);
    // The items are replaced but the choice is kept by index. On the first call the box is still
    // empty and the index is -1, which the max below turns into the first mode.
    const int mode = readMode_->currentIndex();
    readMode_->clear();
    for (int id : {1199, 1200, 1201}) readMode_->addItem(GetText(id));
    readMode_->setCurrentIndex(std::max(0, mode));
    if (ActiveModule == QLatin1String("CDRIPPER") && CurrentDisc.TrackCount > 0) {
        // Rebuilding is only possible while this page is active, since FillCDTrackList returns at
        // once otherwise. In the other case the rows stay and just their translated column is
        // rewritten.
        FillCDTrackList();
    } else {
        // A list filled in another language, while another page is shown.
        for (int i = 0; i < list_->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = list_->topLevelItem(i);
            const int n = std::clamp(row->data(ColTrack, Qt::UserRole).toInt(), 0, kMaxPageTracks);
            row->setText(ColProtected,
                         GetText(CurrentDisc.Tracks[static_cast<std::size_t>(n)].CopyProtected ? kTextProtectedYes
                                                                                               : kTextProtectedNo));
        }
    }
}

// Drive numbers start at 1 and box rows at 0, so row and number must stay in step. An empty box
// has index -1 and gives 0, which is no drive; callers test the box's count before they read a
// disc.
int CdRipperPage::ChosenDrive() const { return drives_->currentIndex() + 1; }

void CdRipperPage::InitOnce() {
    if (initialised_) return;
    // Set before the work, so that neither a failed step nor a second call made while a message is
    // open starts the preparation again.
    initialised_ = true;
    RefreshLanguage();
    Guarded(QStringLiteral("InitModuleOneTime"), [this] {
        if (ASPIInitialize()) {
            LogWrite(kLogRipper, QStringLiteral("ASPI loaded successfully"));
        } else {
            LogWrite(kLogRipper, QStringLiteral("ASPI not loaded. Ripper disabled."));
            CurrentUserQuestions().ShowMessage(Title(), GetText(kTextNotLoaded), MessageIcon::Error);
            for (QWidget* w : {static_cast<QWidget*>(list_), static_cast<QWidget*>(drives_), refresh_})
                w->setEnabled(false);
        }
    });
    Guarded(QStringLiteral("InitModuleOneTime"), [this] {
        const QSignalBlocker block(drives_);
        // A Retry repeats this whole step, so it has to start from an empty box.
        drives_->clear();
        int chosen = 0;
        const int count = ASPIGetDriveCount();
        for (int n = 1; n <= count; ++n) {
            ASPISelectByIndex(n, false);
            AppSettings.CD.CurrentDrive = n;
            const QString name = ASPIGetDriveNameString(n);
            LogWrite(kLogRipper, QStringLiteral("Detected CDROM: Index=%1 Identify:%2").arg(n).arg(name));
            // Stopping at a nameless drive, rather than skipping it, keeps box row n - 1 equal to
            // drive n, which ChosenDrive relies on.
            if (name.isEmpty()) break;
            // The drive chosen last time is found by its name. Without a match the first one stays
            // chosen.
            if (name.trimmed() == AppSettings.CD.CDSelected.trimmed()) chosen = n - 1;
            drives_->addItem(DriveBoxText(name), name);
        }
        AppSettings.Runtime.DriveCount = AppSettings.CD.DrivesPresent = count;
        if (drives_->count() > 0) drives_->setCurrentIndex(std::min(chosen, drives_->count() - 1));
        ASPICopyDrivesToSettings();
        for (int n = 1; n <= AppSettings.CD.DrivesPresent; ++n) {
            LoadDriveSettings(n);
            if (n <= static_cast<int>(AppSettings.CD.Drives.size()))
                ApplyDriveOptions(n, AppSettings.CD.Drives[static_cast<std::size_t>(n - 1)]);
        }
        if (drives_->count() > 0) {
            // The loop above selected one drive after another to get their names, so the chosen
            // one has to be selected again at the end.
            ASPISelectByIndex(ChosenDrive(), false);
            AppSettings.CD.CurrentDrive = ChosenDrive();
        }
    });
    RefreshCDStatusBar();
}

void CdRipperPage::BringUp() {
    InitOnce();
    RefreshCDStatusBar();
    SincronizeCDCombos();
    compress_->setChecked(AppSettings.CompressAudio);
    // FillCDTrackList writes the id with "0x" in front; the two characters are dropped to compare
    // it with the disc's own. The disc is read again when the box shows another drive than the
    // current one, when the labels show another disc, or when the list is empty although the drive
    // is not known to be without a disc. A running job prevents the reading but not the rest of
    // the method.
    const QString shownId = cddbId_->text().mid(2);
    const bool reread = (drives_->count() > 0 && ChosenDrive() != AppSettings.CD.CurrentDrive) ||
                        shownId != CurrentDisc.CDDBId ||
                        (list_->topLevelItemCount() == 0 && !AppSettings.Runtime.DriveNotReady);
    if (reread && drives_->count() > 0 && !extracting_ && !JobRunning()) {
        Guarded({}, [this] {
            ReadCurrentDisc(ChosenDrive(), true, false);
            FillCDTrackList();
        });
    }
    // The same rule at the start as after a refresh: with no disc, nothing of the disc is offered.
    OfferDiscCommands(!CurrentDisc.CDDBId.isEmpty());
    RestartPoll();
}

void CdRipperPage::TearDown() { StopPoll(); }

void CdRipperPage::OfferDiscCommands(bool haveDisc) {
    for (QWidget* w : {cddb_, storeTitles_, extract_}) SetButtonEnabled(w, haveDisc);
    emit DiscCommandsEnabled(haveDisc);
}

void CdRipperPage::RestartPoll() {
    // A zero or negative setting falls back to 200 ms.
    const int interval = AppSettings.CD.CDRefreshTimer > 0 ? AppSettings.CD.CDRefreshTimer : kDefaultPollMs;
    poll_->setInterval(interval);
    // The page counts as shown while it is the frame in front, also before the window first appears.
    const bool on = AppSettings.CD.CDAutoRefresh && ActiveModule == QLatin1String("CDRIPPER") &&
                    isVisibleTo(window()) && !extracting_;
    // Calling this is also the way to stop the poll when a condition no longer holds, so callers
    // need not test anything first. PollTick stops the timer on entry and calls this at its end,
    // so the interval runs from the end of one tick to the next and a slow drive is not asked
    // again too early.
    if (on)
        poll_->start();
    else
        poll_->stop();
}

void CdRipperPage::StopPoll() { poll_->stop(); }

void CdRipperPage::CDRefreshProc(bool force) {
    // The disc is never read while a job has the drive, unless the job itself asks; the poll goes on skipping
    // its ticks meanwhile.
    if ((extracting_ || JobRunning()) && !jobRefresh_) return;
    // Nothing may poll the drive in the middle of the read. The poll comes back through the
    // PollTick call at the end.
    StopPoll();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString extra = QStringLiteral("Error on CDRefreshProc");
    Guarded(extra, [&] {
        // Guarded swallows a failure, so the override cursor is restored below in either case.
        if (drives_->count() > 0) ReadCurrentDisc(ChosenDrive(), true, force);
    });
    OfferDiscCommands(!CurrentDisc.CDDBId.isEmpty());
    QApplication::restoreOverrideCursor();
    Guarded(extra, [&] {
        // With no tracks the list is still filled, which empties it. With more than 99 a message
        // is shown and the list stays as it was.
        const int n = CurrentDisc.TrackCount;
        if (n > kMaxPageTracks) {
            CurrentUserQuestions().ShowMessage(Title(), GetText(kTextNotLoaded), MessageIcon::Error);
        } else if (n < 1) {
            FillCDTrackList();
        } else {
            emit StatusText(GetText(kTextLookingForNames));
            FillCDTrackList();
            emit StatusText(GetText(kTextIdle));
        }
    });
    RefreshCDStatusBar();
    // Redraws the displays and restarts the poll. PollTick returns at once while another tick is
    // running, which is why a tick clears tickRunning_ before it calls this method.
    PollTick();
}

void CdRipperPage::RefreshTocForJob() {
    // The tracks the job works through are read from the list's selection: they stay selected.
    QList<int> selected;
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        if (list_->topLevelItem(i)->isSelected())
            selected << list_->topLevelItem(i)->data(ColTrack, Qt::UserRole).toInt();
    AppSettings.Runtime.DriveNotReady = true;
    // Lets CDRefreshProc past its check for a running job. The guard takes it back on every way
    // out, or later refreshes would reach the drive in the middle of a job.
    jobRefresh_ = true;
    const auto done = qScopeGuard([this] { jobRefresh_ = false; });
    CDRefreshProc(true);
    const QSignalBlocker block(list_);
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* row = list_->topLevelItem(i); selected.contains(row->data(ColTrack, Qt::UserRole).toInt()))
            row->setSelected(true);
}

void CdRipperPage::FillCDTrackList() {
    if (ActiveModule != QLatin1String("CDRIPPER")) return;
    // Clearing the list changes the selection; without the block TrackClicked would run on a
    // half-filled list.
    const QSignalBlocker block(list_);
    list_->clear();
    list_->setEnabled(false);
    const AlbumRecord& disc = CurrentDisc;
    cddbId_->setText(QStringLiteral("0x") + disc.CDDBId);
    cdPlayerId_->setText(disc.CDPlayerId);
    author_[0]->setText(disc.Artist);
    author_[1]->setText(disc.AlbumTitle);
    various_->setChecked(disc.VariousArtists);
    separator_->setText(disc.VariousArtists ? disc.Separator : QString());
    separator_->setVisible(disc.VariousArtists);
    separatorLabel_->setVisible(disc.VariousArtists);
    const ImageList& images = StandardImageList();
    const QLocale locale;
    for (int i = 1; i <= std::min<int>(disc.TrackCount, kMaxPageTracks); ++i) {
        const AlbumTrackEntry& t = disc.Tracks[static_cast<std::size_t>(i)];
        auto* row = new QTreeWidgetItem(list_);
        row->setText(ColTrack, QString::number(i));
        row->setIcon(ColTrack, images.Icon(images.IndexOf(t.Audio ? QStringLiteral("Music") : QStringLiteral("Data"))));
        row->setData(ColTrack, Qt::UserRole, i);
        row->setText(ColTitle, t.Title.isEmpty() ? QStringLiteral("Track %1").arg(i) : t.Title);
        // The end is start plus length, so it equals the start of a track that follows directly.
        // With a start of 150 frames and a length of 13500 the end is frame 13650.
        const std::int32_t start = MSFToFrames(t.StartMSF);
        row->setText(ColLength, FramesToTimeString(t.Length, false));
        row->setText(ColStart, FramesToTimeString(start, false));
        row->setText(ColEnd, FramesToTimeString(start + t.Length, false));
        // Worked out in 64 bits and rounded down to whole KB: three minutes are 13500 frames,
        // 31752000 bytes, shown as 31007 with the locale's grouping.
        row->setText(ColSize, locale.toString(static_cast<qint64>(t.Length) * kBytesPerFrame / 1024));
        row->setTextAlignment(ColSize, Qt::AlignRight | Qt::AlignVCenter);
        row->setText(ColProtected, GetText(t.CopyProtected ? kTextProtectedYes : kTextProtectedNo));
        // Data tracks stay in the list but cannot be selected. Leaving them out would break the
        // rule that track n is in row n - 1, which SetTrackTitle uses.
        if (!t.Audio) row->setFlags(row->flags() & ~Qt::ItemIsSelectable);
    }
    list_->setEnabled(true);
    FitColumns();
}

void CdRipperPage::FitColumns() {
    // A hidden list has no widths to share out; it is fitted when it is shown.
    if (!list_->isVisible()) return;
    QHeaderView* header = list_->header();
    header->resizeSections(QHeaderView::ResizeToContents);  // now, not at the next layout
    int others = 0;
    for (int c = 0; c < ColumnCount; ++c)
        if (c != ColTitle) others += header->sectionSize(c);
    // Where the list is narrow the title keeps a readable width and the list scrolls sideways; the list asks
    // for the room to show it all.
    const int least = list_->fontMetrics().averageCharWidth() * kLeastTitleChars;
    // Example with an average character of 7 pixels, so least is 24 * 7 = 168, and other columns
    // of 400 together: a viewport of 600 gives the title 200, one of 500 gives it 168 instead of
    // 100 and the list scrolls.
    header->resizeSection(ColTitle, std::max(least, list_->viewport()->width() - others));
    const int needed = others + least + 2 * list_->frameWidth() +
                       (list_->verticalScrollBar()->isVisible()
                            ? 0
                            : list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_));
    // The least width only grows here. Raising it may resize the viewport and bring the event
    // filter back into this method, but needed is then no longer above the minimum and the chain
    // ends.
    if (needed > list_->minimumWidth()) {
        list_->setMinimumWidth(needed);
        emit LeastWidthChanged();
    }
}

void CdRipperPage::PollTick() {
    // Message boxes opened below run the event loop, and CDRefreshProc calls this method directly,
    // so a tick can be entered while one is at work.
    if (tickRunning_) return;
    tickRunning_ = true;
    const auto done = qScopeGuard([this] {
        // While a seek button is held, SeekWhileHeld puts up the play picture whatever the drive
        // reports. Dropping the drawn values makes the next tick show the real status again.
        if (seekHeld_) drawnValid_ = false;
        tickRunning_ = false;
    });
    StopPoll();
    // Nothing reaches the drive while the layer is busy or a job has it.
    if (ASPIBusy() || ASPICommandPending() || extracting_ || JobRunning()) {
        RestartPoll();
        return;
    }
    // A failure is only logged. With Guarded, a drive that keeps failing would put up an error
    // report at tick after tick.
    try {
        PlayPosition p;
        // Modes 0 and 1 read the position by the first call, 2 and 3 the position within the
        // track. The odd modes ask for the remaining time and show it with a minus sign.
        const int mode = AppSettings.Runtime.PositionDisplayMode;
        if (mode < 2)
            ASPIReadPositionRemaining(p, mode == 1);
        else
            ASPIReadTrackPosition(p, mode == 3);
        const int status = static_cast<int>(p.Status);
        // The displays are drawn only when their values differ from those last drawn, since most
        // of the ticks bring little that is new.
        if (!drawnValid_ || p.Position != drawnPosition_ || status != drawnStatus_) {
            drawnPosition_ = p.Position;
            DrawPosition((mode % 2 == 1 ? QStringLiteral("-") : QStringLiteral(" ")) + MSFToString(p.Position));
        }
        if (!drawnValid_ || p.Track != drawnTrack_ || p.Index != drawnIndex_) {
            drawnTrack_ = p.Track;
            drawnIndex_ = p.Index;
            DrawTrack(QStringLiteral("P: %1:%2").arg(p.Track, 2).arg(p.Index, 2, 10, QLatin1Char('0')));
        }
        const bool ready = DriveReady();
        // The two flags have opposite meanings, so equal values mean a change: ready while the
        // setting says not ready, or the reverse. The setting is corrected before the refresh;
        // otherwise the tick inside CDRefreshProc would find the same change and refresh without
        // end.
        if (ready == AppSettings.Runtime.DriveNotReady) {
            AppSettings.Runtime.DriveNotReady = !ready;
            tickRunning_ = false;  // the refresh runs one tick of its own
            CDRefreshProc(false);
            tickRunning_ = true;
        }
        if (!drawnValid_ || status != drawnStatus_) {
            drawnStatus_ = status;
            SetStatusImage(status);
        }
        drawnValid_ = true;
        // The Pause button decides from this value whether to pause or to resume.
        AppSettings.Runtime.LastAudioStatus = status;
    } catch (...) {
        LogWrite(kLogRipper,
                 QStringLiteral("CD poll: ") + CurrentErrorInfo(QStringLiteral("CDRefreshTimer")).Description);
    }
    RestartPoll();
}

void CdRipperPage::DrawPosition(const QString& text) {
    QPixmap picture(kPositionWidth, kDisplayHeight);
    DrawLCDText(4, 2, text, picture, StandardImageList());
    position_->setPixmap(picture);
    position_->setToolTip(text.trimmed());
}

void CdRipperPage::DrawTrack(const QString& text) {
    QPixmap picture(kTrackWidth, kDisplayHeight);
    DrawLCDText(4, 2, text, picture, StandardImageList());
    trackDisplay_->setPixmap(picture);
    trackDisplay_->setToolTip(text);
}

void CdRipperPage::SetStatusImage(int status) {
    const char* key = nullptr;
    switch (status) {
        case 2:
            key = "Play";
            break;
        case 1:
            key = "Stop";
            break;
        case 3:
            key = "Pause";
            break;
        case -1:
            key = "Eject";
            break;
        default:
            // Any other status leaves the last picture in place.
            return;
    }
    const ImageList& images = StandardImageList();
    statusIcon_->setPixmap(images.Icon(images.IndexOf(QLatin1String(key))).pixmap(16, 16));
    statusIcon_->setProperty("image", QLatin1String(key));
}

// Returns the bytes of the selected audio tracks and puts their number in `tracks`. It also
// changes the list: a selected data track loses its selection, so callers can rely on the
// remaining selection being audio only.
double CdRipperPage::SumaTracksSize(int& tracks) {
    tracks = 0;
    double bytes = 0;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list_->topLevelItem(i);
        const int n = row->data(ColTrack, Qt::UserRole).toInt();
        const AlbumTrackEntry& t = CurrentDisc.Tracks[static_cast<std::size_t>(std::clamp(n, 0, kMaxPageTracks))];
        if (!t.Audio && row->isSelected()) {
            // Without the block, unselecting would run TrackClicked, which refreshes the status
            // bar and so calls this method again from inside its own loop.
            const QSignalBlocker block(list_);
            row->setSelected(false);
        }
        if (row->isSelected()) {
            ++tracks;
            bytes += static_cast<double>(t.Length) * kBytesPerFrame;
        }
    }
    return bytes;
}

// Looks for the row by its stored track number. A track that is not in the list counts as not
// selected.
bool CdRipperPage::IsTrackSelected(int track) const {
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list_->topLevelItem(i);
        if (row->data(ColTrack, Qt::UserRole).toInt() == track) return row->isSelected();
    }
    return false;
}

void CdRipperPage::RefreshCDStatusBar() {
    if (ActiveModule != QLatin1String("CDRIPPER")) return;
    int n = 0;
    const double bytes = SumaTracksSize(n);
    // Kept in step with the selection here, so code that changes the selection with signals
    // blocked leaves the count as it was until the next call.
    CurrentDisc.SelectedTracks = static_cast<std::int16_t>(n);
    const QLocale locale;
    emit StatusText(QStringLiteral("%1 %2: %3 %4")
                        .arg(n)
                        .arg(GetText(n < 2 ? kTextTrack : kTextTracks))
                        .arg(locale.toString(static_cast<qint64>(bytes / 1024)))
                        .arg(GetText(kTextDriveKs)));
    emit SizeText(
        QStringLiteral("%1 %2 %3")
            .arg(GetText(kTextCd))
            .arg(locale.toString(static_cast<double>(CurrentDisc.TotalFrames) * kBytesPerFrame / 1048576.0, 'f', 2))
            .arg(GetText(kTextMegabytes)));
}

void CdRipperPage::TrackClicked() {
    // Data tracks cannot be selected.
    bool beep = false;
    // selectedItems returns a list of its own, so unselecting rows inside the loop is harmless.
    // The beep sounds once however many rows were dropped.
    for (QTreeWidgetItem* row : list_->selectedItems())
        if (!(row->flags() & Qt::ItemIsSelectable)) {
            const QSignalBlocker block(list_);
            row->setSelected(false);
            beep = true;
        }
    if (beep) QApplication::beep();
    RefreshCDStatusBar();
}

// True for two or more selected rows without a gap. A run starts at a selected row whose
// predecessor is not selected: rows 2, 3 and 4 make one run and pass, rows 2 and 4 make two and
// fail, and a single row fails on the count.
bool CdRipperPage::ExtractAsOneAllowed() const {
    int selected = 0;
    int runs = 0;
    bool previous = false;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        const bool on = list_->topLevelItem(i)->isSelected();
        if (on) ++selected;
        if (on && !previous) ++runs;
        previous = on;
    }
    return selected > 1 && runs == 1;
}

void CdRipperPage::ShowTrackMenu(const QPoint& at) {
    QList<int> rows;
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        if (list_->topLevelItem(i)->isSelected()) rows << i;
    // A single selection follows the mouse to the row under it, so the menu acts on what was
    // clicked. A selection of several rows is left alone, as the click would otherwise destroy the
    // choice the menu is meant for.
    if (rows.size() == 1) {
        QTreeWidgetItem* under = list_->itemAt(at);
        if (!under) return;
        list_->clearSelection();
        under->setSelected(true);
        list_->setCurrentItem(under);
    }
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuCDViewPopUp"));
    // The key is only named here; the Edit menu's item holds the binding.
    QAction* edit = menu.addAction(GetText(kTextEditTrackName) + QLatin1Char('\t') +
                                   QKeySequence(Qt::Key_F2).toString(QKeySequence::NativeText));
    edit->setObjectName(QStringLiteral("mnuEditTrackName"));
    edit->setEnabled(rows.size() == 1);
    connect(edit, &QAction::triggered, this, &CdRipperPage::EditTrackName);
    QAction* asOne = menu.addAction(GetText(kTextAsOne));
    asOne->setObjectName(QStringLiteral("mnuExtractAsOne"));
    asOne->setEnabled(ExtractAsOneAllowed());
    connect(asOne, &QAction::triggered, this, &CdRipperPage::ExtractAsOne);
    menu.exec(list_->viewport()->mapToGlobal(at));
}

void CdRipperPage::VariousToggled(bool on) {
    CurrentDisc.VariousArtists = on;
    if (on) {
        // A separator already in the box is kept. With an empty box the disc's own is shown, or
        // "/" if the disc has none. Switching off clears both places, so switching on again starts
        // from "/".
        if (separator_->text().trimmed().isEmpty()) {
            if (CurrentDisc.Separator.isEmpty()) CurrentDisc.Separator = QStringLiteral("/");
            separator_->setText(CurrentDisc.Separator);
        }
    } else {
        CurrentDisc.Separator.clear();
        separator_->clear();
    }
    separator_->setVisible(on);
    separatorLabel_->setVisible(on);
}

void CdRipperPage::DriveBoxChanged(int) {
    // Reading a disc can open a message box, whose event loop would accept another choice here
    // before the first one is finished.
    drives_->setEnabled(false);
    CDRefreshProc(false);
    drives_->setEnabled(true);
    AppSettings.CD.CurrentDrive = ChosenDrive();
    SincronizeCDCombos();
}

void CdRipperPage::ReadModeChanged(int index) {
    if (extracting_ || JobRunning()) return;
    Guarded({}, [index] { ASPISetDriveReadMode(index); });
}

void CdRipperPage::SincronizeCDCombos() {
    if (drives_->count() == 0 || extracting_ || JobRunning()) return;
    const int n = ChosenDrive();
    if (n >= 1 && n <= static_cast<int>(AppSettings.CD.Drives.size())) {
        const int mode = AppSettings.CD.Drives[static_cast<std::size_t>(n - 1)].ReadMode;
        // A stored mode outside the box's range leaves the box as it is.
        if (mode >= 0 && mode < readMode_->count()) readMode_->setCurrentIndex(mode);
    }
    const QSignalBlocker block(speed_);
    // The list stays empty until the popup opens and ListSpeeds asks the drive. Until then just
    // the current speed is shown as text; without a drive, 0 gives the maximum text.
    speed_->clear();
    cCDROM* drive = SelectedCDROM();
    speed_->setEditText(SpeedText(drive ? drive->GetCurrentXSpeed() : 0));
}

void CdRipperPage::ListSpeeds() {
    cCDROM* drive = SelectedCDROM();
    if (!drive || speedBusy_ || extracting_ || JobRunning()) return;
    speedBusy_ = true;
    const QSignalBlocker block(speed_);
    Guarded({}, [&] {
        const std::vector<std::int32_t> speeds = drive->GetAvailableXSpeeds();
        // The speed to mark is the one in the box, or the drive's current one when the text yields
        // 0. If the drive does not offer it, findData gives -1 and the max selects the first
        // entry, maximum speed.
        int target = LeadingTextId(speed_->currentText().trimmed());
        if (target == 0) target = drive->GetCurrentXSpeed();
        speed_->clear();
        speed_->addItem(SpeedText(0), 0);
        for (const std::int32_t x : speeds) speed_->addItem(SpeedText(x), x);
        speed_->setCurrentIndex(std::max(0, speed_->findData(target)));
    });
    speedBusy_ = false;
}

void CdRipperPage::SpeedEntered() {
    cCDROM* drive = SelectedCDROM();
    if (!drive || speedBusy_ || extracting_ || JobRunning()) return;
    // An error report opened by Guarded takes the focus from the box, and that FocusOut would call
    // this method again. The flag stops the second call, and keeps ListSpeeds out as well.
    speedBusy_ = true;
    const QSignalBlocker block(speed_);
    Guarded({}, [&] {
        drive->SetReadSpeedTo(LeadingTextId(speed_->currentText().trimmed()));
        // The text is replaced by the speed the drive reports after the request, which may differ
        // from the one typed.
        speed_->setEditText(SpeedText(drive->GetCurrentXSpeed()));
    });
    if (speed_->hasFocus()) speed_->lineEdit()->selectAll();
    speedBusy_ = false;
}

void CdRipperPage::PlayerButtonClick(int button) {
    if (extracting_ || JobRunning()) return;
    // With no tracks there is nothing to play, but the tray must still open and close.
    if (list_->topLevelItemCount() == 0 && button != EjectLoad) return;
    Guarded({}, [&] {
        switch (button) {
            case Previous:
                ASPIPreviousTrack();
                break;
            case Next:
                ASPINextTrack();
                break;
            case Play: {
                QTreeWidgetItem* row = list_->currentItem();
                // The current row can be one that is not selected; the first selected row is used
                // then. With no selection nothing is played.
                if (!row || !row->isSelected()) {
                    const auto selected = list_->selectedItems();
                    row = selected.isEmpty() ? nullptr : selected.first();
                }
                if (!row) return;
                TOCEntry entry;
                if (!ASPIGetTrackProperties(row->data(ColTrack, Qt::UserRole).toInt(), entry)) return;
                // The end is start plus length in minutes, seconds and frames: a start of 00:02:00
                // and 13500 frames (three minutes) stop at 03:02:00.
                ASPIPlayAudioMSF(entry.StartMSF, MSFAdd(entry.StartMSF, FramesToMSF(entry.LengthFrames)));
                break;
            }
            case Pause:
                // Uses the status from the last poll tick: 2 is playing and gets paused, 3 is
                // paused and goes on. In any other state the button does nothing.
                if (AppSettings.Runtime.LastAudioStatus == 2)
                    ASPIAudioPause(true);
                else if (AppSettings.Runtime.LastAudioStatus == 3)
                    ASPIAudioPause(false);
                break;
            case Stop:
                ASPIAudioStop();
                break;
            case EjectLoad:
                // A drive that is not ready may be open or empty, and this code cannot tell which.
                // So the presses alternate: the first tries to load, the next ejects, the one
                // after loads again.
                if (DriveReady()) {
                    ASPIEject();
                } else if (!loadTried_) {
                    loadTried_ = true;
                    ASPILoadTry();
                } else {
                    loadTried_ = false;
                    ASPIEject();
                }
                break;
            default:
                break;
        }
    });
}

void CdRipperPage::SeekWhileHeld(int button) {
    if (extracting_ || JobRunning() || list_->topLevelItemCount() == 0) return;
    StopPoll();
    AppSettings.Runtime.SeekStep = 50;
    seekHeld_ = true;
    // Moves once at once, then once per repeat while the button stays down; the step grows as it is held.
    auto* repeat = new QTimer(this);
    // Shared, because the lambda is copied into the timer's connection: the move made at once and
    // the repeated ones must count together.
    auto moves = std::make_shared<int>(0);
    const auto move = [this, button, moves] {
        int& step = AppSettings.Runtime.SeekStep;
        ASPIRelativeSeek(button == Rewind ? -step : step);
        SetStatusImage(2);
        ++*moves;
        // The step changes after the seek of that move, so moves 1 to 6 use 50, 7 to 11 use 150,
        // 12 to 16 use 375 and later ones 1875. With a repeat of 150 ms the first change is felt
        // after about 0.9 seconds.
        if (*moves == 6) step = 150;
        if (*moves == 11) step = 375;
        if (*moves == 16) step = 1875;
        // One tick is run by hand to show the new position. It restarts the poll at its end, so
        // the poll is stopped again until the button is let go.
        PollTick();
        StopPoll();
    };
    connect(repeat, &QTimer::timeout, this, [this, repeat, move] {
        if (!seekHeld_) {
            repeat->deleteLater();
            RestartPoll();
            return;
        }
        move();
    });
    move();
    repeat->start(kSeekRepeatMs);
}

void CdRipperPage::StoreTitles() {
    // The id is the key the titles are stored under, so a disc without one is not written.
    if (!CurrentDisc.CDPlayerId.isEmpty()) Guarded({}, [] { WriteCDPlayerIni(CurrentDisc.CDPlayerId, CurrentDisc); });
}

// The frame shared by both kinds of extraction: it marks the job as running, offers the tag dialog
// if that is switched on, reads the disc and hands `rip` to ripRunner_. A second call while a job
// runs does nothing.
void CdRipperPage::RunExtraction(const std::function<void()>& rip) {
    if (extracting_ || JobRunning()) return;
    const bool screenSaver = AppSettings.General.ScreenSaverTurnOff;
    // The job is known before the screen saver is asked to stay away: it is kept away only while a job runs,
    // and the request to let it back must find what this one switched off.
    AppSettings.Runtime.StopRip = false;
    // Stopped as the rip and compression windows' Cancel stop it: the compression of a ripped track too.
    SetRunningJobStop([] {
        AppSettings.Runtime.StopRip = true;
        CancelCompression();
    });
    extracting_ = true;
    if (screenSaver) CurrentOptionsHost().SetScreenSaverSuspended(false);
    StopPoll();
    bool ripped = false;
    // Every way out gives the poll and the screen saver back.
    const auto restore = qScopeGuard([&] {
        if (screenSaver) CurrentOptionsHost().SetScreenSaverSuspended(true);
        // The order counts: RestartPoll leaves the poll off as long as extracting_ is set.
        extracting_ = false;
        ClearRunningJob();
        RestartPoll();
        // The commands that waited for the drive are offered again.
        OfferDiscCommands(!CurrentDisc.CDDBId.isEmpty());
    });
    Guarded({}, [&] {
        if (ASPIBusy() || AppSettings.Runtime.StopRip) return;
        if (AppSettings.AutoTag.ID3AutoShowWhenRIP) {
            CDDirectTAG100 dialog(window());
            dialog.SetCancelButtonVisible(true);
            dialog.exec();
            if (dialog.DialogCancelled() || AppSettings.Runtime.StopRip) return;
        }
        ReadCurrentDisc(ChosenDrive(), false, false);
        // Set before the rip starts, so ExtractionFinished is sent for a rip that was stopped on
        // the way too. Leaving the tag dialog by Cancel, or a busy drive, ends without it.
        ripped = true;
        ripRunner_(rip);
    });
    // What follows a rip (the power action) runs with the rip window gone.
    if (ripped) emit ExtractionFinished();
}

void CdRipperPage::Extract() {
    int n = 0;
    // Called for the count, and because it takes data tracks out of the selection before the rip.
    SumaTracksSize(n);
    if (n == 0) {
        CurrentUserQuestions().ShowMessage(Title(), GetText(kTextNothingSelected), MessageIcon::Information);
        return;
    }
    RunExtraction([] { RIPTracks(); });
}

void CdRipperPage::ExtractAsOne() {
    int first = 0;
    int last = 0;
    // Takes the first and last selected track as the range. The caller must make sure that the
    // selection has no gap, which the menu does by ExtractAsOneAllowed; with nothing selected the
    // method returns.
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* row = list_->topLevelItem(i); row->isSelected()) {
            const int track = row->data(ColTrack, Qt::UserRole).toInt();
            if (first == 0) first = track;
            last = track;
        }
    if (first == 0) return;
    RunExtraction([first, last] { RIPTracksTogether(first, last); });
}

}  // namespace quorvel

namespace quorvel {

void CdRipperPage::SendToAudioQueue() {
    Guarded({}, [this] {
        // Cancelling the dialog sends nothing, since the first item is added only after it.
        if (AppSettings.AutoTag.ID3AutoShowWhenRIP) {
            CDDirectTAG100 dialog(window());
            dialog.SetCancelButtonVisible(true);
            dialog.exec();
            if (dialog.DialogCancelled()) return;
        }
        int count = 0;
        for (int i = 1; i <= std::min<int>(CurrentDisc.TrackCount, kMaxPageTracks); ++i) {
            const AlbumTrackEntry& t = CurrentDisc.Tracks[static_cast<std::size_t>(i)];
            if (!t.Audio || !IsTrackSelected(i)) continue;
            AudioPoolItem item;
            item.Kind = kPoolRipTrack;
            item.Reserved = 0;
            item.Checked = true;
            item.TrackInfo.Drive = AppSettings.CD.CurrentDrive;
            item.TrackInfo.TrackNumber = i;
            item.TrackInfo.StartLBA = static_cast<std::int32_t>(t.StartLBA);
            item.TrackInfo.Length = t.Length;
            item.TrackInfo.StartMSF = t.StartMSF;
            item.TrackInfo.CDPlayerId = CurrentDisc.CDPlayerId;
            item.TrackInfo.CDDBId = CurrentDisc.CDDBId;
            FillItemTagFromDisc(item);
            // A result of 0 means the track is not in the pool yet. Tracks already there are
            // passed over and not counted: three selected with one of them queued before gives a
            // message with 2.
            if (AudioPoolFind(LiveAudioPool(), item) == 0) {
                AudioPoolAdd(LiveAudioPool(), item);
                ++count;
            }
        }
        CurrentUserQuestions().ShowMessage(Title(), FormatText(kTextSentToQueue, QString::number(count)),
                                           MessageIcon::Information);
    });
}

}  // namespace quorvel

namespace quorvel {

QString CdRipperPage::GetTrackTitle(int n) const {
    return n >= 1 && n <= kMaxPageTracks ? CurrentDisc.Tracks[static_cast<std::size_t>(n)].Title : QString();
}

void CdRipperPage::SetTrackTitle(int n, const QString& text) {
    // Tracks are numbered from 1, and a number outside 1 to 99 is ignored so that it cannot index
    // past the table. The row may be missing, as the list can be empty while the disc has titles;
    // the disc is updated even so.
    if (n < 1 || n > kMaxPageTracks) return;
    CurrentDisc.Tracks[static_cast<std::size_t>(n)].Title = text;
    if (QTreeWidgetItem* row = list_->topLevelItem(n - 1))
        row->setText(ColTitle, text.isEmpty() ? QStringLiteral("Track %1").arg(n) : text);
}

void CdRipperPage::SetTrackSongPart(int n, const QString& text) {
    const QString title = GetTrackTitle(n);
    const QString separator = CurrentDisc.Separator;
    // With "/" as separator, "Band / Song" and the new text "Tune" become "Band / Tune". The title
    // is cut at the first separator. Without one, or on a disc that is not marked as various
    // artists, it stays unchanged.
    const int p = separator.isEmpty() ? -1 : title.indexOf(separator);
    if (!CurrentDisc.VariousArtists || p < 0) return;
    SetTrackTitle(n, title.left(p).trimmed() + QLatin1Char(' ') + separator + QLatin1Char(' ') + text);
}

void CdRipperPage::SetTrackArtistPart(int n, const QString& text) {
    const QString title = GetTrackTitle(n);
    const QString separator = CurrentDisc.Separator;
    const int p = separator.isEmpty() ? -1 : title.indexOf(separator);
    if (!CurrentDisc.VariousArtists || p < 0) return;
    // p is the separator's place, so mid(p + 1) begins right after its single character. In "Band
    // / Song" p is 5 and the song is what follows from 6, trimmed.
    SetTrackTitle(n, text + QLatin1Char(' ') + separator + QLatin1Char(' ') + title.mid(p + 1).trimmed());
}

void CdRipperPage::FlipArtistSong() {
    for (int n = 1; n <= std::min<int>(CurrentDisc.TrackCount, kMaxPageTracks); ++n) {
        // Both parts are read before either is written, because the first write replaces the
        // artist. "Band / Song" goes through "Song / Song" to "Song / Band".
        const QString artist = GetTrackArtist(CurrentDisc, n);
        const QString song = GetTrackSongTitle(CurrentDisc, n);
        SetTrackArtistPart(n, song);
        SetTrackSongPart(n, artist);
    }
}

void CdRipperPage::CapitalizeSongs() {
    for (int n = 1; n <= std::min<int>(CurrentDisc.TrackCount, kMaxPageTracks); ++n)
        SetTrackTitle(n, CapitalizeText(GetTrackTitle(n), 1));
    for (int i = 0; i < 2; ++i) {
        // setText does not send textEdited, so the disc's field is written by hand on the next
        // line.
        author_[i]->setText(CapitalizeText(author_[i]->text(), 1));
        (i == 0 ? CurrentDisc.Artist : CurrentDisc.AlbumTitle) = author_[i]->text();
    }
}

void CdRipperPage::CopyCDInformation(int kind) {
    QString text;
    for (int n = 1; n <= std::min<int>(CurrentDisc.TrackCount, kMaxPageTracks); ++n) {
        const AlbumTrackEntry& t = CurrentDisc.Tracks[static_cast<std::size_t>(n)];
        // Kind 0 copies the track numbers, 1 the titles and any other value the lengths. There is
        // one line per track and a line break after the last one too; three tracks with kind 0
        // give "1", "2" and "3" on lines of their own.
        text += kind == 0 ? QString::number(n) : kind == 1 ? t.Title : FramesToTimeString(t.Length, false);
        text += QStringLiteral("\r\n");
    }
    QApplication::clipboard()->setText(text);
}

void CdRipperPage::EditTrackName() {
    if (list_->topLevelItemCount() == 0) {
        QApplication::beep();
        return;
    }
    const auto selected = list_->selectedItems();
    if (selected.isEmpty()) return;
    QTreeWidgetItem* row = selected.first();
    // Scrolling comes first, because the rectangle below is the row's place in the viewport at
    // this moment.
    list_->scrollToItem(row);
    editedRow_ = row;
    // The row's rectangle cut down to the title column. The section's viewport position takes
    // sideways scrolling into account, so the editor covers the title where it is actually seen.
    editor_->setGeometry(list_->visualItemRect(row)
                             .adjusted(0, 0, 0, 0)
                             .intersected(QRect(list_->header()->sectionViewportPosition(ColTitle), 0,
                                                list_->header()->sectionSize(ColTitle), list_->viewport()->height())));
    // Read from the disc and not from the row, so an untitled track opens with an empty editor
    // instead of its placeholder name.
    editor_->setText(GetTrackTitle(row->data(ColTrack, Qt::UserRole).toInt()));
    editor_->selectAll();
    // Shown before it gets the focus, since a hidden widget cannot take it. The FocusIn that
    // follows stops the poll.
    editor_->show();
    editor_->setFocus();
}

void CdRipperPage::StoreEditedTitle() {
    QTreeWidgetItem* row = editedRow_;
    // Cleared before the editor is hidden and the focus moves, so that nothing run by those events
    // finds a row still being edited.
    editedRow_ = nullptr;
    if (row) {
        const int n = row->data(ColTrack, Qt::UserRole).toInt();
        const QString text = editor_->text();
        // A text of blanks only counts as no title and clears the stored one. Any other text is
        // stored as typed, with its outer blanks.
        if (!text.trimmed().isEmpty()) {
            SetTrackTitle(n, text);
        } else {
            CurrentDisc.Tracks[static_cast<std::size_t>(n)].Title.clear();
            row->setText(ColTitle, QStringLiteral("Track %1").arg(n, 2, 10, QLatin1Char('0')));
        }
    }
    editor_->hide();
    list_->setFocus();
}

}  // namespace quorvel

/*
 * Builds the ripping window in code and fills it from ready-made texts, so no figure is computed
 * here. The constructor creates named labels and ends with Load, which calls InitWorking to set
 * the labels up for the current drive and encoder. After that SetTrackTexts starts a track and
 * ShowProgress updates it, both finding their labels by object name. Cancelling goes the other
 * way, through the shared AppSettings.Runtime.StopRip flag. Unload stores the window's place there
 * too, for the next showEvent to use.
 */
#include "cd/ui/CDRIPForm.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "KorvaneACM.h"
#include "audio/encoders/EncoderSetup.h"
#include "cd/drives/DriveLayer.h"
#include "desktop/Wait.h"
#include "foundation/ProgramSettings.h"
#include "foundation/Texts.h"
#include "foundation/ui/ApplyLanguage.h"
#include "foundation/ui/FlatLook.h"
#include "foundation/ui/TrayIcon.h"
#include "foundation/ui/frmNotify.h"

namespace quorvel {

namespace {

constexpr int kDiscSize = 32;
// The scale of RipProgressTexts::Bar: a value of 2500 fills a quarter of the bar.
constexpr int kBarRange = 10000;
constexpr int kTextCaption = 1061;
constexpr int kTextSimulate = 1241;
constexpr int kTextCompression = 1113;
constexpr int kTextExtracting = 1085;

// Figures and their captions, greyed together by InitWorking. It passes the lengths 2 and 8 as
// plain numbers, so adding a name here means changing those counts as well.
const char* const kJitterLabels[] = {"JitterCount", "JitterText"};
const char* const kBurstLabels[] = {"lblLoad",         "lblLoadText",         "lblIdle",       "lblIdleText",
                                    "lblFineASPITime", "lblFineASPITimeText", "lblFineHDTime", "lblFineHDTimeText"};

// What a track's reports fill in.
const char* const kTrackFigures[] = {"Label3_2",        "RipTime_0",     "RipTime_1",   "RipTime_2",
                                     "RIPX_0",          "RIPX_1",        "JitterCount", "lblPeak",
                                     "lblFineASPITime", "lblFineHDTime", "lblLoad",     "lblIdle"};

}  // namespace

CDRIPForm::CDRIPForm()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), NotifyStyleForm(this) {
    setObjectName(QStringLiteral("CDRIPForm"));
    // The tag holds the id of a text, so that ApplyLanguage can relabel the widget. Widgets
    // without a tag get their text from the code below.
    setProperty(kTextTagProperty, kTextCaption);
    auto* top = new QVBoxLayout(this);
    auto* heading = AddLabel("Label1", 1085);
    QFont big = heading->font();
    big.setBold(true);
    big.setItalic(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    heading->setFont(big);
    disc_ = AddLabel("ImageRotaCD");
    // The same 34 by 32 pixels as the pixmap DrawFrame makes, so a new frame does not move the
    // layout.
    disc_->setFixedSize(kDiscSize + 2, kDiscSize);
    auto* head = new QHBoxLayout;
    head->addWidget(disc_);
    head->addWidget(heading, 1);
    top->addLayout(head);

    auto* file = new QGroupBox(this);
    file->setObjectName(QStringLiteral("Frame2"));
    file->setProperty(kTextTagProperty, 1144);
    auto* fileGrid = new QGridLayout(file);
    fileGrid->addWidget(AddLabel("Label5_0", 1171), 0, 0);
    fileGrid->addWidget(AddLabel("LabelPath"), 0, 1);
    fileGrid->addWidget(AddLabel("Label5_1", 1172), 1, 0);
    fileGrid->addWidget(AddLabel("LabelSong"), 1, 1);
    top->addWidget(file);

    auto* track = new QGridLayout;
    track->addWidget(AddLabel("Label2_2", 1078), 0, 0);
    track->addWidget(AddLabel("Label3_0"), 0, 1);
    track->addWidget(AddLabel("Label2_1", 1079), 0, 2);
    track->addWidget(AddLabel("Label3_1"), 0, 3);
    track->addWidget(AddLabel("Label2_4", 1077), 1, 0);
    track->addWidget(AddLabel("Label3_3"), 1, 1);
    track->addWidget(AddLabel("Label2_5"), 1, 2, 1, 2);
    top->addLayout(track);

    auto* time = new QGroupBox(this);
    time->setObjectName(QStringLiteral("Frame1"));
    time->setProperty(kTextTagProperty, 1140);
    auto* timeGrid = new QGridLayout(time);
    const int timeTexts[] = {1112, 1141, 1142};
    for (int i = 0; i < 3; ++i) {
        // The temporary byte array lives until the end of the whole statement, and AddLabel copies
        // the name into a QString, so passing the raw pointer is enough.
        timeGrid->addWidget(AddLabel(QStringLiteral("Label4_%1").arg(i).toLatin1().constData(), timeTexts[i]), i, 0);
        timeGrid->addWidget(AddLabel(QStringLiteral("RipTime_%1").arg(i).toLatin1().constData()), i, 1);
    }
    top->addWidget(time);

    auto* figures = new QGridLayout;
    const struct {
        const char* caption;
        int text;
        const char* value;
    } rows[] = {{"Label2_0", 1086, "Label3_2"},
                {"Label8", 1193, "RIPX_0"},
                {"Label9", 1194, "RIPX_1"},
                {"JitterText", 1195, "JitterCount"},
                {"lblPeakText", 1230, "lblPeak"},
                {"lblFineASPITimeText", 1231, "lblFineASPITime"},
                {"lblFineHDTimeText", 1232, "lblFineHDTime"},
                {"lblLoadText", 1233, "lblLoad"},
                {"lblIdleText", 1234, "lblIdle"}};
    int row = 0;
    // Two caption and value pairs share a grid row. Entry 3, the jitter pair, lands in row 3 / 2 =
    // 1, with its caption in column 2 and its value in column 3.
    for (const auto& r : rows) {
        figures->addWidget(AddLabel(r.caption, r.text), row / 2, (row % 2) * 2);
        figures->addWidget(AddLabel(r.value), row / 2, (row % 2) * 2 + 1);
        ++row;
    }
    top->addLayout(figures);
    // The peak pair starts hidden; InitWorking shows it when peak analysis is on and the encoder
    // does not work on the fly.
    Label("lblPeak")->hide();
    Label("lblPeakText")->hide();

    auto* onTheFly = AddLabel("lblOnTheFly", kTextCompression);
    // Without a filled background the green and red that ShowProgress puts into the Window colour
    // would not be seen.
    onTheFly->setAutoFillBackground(true);
    onTheFly->setAlignment(Qt::AlignCenter);
    onTheFly->hide();
    top->addWidget(onTheFly);

    auto* buttons = new QHBoxLayout;
    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("CDRipCancelBut"));
    cancel_->setProperty(kTextTagProperty, kTextCancel);
    hide_ = new QPushButton(this);
    hide_->setObjectName(QStringLiteral("ButOcultar"));
    hide_->setProperty(kTextTagProperty, 1182);
    buttons->addStretch(1);
    buttons->addWidget(hide_);
    buttons->addWidget(cancel_);
    top->addLayout(buttons);

    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("RIPBar"));
    bar_->setRange(0, kBarRange);
    bar_->setTextVisible(false);
    top->addWidget(bar_);
    // The layout dictates the window's size, which is why showEvent restores a position and keeps
    // the current size.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // A click only raises the flag; the rip itself has to notice it. The button stays disabled
    // until InitWorking or SetCancelCaption enables it again, so a second click has no effect in
    // between.
    connect(cancel_, &QPushButton::clicked, this, [this] {
        AppSettings.Runtime.StopRip = true;
        cancel_->setEnabled(false);
    });
    connect(hide_, &QPushButton::clicked, this, [] { SetTrayMode(1); });
    // This has to come last, because Load and InitWorking use the bar, the cancel button and the
    // labels created above.
    Load();
}

CDRIPForm::~CDRIPForm() {
    // This class's own unload: a derived window is gone by now.
    if (running_) CDRIPForm::Unload();
}

// The label starts as a child of the form; adding it to a group box's layout moves it under that
// box. A text id of 0 leaves it untagged.
QLabel* CDRIPForm::AddLabel(const char* name, int textId) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    if (textId) label->setProperty(kTextTagProperty, textId);
    return label;
}

// The search is recursive, so it also finds labels that now belong to a group box. A name the
// constructor did not give yields null, and most callers use the result directly, so renaming a
// label means renaming it in the tables and calls too.
QLabel* CDRIPForm::Label(const char* objectName) const { return findChild<QLabel*>(QString::fromLatin1(objectName)); }

// InitWorking runs after ApplyLanguage so that its window title, which may carry the simulation
// suffix, is the one that stays.
void CDRIPForm::Load() {
    running_ = true;
    ApplyLanguage(this);
    if (AppSettings.General.UseFlatControls) MakeFormFlat(this);
    bar_->setValue(0);
    InitWorking();
}

// Places the window on the first show after loading; later shows, such as a return from the tray,
// leave it where the user put it. The stored rectangle is x, y, width, height. If width and height
// are both 0, nothing has been stored and the window is centred on its parent form, if there is
// one.
void CDRIPForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (placed_) return;
    placed_ = true;
    const WindowRect& r = AppSettings.Runtime.RipWindowRect;
    // The place of the client area: a window about to be framed cannot know its frame yet, so a frame's place
    // given to it would put it one title bar higher each time.
    if (r[2] || r[3])
        setGeometry(QRect(QPoint(r[0], r[1]), size()));
    else if (ParentForm())
        CenterForm(this, ParentForm());
}

// The geometry is taken before the flat look is undone and the notice closed. It is the client
// area, matching what showEvent hands to setGeometry. Clearing running_ keeps the destructor from
// unloading a second time.
void CDRIPForm::Unload() {
    const QRect place = geometry();
    AppSettings.Runtime.RipWindowRect = {place.x(), place.y(), place.width(), place.height()};
    running_ = false;
    UndoFormFlat(this);
    HideNotice();
    NotifyStyleUnload();
    placed_ = false;
}

void CDRIPForm::DrawFrame(int frame) {
    // A disc with one bright sector that turns a quarter each frame.
    QPixmap image(kDiscSize + 2, kDiscSize);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect disc(1, 0, kDiscSize - 1, kDiscSize - 1);
    p.setBrush(palette().color(QPalette::Mid));
    p.setPen(palette().color(QPalette::Dark));
    p.drawEllipse(disc);
    p.setBrush(palette().color(QPalette::Light));
    // Qt counts pie angles in sixteenths of a degree, anticlockwise from three o'clock. Frame 1
    // starts at 90 degrees, frame 2 at 0 and frame 3 at -90, so the 60 degree sector turns
    // clockwise, and frame 5 looks like frame 1.
    p.drawPie(disc, (90 - 90 * (frame - 1)) * 16, 60 * 16);
    p.setBrush(palette().color(QPalette::Window));
    p.drawEllipse(disc.center(), kDiscSize / 8, kDiscSize / 8);
    p.end();
    disc_->setPixmap(image);
}

// Puts the window into its starting state from the current encoder, drive and settings. Load calls
// it once, and as part of the RipWindow interface it can be called again, so it resets the bar,
// the disc and the cancel button rather than relying on how the constructor left them.
void CDRIPForm::InitWorking() {
    QString program, commandTemplate;
    PrepareEncoder(program, commandTemplate);
    const bool onTheFly = CurrentEncoder().OnTheFly && AppSettings.CompressAudio;
    bar_->setValue(0);
    DrawFrame(1);
    // The text is stored as well as shown, so that other code can read the same status from
    // AppSettings.
    AppSettings.Runtime.StatusTexts[0] = GetText(kTextExtracting);
    UpdateTrayIcon(0, AppSettings.Runtime.StatusTexts[0]);
    cancel_->setEnabled(true);
    cancel_->setText(GetText(kTextCancel));
    const auto enable = [this](const char* const* names, std::size_t n, bool on) {
        for (std::size_t i = 0; i < n; ++i)
            if (QLabel* l = Label(names[i])) l->setEnabled(on);
    };
    // The read mode decides which figures are live: mode 0 greys both groups, mode 2 enables
    // jitter, and modes 1 and 3 enable the burst times and load. With another mode, or no selected
    // drive, the labels keep the state they had.
    if (const DriveRecord* drive = SelectedDrive()) {
        switch (drive->ReadMode) {
            case 0:
                enable(kJitterLabels, 2, false);
                enable(kBurstLabels, 8, false);
                break;
            case 2:
                enable(kJitterLabels, 2, true);
                enable(kBurstLabels, 8, false);
                break;
            case 1:
            case 3:
                enable(kBurstLabels, 8, true);
                enable(kJitterLabels, 2, false);
                break;
            default:
                break;
        }
    }
    // The emulation cannot tell how busy the drive is.
    if (IsUsingNTSCSI())
        for (const char* name : {"lblLoad", "lblLoadText", "lblIdle", "lblIdleText"}) Label(name)->hide();
    setWindowTitle(AppSettings.CD.SimulateRIP ? GetText(kTextCaption) + QStringLiteral(" * ") + GetText(kTextSimulate)
                                              : GetText(kTextCaption));
    // With peak analysis off this block is skipped, so the pair keeps its earlier visibility,
    // which is hidden after construction.
    if (AppSettings.CD.PeakAnalysis) {
        for (const char* name : {"lblPeak", "lblPeakText"}) {
            Label(name)->setEnabled(!onTheFly);
            Label(name)->setVisible(!onTheFly);
        }
    }
    QLabel* marker = Label("lblOnTheFly");
    marker->setVisible(onTheFly);
    if (onTheFly) {
        marker->setText(GetText(kTextCompression));
        marker->raise();
    }
    update();
}

// Called at the start of a track. Clearing comes first, then the fixed facts of the new track are
// filled in. The closing repaint draws them at once instead of waiting for the event loop.
void CDRIPForm::SetTrackTexts(const RipTrackTexts& t) {
    // The figures of the track before mean nothing for this one: they stay empty until it reports.
    for (const char* figure : kTrackFigures) Label(figure)->clear();
    SetLoadColour(false);
    bar_->setValue(0);
    Label("Label3_0")->setText(t.Start);
    Label("Label3_1")->setText(t.End);
    Label("Label3_3")->setText(t.Length);
    Label("Label2_5")->setText(t.Size);
    SetTarget(t.Path, t.File);
    repaint();
}

void CDRIPForm::SetTarget(const QString& path, const QString& file) {
    Label("LabelPath")->setText(path);
    Label("LabelSong")->setText(file);
}

// Position and elapsed time change on every call; the other figures change only when the report is
// marked Full. The disc is separate from both and turns whenever a frame number above 0 is given.
void CDRIPForm::ShowProgress(const RipProgressTexts& t) {
    Label("Label3_2")->setText(t.Position);
    Label("RipTime_1")->setText(t.Elapsed);
    if (t.Full) {
        if (t.BlinkOnTheFly) {
            QLabel* marker = Label("lblOnTheFly");
            QPalette p = marker->palette();
            p.setColor(QPalette::Window, t.OnTheFlyGreen ? Qt::green : Qt::red);
            marker->setPalette(p);
        }
        Label("RIPX_1")->setText(t.CurrentSpeed);
        Label("RIPX_0")->setText(t.AverageSpeed);
        bar_->setValue(t.Bar);
        // An empty total or remaining time keeps the text already on show, so an estimate does not
        // flicker away when a report lacks one.
        if (!t.Total.isEmpty()) Label("RipTime_0")->setText(t.Total);
        if (!t.Remain.isEmpty()) Label("RipTime_2")->setText(t.Remain);
        Label("JitterCount")->setText(t.Jitter);
        Label("lblPeak")->setText(t.Peak);
        Label("lblFineASPITime")->setText(t.ReadTime);
        Label("lblFineHDTime")->setText(t.WriteTime);
        Label("lblLoad")->setText(t.Load);
        SetLoadColour(t.LoadAtLimit);
        Label("lblIdle")->setText(t.Overloads);
    }
    if (t.AnimationFrame > 0) DrawFrame(t.AnimationFrame);
}

void CDRIPForm::SetLoadColour(bool atLimit) {
    // Red at full load, the button text's colour otherwise; a greyed label keeps the grey of its state.
    QLabel* load = Label("lblLoad");
    QPalette p = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::WindowText,
                   atLimit ? QColor(Qt::red) : palette().color(group, QPalette::ButtonText));
    load->setPalette(p);
}

// Also enables the button again after a click has disabled it. StopRip is left as it is.
void CDRIPForm::SetCancelCaption(const QString& caption) {
    cancel_->setText(caption);
    cancel_->setEnabled(true);
}

void CDRIPForm::SetBusyPointer(bool busy) {
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

// Shows a message without waiting: no button and no countdown are asked for, so it stays until
// HideNotice, Unload or the next notice. It is centred on this window if that is visible, and
// otherwise on the program's current parent form.
void CDRIPForm::ShowNotice(const QString& title, const QString& text) {
    HideNotice();
    notice_ = std::make_unique<frmNotify>();
    PrepareNotifyForm(*notice_);
    notice_->ActiveBox(title, text, 0, false, 0);
    CenterForm(notice_.get(), isVisible() ? this : CurrentParentForm());
    notice_->SetSoftLoad(true);
}

// Does nothing when there is no notice, so callers need not check. The box is unloaded before it
// is destroyed.
void CDRIPForm::HideNotice() {
    if (!notice_) return;
    notice_->Unload();
    notice_.reset();
}

void CDRIPForm::CountdownNotice(const QString& text, int seconds) {
    HideNotice();
    notice_ = std::make_unique<frmNotify>();
    PrepareNotifyForm(*notice_);
    notice_->ActiveBox(QString(), text, frmNotify::kAcceptButton, false, seconds);
    CenterForm(notice_.get(), CurrentParentForm());
    notice_->SetSoftLoad(true);
    frmNotify* box = notice_.get();
    // Blocks the caller until the box has unloaded, been hidden or had a button pressed. Checking
    // all three covers both the countdown running out and the user closing the box early.
    WaitUntil([box] { return !box->IsLoaded() || !box->isVisible() || box->ExitButton() != 0; });
    HideNotice();
}

void CDRIPForm::UpdateTray(int imageIndex, const QString& tip) { UpdateTrayIcon(imageIndex, tip); }

}  // namespace quorvel

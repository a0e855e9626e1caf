/*
 * Builds the window that shows a running compression and ties its controls to AppSettings.Runtime.
 * The constructor creates the widgets and files the value labels in labels_, through which
 * SetLabel later updates them. Load places the window and marks it open; closeEvent then refuses
 * to close until StopCompress is set, and stores the place for the next Load. The slider writes
 * the chosen priority to Priorities[2], and Cancel goes to CancelCompression. The form also opens
 * and closes the priority notice and the normalisation window.
 */
#include "audio/ui/CompressWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "audio/compress/CompressDriver.h"
#include "audio/encoders/EncoderPriority.h"
#include "audio/ui/SuiteControls.h"
#include "audio/ui/frmNormalize.h"
#include "foundation/MainFormLink.h"
#include "foundation/ProgramSettings.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "foundation/ui/ApplyLanguage.h"
#include "foundation/ui/FlatLook.h"
#include "foundation/ui/TrayIcon.h"
#include "foundation/ui/frmNotify.h"

namespace quorvel {

namespace {

constexpr int kPriorityPositions = 7;
// The middle of the positions 1 to 7, shown while no priority has been chosen.
constexpr int kNormalPosition = 4;
constexpr int kNoticeSeconds = 5;
constexpr int kMinimumWidth = 520;
constexpr int kCaptionGap = 16;

// A caption that ApplyLanguage relabels from its id.
QLabel* Caption(int id, QWidget* parent) {
    auto* label = new QLabel(GetText(id), parent);
    label->setProperty(kTextTagProperty, id);
    return label;
}

// The caller files the label in labels_; its text can be selected with the mouse for copying.
QLabel* Value(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

FormCompress::FormCompress() : NotifyStyleForm(this) {
    setObjectName(QStringLiteral("FormCompress"));
    setProperty(kTextTagProperty, 1113);
    setWindowTitle(GetText(1113));
    setMinimumWidth(kMinimumWidth);

    auto* top = new QGridLayout;
    const struct {
        int Id;
        const char* Name;
        CompressLabel Label;
    } heads[] = {{1130, "LabelSource", CompressLabel::Source},
                 {1131, "LabelTarget", CompressLabel::Target},
                 {1138, "LabelCompressUsing", CompressLabel::CompressUsing}};
    int row = 0;
    for (const auto& h : heads) {
        top->addWidget(Caption(h.Id, this), row, 0, Qt::AlignRight | Qt::AlignTop);
        QLabel* value = Value(h.Name, this);
        value->setWordWrap(true);
        value->setMinimumWidth(300);
        labels_[h.Label] = value;
        top->addWidget(value, row++, 1);
    }
    top->setColumnStretch(1, 1);

    // A frame of caption/value rows.
    auto frame = [this](int id, std::initializer_list<std::tuple<int, const char*, CompressLabel>> rows) {
        auto* box = new QGroupBox(GetText(id), this);
        box->setProperty(kTextTagProperty, id);
        auto* grid = new QGridLayout(box);
        // A caption and its number never run together, however long the caption is in a language.
        grid->setHorizontalSpacing(kCaptionGap);
        int r = 0;
        for (const auto& [text, name, label] : rows) {
            // A text id of 0 means a row without a caption: the value then starts in column 0 and
            // spans both columns, as LabelTimeX does. Otherwise it sits in column 1 beside its
            // caption.
            if (text) grid->addWidget(Caption(text, box), r, 0);
            QLabel* value = Value(name, box);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            labels_[label] = value;
            grid->addWidget(value, r++, text ? 1 : 0, 1, text ? 1 : 2);
        }
        // After the loop r is the first unused row; it takes the spare height, so the rows stay
        // together at the top when a neighbouring frame is taller.
        grid->setRowStretch(r, 1);
        return box;
    };
    auto* frames = new QHBoxLayout;
    frames->addWidget(frame(1143, {{1132, "LabelBitRate", CompressLabel::BitRate},
                                   {1133, "LabelFrequency", CompressLabel::Frequency},
                                   {1139, "LabelChannel", CompressLabel::Channel}}));
    frames->addWidget(frame(1144, {{1145, "LabelSourceSize", CompressLabel::SourceSize},
                                   {1146, "LabelTargetSize", CompressLabel::TargetSize},
                                   {1147, "LabelSaved", CompressLabel::Saved}}));
    frames->addWidget(frame(1140, {{1112, "LabelTimeLenght", CompressLabel::TimeLength},
                                   {1141, "LabelTimeElapsed", CompressLabel::TimeElapsed},
                                   {1142, "LabelTimeRemain", CompressLabel::TimeRemain},
                                   {0, "LabelTimeX", CompressLabel::TimeX}}));

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("CompProgress"));
    progress_->setRange(0, 100);

    auto* priority = new QGroupBox(GetText(1540), this);
    priority->setProperty(kTextTagProperty, 1540);
    auto* pgrid = new QGridLayout(priority);
    slider_ = NewUprightSlider(priority, QStringLiteral("SliderTaskPriority"), 1, kPriorityPositions);
    slider_->setToolTip(GetText(1159));
    // The slider spans the three caption rows, whose top, centre and bottom alignment puts the
    // captions at its upper end, middle and lower end.
    pgrid->addWidget(slider_, 0, 0, 3, 1, Qt::AlignHCenter);
    pgrid->addWidget(Caption(1518, priority), 0, 1, Qt::AlignTop);
    pgrid->addWidget(Caption(1521, priority), 1, 1, Qt::AlignVCenter);
    pgrid->addWidget(Caption(1524, priority), 2, 1, Qt::AlignBottom);
    pgrid->setColumnStretch(1, 1);
    // The end labels stay beside the slider's end ticks however tall the frame grows.
    pgrid->setRowStretch(3, 1);

    cancel_ = MakeCoolButton(this, QStringLiteral("ButCancel"), 1065);
    hide_ = MakeCoolButton(this, QStringLiteral("ButHide"), 1182);

    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addLayout(frames, 1);
    left->addWidget(progress_);
    auto* right = new QVBoxLayout;
    right->addWidget(priority, 1);
    right->addWidget(cancel_);
    right->addWidget(hide_);
    auto* all = new QHBoxLayout(this);
    all->setSpacing(10);
    // The window never shrinks below what its texts need, in any language.
    all->setSizeConstraint(QLayout::SetMinimumSize);
    all->addLayout(left, 1);
    all->addLayout(right);
    // Tab goes from Cancel to Hide and to the slider, whose arrow keys move the priority.
    setTabOrder(cancel_, hide_);
    setTabOrder(hide_, slider_);

    OnButtonClick(cancel_, this, [this] { CancelClicked(); });
    OnButtonClick(hide_, this, [] { SetTrayMode(1); });
    SliderRelay* relay = RelayOf(slider_);
    // The poll interval drops from 1000 to 100 while the slider is held and goes back on release.
    connect(relay, &SliderRelay::Pressed, this, [] { AppSettings.Runtime.PollInterval = 100; });
    connect(relay, &SliderRelay::Released, this, [] { AppSettings.Runtime.PollInterval = 1000; });
    connect(relay, &SliderRelay::Moved, this, &FormCompress::PriorityChanged);
    // The tip names the slider until a position is chosen; from then on it names the position.
    SetSliderPosition(slider_,
                      AppSettings.Runtime.Priorities[2] != 0 ? AppSettings.Runtime.Priorities[2] : kNormalPosition);
}

FormCompress::~FormCompress() = default;

void FormCompress::Load() {
    RuntimeState& rt = AppSettings.Runtime;
    running_ = true;
    // Texts are set from the ids the constructor stored in kTextTagProperty, so a language changed
    // since then takes effect here.
    ApplyLanguage(this);
    if (AppSettings.General.UseFlatControls) {
        MakeFormFlat(this);
        flat_ = true;
    }
    const WindowRect& r = rt.CompressWindowRect;
    // A width and height of 0 mean that no place has been stored yet. The window then gets its
    // natural size first, since centring depends on it.
    if (r[2] != 0 || r[3] != 0) {
        setGeometry(r[0], r[1], r[2], r[3]);
    } else if (QWidget* owner = ParentForm()) {
        adjustSize();
        CenterForm(this, owner);
    }
    // A second Load during the same run ends here, so it cannot clear a StopCompress already
    // requested.
    if (rt.CompressWindowOpen) return;
    rt.CompressWindowOpen = true;
    // A stop left over from the previous run would let closeEvent accept at once.
    rt.StopCompress = false;
    rt.StatusTexts[1] = GetText(1113);
    UpdateTrayIcon(0, rt.StatusTexts[1]);
}

void FormCompress::SetLabel(CompressLabel label, const QString& text) {
    // A label the constructor did not file makes at() throw.
    QLabel* l = labels_.at(label);
    if (l->text() == text) return;
    l->setText(text);
    // A figure longer than its place widens its frame now: the frames' new widths do not reach the window by
    // themselves while an encoder is watched, and the figure would stay cut ("128,00").
    if (l->contentsRect().width() >= l->minimumSizeHint().width()) return;
    // Goes from the innermost parent outwards and ends with this window, so that a frame has taken
    // its new width before the layouts around it are worked out.
    for (QWidget* w = l->parentWidget(); w; w = w == this ? nullptr : w->parentWidget())
        if (w->layout()) w->layout()->activate();
}

// QProgressBar ignores a value outside its range, so 101 would leave the old figure standing;
// clamped, it shows 100.
void FormCompress::SetProgress(int percent) { progress_->setValue(std::clamp(percent, 0, 100)); }

// Shows a position without storing it; PriorityChanged is what writes the user's choice to
// Priorities[2].
void FormCompress::SetPriorityPosition(int position) {
    SetSliderPosition(slider_, position);
    slider_->setToolTip(PriorityName(position));
}

void FormCompress::SetCancelEnabled(bool enabled) { SetButtonEnabled(cancel_, enabled); }

void FormCompress::ShowPriorityNotice(const QString& title) {
    // A notice still showing is taken down first, so that two never stand on top of each other.
    if (notice_ && notice_->IsLoaded()) notice_->Unload();
    auto* box = new frmNotify;
    // The notice has no owner to delete it: it goes on close through this attribute, or after
    // Unloaded through the deleteLater connected below.
    box->setAttribute(Qt::WA_DeleteOnClose);
    notice_ = box;
    PrepareNotifyForm(*box);
    box->ActiveBox(title, QString(), frmNotify::kAcceptButton, false, kNoticeSeconds);
    CenterForm(box, this);
    box->SetSoftLoad(true);
    connect(box, &frmNotify::Unloaded, box, &QObject::deleteLater);
}

void FormCompress::UpdateTray(int imageIndex, const QString& tip) { UpdateTrayIcon(imageIndex, tip); }

void FormCompress::Beep() { QApplication::beep(); }

// The form keeps ownership. The returned pointer is good until CloseNormalizeWindow or the next
// call here, which closes the earlier window first; a job must not report to it after that.
NormalizeProgress* FormCompress::OpenNormalizeWindow() {
    CloseNormalizeWindow();
    auto* window = new frmNormalize;
    normalize_ = window;
    PrepareNotifyForm(*window);
    window->adjustSize();
    CenterForm(window, this);
    window->SetSoftLoad(true);
    return window;
}

void FormCompress::CloseNormalizeWindow() {
    if (!normalize_) return;
    normalize_->Unload();
    delete normalize_;
}

void FormCompress::CancelClicked() {
    // Nothing is closed here on success; the window can go once StopCompress is set.
    if (!CancelCompression())
        CurrentUserQuestions().ShowMessage(QString(), QStringLiteral("Unable to terminate the process"),
                                           MessageIcon::Error);
}

void FormCompress::PriorityChanged(int position) {
    AppSettings.Runtime.Priorities[2] = position;
    slider_->setToolTip(PriorityName(position));
}

void FormCompress::closeEvent(QCloseEvent* event) {
    RuntimeState& rt = AppSettings.Runtime;
    // A compression in progress keeps its window until Cancel was pressed.
    if (rt.CompressWindowOpen && !rt.StopCompress) {
        event->ignore();
        return;
    }
    // The flat look is undone once for each time it was applied, and the cleared flag lets the
    // next Load apply it afresh.
    if (flat_) {
        UndoFormFlat(this);
        flat_ = false;
    }
    if (rt.StopCompress) {
        // Lets the next Load count as a new run, with StopCompress and the tray text set up again.
        rt.CompressWindowOpen = false;
        running_ = false;
    }
    // The client area's place, as Load gives it back.
    const QRect place = geometry();
    // A size other than 0 makes the next Load restore this place instead of centring the window.
    rt.CompressWindowRect = {place.x(), place.y(), place.width(), place.height()};
    NotifyStyleUnload();
    SetSoftLoad(false);
    event->accept();
}

void FormCompress::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        if (QWidget* owner = ParentForm(); owner && owner->window() != this) owner->window()->showMinimized();
    QWidget::changeEvent(event);
}

}  // namespace quorvel

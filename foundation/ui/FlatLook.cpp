#include "foundation/ui/FlatLook.h"

#include <set>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

#include "KorvaneACM.h"
#include "KorvaneControls.h"
#include "foundation/ui/FlatLookDrawing.h"
#include "foundation/ui/WindowMessageFilter.h"

namespace quorvel {

namespace {

constexpr int kHoverTimer = 1;
constexpr int kHoverMs = 10;

// Blocks handed out and not yet freed. A hook's extra value is only used while its block is in here, so a
// hook that outlived its control (a combo's parent keeps one) never reaches freed memory.
std::set<FlatControlState*>& Blocks() {
    static std::set<FlatControlState*> blocks;
    return blocks;
}

bool PainterAttached(const QString& kind) {
    return kind == "ComboBox" || kind == "TextBox" || kind == "CommandButton" || kind == "DriveListBox" ||
           kind == "DirListBox" || kind == "FileListBox" || kind == "CheckBox" || kind == "OptionButton" ||
           kind == "ImageCombo" || kind == "OwnerDrawComboList" || kind.toUpper().contains("COMBO");
}

// A control's insides are its own business: the edit field of a combo or a number box, the viewport and
// scroll bars of a list, the constituents of a library control. Every other widget (a frame, a group, a tab
// strip, and the pages and panels the forms are built of) is a container whose controls belong to the form.
bool IsContainer(QWidget* w) {
    if (!FlatControlKind(w).isEmpty() || qobject_cast<KorvanePersistentControl*>(w)) return false;
    if (qobject_cast<QAbstractScrollArea*>(w)) return qobject_cast<QScrollArea*>(w) != nullptr;
    return !qobject_cast<QAbstractButton*>(w) && !qobject_cast<QAbstractSlider*>(w) && !qobject_cast<QTabBar*>(w);
}

template <typename Visit>
void ForEachControl(QWidget* container, const Visit& visit) {
    for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow()) continue;
        visit(child);
        if (IsContainer(child)) ForEachControl(child, visit);
    }
}

bool InLayout(const QLayout* layout, const QWidget* w) {
    if (!layout) return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w || InLayout(item->layout(), w)) return true;
    }
    return false;
}

bool HasFocusOn(const FlatControlState& s) {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == WidgetOf(s.window) || (s.child && focus == WidgetOf(s.child)));
}

bool Dropped(const FlatControlState& s) {
    const auto* combo = qobject_cast<const QComboBox*>(WidgetOf(s.window));
    return s.combo && combo && combo->view() && combo->view()->isVisible();
}

void StopHovering(FlatControlState& s) {
    KillWindowTimer(s.window, kHoverTimer);
    s.hot = 0;
}

bool CursorInside(const FlatControlState& s) {
    const QWidget* w = WidgetOf(s.window);
    return w && QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(QCursor::pos());
}

void SetFlatProperties(QWidget* control, const QString& kind) {
    if (kind == "TextBox") {
        // Appearance flat, no border: the frame is drawn around it.
        if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setFrame(false);
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) spin->setFrame(false);
        if (auto* frame = qobject_cast<QFrame*>(control)) frame->setFrameShape(QFrame::NoFrame);
    } else if (kind == "DirListBox" || kind == "FileListBox") {
        if (auto* frame = qobject_cast<QFrame*>(control)) frame->setFrameShadow(QFrame::Plain);
    } else if (kind == "ListView") {
        // Flat, with a single-line border.
        if (auto* frame = qobject_cast<QFrame*>(control)) {
            frame->setFrameShape(QFrame::Box);
            frame->setFrameShadow(QFrame::Plain);
            frame->setLineWidth(1);
        }
    } else if (kind == "CheckBox" || kind == "OptionButton") {
        QPalette palette = control->palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::Button));
        control->setPalette(palette);
        control->setAutoFillBackground(true);
    }
}

void Hook(std::intptr_t window, std::uint32_t message, std::int32_t flags, FlatControlState* block) {
    Korvane_HookMsg(window, message, &FlatControlMsgProc, flags, reinterpret_cast<std::intptr_t>(block));
}

}  // namespace

QString FlatControlKind(const QWidget* c) {
    const QVariant declared = c->property("controlKind");
    if (declared.isValid()) return declared.toString();
    if (qobject_cast<const QComboBox*>(c)) return "ComboBox";
    if (qobject_cast<const QLineEdit*>(c) || qobject_cast<const QTextEdit*>(c) ||
        qobject_cast<const QPlainTextEdit*>(c) || qobject_cast<const QAbstractSpinBox*>(c))
        return "TextBox";
    if (qobject_cast<const QPushButton*>(c)) return "CommandButton";
    if (qobject_cast<const QCheckBox*>(c)) return "CheckBox";
    if (qobject_cast<const QRadioButton*>(c)) return "OptionButton";
    if (qobject_cast<const QTreeView*>(c) || qobject_cast<const QTableView*>(c)) return "ListView";
    return {};
}

int AttachedFlatControls() { return static_cast<int>(Blocks().size()); }

void MakeFormFlat(QWidget* form) {
    if (!form) return;
    ForEachControl(form, [](QWidget* control) {
        const QString kind = FlatControlKind(control);
        SetFlatProperties(control, kind);
        if (PainterAttached(kind)) Attach(control);
    });
}

void UndoFormFlat(QWidget* form) {
    if (!form) return;
    ForEachControl(form, [](QWidget* control) {
        if (PainterAttached(FlatControlKind(control))) Detach(control);
    });
}

void Attach(QWidget* control) {
    if (!control || (ExistingWindowOf(control) && Korvane_GetHookExtraInfoForHWND(ExistingWindowOf(control)))) return;
    QWidget* target = control;
    std::intptr_t paintIn = 0;
    bool combo = false;
    const QString kind = FlatControlKind(control);
    if (kind == "ImageCombo") {
        paintIn = WindowOf(control);
        target = control->findChild<QComboBox*>();
        if (!target) return;
        combo = true;
    } else if (kind == "ComboBox" || kind == "DriveListBox") {
        paintIn = WindowOf(control->parentWidget());
        combo = true;
    } else if (kind == "OwnerDrawComboList") {
        paintIn = WindowOf(control);
        combo = true;
    } else if (kind.toUpper().contains("COMBO")) {
        paintIn = WindowOf(control->parentWidget());
        combo = true;
    } else if (!InLayout(control->parentWidget() ? control->parentWidget()->layout() : nullptr, control)) {
        // Room for the frame drawn around it. A control placed by a layout keeps its place: the layout
        // would undo the move, and its spacing leaves the frame room.
        control->setGeometry(control->geometry().adjusted(2, 2, -2, -2));
    }
    const std::intptr_t window = WindowOf(target);
    if (!window) return;

    std::intptr_t child = 0;
    if (auto* box = qobject_cast<QComboBox*>(target); box && box->isEditable() && box->lineEdit())
        child = WindowOf(box->lineEdit());

    auto* block = static_cast<FlatControlState*>(vbMalloc(sizeof(FlatControlState)));
    if (!block) return;  // the control stays plain
    *block = FlatControlState{window, child, combo ? paintIn : 0, 0, 0, static_cast<std::int16_t>(combo ? 1 : 0)};
    Blocks().insert(block);

    using namespace WindowMessage;
    Hook(window, Paint, KORVANE_HOOK_AFTER, block);
    for (const std::uint32_t message : {SetFocus, KillFocus, MouseActivate, MouseMove, Timer})
        Hook(window, message, KORVANE_HOOK_BEFORE, block);
    if (child)
        for (const std::uint32_t message : {MouseActivate, SetFocus, KillFocus, MouseMove})
            Hook(child, message, KORVANE_HOOK_BEFORE, block);
    if (combo && paintIn) Hook(paintIn, Command, KORVANE_HOOK_BEFORE, block);
    block->hooked = 1;

    // A control deleted while attached takes its block with it.
    QObject::connect(target, &QObject::destroyed, [block] {
        if (!Blocks().erase(block)) return;
        if (block->child) Korvane_UnHookAllHWNDMsg(block->child);
        ClearFlatFrame(block->window);
        vbFree(block);
    });
}

void Detach(QWidget* control) {
    if (!control) return;
    QWidget* target = FlatControlKind(control) == "ImageCombo" ? control->findChild<QComboBox*>() : control;
    const std::intptr_t window = ExistingWindowOf(target);
    if (!window) return;
    auto* block = reinterpret_cast<FlatControlState*>(Korvane_GetHookExtraInfoForHWND(window));
    Korvane_UnHookAllHWNDMsg(window);
    if (!block || !Blocks().count(block)) return;
    if (block->child) Korvane_UnHookAllHWNDMsg(block->child);
    if (block->combo && block->paintIn) Korvane_UnHookAllHWNDMsg(block->paintIn);
    ClearFlatFrame(window);
    Blocks().erase(block);
    vbFree(block);
}

std::int32_t FlatControlMsgProc(std::intptr_t window, std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam,
                                std::int32_t phase, std::intptr_t extra) {
    if (phase == KORVANE_PHASE_REMOVED) return 0;
    auto* block = reinterpret_cast<FlatControlState*>(extra);
    if (!Blocks().count(block)) return 0;
    FlatControlState s = *block;
    using namespace WindowMessage;
    switch (message) {
        case SetFocus:
            DrawFlatFrame(s, kFlatActive);
            StopHovering(s);
            break;
        case KillFocus:
            DrawFlatFrame(s, kFlatNormal);
            break;
        case Paint: {
            const bool dropped = Dropped(s);
            const bool active = HasFocusOn(s) || dropped;
            DrawFlatFrame(s, active ? (dropped ? kFlatDropped : kFlatActive) : (s.hot ? kFlatActive : kFlatNormal));
            if (active) StopHovering(s);
            break;
        }
        case Command:
            if (window == s.paintIn && lParam == s.window &&
                static_cast<std::uint32_t>(HighWord(wParam)) == kComboCloseUp) {
                DrawFlatFrame(s, HasFocusOn(s) ? kFlatActive : kFlatNormal);
                StopHovering(s);
            }
            break;
        case Timer:
            if (wParam == kHoverTimer && !CursorInside(s)) {
                StopHovering(s);
                DrawFlatFrame(s, kFlatNormal);
            }
            break;
        case MouseMove:
            if (!s.hot && !HasFocusOn(s) && !Dropped(s)) {
                DrawFlatFrame(s, kFlatActive);
                s.hot = 1;
                SetWindowTimer(s.window, kHoverTimer, kHoverMs);
            }
            break;
        default:
            break;
    }
    // The callback may have run a nested loop in which the control went away.
    if (Blocks().count(block)) *block = s;
    return 0;
}

}  // namespace quorvel

/*
 * Turns widget events into window messages and back. The event filter parks each event it carries
 * in g_deliveries and sends the matching message. If the message reaches WidgetProcedure, that
 * finds the parked event and gives it to the widget, and the filter then keeps Qt from delivering
 * it a second time. One MessageFilter, owned by the application object, holds the id maps and
 * timers behind the free functions. Only WindowOf creates it; the other functions answer 0, null
 * or false, or do nothing, until then.
 */
#include "foundation/ui/WindowMessageFilter.h"

#include <map>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "foundation/ui/WindowDrawing.h"

namespace quorvel {

namespace {

// The toolkit event being turned into a message, until the widget's own procedure hands it to the widget.
struct Delivery {
    WindowId window;
    std::uint32_t message;
    QEvent* event;
    // Set at the first hand-over, so a message sent again from inside the widget's handler cannot
    // give it the same event twice.
    bool delivered;
};
// A stack, because handling one event can raise another before the first returns. The event
// pointers are borrowed from Qt and hold only while their eventFilter call runs.
std::vector<Delivery> g_deliveries;

// Searches from the innermost delivery outwards. The message parameters are ignored: the widget
// gets the original event, so a hook that changes them does not change what the widget sees.
// Messages with no parked event, such as Timer or Command, return 0.
std::intptr_t WidgetProcedure(WindowId window, std::uint32_t message, std::intptr_t, std::intptr_t) {
    for (auto it = g_deliveries.rbegin(); it != g_deliveries.rend(); ++it) {
        if (it->window != window || it->message != message || it->delivered) continue;
        it->delivered = true;
        // Held as a QObject because event() is public there but protected in QWidget.
        QObject* widget = static_cast<QWidget*>(WindowOwner(window));
        // The iterator must not be used after event() returns: a nested event may push onto the
        // vector and move its storage.
        return widget && widget->event(it->event) ? 1 : 0;
    }
    return 0;
}

// Fractions are cut off: (12.7, 3.2) is packed as x 12 and y 3.
std::intptr_t PointParam(QPointF at) { return MakeLongParam(static_cast<int>(at.x()), static_cast<int>(at.y())); }

// Left gives 1, right 2, both 3. For a release, Qt has already taken the released button out of
// the set, so letting go of the only held button gives 0.
std::intptr_t ButtonsParam(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0);
}

class MessageFilter final : public QObject {
public:
    explicit MessageFilter(QObject* parent) : QObject(parent) {}
    ~MessageFilter() override {
        // The application is going: every window dies now, so nothing keeps a hook on it.
        const auto windows = windows_;
        // Forget erases from windows_, hence the walk over a copy.
        for (const auto& [widget, window] : windows) Forget(widget);
    }

    // Expects a widget without an id, which WindowOf checks first. If no record can be made, the
    // maps stay untouched and no filter is installed.
    WindowId Create(QWidget* widget) {
        const WindowId window = CreateWindowRecord(&WidgetProcedure, widget);
        if (!window) return 0;
        windows_[widget] = window;
        widgets_[window] = widget;
        widget->installEventFilter(this);
        // By the time destroyed is emitted the QWidget part is gone, so Forget may use the pointer
        // only as a map key.
        connect(widget, &QObject::destroyed, this, [this, widget] { Forget(widget); });
        if (auto* combo = qobject_cast<QComboBox*>(widget)) WatchPopup(combo, window);
        return window;
    }
    WindowId Find(const QWidget* widget) const {
        auto found = windows_.find(const_cast<QWidget*>(widget));
        return found == windows_.end() ? 0 : found->second;
    }
    QWidget* Widget(WindowId window) const {
        auto found = widgets_.find(window);
        return found == widgets_.end() ? nullptr : found->second;
    }

    void SetTimer(WindowId window, int id, int ms) {
        // A new key yields a null slot that is filled below; a known key reuses its timer, so
        // setting the same id again restarts it with the new interval.
        QTimer*& timer = timers_[{window, id}];
        if (!timer) {
            timer = new QTimer(this);
            connect(timer, &QTimer::timeout, this,
                    [window, id] { SendWindowMessage(window, WindowMessage::Timer, id, 0); });
        }
        timer->start(ms);
    }
    void KillTimer(WindowId window, int id) {
        auto found = timers_.find({window, id});
        if (found == timers_.end()) return;
        delete found->second;
        timers_.erase(found);
    }
    // The timers repeat, and an entry leaves the map when its timer is deleted, so presence alone
    // answers the question.
    bool TimerActive(WindowId window, int id) const { return timers_.count({window, id}) != 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A combo's popup is watched just for its hiding and keeps all its events.
        if (popups_.count(watched)) {
            if (event->type() == QEvent::Hide) NotifyCloseUp(popups_[watched]);
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        const WindowId window = Find(widget);
        if (!window) return false;
        std::uint32_t message = 0;
        std::intptr_t wParam = 0, lParam = 0;
        switch (event->type()) {
            case QEvent::FocusIn:
                message = WindowMessage::SetFocus;
                break;
            case QEvent::FocusOut:
                message = WindowMessage::KillFocus;
                break;
            case QEvent::Paint:
                message = WindowMessage::Paint;
                break;
            case QEvent::Leave:
                message = WindowMessage::MouseLeave;
                break;
            case QEvent::Enter:
                // Entry is reported as a move with no buttons, yet the parked event is still the
                // Enter, so that is what the widget receives.
                message = WindowMessage::MouseMove;
                lParam = PointParam(static_cast<QEnterEvent*>(event)->position());
                break;
            case QEvent::MouseMove: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                message = WindowMessage::MouseMove;
                wParam = ButtonsParam(mouse->buttons());
                lParam = PointParam(mouse->position());
                break;
            }
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                const bool press = event->type() == QEvent::MouseButtonPress;
                const bool right = mouse->button() == Qt::RightButton;
                message = press ? (right ? WindowMessage::RightButtonDown : WindowMessage::LeftButtonDown)
                                : (right ? WindowMessage::RightButtonUp : WindowMessage::LeftButtonUp);
                wParam = ButtonsParam(mouse->buttons());
                lParam = PointParam(mouse->position());
                // Sent before the press is parked, so WidgetProcedure finds nothing to deliver for
                // it and the press stays available for its own message.
                if (press) SendWindowMessage(window, WindowMessage::MouseActivate, 0, 0);
                break;
            }
            default:
                return false;
        }
        // The handler may delete the widget, for example when a click closes it.
        QPointer<QWidget> alive(widget);
        g_deliveries.push_back({window, message, event, false});
        SendWindowMessage(window, message, wParam, lParam);
        g_deliveries.pop_back();
        // Painted (or not) by the widget: what others left on the window goes on top.
        if (alive && message == WindowMessage::Paint) {
            QPainter painter(widget);
            PaintWindowDrawings(window, painter);
        }
        // The widget had the event through its procedure, or a hook stood in for it.
        return true;
    }

private:
    void WatchPopup(QComboBox* combo, WindowId window) {
        // view() creates the list's container when needed, so there is a popup to watch before the
        // list first opens.
        QWidget* popup = combo->view()->window();
        popups_[popup] = window;
        popup->installEventFilter(this);
        connect(popup, &QObject::destroyed, this, [this, popup] { popups_.erase(popup); });
    }
    // A parent that has no window id yet is not told, and none is created for it here.
    void NotifyCloseUp(WindowId combo) {
        QWidget* widget = Widget(combo);
        const WindowId parent = widget ? Find(widget->parentWidget()) : 0;
        if (parent) SendWindowMessage(parent, WindowMessage::Command, MakeLongParam(0, kComboCloseUp), combo);
    }
    // Also reached from the destructor; a repeated call finds no id and returns. Both maps drop
    // the window before its record is destroyed.
    void Forget(QWidget* widget) {
        const WindowId window = Find(widget);
        if (!window) return;
        for (auto it = timers_.begin(); it != timers_.end();) {
            if (it->first.first == window) {
                delete it->second;
                it = timers_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = popups_.begin(); it != popups_.end();) it = it->second == window ? popups_.erase(it) : ++it;
        ClearWindowDrawings(window);
        windows_.erase(widget);
        widgets_.erase(window);
        DestroyWindowRecord(window);
    }

    // windows_ and widgets_ mirror each other: Create and Forget must change both together.
    std::map<QWidget*, WindowId> windows_;
    std::map<WindowId, QWidget*> widgets_;
    std::map<std::pair<WindowId, int>, QTimer*> timers_;
    std::map<QObject*, WindowId> popups_;
};

MessageFilter* Filter(bool create) {
    // Becomes null by itself when the application deletes the filter, so later lookups find
    // nothing instead of a dangling pointer.
    static QPointer<MessageFilter> filter;
    if (!filter && create && qApp) filter = new MessageFilter(qApp);
    return filter;
}

}  // namespace

WindowId WindowOf(QWidget* widget) {
    if (!widget) return 0;
    MessageFilter* filter = Filter(true);
    if (!filter) return 0;
    const WindowId existing = filter->Find(widget);
    return existing ? existing : filter->Create(widget);
}

WindowId ExistingWindowOf(const QWidget* widget) {
    MessageFilter* filter = Filter(false);
    return filter && widget ? filter->Find(widget) : 0;
}

QWidget* WidgetOf(WindowId window) {
    MessageFilter* filter = Filter(false);
    return filter ? filter->Widget(window) : nullptr;
}

void SetWindowTimer(WindowId window, int id, int ms) {
    // An unknown id gets no timer, since Forget would never come to remove it.
    if (MessageFilter* filter = Filter(false); filter && filter->Widget(window)) filter->SetTimer(window, id, ms);
}

void KillWindowTimer(WindowId window, int id) {
    if (MessageFilter* filter = Filter(false)) filter->KillTimer(window, id);
}

bool IsWindowTimerActive(WindowId window, int id) {
    MessageFilter* filter = Filter(false);
    return filter && filter->TimerActive(window, id);
}

}  // namespace quorvel

/*
 * Creates the library's controls by programmatic identifier and tracks whether the library is
 * still in use. FactoryFor looks the identifier up in the ControlClasses table and returns a
 * factory, which calls that row's create function. Live controls and locks are counted across the
 * whole library, and CanUnload reads both counts.
 */
#include "library/ClassFactory.h"

#include <atomic>
#include <cstring>

#include <QWidget>

#include "coolbutton/CoolButton.h"
#include "expander/KorvaneExpander.h"
#include "slider/KorvaneSlider.h"

namespace korvane {

namespace {

// Widgets belong to the user-interface thread, but a host may ask DllCanUnloadNow from any thread.
std::atomic<int> g_instances{0};
std::atomic<int> g_locks{0};

class Factory final : public KorvaneClassFactory {
public:
    explicit Factory(const ControlClass& type) : type_(type) {}
    QWidget* CreateInstance(QWidget* parent) override {
        QWidget* control = type_.create(parent);
        if (!control) return nullptr;
        ++g_instances;
        // The signal also fires when a parent deletes the control, so the count falls however the
        // control ends.
        QObject::connect(control, &QObject::destroyed, [] { --g_instances; });
        return control;
    }
    void LockServer(bool lock) override { lock ? ++g_locks : --g_locks; }

private:
    const ControlClass& type_;
};

QWidget* NewCoolButton(QWidget* parent) { return new CoolButton(parent); }
QWidget* NewSlider(QWidget* parent) { return new KorvaneSlider(parent); }
QWidget* NewExpander(QWidget* parent) { return new KorvaneExpander(parent); }

}  // namespace

const std::vector<ControlClass>& ControlClasses() {
    static const std::vector<ControlClass> classes{
        {KORVANE_CONTROLS_LIBRARY ".CoolButton", "{6A0B3C55-1D2E-4F60-9A71-0C4B8E5D2F01}", 30000, &NewCoolButton},
        {KORVANE_CONTROLS_LIBRARY ".KorvaneSlider", "{6A0B3C55-1D2E-4F60-9A71-0C4B8E5D2F02}", 30001, &NewSlider},
        {KORVANE_CONTROLS_LIBRARY ".KorvaneExpander", "{6A0B3C55-1D2E-4F60-9A71-0C4B8E5D2F03}", 30002, &NewExpander},
    };
    return classes;
}

KorvaneClassFactory* FactoryFor(const char* progId) {
    // One factory per table row in the same order, so index i fits both; the vector never grows
    // afterwards, which keeps returned pointers valid.
    static std::vector<Factory> factories = [] {
        std::vector<Factory> all;
        for (const ControlClass& type : ControlClasses()) all.emplace_back(type);
        return all;
    }();
    if (!progId) return nullptr;
    for (std::size_t i = 0; i < ControlClasses().size(); ++i)
        if (std::strcmp(ControlClasses()[i].progId, progId) == 0) return &factories[i];
    return nullptr;
}

// An unlock without a lock takes the count to -1, which still counts as unlocked.
bool CanUnload() { return g_instances.load() == 0 && g_locks.load() <= 0; }

}  // namespace korvane

#pragma once
// The library's classes by programmatic identifier, and the bookkeeping that says when it may be unloaded.

#include <QString>
#include <vector>

#include "KorvaneControls.h"

namespace korvane {

struct ControlClass {
    const char* progId;
    const char* classId;
    int toolboxBitmap;
    QWidget* (*create)(QWidget* parent);
};

const std::vector<ControlClass>& ControlClasses();
// The factory of a class, or null for an unknown identifier.
KorvaneClassFactory* FactoryFor(const char* progId);
// No instance is alive and no factory is locked.
bool CanUnload();

}  // namespace korvane

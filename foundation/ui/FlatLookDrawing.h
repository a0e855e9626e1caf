#pragma once
// The flat look's frames: rings around a control, drawn in its parent, or a combo's rings in its own area.

#include "foundation/ui/FlatLook.h"

namespace quorvel {

// Draws the frame of the control in `state` in one of the frame styles (nothing without a window).
void DrawFlatFrame(const FlatControlState& state, int style);
// Takes the frame of a control away.
void ClearFlatFrame(std::intptr_t window);

}  // namespace quorvel

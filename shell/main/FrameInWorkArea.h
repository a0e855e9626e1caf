#pragma once
// Keeps a window's frame, title bar included, inside the work area of its screen. A window learns its frame
// from the window manager only once it is shown and framed: until then its frame is its client area.

class QWidget;

namespace quorvel {

// Moves and shrinks `window` so that its frame, as far as it is known now, lies inside the work area.
void KeepFrameInsideWorkArea(QWidget* window);

// Does the same once more when the window manager has framed the shown `window` (at once when it is framed
// already); without a window manager nothing further happens.
void KeepFrameInsideWhenFramed(QWidget* window);

}  // namespace quorvel

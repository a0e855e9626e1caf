#pragma once
// Drawing that stays on a window: a painter outside the widget's own paint code leaves pieces (one-pixel
// rectangles in a colour) under a key, and they are painted after each paint of the window until replaced or
// cleared. This is how a frame drawn "in the parent" around a control survives the parent's repaints.

#include <cstdint>
#include <vector>

#include <QColor>
#include <QRect>

#include "os/WindowMessages.h"

class QPainter;

namespace quorvel {

struct DrawnPiece {
    QRect rect;
    QColor colour;
    friend bool operator==(const DrawnPiece&, const DrawnPiece&) = default;
};

// Replaces the pieces under `key` and asks the window to repaint where they changed.
void SetWindowDrawing(WindowId window, std::intptr_t key, std::vector<DrawnPiece> pieces);
void ClearWindowDrawing(WindowId window, std::intptr_t key);
// Every window's pieces under `key` (a control going away).
void ClearDrawingsOf(std::intptr_t key);
void ClearWindowDrawings(WindowId window);
// Called by the message filter after the window painted itself.
void PaintWindowDrawings(WindowId window, QPainter& painter);

}  // namespace quorvel

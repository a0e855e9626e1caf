/*
 * Keeps coloured rectangles per window and, within a window, per key, so several owners can draw
 * in one window without disturbing each other. Setting or clearing one key's drawing changes the
 * store and asks the widget to update the touched area; the pixels appear when PaintWindowDrawings
 * runs with a painter for that window.
 */
#include "foundation/ui/WindowDrawing.h"

#include <map>

#include <QPainter>
#include <QWidget>

#include "foundation/ui/WindowMessageFilter.h"

namespace quorvel {

namespace {

using Pieces = std::vector<DrawnPiece>;

std::map<WindowId, std::map<std::intptr_t, Pieces>>& Drawings() {
    static std::map<WindowId, std::map<std::intptr_t, Pieces>> drawings;
    return drawings;
}

QRect Bounds(const Pieces& pieces) {
    QRect bounds;
    for (const DrawnPiece& piece : pieces) bounds |= piece.rect;
    return bounds;
}

void Invalidate(WindowId window, const QRect& area) {
    if (QWidget* widget = WidgetOf(window); widget && !area.isEmpty()) widget->update(area);
}

}  // namespace

void SetWindowDrawing(WindowId window, std::intptr_t key, Pieces pieces) {
    if (!WidgetOf(window)) return;
    Pieces& slot = Drawings()[window][key];
    if (slot == pieces) return;
    // Old and new bounds together, since pixels the old drawing gives up need repainting too;
    // taken before the slot is overwritten.
    const QRect area = Bounds(slot) | Bounds(pieces);
    slot = std::move(pieces);
    Invalidate(window, area);
}

void ClearWindowDrawing(WindowId window, std::intptr_t key) {
    auto found = Drawings().find(window);
    if (found == Drawings().end()) return;
    auto piece = found->second.find(key);
    if (piece == found->second.end()) return;
    const QRect area = Bounds(piece->second);
    found->second.erase(piece);
    if (found->second.empty()) Drawings().erase(found);
    Invalidate(window, area);
}

void ClearDrawingsOf(std::intptr_t key) {
    // ClearWindowDrawing may erase a window's entry, so the windows are collected first instead of
    // being cleared while the map is walked.
    std::vector<WindowId> windows;
    for (const auto& [window, keys] : Drawings())
        if (keys.count(key)) windows.push_back(window);
    for (WindowId window : windows) ClearWindowDrawing(window, key);
}

// Drops the drawings of every key in the window and asks for no repaint.
void ClearWindowDrawings(WindowId window) { Drawings().erase(window); }

void PaintWindowDrawings(WindowId window, QPainter& painter) {
    auto found = Drawings().find(window);
    if (found == Drawings().end()) return;
    // Keys go in ascending order and pieces in their stored order; where they overlap, the later
    // one is painted over the earlier.
    for (const auto& [key, pieces] : found->second)
        for (const DrawnPiece& piece : pieces) painter.fillRect(piece.rect, piece.colour);
}

}  // namespace quorvel

#pragma once
// Where the main window and its splitters are kept between runs. The stored unit is the twip, 15 to a
// logical pixel; the splitters are stored as the folder pane's width and the browser's height.

#include <QRect>

namespace quorvel {

inline constexpr int kTwipsPerPixel = 15;
// The smallest window the layout is meant for, and how close a splitter may come to the window's edges.
inline constexpr int kMinWindowWidthTwips = 3000;
inline constexpr int kMinWindowHeightTwips = 6800;
inline constexpr int kSplitterMarginHTwips = 1500;
inline constexpr int kSplitterMarginVTwips = 2000;

struct StoredPlacement {
    QRect Window;       // pixels
    int SplitterH = 0;  // twips
    int SplitterV = 0;  // twips
};

// The stored places of the window, defaults where nothing is stored.
StoredPlacement ReadStoredPlacement();
void WriteStoredPlacement(const StoredPlacement& placement, bool windowToo);

// Moves `window` into `workArea` (right and bottom edges first, then left and top), then shrinks it where it is
// still too large.
QRect KeepInsideWorkArea(QRect window, const QRect& workArea);

// A splitter place clamped to its margins from both ends of `length` (all twips); the lower margin wins when
// the window is too small for both.
int ClampSplitter(int position, int length, int margin);

}  // namespace quorvel

#pragma once
// Captions as the controls draw them: broken into lines at the blanks and line breaks, a word wider than the
// line cut with an ellipsis, and when the lines do not all fit in the height, the last one that fits ending in
// an ellipsis. A caption is never cut off without a sign that something is missing.

#include <QRect>
#include <QString>
#include <QStringList>

class QFontMetrics;
class QPainter;

namespace korvane {

// The lines that fit in `width` x `height` (at least one); with `mnemonic`, '&' marks the mnemonic and takes
// no room.
QStringList WordEllipsisLines(const QFontMetrics& metrics, const QString& text, int width, int height,
                              bool mnemonic = true);

// Draws those lines from the top of `box`, each aligned by `alignment` (Qt::AlignLeft, AlignHCenter or
// AlignRight), with the mnemonic underlined.
void DrawWordEllipsisText(QPainter& painter, const QRect& box, int alignment, const QString& text,
                          bool mnemonic = true);

}  // namespace korvane

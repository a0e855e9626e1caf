#pragma once
// The star logo of the about box and the support window: a ring of white stars on navy around the words "EU",
// "Made in the", "European", "Union". Its layout is worked out in twips (15 to a pixel) so that it keeps the
// proportions it was designed with on any picture size.

#include <QPointF>
#include <QString>
#include <vector>

class QFont;
class QPainter;
class QPaintDevice;
class QPixmap;

namespace quorvel {

inline constexpr double kLogoTwipsPerPixel = 15.0;

struct EULogoLayout {
    double starSize = 0;                   // twips
    double centreX = 0, centreY = 0;       // of the ring
    std::vector<QPointF> stars;            // star centres in drawing order; the last one stands at the top
    double textWidth = 0, textHeight = 0;  // the box the words must fit into
};

// The layout of `stars` stars on a picture of the given size in twips.
EULogoLayout LayoutEULogo(double widthTwips, double heightTwips, int stars);

// The largest font size from 2 to 80 at which `text` (lines separated by CR LF) fits into maxWidth by maxHeight
// pixels of `device`; 80 when every size fits, 1 when even size 2 is too large.
int FitFontSize(const QFont& font, QPaintDevice* device, double maxWidth, double maxHeight, const QString& text);

// A star of `points` points: outer radius size / 2, inner radius a third of that, filled with the painter's brush.
void DrawStar(QPainter& painter, QPointF centre, double size, int points);

// Clears the picture to navy and draws the logo with `stars` stars on it.
void DrawEULogo(QPixmap& picture, int stars);

}  // namespace quorvel

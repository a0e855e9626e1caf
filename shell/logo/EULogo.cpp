/*
 * Lays out and paints a ring of stars around two blocks of text. DrawEULogo converts the picture's
 * size to twips, gets star centres and a text box from LayoutEULogo, and divides them back to
 * pixels for DrawStar and FitFontSize. Each block gets its own font size, the largest tried that
 * fits the same box.
 */
#include "shell/logo/EULogo.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStringList>
#include <cmath>
#include <numbers>

namespace quorvel {

namespace {

constexpr int kMinFontSize = 2;
constexpr int kMaxFontSize = 80;
constexpr double kRingInsetTwips = 30;  // the ring's centre sits this far up and left of the picture's
constexpr double kTextMarginTwips = 60;
constexpr double kTextNudgeTwips = 15;  // centred words sit this far left, as they always have
const QColor kNavy(0, 0, 128);

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

QStringList Lines(const QString& text) { return text.split(QStringLiteral("\r\n")); }

QSizeF TextSize(const QFontMetricsF& metrics, const QString& text) {
    const QStringList lines = Lines(text);
    double width = 0;
    for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
    return {width, metrics.height() * lines.size()};
}

void DrawCenteredText(QPainter& painter, double pictureWidth, double y, const QString& text) {
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double x =
        std::round(pictureWidth / 2 - metrics.horizontalAdvance(text) / 2) - kTextNudgeTwips / kLogoTwipsPerPixel;
    // drawText takes the baseline, so the ascent is added to make y the top of the line.
    painter.drawText(QPointF(x, std::round(y) + metrics.ascent()), text);
}

}  // namespace

EULogoLayout LayoutEULogo(double width, double height, int stars) {
    EULogoLayout layout;
    // Leaves an empty layout and keeps the divisions by the star count below from meeting zero.
    if (stars < 1) return layout;
    // For a picture of 1500 by 1500 twips and 12 stars, the size is 1500 / 6 = 250 and the centre
    // 750 - 30 = 720 both ways.
    layout.starSize = std::round(width / (stars / 2.0));
    layout.centreX = std::round(width / 2 - kRingInsetTwips);
    layout.centreY = std::round(height / 2 - kRingInsetTwips);
    const double s = layout.starSize;
    for (int i = 1; i <= stars; ++i) {
        // With 12 stars the first stands at 210 degrees; the twelfth gets 540, which the next line
        // brings back to 180.
        double angle = 360.0 / stars * i + 180;
        if (angle > 360) angle -= 360;
        // Angle 0 points straight down and 180 straight up, so the last star of the ring stands at the top.
        const double x = std::trunc(std::sin(Radians(angle)) * (layout.centreX - s / 2)) + layout.centreX;
        const double y = std::trunc(std::cos(Radians(angle)) * (layout.centreY - s / 2)) + layout.centreY;
        layout.stars.emplace_back(x, y);
    }
    const double aspect = height / width;
    layout.textWidth = std::round(width - s * aspect - kTextMarginTwips);
    // Only half the height counts, because "EU" goes above the middle and the other words below
    // it. In the 1500 twip example the box is 1190 wide and 750 - 250 - 60 = 440 high.
    layout.textHeight = std::round(height / 2 - s * aspect - kTextMarginTwips);
    return layout;
}

int FitFontSize(const QFont& font, QPaintDevice* device, double maxWidth, double maxHeight, const QString& text) {
    int fitted = 1;
    QFont sized = font;
    for (int size = kMinFontSize; size <= kMaxFontSize; ++size) {
        sized.setPointSize(size);
        const QSizeF extent = TextSize(QFontMetricsF(sized, device), text);
        // Stops at the first size that is too large, so no larger size is tried after it.
        if (extent.width() > maxWidth || extent.height() > maxHeight) break;
        fitted = size;
    }
    return fitted;
}

void DrawStar(QPainter& painter, QPointF centre, double size, int points) {
    if (points < 1) return;
    const double outer = std::round(size / 2);
    const double inner = outer / 3;
    // Corners alternate between inner and outer radius, so five points need ten steps of 36
    // degrees.
    const double step = 360.0 / (2 * points);
    QPainterPath path;
    // Starts at an inner corner straight below the centre. With five points, step 5 is an outer
    // corner at 180 degrees, so a tip points up.
    path.moveTo(centre.x() + std::sin(0.0) * inner, centre.y() + std::cos(0.0) * inner);
    for (int k = 1; k <= 2 * points; ++k) {
        const double r = (k % 2 == 1) ? outer : inner;
        path.lineTo(centre.x() + std::sin(Radians(k * step)) * r, centre.y() + std::cos(Radians(k * step)) * r);
    }
    path.closeSubpath();
    painter.drawPath(path);
}

void DrawEULogo(QPixmap& picture, int stars) {
    picture.fill(kNavy);
    // Size in logical units, so the layout does not depend on the pixmap's pixel ratio.
    const QSizeF size = picture.deviceIndependentSize();
    const EULogoLayout layout =
        LayoutEULogo(size.width() * kLogoTwipsPerPixel, size.height() * kLogoTwipsPerPixel, stars);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::white);
    for (const QPointF& star : layout.stars)
        DrawStar(painter, star / kLogoTwipsPerPixel, layout.starSize / kLogoTwipsPerPixel, 5);

    const double width = size.width(), height = size.height();
    const double boxWidth = layout.textWidth / kLogoTwipsPerPixel, boxHeight = layout.textHeight / kLogoTwipsPerPixel;
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    const QString eu = QStringLiteral("EU");
    font.setPointSize(FitFontSize(font, &picture, boxWidth, boxHeight, eu));
    painter.setFont(font);
    {
        const QFontMetricsF metrics(font, &picture);
        const double x = width / 2 - metrics.horizontalAdvance(eu) / 2 - kTextNudgeTwips / kLogoTwipsPerPixel;
        // One line height above the middle, so "EU" ends where the words below begin.
        const double y = height / 2 - metrics.height();
        painter.drawText(QPointF(x, y + metrics.ascent()), eu);
    }
    font.setBold(false);
    const QString words = QStringLiteral("Made in the\r\nEuropean\r\nUnion");
    // Measured as a whole: the widest of the three lines and their summed heights must fit the
    // box.
    font.setPointSize(FitFontSize(font, &picture, boxWidth, boxHeight, words));
    painter.setFont(font);
    const double lineHeight = QFontMetricsF(font, &picture).height();
    double y = height / 2;
    for (const QString& line : Lines(words)) {
        DrawCenteredText(painter, width, y, line);
        y += lineHeight;
    }
}

}  // namespace quorvel

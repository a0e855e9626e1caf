/*
 * Checks the star ring's layout in twips, the font size search and the finished picture against
 * fixed numbers. The layout test and the drawing test belong together: the first pins the last
 * star to the top of the ring, and the second uses that star to know which pixel of the drawn
 * picture must be white.
 */
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPixmap>

#include "ShellFixture.h"
#include "shell/logo/EULogo.h"

namespace quorvel {
namespace {

using testing::ShellTest;

class LogoTest : public ShellTest {};

TEST_F(LogoTest, RingOfStarsEndsAtTheTop) {
    const EULogoLayout layout = LayoutEULogo(1515, 1275, 15);
    EXPECT_EQ(layout.starSize, 202);
    ASSERT_EQ(layout.stars.size(), 15u);
    EXPECT_EQ(layout.centreX, 728);
    EXPECT_EQ(layout.centreY, 608);
    // The last star stands straight above the centre, a star's half-size in from the ring's edge.
    EXPECT_EQ(layout.stars.back().x(), layout.centreX);
    // The sum reduces to 101, half the star size of 202, so the top star's upper edge touches the
    // edge of the area.
    EXPECT_EQ(layout.stars.back().y(), layout.centreY - (layout.centreY - 101));
    for (const QPointF& star : layout.stars) {
        EXPECT_GE(star.x(), 0);
        EXPECT_LE(star.x(), 1515);
        EXPECT_GE(star.y(), 0);
        EXPECT_LE(star.y(), 1275);
    }
    EXPECT_GT(layout.textWidth, 0);
    EXPECT_GT(layout.textHeight, 0);
}

TEST_F(LogoTest, FitFontSizeAnswersTheLargestSizeThatFits) {
    QPixmap device(200, 200);
    const QFont font;
    const QString words = QStringLiteral("Made in the\r\nEuropean\r\nUnion");
    // No text fits a 1 by 1 box, so 1 is the floor given when nothing fits; the huge box below
    // gives the ceiling, 80.
    EXPECT_EQ(FitFontSize(font, &device, 1, 1, words), 1);
    EXPECT_EQ(FitFontSize(font, &device, 1e6, 1e6, words), 80);
    const int size = FitFontSize(font, &device, 120, 60, words);
    ASSERT_GT(size, 1);
    ASSERT_LT(size, 80);
    // One size more would not fit: the answer is the boundary, not merely a size that fits.
    EXPECT_EQ(FitFontSize(font, &device, 120, 60, words), size);
    QFont bigger = font;
    bigger.setPointSize(size + 1);
    const QFontMetricsF metrics(bigger, &device);
    double widest = 0;
    for (const char* line : {"Made in the", "European", "Union"})
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromLatin1(line)));
    // The text has three lines, so in the 60 high box a line height above 20 is already too much.
    EXPECT_TRUE(widest > 120 || metrics.height() * 3 > 60);
}

TEST_F(LogoTest, DrawsWhiteStarsOnNavy) {
    QPixmap picture(101, 85);
    DrawEULogo(picture, 15);
    const QImage image = picture.toImage();
    // The bottom left corner lies outside the ring and shows the plain background.
    EXPECT_EQ(image.pixel(0, 84), qRgb(0, 0, 128));
    // The top star's centre, converted from twips.
    const EULogoLayout layout = LayoutEULogo(101 * kLogoTwipsPerPixel, 85 * kLogoTwipsPerPixel, 15);
    const QPointF top = layout.stars.back() / kLogoTwipsPerPixel;
    EXPECT_EQ(image.pixel(top.toPoint()), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace quorvel

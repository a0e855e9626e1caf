/*
 * Draws a string by copying a strip out of each character's square icon. LcdCharacterOffset turns
 * a character into a place in the LCD run, DrawLCDText adds the list's base to it and moves along
 * the line, and PaintFrom copies the strip.
 */
#include "shell/lcd/LcdText.h"

#include <QPainter>
#include <QPixmap>

#include "shell/icons/ImageList.h"
#include "shell/icons/StandardImages.h"

namespace quorvel {

namespace {

constexpr int kCharacterWidth = 10;
constexpr int kCharacterHeight = 16;
constexpr int kCharacterSourceLeft = 6;
constexpr int kColonWidth = 6;
constexpr int kColonSourceLeft = 10;
// Less than the colon's width of 6: in "1:2" from x = 0 the colon covers 10 to 16 and the "2"
// starts at 13.
constexpr int kColonAdvance = 3;

constexpr int kOffsetColon = 11;
constexpr int kOffsetBlank = 12;
constexpr int kOffsetMinus = 13;
constexpr int kOffsetFirstLetter = 14;

void PaintFrom(QPainter& painter, const QIcon& icon, int x, int y, int sourceLeft, int width) {
    const QPixmap image = icon.pixmap(QSize(kLcdImageSize, kLcdImageSize), painter.device()->devicePixelRatioF());
    const qreal ratio = image.devicePixelRatio();
    // The source rectangle counts the pixmap's real pixels: at ratio 2, a strip from 6 with width
    // 10 is read from 12 with width 20.
    painter.drawPixmap(QRectF(x, y, width, kCharacterHeight), image,
                       QRectF(sourceLeft * ratio, 0, width * ratio, kCharacterHeight * ratio));
}

}  // namespace

int LcdCharacterOffset(QChar c) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return c.unicode() - '0' + 1;
    if (c == QLatin1Char(':')) return kOffsetColon;
    if (c == QLatin1Char(' ')) return kOffsetBlank;
    if (c == QLatin1Char('-')) return kOffsetMinus;
    // "C" gives 2 + 14 = 16.
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) return c.unicode() - 'A' + kOffsetFirstLetter;
    return 0;
}

void DrawLCDText(int x, int y, const QString& text, QPixmap& picture, const ImageList& images) {
    picture.fill(Qt::black);
    const int base = images.LcdBase();
    // Without an LCD run the picture stays plain black.
    if (base < 0) return;
    QPainter painter(&picture);
    int current = x;
    for (const QChar c : text) {
        const int offset = LcdCharacterOffset(c);
        // A character without an image leaves its place empty.
        const QIcon image = offset == 0 ? QIcon() : images.Icon(base + offset);
        if (offset == kOffsetColon) {
            if (!image.isNull()) PaintFrom(painter, image, current, y, kColonSourceLeft, kColonWidth);
            current += kColonAdvance;
            continue;
        }
        if (!image.isNull()) PaintFrom(painter, image, current, y, kCharacterSourceLeft, kCharacterWidth);
        current += kCharacterWidth;
    }
}

}  // namespace quorvel

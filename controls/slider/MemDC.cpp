/*
 * Holds a picture as pixels that can be cut and copied, and paints one image onto another while
 * leaving out a mask colour. CreateFromPicture makes room through Grow and then overwrites the top
 * left part, so a larger surface keeps its older pixels outside that part.
 */
#include "slider/MemDC.h"

#include <algorithm>

#include <QPainter>

namespace korvane {

void cMemDC::Grow(int w, int h) {
    if (w <= Width() && h <= Height()) return;
    const int width = std::max(w, Width()), height = std::max(h, Height());
    // A surface with no area still keeps its size, as the bitmap it stands for would.
    QImage grown(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    // An image that could not be allocated is null; the surface is then emptied, so the reported
    // size does not promise pixels that are absent.
    if (grown.isNull()) return Free();
    grown.fill(Qt::black);
    if (!surface_.isNull()) QPainter(&grown).drawImage(0, 0, surface_);
    surface_ = grown;
    width_ = width;
    height_ = height;
}

void cMemDC::CreateFromPicture(const QPixmap& picture) {
    if (picture.isNull()) return Free();
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Grow(image.width(), image.height());
    QPainter p(&surface_);
    // Source mode replaces pixels together with their alpha; the default mode would blend
    // see-through parts with the black fill.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, image);
}

void TransparentBlt(QImage& destination, const QImage& bitmap, int x, int y, QRgb transparent) {
    // Colours in this format are not multiplied by alpha, so half-transparent pixels still compare
    // with the mask by their plain colour.
    const QImage source = bitmap.convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < source.height(); ++row) {
        const int dy = y + row;
        if (dy < 0 || dy >= destination.height()) continue;
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(row));
        for (int col = 0; col < source.width(); ++col) {
            const int dx = x + col;
            // Alpha is left out of the comparison, and pixels outside the destination are skipped.
            if (dx < 0 || dx >= destination.width() || (in[col] & 0xFFFFFF) == (transparent & 0xFFFFFF)) continue;
            // Pixels are written fully opaque: 0x80FF0000 becomes 0xFFFF0000.
            destination.setPixel(dx, dy, in[col] | 0xFF000000u);
        }
    }
}

}  // namespace korvane

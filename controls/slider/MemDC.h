#pragma once
// An off-screen drawing surface that only grows, and the blit that leaves one colour of a picture out.

#include <QImage>
#include <QPixmap>

namespace korvane {

class cMemDC {
public:
    // Copies the picture in, growing the surface to its size (no picture clears it).
    void CreateFromPicture(const QPixmap& picture);
    QImage& hDC() { return surface_; }
    const QImage& hDC() const { return surface_; }
    int Width() const { return width_; }
    void setWidth(int w) { Grow(w, Height()); }
    int Height() const { return height_; }
    void setHeight(int h) { Grow(Width(), h); }
    void Free() { surface_ = QImage(), width_ = height_ = 0; }

private:
    void Grow(int w, int h);
    QImage surface_;
    int width_ = 0, height_ = 0;
};

// Draws the whole of `bitmap` at (x, y) into `destination`, leaving pixels of `transparent` untouched.
void TransparentBlt(QImage& destination, const QImage& bitmap, int x, int y, QRgb transparent);

}  // namespace korvane

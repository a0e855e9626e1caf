// CoolButton's look: the content layout (picture, caption), the bevels, the focus rectangle and the two
// disabled looks. Everything is drawn in logical pixels with filled one-pixel rectangles, so it stays sharp at
// any whole scale factor.
#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "common/SystemColours.h"
#include "common/WordEllipsisText.h"
#include "coolbutton/CoolButton.h"

using namespace korvane;

namespace {

constexpr int kTextFlags = Qt::TextWordWrap | Qt::TextShowMnemonic;
// Under this contrast against the face, the hover colour would make the caption hard to read.
constexpr double kReadableContrast = 3.0;

// RECT's Right and Bottom lie one past the last pixel while QRect's corner points are inclusive:
// Left 2 and Right 97 become columns 2 to 96, 95 wide.
QRect FromRect(const RECT& r) { return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)); }

// One ring along the outermost pixels of `r`: `topLeft` on the top and left, `bottomRight` on the others.
void Ring(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    if (r.width() <= 0 || r.height() <= 0) return;
    // The top and left strips stop one pixel short, which leaves the top right and bottom left
    // corners to the bottomRight colour. On a 10 by 10 rectangle at 0 the top strip covers x 0 to
    // 8.
    p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
}

}  // namespace

struct CoolButton::Layout {
    QPixmap picture;
    QRect pictureRect;  // empty when the picture is painted at the corner without a placement
    bool picturePlaced = false;
    QRect textRect;
    int textFlags = kTextFlags;
    QString text;
    QFont font;
    RECT content;
};

// Works out where picture and caption go for one look without painting, so DrawButton and sizeHint
// can measure by the same rules paintEvent draws by. The order counts: margins, pressed shift,
// picture, then the caption in what the picture leaves.
CoolButton::Layout CoolButton::ComputeLayout(int pressed, bool over) const {
    Layout out;
    int ml = marginLeft_, mt = marginTop_, mr = marginRight_, mb = marginBottom_;
    if (drawSelectBox_ && hasFocus_) ++ml, ++mt, ++mr, ++mb;
    out.text = caption_;
    // Each space breaks the line: "Save all files" takes three lines.
    if (specialMultiline_) out.text.replace(u' ', u'\n');
    RECT inner{ml, mt, width() - mr, height() - mb};
    // All four edges move, so the pressed content shifts by one pixel and keeps its size; text is
    // copied from inner afterwards and shifts along.
    if (pressed == 1) ++inner.Left, ++inner.Top, ++inner.Right, ++inner.Bottom;
    const int innerW = inner.Right - inner.Left, innerH = inner.Bottom - inner.Top;
    RECT text = inner;

    out.picture = over && !pictureOver_.isNull() ? pictureOver_ : picture_;
    int picW = 0, picH = 0;
    if (!out.picture.isNull()) {
        const QSize natural = out.picture.deviceIndependentSize().toSize();
        picW = natural.width();
        picH = natural.height();
        int left = 0, top = 0;
        out.picturePlaced = true;
        // Left and right placements take the picture's width off the caption area; the centred one
        // leaves the caption on top of the picture. With inner from 2 to 97 and a picture 16 wide,
        // 0 starts the caption at 18 and 2 ends it at 81.
        switch (picturePosition_) {
            case 0:
                left = inner.Left;
                top = Nearest(inner.Top + (innerH - picH) / 2.0);
                text.Left = left + picW;
                break;
            case 1:
                left = Nearest(inner.Left + innerW / 2.0 - picW / 2.0);
                top = Nearest(inner.Top + innerH / 2.0 - picH / 2.0);
                break;
            case 2:
                left = inner.Right - picW;
                top = Nearest(inner.Top + innerH / 2.0 - picH / 2.0);
                text.Right = left;
                break;
            default:
                // Other placements have no rectangle: the picture sits at the corner and the caption uses
                // the whole inner area.
                out.picturePlaced = false;
                break;
        }
        // Without a placement left and top stay 0, but the size still counts: PaintOwnerDrawn
        // draws the picture with it at the corner.
        out.pictureRect = QRect(left, top, picW, picH);
    }

    out.font = font();
    if (useUnderlineOnFocus_) out.font.setUnderline(true);
    if (textPositionH_ == 1)
        out.textFlags |= Qt::AlignHCenter;
    else if (textPositionH_ == 2)
        out.textFlags |= Qt::AlignRight;
    else
        out.textFlags |= Qt::AlignLeft;
    out.textFlags |= Qt::AlignTop;

    const QFontMetrics metrics(out.font);
    int textH = 0;
    const int avail = text.Bottom - text.Top;
    if (textPositionV_ == 1 || textPositionV_ == 2) {
        textH = metrics.boundingRect(FromRect(text), out.textFlags, out.text).height();
        if (out.text.isEmpty()) textH = 0;
        // A caption too tall for the area keeps the area's top. Otherwise Top moves: in an area
        // from 2 to 24, a caption 14 high starts at 2 + 11 - 7 = 6 for the middle and at 24 - 14 =
        // 10 for the bottom.
        if (textH < avail) {
            if (textPositionV_ == 1)
                text.Top = text.Top + Nearest(avail / 2.0) - Nearest(textH / 2.0);
            else
                text.Top = text.Bottom - textH;
        }
    }
    out.textRect = FromRect(text);

    if (autoSize_) {
        const int textW = out.text.isEmpty() ? 0 : metrics.boundingRect(FromRect(text), kTextFlags, out.text).width();
        int w = textW, h = textH;
        if (out.picturePlaced && textH > 0) {
            w = picturePosition_ == 1 ? std::max(textW, picW) : picW + textW;
            h = std::max(textH, picH);
        } else if (out.picturePlaced) {
            w = picW;
            h = picH;
        }
        // With the initial margins, a 16 by 16 picture left of a 60 by 14 caption has w 76 and h
        // 16, giving {-2, -2, 79, 19}: a button of 81 by 21.
        out.content = {-marginLeft_, -marginTop_, w + marginRight_, h + marginBottom_};
    }
    return out;
}

RECT CoolButton::DrawButton(int pressed, bool focus, bool over) {
    if (!ready_) return {};
    if (usesStandardButton_) {
        if (command1_->isHidden() || standardNeedsSync_) SyncStandardButton();
        return {0, 0, width(), height()};
    }
    if (!command1_->isHidden()) command1_->hide();
    drawnPressed_ = pressed;
    drawnFocus_ = focus;
    drawnOver_ = over;
    // Qt merges pending updates, so of several calls before the next paint only the last look is
    // seen. PressBriefly follows up with repaint() because its look must show at once.
    update();
    return autoSize_ ? ComputeLayout(pressed, over).content : RECT{};
}

void CoolButton::ApplyAutoSize() {
    if (!autoSize_ || autoSizing_ || !ready_) return;
    // resize() can come back here through resizeEvent, and the flag ends that second call at its
    // first line.
    autoSizing_ = true;
    const RECT r = DrawButton(0, hasFocus_, mouseOver_);
    resize(r.Right - r.Left, r.Bottom - r.Top);
    autoSizing_ = false;
}

QSize CoolButton::sizeHint() const {
    if (autoSize_) {
        const RECT content = ComputeLayout(0, false).content;
        return {content.Right - content.Left, content.Bottom - content.Top};
    }
    // As the desktop's own push button would ask for the same caption and picture.
    const QFontMetrics metrics(font());
    QString text = caption_;
    if (specialMultiline_) text.replace(u' ', u'\n');
    QSize content = metrics.size(Qt::TextShowMnemonic, text.isEmpty() ? QStringLiteral("XXXX") : text);
    if (!picture_.isNull()) {
        const QSize pic = picture_.deviceIndependentSize().toSize();
        content = QSize(content.width() + pic.width() + 4, std::max(content.height(), pic.height()));
    }
    content += QSize(marginLeft_ + marginRight_, marginTop_ + marginBottom_);
    QStyleOptionButton option;
    option.initFrom(this);
    option.text = text;
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, content, this);
}

QSize CoolButton::minimumSizeHint() const { return sizeHint(); }

void CoolButton::PaintOwnerDrawn(QPainter& p, const Layout& layout) const {
    const QPalette& pal = palette();
    const QColor face = TranslateColour(colourBackColour_, this);
    p.fillRect(rect(), face);

    if (!layout.picture.isNull())
        p.drawPixmap(layout.picturePlaced ? layout.pictureRect : QRect(QPoint(0, 0), layout.pictureRect.size()),
                     layout.picture);

    QColor textColour = TranslateColour(colourTextStdColour_, this);
    if (drawnOver_) {
        const QColor overColour = TranslateColour(colourTextOverColour_, this);
        // A hover colour below the limit is dropped and the caption keeps its standard colour.
        if (ContrastRatio(overColour, face) >= kReadableContrast) textColour = overColour;
    }
    p.setFont(layout.font);
    p.setPen(textColour);
    DrawWordEllipsisText(p, layout.textRect, layout.textFlags & Qt::AlignHorizontal_Mask, layout.text);

    // Bevels, in the desktop's three-dimensional edge colours.
    const QRect edge = rect();
    // The Active group is named so that the edges keep their colours when the window is inactive
    // or the button disabled.
    const QColor light = pal.color(QPalette::Active, QPalette::Light);
    const QColor midlight = pal.color(QPalette::Active, QPalette::Midlight);
    const QColor dark = pal.color(QPalette::Active, QPalette::Dark);
    const QColor shadow = pal.color(QPalette::Active, QPalette::Shadow);
    if (drawnFocus_) {
        // bevelOnFocus_ counts in this branch alone: with the other two off, a focused button gets
        // a bevel and an unfocused one none.
        if (useBevels_ || alwaysDrawBevel_ || bevelOnFocus_) {
            if (drawnPressed_ != 0) {
                Ring(p, edge, shadow, midlight);  // sunken inner
            } else {
                Ring(p, edge, midlight, shadow);  // raised outer and inner
                Ring(p, edge.adjusted(1, 1, -1, -1), light, dark);
            }
        }
    } else if (useBevels_ || alwaysDrawBevel_) {
        // Without focus, hover raises the edge and rest shows a flat outline; alwaysDrawBevel_
        // raises it in both, even when disabled.
        if ((drawnOver_ && isEnabled()) || alwaysDrawBevel_) {
            Ring(p, edge, light, dark);  // raised inner
        } else {
            const QColor outline = TranslateColour(kSysButtonText, this);
            Ring(p, edge, outline, outline);
        }
    }
}

void CoolButton::paintEvent(QPaintEvent*) {
    if (usesStandardButton_ || !ready_) return;
    const Layout layout = ComputeLayout(drawnPressed_, drawnOver_);
    const qreal ratio = devicePixelRatioF();
    // Drawn off screen at device resolution, 200 by 60 pixels for a 100 by 30 button at ratio 2,
    // because the disabled looks below rework the finished pixels. Setting the ratio lets the
    // painter go on in logical pixels.
    QImage buffer((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    buffer.setDevicePixelRatio(ratio);
    {
        // The braces end this painter before the image's pixels are read and changed.
        QPainter p(&buffer);
        PaintOwnerDrawn(p, layout);
    }

    // isEnabled() is also false when a parent is disabled, which enabled_ does not tell.
    if (!isEnabled()) {
        if (disableMode_ == 0) {
            // The desktop's own rendering of a disabled image.
            QStyleOption option;
            option.initFrom(this);
            const QPixmap disabled = style()->generatedIconPixmap(QIcon::Disabled, QPixmap::fromImage(buffer), &option);
            buffer = disabled.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            buffer.setDevicePixelRatio(ratio);
        } else if (disableMode_ == 1) {
            // A gray 0x909090 fill ORed with the image underneath.
            for (int y = 0; y < buffer.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(buffer.scanLine(y));
                // Channel by channel: 0xFF204060 becomes 0xFFB0D0F0, black becomes the gray and
                // white stays white. The loop counts device pixels, hence the buffer's own size.
                for (int x = 0; x < buffer.width(); ++x) line[x] |= 0xFF909090u;
            }
        }
    }

    if (drawSelectBox_ && hasFocus_) {
        // The dotted focus rectangle: the edge moved in by 7 less each (widened) margin.
        QPainter p(&buffer);
        // With the initial margins left and top are 7 - 3 = 4; on a 100 by 30 button the last
        // column is 100 - 3 - 1 = 96 and the last row 26.
        const QRect box(QPoint(7 - (marginLeft_ + 1), 7 - (marginTop_ + 1)),
                        QPoint(width() - (7 - (marginRight_ + 1)) - 1, height() - (7 - (marginBottom_ + 1)) - 1));
        const QColor dot = TranslateColour(kSysButtonText, this);
        for (int x = box.left(); x <= box.right(); x += 2) {
            p.fillRect(QRect(x, box.top(), 1, 1), dot);
            p.fillRect(QRect(x, box.bottom(), 1, 1), dot);
        }
        for (int y = box.top(); y <= box.bottom(); y += 2) {
            p.fillRect(QRect(box.left(), y, 1, 1), dot);
            p.fillRect(QRect(box.right(), y, 1, 1), dot);
        }
    }

    QPainter screen(this);
    screen.drawImage(QPoint(0, 0), buffer);
}

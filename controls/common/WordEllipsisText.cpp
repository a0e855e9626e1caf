/*
 * Breaks a caption into lines by filling each with as many words as fit, then draws them one below
 * the other. Measuring, eliding and drawing all take their mnemonic flag from the same helper, so
 * '&' is treated alike in each and the measured widths match what is drawn. The drawing function
 * keeps no lines: it breaks the text anew at each call, with the painter's current font.
 */
#include "common/WordEllipsisText.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace korvane {

namespace {

int Mnemonic(bool on) { return on ? Qt::TextShowMnemonic : 0; }

int Width(const QFontMetrics& metrics, const QString& text, bool mnemonic) {
    return metrics.size(Mnemonic(mnemonic) | Qt::TextSingleLine, text).width();
}

QString Elided(const QFontMetrics& metrics, const QString& text, int width, bool mnemonic) {
    return metrics.elidedText(text, Qt::ElideRight, width, Mnemonic(mnemonic));
}

}  // namespace

QStringList WordEllipsisLines(const QFontMetrics& metrics, const QString& text, int width, int height, bool mnemonic) {
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
        QString line;
        for (const QString& word : paragraph.split(u' ')) {
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            if (Width(metrics, candidate, mnemonic) <= width) {
                line = candidate;
                continue;
            }
            // The word does not fit behind the line, so the line is finished and the word starts
            // the next. A word too wide even alone is elided onto a line of its own, and clearing
            // makes the following word start fresh.
            if (!line.isEmpty()) lines << line;
            line = word;
            if (Width(metrics, line, mnemonic) > width) {
                lines << Elided(metrics, line, width, mnemonic);
                line.clear();
            }
        }
        // An empty paragraph keeps its blank line: "a\n\nb" gives three lines. After an elided
        // last word the line is empty but the paragraph is not, so no blank line is added.
        if (!line.isEmpty() || paragraph.isEmpty()) lines << line;
    }
    // A height of 50 with a spacing of 16 gives 3 lines. The inner max prevents a division by
    // zero, the outer one keeps one line in a box that is too low.
    const int fitting = std::max(1, height / std::max(1, metrics.lineSpacing()));
    if (lines.size() > fitting) {
        // The text goes on beyond the last line that fits: that line says so.
        lines[fitting - 1] = Elided(metrics, lines.at(fitting - 1) + u' ' + lines.at(fitting), width, mnemonic);
        lines = lines.mid(0, fitting);
    }
    return lines;
}

void DrawWordEllipsisText(QPainter& painter, const QRect& box, int alignment, const QString& text, bool mnemonic) {
    const QFontMetrics metrics = painter.fontMetrics();
    const int lineHeight = metrics.lineSpacing();
    int top = box.top();
    for (const QString& line : WordEllipsisLines(metrics, text, box.width(), box.height(), mnemonic)) {
        painter.drawText(QRect(box.left(), top, box.width(), lineHeight),
                         alignment | Qt::AlignTop | Mnemonic(mnemonic) | Qt::TextSingleLine, line);
        top += lineHeight;
    }
}

}  // namespace korvane

#pragma once
// The LCD character images of the program's image list: a dot-matrix face, five dots by seven, lit dots on a
// black ground with the unlit dots faintly showing, as on a CD player's display.

#include <QIcon>
#include <array>
#include <cstdint>
#include <span>

namespace quorvel {

struct LcdGlyph {
    const char* key;
    std::array<std::uint8_t, 7> rows;  // five dots a row, the leftmost in bit 4
    bool colon = false;                // the narrow colon image (its two dots sit in the image's last columns)
};

// In image-list order: "0".."9", ":", blank, "-", "A".."Z".
std::span<const LcdGlyph> LcdGlyphs();
// The glyph drawn at the LCD image size, sharp at the screen's usual scales.
QIcon LcdGlyphIcon(const LcdGlyph& glyph);

}  // namespace quorvel

// Narrow text to the wide (UTF-16) text of the caller. Text that is valid UTF-8 is read as UTF-8; anything else
// as Windows-1252, the single-byte code page the suite's older files are written in.
#include <cstddef>
#include <vector>

#include "KorvaneACM.h"

namespace {

// Windows-1252 at 80h..9Fh; its five unassigned positions keep their own values.
constexpr char16_t kHighControls[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Decodes UTF-8 into code points; false at the first invalid sequence (overlong, surrogate, out of range).
bool DecodeUtf8(const unsigned char* s, std::vector<char32_t>& out) {
    while (*s) {
        const unsigned char lead = *s;
        int extra = 0;
        char32_t point = 0;
        if (lead < 0x80) {
            point = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            point = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            point = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            point = lead & 0x07;
        } else {
            return false;
        }
        ++s;
        for (int i = 0; i < extra; ++i, ++s) {
            if ((*s & 0xC0) != 0x80) return false;
            point = (point << 6) | (*s & 0x3F);
        }
        const bool overlong = (extra == 2 && point < 0x800) || (extra == 3 && point < 0x10000);
        if (overlong || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
        out.push_back(point);
    }
    return true;
}

void DecodeWindows1252(const unsigned char* s, std::vector<char32_t>& out) {
    out.clear();
    for (; *s; ++s) out.push_back(*s >= 0x80 && *s < 0xA0 ? kHighControls[*s - 0x80] : *s);
}

}  // namespace

extern "C" {

KORVANE_API int32_t Korvane_CharToUnicode(uint16_t* destination, const char* source, int32_t maximum) {
    if (!destination || !source || maximum <= 0) return 0;
    try {
        std::vector<char32_t> points;
        const auto* bytes = reinterpret_cast<const unsigned char*>(source);
        if (!DecodeUtf8(bytes, points)) DecodeWindows1252(bytes, points);
        std::vector<uint16_t> units;
        for (const char32_t p : points) {
            if (p >= 0x10000) {
                units.push_back(static_cast<uint16_t>(0xD800 + ((p - 0x10000) >> 10)));
                units.push_back(static_cast<uint16_t>(0xDC00 + ((p - 0x10000) & 0x3FF)));
            } else {
                units.push_back(static_cast<uint16_t>(p));
            }
        }
        units.push_back(0);
        if (units.size() > static_cast<std::size_t>(maximum)) return 0;
        for (std::size_t i = 0; i < units.size(); ++i) destination[i] = units[i];
        return static_cast<int32_t>(units.size());
    } catch (...) {
        return 0;
    }
}
}

#pragma once
// Drive answers built by hand: READ TOC format 0 and CD-Text packs.

#include <QString>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace quorvel::testing {

struct TocTrack {
    std::uint8_t control = 0;  // 04h data
    std::int32_t lba = 0;
};

// A format 0 answer in LBA form (or MSF form, the address + 150 frames) for tracks 1..n and the lead-out.
inline std::vector<std::uint8_t> TocAnswer(const std::vector<TocTrack>& tracks, std::int32_t leadOut, bool msf = false,
                                           int lengthAdjust = 0) {
    std::vector<std::uint8_t> a(4);
    const auto put = [&](std::uint8_t control, std::uint8_t number, std::int32_t lba) {
        std::uint8_t d[8] = {0, static_cast<std::uint8_t>(0x10 | control), number, 0};
        if (msf) {
            const std::int32_t f = lba + 150;
            d[5] = static_cast<std::uint8_t>(f / 4500);
            d[6] = static_cast<std::uint8_t>((f / 75) % 60);
            d[7] = static_cast<std::uint8_t>(f % 75);
        } else {
            for (int i = 0; i < 4; ++i) d[4 + i] = static_cast<std::uint8_t>(lba >> (8 * (3 - i)));
        }
        a.insert(a.end(), d, d + 8);
    };
    for (std::size_t i = 0; i < tracks.size(); ++i)
        put(tracks[i].control, static_cast<std::uint8_t>(i + 1), tracks[i].lba);
    put(0, 0xAA, leadOut);
    const int length = static_cast<int>(a.size()) - 2 + lengthAdjust;
    a[0] = static_cast<std::uint8_t>(length >> 8);
    a[1] = static_cast<std::uint8_t>(length);
    a[2] = 1;
    a[3] = static_cast<std::uint8_t>(tracks.size());
    return a;
}

struct Pack {
    std::uint8_t type;
    std::uint8_t track;
    std::string text;  // up to 12 bytes, NULs written as '\0'
    std::uint8_t block = 0;
    bool doubleByte = false;
};

// A READ TOC format 5 answer of the packs, each text padded with NULs to 12 bytes.
inline std::vector<std::uint8_t> CdTextAnswer(const std::vector<Pack>& packs) {
    std::vector<std::uint8_t> a(4);
    std::uint8_t sequence = 0;
    for (const Pack& p : packs) {
        std::uint8_t b[18] = {p.type, p.track, sequence++,
                              static_cast<std::uint8_t>((p.block << 4) | (p.doubleByte ? 0x80 : 0))};
        for (std::size_t i = 0; i < p.text.size() && i < 12; ++i) b[4 + i] = static_cast<std::uint8_t>(p.text[i]);
        a.insert(a.end(), b, b + 18);
    }
    const std::size_t length = a.size() - 2;
    a[0] = static_cast<std::uint8_t>(length >> 8);
    a[1] = static_cast<std::uint8_t>(length);
    return a;
}

}  // namespace quorvel::testing

#pragma once
// What the CD-Text of a disc names: the album and, per track, the title and the performer.

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

namespace quorvel {

struct CdTextAlbum {
    QString AlbumTitle;
    QString AlbumArtist;
    // Index 1..tracks; index 0 is unused (the album's texts are above).
    std::vector<QString> Titles;
    std::vector<QString> Artists;
    bool operator==(const CdTextAlbum&) const = default;
};

// Decodes the answer of READ TOC format 5 (header and 18-byte packs) for a disc of `tracks` tracks. Only the
// first language block is read; titles (80h) and performers (81h) are kept, other pack types ignored.
CdTextAlbum DecodeCdText(std::span<const std::uint8_t> answer, int tracks);

}  // namespace quorvel

// CD-Text packs as discs carry them: each pack holds twelve text bytes of one pack type. A text ends with a
// NUL, and the next text, for the next track, begins right after it in the same pack; a pack's track number is
// that of its first character. A text made of a single TAB means "the same as the track before".
#include <algorithm>

#include "cd/cdtext/CdTextAlbum.h"
#include "os/ByteReader.h"

namespace quorvel {

namespace {

constexpr std::size_t kHeaderBytes = 4;
constexpr std::size_t kLengthFieldBytes = 2;
constexpr std::size_t kPackBytes = 18;
constexpr std::size_t kPackTextBytes = 12;
constexpr std::uint8_t kPackTitle = 0x80;
constexpr std::uint8_t kPackPerformer = 0x81;
constexpr std::uint8_t kBlockMask = 0x70;   // byte 3 bits 4-6: the language block
constexpr std::uint8_t kDoubleByte = 0x80;  // byte 3 bit 7
constexpr int kMaxTrackNumber = 99;

struct Assembly {
    std::vector<QString>* texts = nullptr;  // index 0 the album, n the track
    QByteArray running;
    int track = 0;
};

void Store(Assembly& a, const QByteArray& bytes) {
    const int track = a.track++;
    if (track < 0 || track >= static_cast<int>(a.texts->size())) return;
    QString text = QString::fromLatin1(bytes);
    if (text == QLatin1String("\t")) text = track > 0 ? (*a.texts)[static_cast<std::size_t>(track) - 1] : QString();
    (*a.texts)[static_cast<std::size_t>(track)] = text;
}

}  // namespace

CdTextAlbum DecodeCdText(std::span<const std::uint8_t> answer, int tracks) {
    tracks = std::clamp(tracks, 0, kMaxTrackNumber);
    std::vector<QString> titles(static_cast<std::size_t>(tracks) + 1), performers(titles.size());
    Assembly title{&titles}, performer{&performers};

    ByteReader r(answer);
    const std::size_t stated = r.U16BE() + kLengthFieldBytes;
    const std::size_t usable = std::min(stated, answer.size());
    const std::size_t packs = usable < kHeaderBytes ? 0 : (usable - kHeaderBytes) / kPackBytes;
    r.Seek(kHeaderBytes);
    for (std::size_t p = 0; p < packs; ++p) {
        ByteReader pack = r.Sub(kPackBytes);
        const std::uint8_t type = pack.U8();
        const std::uint8_t track = pack.U8() & 0x7F;  // bit 7 is the extension flag
        pack.Skip(1);
        const std::uint8_t flags = pack.U8();
        const auto text = pack.Bytes(kPackTextBytes);
        if (!pack.Ok() || (flags & kBlockMask) != 0) continue;
        // Double-byte text (block 0 in a Kanji code) has no single-byte reading; it is left out.
        if (flags & kDoubleByte) continue;
        Assembly* a = type == kPackTitle ? &title : type == kPackPerformer ? &performer : nullptr;
        if (!a) continue;
        if (a->running.isEmpty()) a->track = track;
        for (std::uint8_t c : text) {
            if (c != 0) {
                a->running.append(static_cast<char>(c));
                continue;
            }
            Store(*a, a->running);
            a->running.clear();
        }
    }
    CdTextAlbum album;
    album.AlbumTitle = titles[0];
    album.AlbumArtist = performers[0];
    album.Titles = std::move(titles);
    album.Artists = std::move(performers);
    return album;
}

}  // namespace quorvel

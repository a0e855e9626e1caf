/*
 * Finds the comment header among the first packets of an Ogg file and copies the fields it knows
 * into a tag. ReadOggVorbisComments opens the file and picks the packet, then hands it without its
 * type byte to ReadVorbisComment. That method works in two passes, first measuring the comments
 * and then applying them. DATE values go through YearOfDate.
 */
#include "audio/vorbis/OggVorbisComments.h"

#include <QByteArray>

#include <vector>

#include "audio/files/FileAccess.h"
#include "audio/tag/Tag.h"
#include "audio/vorbis/OggPages.h"
#include "os/ByteReader.h"

namespace quorvel {

namespace {

constexpr std::uint8_t kCommentPacket = 3;
constexpr int kVorbisMagicSize = 6;
// The comment header is the second packet; a stream that has none among its first few has none at all.
constexpr int kPacketsBeforeComments = 4;

}  // namespace

// Looks for a run of exactly four digits: "12.05.1999" gives 1999, while "20040501" is one run of
// eight and gives 0.
int YearOfDate(const QString& value) {
    for (qsizetype at = 0; at + 4 <= value.size(); ++at) {
        qsizetype end = at;
        while (end < value.size() && value.at(end).isDigit()) ++end;
        if (end - at == 4) return value.mid(at, 4).toInt();
        // Skips the rest of a run of the wrong length, so its last four digits are not taken for a
        // year.
        at = std::max(at, end);
    }
    return 0;
}

bool ReadVorbisComment(std::span<const std::uint8_t> packet, TAG& tag) {
    ByteReader r(packet);
    if (r.Text(kVorbisMagicSize) != "vorbis" || !r.Ok()) return false;
    r.Skip(r.U32LE());  // vendor
    const std::uint32_t count = r.U32LE();
    if (!r.Ok()) return false;
    // Every length is checked before any field is set, so a damaged packet leaves the tag as it was.
    std::vector<std::span<const std::uint8_t>> comments;
    // The count comes from the file, so the end of the packet stops the loop too; fewer comments
    // than announced are accepted.
    for (std::uint32_t i = 0; i < count && !r.AtEnd(); ++i) {
        const std::uint32_t length = r.U32LE();
        // The spans point into the packet and copy nothing, so they are valid only as long as its
        // bytes are.
        comments.push_back(r.Bytes(length));
        if (!r.Ok()) return false;
    }
    for (const auto bytes : comments) {
        const auto length = static_cast<std::uint32_t>(bytes.size());
        const auto text =
            QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
        // Splits at the first equals sign only, so "TITLE=a=b" has the value "a=b". An entry
        // without one is skipped.
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (equals < 0) continue;
        const QString key = text.left(equals).toUpper();
        const QString value = text.mid(equals + 1);
        if (key == QLatin1String("TITLE"))
            tag.SetSongTitle(value);
        else if (key == QLatin1String("ALBUM"))
            tag.SetAlbumTitle(value);
        else if (key == QLatin1String("ARTIST"))
            tag.SetArtist(value);
        else if (key == QLatin1String("DESCRIPTION"))
            tag.SetComment(value);
        else if (key == QLatin1String("GENRE"))
            tag.SetGenre(value);
        else if (key == QLatin1String("DATE")) {
            // A date without a usable year leaves the tag's year alone.
            if (const int year = YearOfDate(value)) tag.SetYear(year);
        } else if (key == QLatin1String("ORGANIZATION")) {
            // Kept as raw bytes, key included, behind a little-endian length: "ORGANIZATION=Abc"
            // adds 4 + 16 bytes. Appending lets several such comments collect.
            QByteArray kept = tag.KeptVorbisFields();
            std::uint8_t size[4];
            PutU32LE(size, length);
            kept.append(reinterpret_cast<const char*>(size), 4);
            kept.append(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
            tag.SetKeptVorbisFields(kept);
        }
    }
    return true;
}

bool ReadOggVorbisComments(const QString& path, TAG& tag) {
    AudioFileHandle file;
    if (!file.Open(path, AudioFileHandle::Mode::Read)) return false;
    OggPacketReader packets(file);
    std::vector<std::uint8_t> packet;
    for (int i = 0; i < kPacketsBeforeComments && packets.Next(packet); ++i) {
        // The test for empty must come first, as it protects the access to the type byte.
        if (packet.empty() || packet[0] != kCommentPacket) continue;
        // Set before parsing, so the path is recorded even when the header is then refused.
        tag.SetSourceFile(path);
        return ReadVorbisComment(std::span(packet).subspan(1), tag);
    }
    return false;
}

}  // namespace quorvel

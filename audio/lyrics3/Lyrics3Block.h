#pragma once
// The Lyrics3 v2 block that stands in front of the ID3v1 record and carries the full texts the 30-byte fields
// cut off: "LYRICSBEGIN", fields of a 3-letter id, a 5-digit length and the value, a 6-digit size, and
// "LYRICS200". Fields other than the three extended texts are kept raw and written back unchanged.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>

namespace quorvel {

class AudioFileHandle;

inline constexpr int kLyricsBeginSize = 11;
inline constexpr int kLyricsSizeDigits = 6;
inline constexpr int kLyricsEndSize = 9;
inline constexpr int kLyricsFieldHeader = 8;
inline constexpr int kMaxLyricsFieldValue = 99999;  // what five digits can count
inline constexpr int kMaxLyricsBlockSize = 999999;  // what six digits can count
inline constexpr int kLyricsMaxPlainText = 30;

struct Lyrics3Fields {
    QString ExtendedArtist;  // "EAR"
    QString ExtendedAlbum;   // "EAL"
    QString ExtendedTitle;   // "ETT"
    QByteArray Kept;         // every other field, raw, in file order
};

struct Lyrics3Location {
    std::int64_t Start = 0;  // 0-based offset of "LYRICSBEGIN"
    std::int64_t Size = 0;   // whole block, markers included
};

// The fields of a block given as the bytes between "LYRICSBEGIN" and the size digits. Nothing when a
// field's length is no number or runs past the end.
std::optional<Lyrics3Fields> ParseLyrics3Fields(std::span<const std::uint8_t> fields);
// The block for the kept fields and the texts longer than 30 characters; empty when nothing needs it, or
// when it would not fit its six size digits.
QByteArray BuildLyrics3Block(const QByteArray& kept, const QString& artist, const QString& album, const QString& title);
// A well-formed block that ends just before the file's last 128 bytes and starts at or after `minStart`.
std::optional<Lyrics3Location> FindLyrics3Block(const AudioFileHandle& file, std::int64_t minStart);

struct ParsedLyrics3 {
    Lyrics3Location Location;
    Lyrics3Fields Fields;
};
// Such a block whose fields all parse, exactly filling the room its size field gives them. Only this block is
// read, and only this block may a save replace: bytes it did not understand are never cut.
std::optional<ParsedLyrics3> ReadLyrics3Block(const AudioFileHandle& file, std::int64_t minStart);

// The 1-based position of "LYRICSBEGIN" of such a parsed block (behind any leading ID3v2 tag), or -1.
std::int64_t FindLyrics3Start(const AudioFileHandle& file);

// Five or six zero-padded digits for Width over 4, the plain number otherwise.
QString PadDigits(std::int64_t number, int width);

}  // namespace quorvel

#include "audio/lyrics3/Lyrics3Block.h"

#include "audio/files/FileAccess.h"
#include "audio/id3v1/Id3v1Record.h"
#include "audio/mpeg/Id3v2Skip.h"
#include "audio/text/AnsiText.h"
#include "os/ByteReader.h"

namespace quorvel {

namespace {

constexpr char kBegin[] = "LYRICSBEGIN";
constexpr char kEnd[] = "LYRICS200";

// A run of decimal digits only; -1 for anything else.
std::int64_t Digits(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return -1;
    std::int64_t value = 0;
    for (const std::uint8_t b : bytes) {
        if (b < '0' || b > '9') return -1;
        value = value * 10 + (b - '0');
    }
    return value;
}

void AppendField(QByteArray& out, const char* id, const QString& text) {
    if (text.size() <= kLyricsMaxPlainText) return;
    const QByteArray value = EncodeWindows1252(text).left(kMaxLyricsFieldValue);
    out += id;
    out += PadDigits(value.size(), 5).toLatin1();
    out += value;
}

}  // namespace

QString PadDigits(std::int64_t number, int width) {
    return width > 4 ? QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0')) : QString::number(number);
}

std::optional<Lyrics3Fields> ParseLyrics3Fields(std::span<const std::uint8_t> fields) {
    Lyrics3Fields out;
    ByteReader r(fields);
    while (!r.AtEnd()) {
        const auto id = r.Bytes(3);
        const auto lengthDigits = r.Bytes(5);
        const std::int64_t length = Digits(lengthDigits);
        if (!r.Ok() || length < 0) return std::nullopt;
        const auto value = r.Bytes(static_cast<std::size_t>(length));
        if (!r.Ok()) return std::nullopt;
        const std::string name(id.begin(), id.end());
        if (name == "EAR")
            out.ExtendedArtist = DecodeWindows1252(value);
        else if (name == "EAL")
            out.ExtendedAlbum = DecodeWindows1252(value);
        else if (name == "ETT")
            out.ExtendedTitle = DecodeWindows1252(value);
        else {
            out.Kept.append(reinterpret_cast<const char*>(id.data()), 3);
            out.Kept.append(reinterpret_cast<const char*>(lengthDigits.data()), 5);
            out.Kept.append(reinterpret_cast<const char*>(value.data()), static_cast<qsizetype>(value.size()));
        }
    }
    return out;
}

QByteArray BuildLyrics3Block(const QByteArray& kept, const QString& artist, const QString& album,
                             const QString& title) {
    QByteArray block = kBegin;
    block += kept;
    AppendField(block, "EAR", artist);
    AppendField(block, "EAL", album);
    AppendField(block, "ETT", title);
    if (block.size() == kLyricsBeginSize || block.size() > kMaxLyricsBlockSize) return {};
    block += PadDigits(block.size(), kLyricsSizeDigits).toLatin1();
    block += kEnd;
    return block;
}

std::optional<Lyrics3Location> FindLyrics3Block(const AudioFileHandle& file, std::int64_t minStart) {
    const std::int64_t length = file.Size();
    const std::int64_t trailerAt = length - kId3v1Size - kLyricsSizeDigits - kLyricsEndSize;
    if (trailerAt < kLyricsBeginSize) return std::nullopt;
    std::vector<std::uint8_t> trailer;
    if (!file.ReadAt(trailerAt, kLyricsSizeDigits + kLyricsEndSize, trailer)) return std::nullopt;
    const std::span<const std::uint8_t> bytes(trailer);
    const auto end = bytes.subspan(kLyricsSizeDigits);
    if (!std::equal(end.begin(), end.end(), kEnd)) return std::nullopt;
    const std::int64_t size = Digits(bytes.first(kLyricsSizeDigits));
    if (size < kLyricsBeginSize) return std::nullopt;
    const std::int64_t start = trailerAt - size;
    if (start < 0 || start < minStart) return std::nullopt;
    std::vector<std::uint8_t> begin;
    if (!file.ReadAt(start, kLyricsBeginSize, begin) || !std::equal(begin.begin(), begin.end(), kBegin))
        return std::nullopt;
    return Lyrics3Location{start, size + kLyricsSizeDigits + kLyricsEndSize};
}

std::optional<ParsedLyrics3> ReadLyrics3Block(const AudioFileHandle& file, std::int64_t minStart) {
    const auto location = FindLyrics3Block(file, minStart);
    if (!location) return std::nullopt;
    std::vector<std::uint8_t> body;
    const auto fieldBytes = location->Size - kLyricsBeginSize - kLyricsSizeDigits - kLyricsEndSize;
    if (!file.ReadAt(location->Start + kLyricsBeginSize, static_cast<std::size_t>(fieldBytes), body))
        return std::nullopt;
    auto fields = ParseLyrics3Fields(body);
    if (!fields) return std::nullopt;
    return ParsedLyrics3{*location, std::move(*fields)};
}

std::int64_t FindLyrics3Start(const AudioFileHandle& file) {
    const auto block = ReadLyrics3Block(file, Id3v2TagSize(file.ReadUpTo(0, kId3v2HeaderSize)));
    return block ? block->Location.Start + 1 : -1;
}

}  // namespace quorvel

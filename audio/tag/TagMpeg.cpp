// The MPEG side of the tag: an ID3v1 record at the very end and an optional Lyrics3 v2 block before it.
#include "audio/files/FileAccess.h"
#include "audio/id3v1/Id3v1Record.h"
#include "audio/lyrics3/Lyrics3Block.h"
#include "audio/mpeg/Id3v2Skip.h"
#include "audio/tag/Tag.h"

namespace quorvel {

namespace {

constexpr std::uint8_t kLyricsMarker[] = {'L', 'Y', 'R', 'I', 'C', 'S'};
constexpr int kLyricsLookBack = 9;

// A Lyrics3 block must lie behind a leading ID3v2 tag, so that cutting one never reaches into the other.
std::int64_t AudioStartOf(const AudioFileHandle& file) { return Id3v2TagSize(file.ReadUpTo(0, kId3v2HeaderSize)); }

std::optional<Id3v1Fields> ReadId3v1(const AudioFileHandle& file) {
    const std::int64_t length = file.Size();
    std::vector<std::uint8_t> record;
    if (length <= kId3v1Size || !file.ReadAt(length - kId3v1Size, kId3v1Size, record)) return std::nullopt;
    return ParseId3v1(record);
}

bool StartsWithIgnoringCase(const QString& text, const QString& prefix) {
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

}  // namespace

bool TAG::ReadMpeg(const AudioFileHandle& file) {
    tagType_ = kTagId3v10;
    const std::int64_t length = file.Size();
    const auto fields = ReadId3v1(file);
    if (!fields) return length >= 0;
    haveId3v10_ = true;
    AddTagLocation(length - kId3v1Size + 1, kId3v1Size);
    haveId3v11_ = fields->IsV11;
    SetAlbumArtist(fields->Artist);
    SetArtist(fields->Artist);
    SetAlbumTitle(fields->Album);
    SetComment(fields->Comment);
    SetWinAMPGenre(fields->Genre);
    SetSongTitle(fields->Title);
    SetYear(fields->Year);
    if (fields->IsV11) SetTrackNumber(fields->Track);
    tagType_ = fields->IsV11 ? kTagId3v11 : kTagId3v10;

    const auto lookBack = file.ReadUpTo(length - kId3v1Size - kLyricsLookBack, kLyricsLookBack);
    if (lookBack.size() == kLyricsLookBack &&
        std::equal(std::begin(kLyricsMarker), std::end(kLyricsMarker), lookBack.begin()) && lookBack[6] == '2') {
        if (const auto block = ReadLyrics3Block(file, AudioStartOf(file))) {
            const Lyrics3Fields& lyrics = block->Fields;
            AddTagLocation(block->Location.Start + 1, block->Location.Size);
            // The long text counts only where it continues the short one, so a stale block left by a program
            // that rewrote only the ID3v1 record does not bring back old texts.
            if (StartsWithIgnoringCase(lyrics.ExtendedAlbum, albumTitle_)) albumTitle_ = lyrics.ExtendedAlbum;
            if (StartsWithIgnoringCase(lyrics.ExtendedArtist, artist_)) artist_ = lyrics.ExtendedArtist;
            if (StartsWithIgnoringCase(lyrics.ExtendedTitle, songTitle_)) songTitle_ = lyrics.ExtendedTitle;
            keptLyrics_ = lyrics.Kept;
            haveLyrics_ = true;
            tagType_ = kTagLyrics3;
        }
    }
    isEmpty_ = false;
    return true;
}

bool TAG::SaveMpeg(AudioFileHandle& file, std::int32_t mode) {
    const std::int64_t length = file.Size();
    // A file this small holds no audio worth tagging; writing nothing is no success.
    if (length < kId3v1Size) return false;
    // A track number a byte cannot hold is refused before anything is written.
    const bool plainV10 = mode == kModeId3v10;
    if (!plainV10 && (trackNumber_ > 255)) return false;

    const bool hasId3v1 = ReadId3v1(file).has_value();
    std::int64_t keep = hasId3v1 ? length - kId3v1Size : length;
    QByteArray tail;
    if (mode == kModeLyrics3) {
        // Only a block that reads back whole is replaced; anything else before the record stays as it is.
        if (hasId3v1)
            if (const auto block = ReadLyrics3Block(file, AudioStartOf(file))) keep = block->Location.Start;
        tail = BuildLyrics3Block(keptLyrics_, artist_, albumTitle_, songTitle_);
    }
    Id3v1Fields fields;
    fields.Title = songTitle_;
    fields.Artist = artist_;
    fields.Album = albumTitle_;
    fields.Comment = comment_;
    fields.Year = year_;
    fields.Track = trackNumber_;
    fields.Genre = winampGenre_;
    const Id3v1Bytes record = BuildId3v1(fields, plainV10);
    tail.append(reinterpret_cast<const char*>(record.data()), kId3v1Size);
    return ReplaceFileTail(
        file, keep, {reinterpret_cast<const std::uint8_t*>(tail.constData()), static_cast<std::size_t>(tail.size())});
}

}  // namespace quorvel

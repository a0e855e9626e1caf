#pragma once
// The tag of one audio file as the rest of the program sees it. It reads and writes ID3v1/v1.1 records and
// Lyrics3 v2 blocks in MPEG audio files and the tag pairs of WAV files, and reads Ogg Vorbis comments. What it
// does not understand (other Lyrics3 fields, a leading ID3v2 tag) it keeps byte for byte.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace quorvel {

class AudioFileHandle;

enum TAGType : std::int32_t {
    kTagNone = 0,
    kTagId3v10 = 1,
    kTagId3v11 = 2,
    kTagLyrics3 = 4,
    kTagVorbis = 16,
    kTagWavExtendedInfo = 0x10000,
};
enum FileNature : std::int32_t { kNatureByExtension = 0, kNatureMpeg = 1, kNatureWav = 2, kNatureOgg = 4 };
enum TAGMode : std::int32_t { kModeId3v10 = 1, kModeId3v11 = 2, kModeLyrics3 = 4 };

// The nature a file name's extension gives (".MP3", ".MP2", ".MP1", ".WAV", ".OGG"), 0 for any other.
FileNature NatureFromExtension(const QString& fileName);

class TAG {
public:
    TAG();

    std::unique_ptr<TAG> Clone() const;
    void Import(const TAG* source);

    std::int32_t SourceTotalTracks() const { return sourceTotalTracks_; }
    void SetSourceTotalTracks(std::int32_t value) { sourceTotalTracks_ = value; }
    bool HaveID3100TAG() const { return haveId3v10_; }
    bool HaveID3101TAG() const { return haveId3v11_; }
    bool HaveID3200TAG() const { return haveId3v2_; }
    bool HaveLyricsTAG() const { return haveLyrics_; }
    // Row 1..TAGsFound of the location table; column 1 the 1-based start, 2 the size. 0 outside the table.
    std::int64_t TAGOffset(int row, int column) const;
    int TAGsFound() const { return static_cast<int>(locations_.size()); }
    bool CanWrite(std::int32_t type = 0) const;
    bool CanRead() const;
    bool ReplaceMacros() const { return replaceMacros_; }
    void SetReplaceMacros(bool value) { replaceMacros_ = value; }
    std::int32_t RAWPeakValue() const { return rawPeakValue_; }
    void SetRAWPeakValue(std::int32_t value) { rawPeakValue_ = value; }
    const QString& SourceFile() const { return sourceFile_; }
    void SetSourceFile(const QString& value) { sourceFile_ = value; }
    bool IsEmpty() const { return isEmpty_; }
    std::int32_t TrackNumber() const { return trackNumber_; }
    void SetTrackNumber(std::int32_t value);
    std::int32_t TAGTypeValue() const { return tagType_; }

    const QString& Artist() const { return artist_; }
    void SetArtist(const QString& value);
    const QString& Genre() const { return genre_; }
    void SetGenre(const QString& value);
    std::uint8_t WinAMPGenre() const { return winampGenre_; }
    void SetWinAMPGenre(int number);
    // A number or a genre name; any other kind of value throws ProgramError 5 (invalid argument).
    void SetWinAMPGenre(const QVariant& value);
    std::int32_t Year() const { return year_; }
    void SetYear(std::int32_t value);
    const QString& Comment() const { return comment_; }
    void SetComment(const QString& value);
    const QString& AlbumArtist() const { return albumArtist_; }
    void SetAlbumArtist(const QString& value);
    const QString& AlbumTitle() const { return albumTitle_; }
    void SetAlbumTitle(const QString& value);
    const QString& SongTitle() const { return songTitle_; }
    void SetSongTitle(const QString& value);

    void ApplyMaskFilters();
    void Clear();

    // True when the tag was written. MPEG files take an ID3v1 record (and for TAGMode 4 a Lyrics3 block in
    // front of it); WAV files their tag pairs. The new end of the file is built whole before the file is
    // touched and the old end is put back if writing fails; the audio is never moved.
    bool SaveToFile(const QString& fileName, std::int32_t nature, std::int32_t mode);
    // MPEG: True when the file could be read (with or without a tag). WAV and Ogg Vorbis: the fields are set
    // and False is returned, as callers have always expected.
    bool ReadFromFile(const QString& fileName, std::int32_t nature);

    // Kept data that only Clone and Import pass on.
    const QByteArray& KeptLyricsFields() const { return keptLyrics_; }
    void SetKeptLyricsFields(const QByteArray& value) { keptLyrics_ = value; }
    const QByteArray& KeptVorbisFields() const { return keptVorbis_; }
    void SetKeptVorbisFields(const QByteArray& value) { keptVorbis_ = value; }
    using Locations = std::vector<std::pair<std::int64_t, std::int64_t>>;
    const Locations& TagLocations() const { return locations_; }
    void SetTagLocations(const Locations& value) { locations_ = value; }
    void AddTagLocation(std::int64_t start, std::int64_t size) { locations_.emplace_back(start, size); }
    void SetHaveFlags(bool id3v10, bool id3v11, bool lyrics, bool id3v2);
    void SetTAGType(std::int32_t type) { tagType_ = type; }

private:
    void ResetFields();
    bool ReadMpeg(const AudioFileHandle& file);
    bool SaveMpeg(AudioFileHandle& file, std::int32_t mode);
    bool ReadWav(const AudioFileHandle& file);
    bool SaveWav(AudioFileHandle& file);
    void CopyFrom(const TAG& source, bool withSourceFile);

    QString songTitle_, albumTitle_, albumArtist_, comment_, artist_, genre_;
    std::int32_t year_ = 0;
    std::uint8_t winampGenre_ = 255;
    std::int32_t tagType_ = 0;
    std::int32_t trackNumber_ = 0;
    bool isEmpty_ = true;
    QString sourceFile_;
    std::int32_t rawPeakValue_ = 0;
    bool replaceMacros_ = false;
    Locations locations_;
    bool haveId3v10_ = false, haveId3v11_ = false, haveLyrics_ = false, haveId3v2_ = false;
    std::int32_t sourceTotalTracks_ = 0;
    QByteArray keptLyrics_;
    QByteArray keptVorbis_;
};

}  // namespace quorvel

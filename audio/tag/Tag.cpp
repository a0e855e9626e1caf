/*
 * Holds a tag's fields and sends a read or save to the routine for the file's nature. The field
 * setters defined here clear isEmpty_, and SaveToFile refuses a tag on which it is still set.
 * Genre text and genre number fill each other in when one is missing. ReadFromFile drops the
 * previous fields, then hands an open file to ReadMpeg or ReadWav; Ogg Vorbis comments are read by
 * file name and cannot be saved. Clone and Import share CopyFrom and differ in whether the source
 * file name goes along.
 */
#include "audio/tag/Tag.h"

#include <QFileInfo>

#include "audio/files/FileAccess.h"
#include "audio/mpeg/GenreTable.h"
#include "audio/vorbis/OggVorbisComments.h"
#include "foundation/ErrorReport.h"

namespace quorvel {

namespace {

constexpr int kErrorInvalidArgument = 5;

// With "%ARTIST%" in "By %Artist%!" the match is at 3, and the search goes on at 11, behind the
// macro in the source text, so an inserted value is not searched again. The macro must not be
// empty, or the position would never advance.
QString ReplaceMacro(const QString& text, const QString& macro, const QString& value) {
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(macro, from, Qt::CaseInsensitive);
        if (at < 0) break;
        out += text.mid(from, at - from);
        out += value;
        from = at + macro.size();
    }
    return out + text.mid(from);
}

}  // namespace

FileNature NatureFromExtension(const QString& fileName) {
    const QString extension = QFileInfo(fileName).suffix().toUpper();
    if (extension == QLatin1String("MP3") || extension == QLatin1String("MP2") || extension == QLatin1String("MP1"))
        return kNatureMpeg;
    if (extension == QLatin1String("WAV")) return kNatureWav;
    if (extension == QLatin1String("OGG")) return kNatureOgg;
    return kNatureByExtension;
}

TAG::TAG() { Clear(); }

// Leaves isEmpty_ to the callers: Clear sets it, a read keeps it until a field is set.
void TAG::ResetFields() {
    songTitle_.clear();
    albumTitle_.clear();
    albumArtist_.clear();
    comment_.clear();
    artist_.clear();
    genre_.clear();
    year_ = 0;
    winampGenre_ = kNoGenre;
    tagType_ = kTagNone;
    trackNumber_ = 0;
    sourceFile_.clear();
    replaceMacros_ = false;
    locations_.clear();
    haveId3v10_ = haveId3v11_ = haveLyrics_ = haveId3v2_ = false;
    keptLyrics_.clear();
    keptVorbis_.clear();
}

void TAG::Clear() {
    ResetFields();
    isEmpty_ = true;
}

void TAG::CopyFrom(const TAG& source, bool withSourceFile) {
    SetAlbumArtist(source.albumArtist_);
    SetAlbumTitle(source.albumTitle_);
    SetArtist(source.artist_);
    SetComment(source.comment_);
    SetGenre(source.genre_);
    rawPeakValue_ = source.rawPeakValue_;
    replaceMacros_ = source.replaceMacros_;
    SetSongTitle(source.songTitle_);
    if (withSourceFile) sourceFile_ = source.sourceFile_;
    SetTrackNumber(source.trackNumber_);
    // Comes after SetGenre, which may have derived a number from the name; the source's own number
    // has the last word.
    SetWinAMPGenre(source.winampGenre_);
    SetYear(source.year_);
    keptLyrics_ = source.keptLyrics_;
    keptVorbis_ = source.keptVorbis_;
    locations_ = source.locations_;
    SetHaveFlags(source.haveId3v10_, source.haveId3v11_, source.haveLyrics_, source.haveId3v2_);
    sourceTotalTracks_ = source.sourceTotalTracks_;
}

std::unique_ptr<TAG> TAG::Clone() const {
    auto copy = std::make_unique<TAG>();
    copy->CopyFrom(*this, true);
    return copy;
}

void TAG::Import(const TAG* source) {
    if (source) CopyFrom(*source, false);
}

void TAG::SetHaveFlags(bool id3v10, bool id3v11, bool lyrics, bool id3v2) {
    haveId3v10_ = id3v10;
    haveId3v11_ = id3v11;
    haveLyrics_ = lyrics;
    haveId3v2_ = id3v2;
}

// ReadMpeg adds the ID3v1 record first, so for a 1000-byte file with such a record row 1 gives 873
// (1000 - 128 + 1) in column 1 and 128 in column 2.
std::int64_t TAG::TAGOffset(int row, int column) const {
    if (row < 1 || row > TAGsFound()) return 0;
    const auto& location = locations_[static_cast<std::size_t>(row - 1)];
    return column == 1 ? location.first : column == 2 ? location.second : 0;
}

// Type 0 asks about the tag's own type. The types are compared whole, not as bits, so a
// combination such as 3 is refused.
bool TAG::CanWrite(std::int32_t type) const {
    const std::int32_t kind = type == 0 ? tagType_ : type;
    return kind == kTagId3v10 || kind == kTagId3v11 || kind == kTagLyrics3 || kind == kTagWavExtendedInfo;
}

bool TAG::CanRead() const { return CanWrite(tagType_) || tagType_ == kTagVorbis; }

void TAG::SetTrackNumber(std::int32_t value) {
    trackNumber_ = value;
    isEmpty_ = false;
}
void TAG::SetArtist(const QString& value) {
    artist_ = value;
    isEmpty_ = false;
}
void TAG::SetComment(const QString& value) {
    comment_ = value;
    isEmpty_ = false;
}
void TAG::SetAlbumArtist(const QString& value) {
    albumArtist_ = value;
    isEmpty_ = false;
}
void TAG::SetAlbumTitle(const QString& value) {
    albumTitle_ = value;
    isEmpty_ = false;
}
void TAG::SetSongTitle(const QString& value) {
    songTitle_ = value;
    isEmpty_ = false;
}

// 85 is stored as 1985 and 29 as 2029; 0 and values from 100 up stay as they are.
void TAG::SetYear(std::int32_t value) {
    // Two-digit years from discs and old tags: 30 to 99 are the last century, the rest this one.
    if (value != 0 && value < 100) value += value >= 30 ? 1900 : 2000;
    year_ = value;
    isEmpty_ = false;
}

// A number already set is kept. SetWinAMPGenre calls back here only while the text is empty, and
// both store their own value before calling the other, which ends the recursion.
void TAG::SetGenre(const QString& value) {
    genre_ = value;
    isEmpty_ = false;
    if (!value.isEmpty() && winampGenre_ == kNoGenre) {
        const int number = GenreNumber(value, true);
        if (number != kNoGenre) SetWinAMPGenre(number);
    }
}

void TAG::SetWinAMPGenre(int number) {
    isEmpty_ = false;
    if (number < 0 || number > 255) {
        winampGenre_ = kNoGenre;
        return;
    }
    winampGenre_ = static_cast<std::uint8_t>(number);
    if (genre_.isEmpty()) SetGenre(GenreName(number));
}

void TAG::SetWinAMPGenre(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::UChar:
        case QMetaType::Char:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Float:
        case QMetaType::Double: {
            const double number = value.toDouble();
            // The range is tested before rounding: 16.6 becomes 17, but 255.4 becomes -1 and so no
            // genre.
            SetWinAMPGenre(number >= 0 && number <= 255 ? static_cast<int>(std::lround(number)) : -1);
            return;
        }
        case QMetaType::QString:
            isEmpty_ = false;
            SetWinAMPGenre(GenreNumber(value.toString(), true));
            return;
        default:
            throw ProgramError(kErrorInvalidArgument, QStringLiteral("Invalid procedure call or argument"),
                               QStringLiteral("TAG.WinAMPGenre"));
    }
}

void TAG::ApplyMaskFilters() {
    QString text = comment_;
    text = ReplaceMacro(text, QStringLiteral("%TRACKNUMBER%"), QString::number(trackNumber_));
    text = ReplaceMacro(text, QStringLiteral("%ALBUMTITLE%"), albumTitle_);
    // A track without an artist of its own takes the album's.
    text = ReplaceMacro(text, QStringLiteral("%ARTIST%"), artist_.isEmpty() ? albumArtist_ : artist_);
    text = ReplaceMacro(text, QStringLiteral("%YEAR%"), QString::number(year_));
    text = ReplaceMacro(text, QStringLiteral("%GENRE%"), genre_);
    SetComment(text);
}

bool TAG::ReadFromFile(const QString& fileName, std::int32_t nature) {
    const bool wasEmpty = isEmpty_;
    ResetFields();
    isEmpty_ = wasEmpty;
    sourceFile_ = fileName;
    if (nature == kNatureByExtension) nature = NatureFromExtension(fileName);
    if (nature == kNatureOgg) {
        if (ReadOggVorbisComments(fileName, *this)) tagType_ = kTagVorbis;
        return false;
    }
    AudioFileHandle file;
    if (!file.Open(fileName, AudioFileHandle::Mode::Read)) return false;
    if (nature == kNatureMpeg) return ReadMpeg(file);
    if (nature == kNatureWav) {
        ReadWav(file);
        // Set whether or not ReadWav found any pairs, so a WAV file without them still counts as
        // writable in CanWrite.
        tagType_ = kTagWavExtendedInfo;
    }
    return false;
}

bool TAG::SaveToFile(const QString& fileName, std::int32_t nature, std::int32_t mode) {
    if (isEmpty_) return false;
    sourceFile_ = fileName;
    if (nature == kNatureByExtension) nature = NatureFromExtension(fileName);
    if (nature != kNatureMpeg && nature != kNatureWav) return false;
    AudioFileHandle file;
    if (!file.Open(fileName, AudioFileHandle::Mode::ReadWrite)) return false;
    const bool saved = nature == kNatureMpeg ? SaveMpeg(file, mode) : SaveWav(file);
    // Close stands first so that it runs even after a failed write; a failing Close also makes the
    // save a failure.
    return file.Close() && saved;
}

}  // namespace quorvel

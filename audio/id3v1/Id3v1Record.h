#pragma once
// The ID3v1 and ID3v1.1 record: the last 128 bytes of an MPEG audio file, Windows-1252 texts padded with zero
// bytes. In v1.1 the comment gives up its last two bytes to a zero byte and the track number.

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace quorvel {

inline constexpr int kId3v1Size = 128;
inline constexpr int kId3v1TextSize = 30;
inline constexpr int kId3v11CommentSize = 28;
inline constexpr int kId3v1YearSize = 4;
inline constexpr int kId3v11MaxTrack = 99;  // a larger byte there is taken as comment text

struct Id3v1Fields {
    QString Title;
    QString Artist;
    QString Album;
    QString Comment;
    int Year = 0;   // 0: none
    int Track = 0;  // 0: none (an ID3v1.0 record)
    int Genre = 255;
    bool IsV11 = false;
};

using Id3v1Bytes = std::array<std::uint8_t, kId3v1Size>;

// The fields of a record, or nothing when the bytes do not begin with "TAG". Texts are cut at their first zero
// byte and trimmed of blanks.
std::optional<Id3v1Fields> ParseId3v1(std::span<const std::uint8_t> record);
// The record for the fields; a track number of 1 to 255 makes it v1.1 unless `plainV10` is set.
Id3v1Bytes BuildId3v1(const Id3v1Fields& fields, bool plainV10);

}  // namespace quorvel

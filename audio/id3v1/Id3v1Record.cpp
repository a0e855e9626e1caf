#include "audio/id3v1/Id3v1Record.h"

#include <algorithm>

#include "audio/text/AnsiText.h"

namespace quorvel {

namespace {

QString FieldText(std::span<const std::uint8_t> bytes) {
    const auto nul = std::find(bytes.begin(), bytes.end(), 0);
    return DecodeWindows1252(bytes.first(static_cast<std::size_t>(nul - bytes.begin()))).trimmed();
}

void PutField(std::uint8_t* at, int size, const QString& text) {
    const QByteArray bytes = EncodeWindows1252(text);
    std::copy_n(bytes.constData(), std::min<qsizetype>(bytes.size(), size), at);
}

}  // namespace

std::optional<Id3v1Fields> ParseId3v1(std::span<const std::uint8_t> record) {
    if (record.size() != kId3v1Size || record[0] != 'T' || record[1] != 'A' || record[2] != 'G') return std::nullopt;
    Id3v1Fields fields;
    fields.Title = FieldText(record.subspan(3, kId3v1TextSize));
    fields.Artist = FieldText(record.subspan(33, kId3v1TextSize));
    fields.Album = FieldText(record.subspan(63, kId3v1TextSize));
    const QString year = FieldText(record.subspan(93, kId3v1YearSize));
    int digits = 0;
    while (digits < year.size() && year.at(digits).isDigit()) ++digits;
    fields.Year = year.left(digits).toInt();
    const std::uint8_t marker = record[125];
    const std::uint8_t track = record[126];
    fields.IsV11 = marker == 0 && track >= 1 && track <= kId3v11MaxTrack;
    fields.Comment = FieldText(record.subspan(97, fields.IsV11 ? kId3v11CommentSize : kId3v1TextSize));
    fields.Track = fields.IsV11 ? track : 0;
    fields.Genre = record[127];
    return fields;
}

Id3v1Bytes BuildId3v1(const Id3v1Fields& fields, bool plainV10) {
    Id3v1Bytes out{};
    out[0] = 'T';
    out[1] = 'A';
    out[2] = 'G';
    PutField(&out[3], kId3v1TextSize, fields.Title);
    PutField(&out[33], kId3v1TextSize, fields.Artist);
    PutField(&out[63], kId3v1TextSize, fields.Album);
    if (fields.Year != 0) PutField(&out[93], kId3v1YearSize, QString::number(fields.Year));
    if (fields.Track <= 0 || plainV10) {
        PutField(&out[97], kId3v1TextSize, fields.Comment);
    } else {
        PutField(&out[97], kId3v11CommentSize, fields.Comment);
        out[125] = 0;
        out[126] = static_cast<std::uint8_t>(fields.Track);
    }
    out[127] = static_cast<std::uint8_t>(fields.Genre);
    return out;
}

}  // namespace quorvel

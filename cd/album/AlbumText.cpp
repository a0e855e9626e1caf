/*
 * Turns stored bytes into text and flattens text to one line, one blank per replaced character, so
 * the length stays the same.
 */
#include "cd/album/AlbumText.h"

namespace quorvel {

QString DecodeAlbumLine(const QByteArray& bytes) {
    return DecodeStoredText(
        {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())});
}

QString OneLine(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar(0x2028) || c == QChar(0x2029)) c = QLatin1Char(' ');
    return out;
}

}  // namespace quorvel

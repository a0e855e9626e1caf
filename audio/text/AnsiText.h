#pragma once
// Texts as they are stored in audio files. ID3v1 and Lyrics3 fields are Windows-1252 only ("?" for what it
// cannot hold); the WAV tag pairs are Windows-1252 when the text fits and UTF-8 when it does not, and are
// read back as UTF-8 when they are valid UTF-8.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>

namespace quorvel {

QString DecodeWindows1252(std::span<const std::uint8_t> bytes);
inline QString DecodeWindows1252(const QByteArray& bytes) {
    return DecodeWindows1252(
        {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())});
}
// Every character Windows-1252 lacks becomes "?".
QByteArray EncodeWindows1252(const QString& text);
// True when every character has a Windows-1252 byte.
bool FitsWindows1252(const QString& text);

QByteArray EncodeStoredText(const QString& text);
QString DecodeStoredText(std::span<const std::uint8_t> bytes);

}  // namespace quorvel

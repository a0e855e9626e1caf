#pragma once
// Lines of the album database as bytes. A line is written Windows-1252 when its text fits and UTF-8 when it
// does not (EncodeStoredText); a line read back is UTF-8 when it is valid UTF-8 and Windows-1252 otherwise.
// Working line by line keeps a section written by another program byte for byte.

#include <QByteArray>
#include <QString>

#include "audio/text/AnsiText.h"

namespace quorvel {

// Also the reading of every other outside line (CDDB replies).
QString DecodeAlbumLine(const QByteArray& bytes);
// A value on one line: every CR, LF and other control character becomes a blank, so no value can start a line.
QString OneLine(const QString& text);

}  // namespace quorvel

#pragma once
// Texts of the CDDB dialogue: reply lines split into code and words, request texts made safe to send.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quorvel {

// Percent-encodes every byte of the UTF-8 text outside the unreserved characters (letters, digits, "-._~").
QString UrlEncode(const QString& text);
// A text that goes into a command line: line breaks and other control characters become blanks, so a
// setting or a reply can never add a command of its own.
QString CommandSafe(const QString& text);
// A word from a reply used in a command (category, disc id): only letters, digits, "-" and "_" are kept.
QString CommandWord(const QString& word);

// The words of a reply line (runs of non-blanks). The word numbered `maxParameters` holds the rest of the
// line from its start. Protocol levels outside 1..4 give nothing.
QStringList ParseCDDBCommand(int protocolLevel, const QString& line, int maxParameters);

// A reply line as text: UTF-8 when it is valid UTF-8, else Windows-1252.
QString DecodeReplyLine(const QByteArray& line);

}  // namespace quorvel

#pragma once
// The xmcd record a CDDB server sends for one disc, turned into an album. Pure: lines in, album out.

#include <QString>
#include <QStringList>

namespace quorvel {

class cAlbumEntry;

// Backslash escapes of an xmcd value: "\n" is dropped (a title stays on one line), "\t" is a blank, "\\" is
// one backslash.
QString UnescapeXmcd(const QString& value);

// Fills `album` from the record's lines. The disc has `trackCount` tracks: the album gets that many items,
// and titles of tracks outside the disc are ignored. Continued DTITLE and TTITLEn lines are joined first.
void ParseXmcdReply(const QStringList& lines, int trackCount, cAlbumEntry& album);

}  // namespace quorvel

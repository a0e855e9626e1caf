#pragma once
// The CDDB test server's record of the disc now shown, found only by its id, offsets and length as a real
// server finds it.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "CddbServer.h"
#include "cd/disc/AlbumRecord.h"
#include "cd/disc/CurrentDisc.h"

namespace quorvel::testing {

inline CddbServerDisc ServerDisc(const QString& artistAlbum, const QStringList& titles) {
    const QStringList toc = BuildCDDBQueryToc(CurrentDisc).split(u' ');
    CddbServerDisc d;
    d.Category = QStringLiteral("rock");
    d.DiscId = CurrentDisc.CDDBId;
    for (int i = 0; i + 1 < toc.size(); ++i) d.Offsets.push_back(toc[i].toLongLong());
    d.LengthSeconds = toc.last().toLongLong() / 75;
    d.Title = artistAlbum;
    QByteArray record = "# xmcd\n#\nDISCID=" + d.DiscId.toLatin1() + "\nDTITLE=" + artistAlbum.toUtf8() + "\n";
    for (int i = 0; i < titles.size(); ++i)
        record += "TTITLE" + QByteArray::number(i) + "=" + titles[i].toUtf8() + "\n";
    d.Record = record + "EXTD=\nPLAYORDER=\n";
    return d;
}

}  // namespace quorvel::testing

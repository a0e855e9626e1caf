#pragma once
// The disc id and query line that a CDDB server matches. The server's id counts the disc's length from the
// start of the medium, lead-in included, less the first track's start; a query with any other id or length
// finds nothing, so the query is built here and nowhere else.

#include <QString>

#include <cstdint>
#include <vector>

namespace quorvel {

struct CddbDiscQuery {
    std::uint32_t DiscId = 0;
    int TrackCount = 0;
    std::vector<std::int64_t> Offsets;  // track starts in frames, as the TOC text gives them
    std::int64_t LengthSeconds = 0;     // (lead-out + 150) / 75
    QString IdText() const;             // eight lower-case hexadecimal digits
};

// The query of a TOC text (track starts, then the lead-out). TrackCount 0 for a text without tracks.
CddbDiscQuery StandardDiscQuery(const QString& tocText);
// "cddb query <id> <tracks> <offsets...> <seconds>".
QString CddbQueryCommand(const CddbDiscQuery& query);

// The id as the album database and the queue file keep it (upper case; `alt` with the length two seconds
// short). Empty for an empty text or one without tracks.
QString CDDBIdFromToc(const QString& tocText, QString& alt);

}  // namespace quorvel

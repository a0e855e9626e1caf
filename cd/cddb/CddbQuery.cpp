/*
 * Builds the id and query line for a server lookup from a TOC text. StandardDiscQuery computes a
 * CddbDiscQuery itself and CddbQueryCommand prints it, while CDDBIdFromToc takes both its ids from
 * toc::ComputeTocIds.
 */
#include "cd/cddb/CddbQuery.h"

#include "cd/album/TocText.h"

namespace quorvel {

namespace {

// Frames in front of the first track's address on every disc: the two-second lead-in.
constexpr std::int64_t kLeadInFrames = 150;
constexpr std::int64_t kFramesPerSecond = 75;

}  // namespace

QString CddbDiscQuery::IdText() const { return QStringLiteral("%1").arg(DiscId, 8, 16, QLatin1Char('0')); }

CddbDiscQuery StandardDiscQuery(const QString& tocText) {
    CddbDiscQuery query;
    const std::vector<std::int64_t> items = toc::TocNumbers(tocText);
    // The last number is the lead-out, so a single number describes no track and TrackCount stays
    // 0.
    if (items.size() < 2) return query;
    query.TrackCount = static_cast<int>(items.size()) - 1;
    query.Offsets.assign(items.begin(), items.end() - 1);
    query.LengthSeconds = (items.back() + kLeadInFrames) / kFramesPerSecond;
    int digits = 0;
    for (const std::int64_t offset : query.Offsets) digits += toc::DigitSum(offset / kFramesPerSecond);
    const std::int64_t span = query.LengthSeconds - query.Offsets.front() / kFramesPerSecond;
    // Checksum in the top byte, then the seconds, then the track count. Starts 150 and 7500 with
    // lead-out 15000: the digits of 2 and 100 sum to 3, the span is 202 - 2 = 200 (C8), the id
    // 0300c802.
    query.DiscId = (static_cast<std::uint32_t>(digits % 255) << 24) | (static_cast<std::uint32_t>(span) << 8) |
                   static_cast<std::uint32_t>(query.TrackCount);
    return query;
}

QString CddbQueryCommand(const CddbDiscQuery& query) {
    QString line =
        QStringLiteral("cddb query ") + query.IdText() + QLatin1Char(' ') + QString::number(query.TrackCount);
    for (const std::int64_t offset : query.Offsets) line += QLatin1Char(' ') + QString::number(offset);
    return line + QLatin1Char(' ') + QString::number(query.LengthSeconds);
}

QString CDDBIdFromToc(const QString& tocText, QString& alt) {
    alt.clear();
    const toc::TocIds ids = toc::ComputeTocIds(tocText);
    if (ids.TrackCount <= 0) return {};
    alt = ids.AltCDDBId;
    return ids.CDDBId;
}

}  // namespace quorvel

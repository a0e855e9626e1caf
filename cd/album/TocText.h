#pragma once
// The TOC text of a disc: the start frame of every track, then the lead-out frame value, separated by blanks.
// The ids kept in the album database and the queue file are computed from it here.

#include <QString>

#include <cstdint>
#include <vector>

namespace quorvel::toc {

// Whole seconds of a frame count, truncated toward zero (75 frames to the second).
std::int64_t FramesToSeconds(std::int64_t frames);
// Minutes, seconds and frames packed as minutes * 65536 + seconds * 256 + frames.
std::int64_t FramesToMSFLong(std::int64_t frames);
// Sum of the decimal digits of a non-negative number.
int DigitSum(std::int64_t value);

// The numbers of a TOC text, in order; an item that is not a number counts as 0.
std::vector<std::int64_t> TocNumbers(const QString& tocText);

struct TocIds {
    int TrackCount = 0;  // items less the lead-out
    QString CDDBId;      // digit sum, lead-out seconds, track count
    QString AltCDDBId;   // the same with the lead-out two seconds short
    QString CDPlayerId;  // upper-case hexadecimal without leading zeros
    QString Toc;         // the items trimmed, joined by single blanks
};

// The ids as the album database and the queue file keep them. An empty text gives empty ids.
TocIds ComputeTocIds(const QString& tocText);

}  // namespace quorvel::toc

/*
 * Computes a disc's identifiers from its TOC text. ComputeTocIds splits the text into numbers,
 * sums over the track starts and treats the last number apart as the lead-out; the small functions
 * above it supply the arithmetic.
 */
#include "cd/album/TocText.h"

#include <QStringList>

#include "foundation/TextUtils.h"

namespace quorvel::toc {

std::int64_t FramesToSeconds(std::int64_t frames) { return (frames - frames % 75) / 75; }

// For 13474 frames: 179 seconds and 49 frames, so 2:59:49, packed as 2 * 65536 + 59 * 256 + 49 =
// 146225.
std::int64_t FramesToMSFLong(std::int64_t frames) {
    const std::int64_t s = FramesToSeconds(frames);
    return (s / 60) * 65536 + (s % 60) * 256 + frames % 75;
}

int DigitSum(std::int64_t value) {
    int sum = 0;
    for (value = value < 0 ? -value : value; value > 0; value /= 10) sum += static_cast<int>(value % 10);
    return sum;
}

std::vector<std::int64_t> TocNumbers(const QString& tocText) {
    std::vector<std::int64_t> out;
    for (const QString& item : tocText.split(QLatin1Char(' '), Qt::SkipEmptyParts)) out.push_back(item.toLongLong());
    return out;
}

// For "150 13474 30000" there are two tracks, starting at seconds 2 and 179. The digit sum is 2 +
// 17 = 19 (hex 13) and the lead-out is at second 400 (hex 190), so CDDBId is "13019002". The
// packed starts add up to 512 + 146225; with fewer than three tracks 0 + 30000 is added, which
// gives 176737 and the CDPlayerId "2B261".
TocIds ComputeTocIds(const QString& tocText) {
    TocIds ids;
    const std::vector<std::int64_t> items = TocNumbers(tocText);
    if (items.empty()) return ids;
    // A single number is a lead-out without tracks and gives 0.
    ids.TrackCount = static_cast<int>(items.size()) - 1;
    std::int64_t playerSum = 0;
    int digits = 0;
    QStringList toc;
    for (int i = 0; i < ids.TrackCount; ++i) {
        playerSum += FramesToMSFLong(items[static_cast<std::size_t>(i)]);
        digits += DigitSum(FramesToSeconds(items[static_cast<std::size_t>(i)]));
        toc << QString::number(items[static_cast<std::size_t>(i)]);
    }
    const std::int64_t leadOut = items.back();
    const std::int64_t t = FramesToSeconds(leadOut);
    const QString head = HexPad(static_cast<std::uint32_t>(digits % 255), 2);
    const QString tail = HexPad(static_cast<std::uint32_t>(ids.TrackCount), 2);
    // A lead-out under two seconds makes the alternative middle part negative: eight digits, as it always was.
    const auto middle = [](std::int64_t v) {
        return v < 0 ? HexPad(static_cast<std::uint32_t>(v), 8) : HexPad(static_cast<std::uint32_t>(v), 4);
    };
    ids.CDDBId = head + middle(t) + tail;
    ids.AltCDDBId = head + middle(t - 2) + tail;
    // Short discs would share ids too easily; the player also counted the first start's frames and the lead-out.
    if (ids.TrackCount < 3) playerSum += items.front() % 75 + leadOut;
    ids.CDPlayerId = QString::number(playerSum, 16).toUpper();
    toc << QString::number(leadOut);
    ids.Toc = toc.join(QLatin1Char(' '));
    return ids;
}

}  // namespace quorvel::toc

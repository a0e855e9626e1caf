/*
 * Converts disc positions between frame counts, minute-second-frame form and text, and formats the
 * hexadecimal pieces of disc ids. The frame count is the common ground: comparing and subtracting
 * go through it, so no borrowing between fields is needed. The functions keep no state, and the
 * disc id arithmetic rests on their exact results.
 */
#include "cd/disc/Msf.h"

#include <QStringList>
#include <algorithm>
#include <limits>

namespace quorvel {

namespace {

// Two is the least width, not a limit: 123 minutes print as "123".
QString TwoDigits(std::int64_t value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

}  // namespace

// 03:45:10 is 3 x 4500 + 45 x 75 + 10 = 16885 frames. FramesToMSF takes that count back to
// 03:45:10.
std::int32_t MSFToFrames(PackedMSF msf) {
    return msf.Frames + kFramesPerSecond * msf.Seconds + kFramesPerMinute * static_cast<std::int32_t>(msf.Minutes);
}

PackedMSF FramesToMSF(std::int32_t frames) {
    if (frames < 0) return {};
    return {static_cast<std::uint16_t>(frames / kFramesPerMinute),
            static_cast<std::uint8_t>((frames / kFramesPerSecond) % 60),
            static_cast<std::uint8_t>(frames % kFramesPerSecond)};
}

// The frame carry must be added before the seconds are reduced: 00:59:74 plus 00:00:01 carries
// twice and gives 01:00:00.
PackedMSF MSFAdd(PackedMSF a, PackedMSF b) {
    int frames = a.Frames + b.Frames;
    int seconds = a.Seconds + b.Seconds + frames / kFramesPerSecond;
    frames %= kFramesPerSecond;
    const int minutes = a.Minutes + b.Minutes + seconds / 60;
    seconds %= 60;
    return {static_cast<std::uint16_t>(minutes), static_cast<std::uint8_t>(seconds), static_cast<std::uint8_t>(frames)};
}

PackedMSF MSFSubtract(PackedMSF a, PackedMSF b) { return FramesToMSF(std::max(0, MSFToFrames(a) - MSFToFrames(b))); }

// Compares lengths, not fields: 00:60:00 and 01:00:00 are equal here but differ under operator==.
int MSFCompare(PackedMSF a, PackedMSF b) {
    const auto fa = MSFToFrames(a), fb = MSFToFrames(b);
    return fa < fb ? -1 : (fa > fb ? 1 : 0);
}

QString MSFToString(PackedMSF msf) {
    return TwoDigits(msf.Minutes) + QLatin1Char(':') + TwoDigits(msf.Seconds) + QLatin1Char(':') +
           TwoDigits(msf.Frames);
}

QString FramesToTimeString(std::int32_t frames, bool withHours) {
    frames = std::max(0, frames);
    const std::int32_t minutes = frames / kFramesPerMinute;
    const QString tail =
        TwoDigits((frames / kFramesPerSecond) % 60) + QLatin1Char(':') + TwoDigits(frames % kFramesPerSecond);
    // Exactly one hour, 270000 frames, still prints as "60:00:00"; one frame more gives
    // "01:00:00:01".
    if (withHours && frames > kFramesPerHour)
        return TwoDigits(minutes / 60) + QLatin1Char(':') + TwoDigits(minutes % 60) + QLatin1Char(':') + tail;
    return TwoDigits(minutes) + QLatin1Char(':') + tail;
}

std::int32_t FramesToSeconds(std::int32_t frames) { return frames / kFramesPerSecond; }

// Each part gets its own byte: 16885 frames give 3 x 65536 + 45 x 256 + 10 = 208138.
std::int32_t FramesToMSFLong(std::int32_t frames) {
    const std::int32_t s = FramesToSeconds(frames);
    return (s / 60) * 65536 + (s % 60) * 256 + frames % kFramesPerSecond;
}

PackedMSF TextToPackedMSF(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(':'));
    // Counting from the right makes "5:10" 5 seconds and 10 frames, and ignores anything before
    // the last three parts. The limits are those of the field types, so 90 seconds is kept as 90.
    const auto part = [&](int fromEnd, int limit) -> int {
        const int index = static_cast<int>(parts.size()) - fromEnd;
        if (index < 0) return 0;
        bool ok = false;
        const int value = parts[index].trimmed().toInt(&ok);
        return ok && value >= 0 && value <= limit ? value : 0;
    };
    return {static_cast<std::uint16_t>(part(3, std::numeric_limits<std::uint16_t>::max())),
            static_cast<std::uint8_t>(part(2, 255)), static_cast<std::uint8_t>(part(1, 255))};
}

QString HexPad(std::int64_t value, int width) {
    // The width never cuts: -2 becomes "FFFFFFFE" even when 4 digits are asked for.
    const auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
    return QString::number(value < 0 ? bits : static_cast<std::uint64_t>(value), 16)
        .toUpper()
        .rightJustified(width, QLatin1Char('0'));
}

}  // namespace quorvel

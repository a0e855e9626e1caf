#include "audio/normalise/Normalise.h"

#include <KorvaneACM.h>

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "audio/files/FileAccess.h"
#include "audio/naming/TagInfo.h"
#include "audio/wav/WavExtendedInfo.h"
#include "audio/wav/WavLayout.h"
#include "foundation/ProgramSettings.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"

namespace quorvel {

namespace {

constexpr int kTextStopDamagesFile = 1287;

bool CanScale(const WavLayout& layout) {
    return layout.FormatTag == kWavFormatPcm && (layout.BitsPerSample == 8 || layout.BitsPerSample == 16) &&
           layout.Channels >= 1 && layout.Channels <= kMaxAnalysedChannels;
}

std::int64_t FrameSize(const WavLayout& layout) {
    return (layout.BitsPerSample + 7) / 8 * static_cast<std::int64_t>(layout.Channels);
}

int PercentDone(std::int64_t remaining, std::int64_t total) {
    return total > 0 ? static_cast<int>(std::lround(100.0 - static_cast<double>(remaining) / total * 100.0)) : 100;
}

// Rewrites the file's pairs with PEAKVALUE set to `peak`, keeping every other pair as it was. A file
// without pairs gains the pairs of an empty record.
bool StorePeak(const QString& path, std::int32_t peak) {
    AttachInfo pairs;
    if (ReadWavExtendedInfo(path, pairs)) {
        pairs.erase(pairs.begin());  // the "VERSION" entry; the writer puts its own
        bool found = false;
        for (auto& pair : pairs)
            if (pair.Key == QLatin1String("PEAKVALUE")) {
                pair.Value = QString::number(peak);
                found = true;
            }
        if (!found) pairs.push_back({QStringLiteral("PEAKVALUE"), QString::number(peak)});
    } else {
        TagInfo info;
        info.PeakValue = peak;
        IDToAttachInfo(info, pairs);
    }
    return AttachInfoToWav(path, pairs);
}

// What scaling does to one sample, exactly as the native routine does it: truncated toward zero, saturated.
std::int32_t ScaledSample(std::int32_t value, float gain, std::int32_t bits) {
    const double low = bits == 8 ? -128.0 : -32768.0;
    const double high = bits == 8 ? 127.0 : 32767.0;
    return static_cast<std::int32_t>(std::fmax(low, std::fmin(std::trunc(static_cast<double>(gain) * value), high)));
}

// Scales the data from `current` to the target and returns the peak it then has. Scaling keeps the order of
// samples, so when the extremes of each channel are known the new peak follows from them; otherwise the
// scaled data is measured as it is written.
std::int32_t ScaleData(AudioFileHandle& file, const WavLayout& layout, const NormalizeParameters& parameters,
                       std::int32_t current, const ChannelStatistics* analysed, NormalizeProgress* progress) {
    // Silence has no peak to scale from.
    if (current <= 0) return 0;
    const std::int32_t fullScale = FullScale(layout.BitsPerSample);
    if (!NeedsNormalize(parameters, PeakPercent(current, fullScale))) return current;
    const auto target = static_cast<std::int32_t>(std::lround(fullScale * parameters.TargetPercent / 100.0));
    const auto gain = static_cast<float>(static_cast<double>(target) / current);
    const std::int64_t frame = FrameSize(layout);
    const std::int64_t begin = layout.DataStart - 1;
    const std::int64_t end = begin + (layout.DataEnd - layout.DataStart) / frame * frame;
    ChannelStatistics scaled;
    std::vector<std::uint8_t> block;
    bool finishThenStop = false;
    for (std::int64_t at = begin; at < end;) {
        const std::int64_t count = std::min(end - at, kNormalizeBlockFrames * frame);
        if (!file.ReadAt(at, static_cast<std::size_t>(count), block)) return -1;
        const auto frames = static_cast<std::int32_t>(count / frame);
        if (Korvane_NormalizeAudioData(block.data(), layout.BitsPerSample, layout.Channels, frames, gain) != -1)
            return -1;
        if (!analysed)
            Korvane_AnalizeAudioData(block.data(), layout.BitsPerSample, layout.Channels, frames, scaled.Cells.data());
        if (!file.WriteAt(at, block)) return -1;
        at += count;
        if (progress) progress->UpdateInfo(1, PercentDone(end - at, end - begin), 0, 0, 0, fullScale);
        if (AppSettings.Runtime.StopNormalize && at < end) {
            const Answer answer = CurrentUserQuestions().Ask(QString(), FormatText(kTextStopDamagesFile),
                                                             Buttons::YesNo, MessageIcon::Question);
            if (answer != Answer::Yes) return -1;
            AppSettings.Runtime.StopNormalize = false;
            finishThenStop = true;
        }
    }
    if (!file.Sync()) return -1;
    if (finishThenStop) AppSettings.Runtime.StopNormalize = true;
    if (analysed)
        for (std::size_t i = 0; i < scaled.Cells.size(); ++i)
            scaled.Cells[i] = ScaledSample(analysed->Cells[i], gain, layout.BitsPerSample);
    return scaled.Peak();
}

}  // namespace

std::int32_t ChannelStatistics::Highest() const {
    return std::max(0, *std::max_element(Cells.begin(), Cells.begin() + kMaxAnalysedChannels));
}
std::int32_t ChannelStatistics::Lowest() const {
    return std::min(0, *std::min_element(Cells.begin() + kMaxAnalysedChannels, Cells.end()));
}
std::int32_t ChannelStatistics::Peak() const { return std::max(Highest(), std::abs(Lowest())); }

std::int32_t FullScale(std::int32_t bitsPerSample) {
    if (bitsPerSample < 2 || bitsPerSample > 32) return 0;
    return static_cast<std::int32_t>((std::int64_t{1} << (bitsPerSample - 1)) - 2);
}

std::int32_t PeakPercent(std::int32_t peak, std::int32_t fullScale) {
    return fullScale > 0 ? static_cast<std::int32_t>(std::lround(static_cast<double>(peak) * 100.0 / fullScale)) : 0;
}

bool NeedsNormalize(const NormalizeParameters& parameters, std::int32_t peakPercent) {
    const auto percent = static_cast<float>(peakPercent);
    return (percent > parameters.UpperPercent || percent < parameters.LowerPercent) &&
           percent != parameters.TargetPercent;
}

bool AnalyseWav(const AudioFileHandle& file, const WavLayout& layout, ChannelStatistics& statistics,
                NormalizeProgress* progress) {
    statistics = ChannelStatistics{};
    if (!CanScale(layout)) return false;
    const std::int64_t frame = FrameSize(layout);
    const std::int64_t begin = layout.DataStart - 1;
    const std::int64_t end = begin + (layout.DataEnd - layout.DataStart) / frame * frame;
    const std::int32_t fullScale = FullScale(layout.BitsPerSample);
    std::vector<std::uint8_t> block;
    for (std::int64_t at = begin; at < end;) {
        const std::int64_t count = std::min(end - at, kNormalizeBlockFrames * frame);
        if (!file.ReadAt(at, static_cast<std::size_t>(count), block)) return false;
        Korvane_AnalizeAudioData(block.data(), layout.BitsPerSample, layout.Channels,
                                 static_cast<std::int32_t>(count / frame), statistics.Cells.data());
        at += count;
        if (progress)
            progress->UpdateInfo(0, PercentDone(end - at, end - begin), statistics.Peak(), statistics.Highest(),
                                 statistics.Lowest(), fullScale);
        if (AppSettings.Runtime.StopNormalize) return false;
    }
    return true;
}

std::int32_t NormalizeData(AudioFileHandle& file, const WavLayout& layout, const NormalizeParameters& parameters,
                           std::int32_t peak, NormalizeProgress* progress) {
    AppSettings.Runtime.StopNormalize = false;
    if (!CanScale(layout)) return 0;
    if (peak > 0) return ScaleData(file, layout, parameters, peak, nullptr, progress);
    ChannelStatistics statistics;
    if (!AnalyseWav(file, layout, statistics, progress)) return -1;
    return ScaleData(file, layout, parameters, statistics.Peak(), &statistics, progress);
}

bool NormalizeWav(const QString& sourcePath, const QString& targetPath, const NormalizeParameters& parameters,
                  std::int32_t peak, NormalizeProgress* progress) {
    // Only normalising in place is supported; every caller passes the same file twice.
    if (QFileInfo(sourcePath) != QFileInfo(targetPath)) return false;
    AudioFileHandle file;
    if (!file.Open(sourcePath, AudioFileHandle::Mode::ReadWrite)) return false;
    WavLayout layout;
    if (!ReadWavHeader(file, layout)) return false;
    if (!CanScale(layout)) return true;  // left untouched, which is no failure
    // A stream whose sizes were never written can be scaled, but a peak stored after it would be played.
    const bool carriesPairs = CanCarryWavExtendedInfo(file);
    const std::int32_t fullScale = FullScale(layout.BitsPerSample);
    if (peak > 0 && progress) progress->UpdateInfo(0, 100, peak, peak, peak, fullScale);

    AppSettings.Runtime.StopNormalize = false;
    std::int32_t known = peak;
    ChannelStatistics statistics;
    if (known <= 0) {
        if (!AnalyseWav(file, layout, statistics, progress)) return false;
        known = statistics.Peak();
    }
    if (known <= 0) return true;  // all silent: nothing to scale, nothing to store
    const bool scaling = NeedsNormalize(parameters, PeakPercent(known, fullScale));
    if (scaling && layout.ExtendedInfoPos > 0) {
        file.Close();
        // Dropped before the first block changes, so a run cut short never leaves a stale peak behind.
        if (!StorePeak(sourcePath, -1)) return false;
        if (!file.Open(sourcePath, AudioFileHandle::Mode::ReadWrite)) return false;
    }
    const std::int32_t newPeak = ScaleData(file, layout, parameters, known, peak > 0 ? nullptr : &statistics, progress);
    if (!file.Close() || newPeak < 0) return false;
    return !carriesPairs || StorePeak(sourcePath, newPeak);
}

}  // namespace quorvel

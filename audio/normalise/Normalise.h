#pragma once
// Bringing a WAV file's loudness to a target: its highest absolute sample is scaled to a percentage of full
// scale, in place, block by block. The peak the data then really has is stored in the file's tag pairs; the
// old one is dropped before the first block is scaled, so a run cut short is analysed afresh next time.

#include <QString>

#include <array>
#include <cstdint>

namespace quorvel {

class AudioFileHandle;
struct WavLayout;

inline constexpr std::int64_t kNormalizeBlockFrames = 16384;
// The native routines measure up to this many channels.
inline constexpr int kMaxAnalysedChannels = 4;

struct NormalizeParameters {
    float TargetPercent = 0;
    float LowerPercent = 0;
    float UpperPercent = 0;
};

// The highest and lowest sample of each channel.
struct ChannelStatistics {
    std::array<std::int32_t, 2 * kMaxAnalysedChannels> Cells{};  // maxima, then minima
    std::int32_t Peak() const;
    std::int32_t Highest() const;
    std::int32_t Lowest() const;
};

// What the normalisation window shows; jobs know no widgets.
class NormalizeProgress {
public:
    virtual ~NormalizeProgress() = default;
    // Action 0 analysing, 1 writing.
    virtual void UpdateInfo(int action, int percent, std::int32_t peak, std::int32_t maxValue, std::int32_t minValue,
                            std::int32_t fullScale) = 0;
};

// 2^(bits - 1) - 2: 32766 for 16-bit samples.
std::int32_t FullScale(std::int32_t bitsPerSample);
std::int32_t PeakPercent(std::int32_t peak, std::int32_t fullScale);
bool NeedsNormalize(const NormalizeParameters& parameters, std::int32_t peakPercent);

bool AnalyseWav(const AudioFileHandle& file, const WavLayout& layout, ChannelStatistics& statistics,
                NormalizeProgress* progress);
// The peak the data has afterwards; -1 on failure or when the user stopped; 0 when the file cannot be scaled
// (not 8- or 16-bit PCM, or all silent) and was left untouched.
std::int32_t NormalizeData(AudioFileHandle& file, const WavLayout& layout, const NormalizeParameters& parameters,
                           std::int32_t peak, NormalizeProgress* progress);
// Normalises a file in place (`targetPath` must name the same file) and stores the new peak in its tag pairs.
// `peak` is the peak from the file's tag, 0 or less when not measured.
bool NormalizeWav(const QString& sourcePath, const QString& targetPath, const NormalizeParameters& parameters,
                  std::int32_t peak, NormalizeProgress* progress = nullptr);

}  // namespace quorvel

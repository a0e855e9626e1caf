#pragma once
// What an encoding reports while it runs, and the window that shows it. Jobs know no widgets: the compression
// window implements CompressView; tests script it.

#include <QString>

#include <array>
#include <cstdint>

namespace quorvel {

class NormalizeProgress;

// The labels of the compression window that a job writes.
enum class CompressLabel {
    Source,
    Target,
    CompressUsing,
    BitRate,
    Frequency,
    Channel,
    SourceSize,
    TargetSize,
    Saved,
    TimeLength,
    TimeElapsed,
    TimeRemain,
    TimeX,
};

class CompressView {
public:
    virtual ~CompressView() = default;
    virtual void SetLabel(CompressLabel label, const QString& text) = 0;
    virtual void SetProgress(int percent) = 0;
    virtual void SetPriorityPosition(int position) = 0;
    virtual void SetCancelEnabled(bool enabled) = 0;
    // The short notice of a changed priority, centred over the window (an earlier one still showing goes).
    virtual void ShowPriorityNotice(const QString& title) = 0;
    // The tray icon's image and tip while the program sits in the tray.
    virtual void UpdateTray(int imageIndex, const QString& tip) = 0;
    // The window's public Running flag, which the rip driver and the pool read.
    virtual void SetRunning(bool running) { (void)running; }
    virtual void Beep() {}
    // The normalisation window over this one while a source is normalised first; null shows nothing.
    virtual NormalizeProgress* OpenNormalizeWindow() { return nullptr; }
    virtual void CloseNormalizeWindow() {}
};

struct CompressProgress {
    int Mode = 0;  // 0 stream information, 1 progress
    std::int64_t SourceBytes = 0;
    std::int64_t EstimatedBytes = 0;
    std::int64_t WrittenBytes = 0;
    std::int64_t ReadBytes = 0;
    int ChannelMode = 0;  // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
    int SampleRate = 0;
    int BitRate = 0;
    std::int64_t ElapsedSeconds = 0;
    std::int64_t Speed100 = 0;
    int Percent = 0;
    std::int64_t TotalSeconds = 0;
    bool Abort = false;
    CompressView* ProgressForm = nullptr;
    std::array<std::uint8_t, 18> InputFormat{};
    int VBRQuality = 0;
};

// The speed factor shown last; the driver keeps it as the run's last speed when an item ends.
float& CompressLastSpeed();

// Writes the record into the window, the main window's caption and the tray tip, and hands back the stop
// request in `Abort`. Window events run while the window thread does this.
void UpdateCompressProgress(CompressProgress& progress);

// The main window's caption (when `caption`) and, while the program sits in the tray, the tray's next image and
// its tip, for a compression at `percent`.
void ShowCompressStatus(CompressView* view, int percent, bool caption);

// Numbers as the window shows them: "1,234,567" ("0" for none), and "1,234" with nothing for none.
QString GroupedNumber(std::int64_t value);
QString GroupedOrEmpty(std::int64_t value);

// The tray images a running compression steps through.
inline constexpr int kTrayCompressFirstImage = 20;
inline constexpr int kTrayCompressLastImage = 23;

}  // namespace quorvel

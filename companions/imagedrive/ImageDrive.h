#pragma once
// An MMC CD drive with a disc image in it. It answers the commands the suite sends to real drives: identity,
// readiness and the tray, mode pages (block length, audio volume, capabilities), the table of contents in its
// several forms and CD-Text, audio play with a position that advances in real time, and the audio and data
// reads, standard and vendor. Faults are reported as drives report them: CHECK CONDITION with fixed-format
// sense data.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "DiscImage.h"
#include "os/Scsi.h"

namespace quorvel {

struct ImageDriveIdentity {
    std::string vendor = "QUORVEL";
    std::string product = "Image Drive";
    std::string revision = "1.60";
};

// Read speeds the drive can be set to, in multiples of 1x (176.4 KB/s).
constexpr int kImageDriveSpeeds[] = {4, 8, 16, 24, 32, 40, 48};
constexpr int kImageDriveMaxSpeed = 48;
// x times 176.4 KB/s, rounded.
constexpr std::uint16_t SpeedToKBs(int x) { return static_cast<std::uint16_t>((x * 1764 + 5) / 10); }

class ImageDrive : public ScsiDevice {
public:
    // Milliseconds on a monotonic clock; play positions are measured with it.
    using Clock = std::function<std::int64_t()>;

    // A drive with `disc` in it and the tray closed; null gives an empty drive.
    explicit ImageDrive(std::shared_ptr<const DiscImage> disc, ImageDriveIdentity identity = {});

    ScsiResult Execute(const ScsiCommand& command) override;

    // Swaps the disc (null takes it out). With the tray closed, the next command reports the change once.
    void ChangeDisc(std::shared_ptr<const DiscImage> disc);
    bool TrayOpen() const;
    std::uint32_t BlockLength() const;
    void SetClock(Clock clock);

    enum class AudioStatus : std::uint8_t { Playing = 0x11, Paused = 0x12, Completed = 0x13, None = 0x15 };

private:
    struct PlayState {
        AudioStatus status = AudioStatus::None;
        std::int32_t position = 0;  // while not playing
        std::int32_t from = 0;      // while playing: where the clock started counting
        std::int32_t end = 0;       // exclusive
        std::int64_t sinceMs = 0;
    };

    void Check(ScsiResult& r, std::uint8_t key, std::uint8_t asc, std::uint8_t ascq = 0);
    bool NeedMedium(ScsiResult& r);

    void Inquiry(const ScsiCommand& c, ScsiResult& r);
    void RequestSense(const ScsiCommand& c, ScsiResult& r);
    void StartStop(const ScsiCommand& c, ScsiResult& r);
    void ModeSense(const ScsiCommand& c, ScsiResult& r, bool ten);
    void ModeSelect(const ScsiCommand& c, ScsiResult& r, bool ten);
    bool ModePage(std::uint8_t code, int control, std::vector<std::uint8_t>& out) const;
    void SetSpeed(const ScsiCommand& c, ScsiResult& r);
    void ReadToc(const ScsiCommand& c, ScsiResult& r);
    void ReadSubChannel(const ScsiCommand& c, ScsiResult& r);
    void PlayAudio(ScsiResult& r, std::int32_t from, std::int32_t end);
    void PauseResume(const ScsiCommand& c, ScsiResult& r);
    void StopPlay();
    std::int32_t Position();  // updates the play state from the clock
    void Read(const ScsiCommand& c, ScsiResult& r);

    mutable std::mutex mutex_;
    std::shared_ptr<const DiscImage> disc_;
    ImageDriveIdentity identity_;
    Clock clock_;
    bool trayOpen_ = false;
    bool preventRemoval_ = false;
    bool unitAttention_ = false;
    std::uint8_t lastSense_[18] = {};
    std::uint32_t blockLength_ = 2048;
    std::uint8_t density_ = 0;
    std::uint8_t retryCount_ = 16;
    std::uint8_t ports_[8] = {0x01, 0xFF, 0x02, 0xFF, 0, 0, 0, 0};  // channel selection, volume per port
    std::uint16_t readSpeedKBs_;
    PlayState play_;
    std::vector<std::uint8_t> scratch_;
};

}  // namespace quorvel

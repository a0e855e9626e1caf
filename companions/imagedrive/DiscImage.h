#pragma once
// A disc made of a cue sheet and its BIN file: where each track lies on the disc, the sectors themselves, and
// the CD-Text packs the sheet's TITLE and PERFORMER lines give. Immutable once opened, so any number of
// threads may read it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CueSheet.h"

namespace quorvel {

struct DiscTrack {
    int number = 0;
    TrackMode mode = TrackMode::Audio;
    std::uint8_t control = 0;      // Q sub-channel control bits
    std::int32_t regionStart = 0;  // first sector of the track's pregap (equals start when it has none)
    std::int32_t start = 0;        // INDEX 01
    std::int32_t end = 0;          // exclusive: the next track's region, or the lead-out
    std::string title;
    std::string performer;

    bool IsAudio() const { return mode == TrackMode::Audio; }
};

// Discs longer than this do not fit the minute byte of the table of contents.
constexpr std::int32_t kMaxDiscSectors = 99 * 60 * 75 - 150;

class DiscImage {
public:
    // Opens a cue sheet and the BIN it names (relative to the sheet's folder). On failure null, and `error`
    // holds one line naming the sheet and the line at fault: "path:line: what".
    static std::shared_ptr<DiscImage> Open(const std::string& cuePath, std::string* error);

    ~DiscImage();
    DiscImage(const DiscImage&) = delete;
    DiscImage& operator=(const DiscImage&) = delete;

    const std::vector<DiscTrack>& Tracks() const { return tracks_; }
    std::int32_t LeadOut() const { return leadOut_; }
    const std::string& Title() const { return title_; }
    const std::string& Performer() const { return performer_; }
    // The track whose region holds `lba`; null outside the program area.
    const DiscTrack* TrackAt(std::int32_t lba) const;
    // CD-Text packs of 18 bytes each, back to back; empty when the sheet has no texts.
    const std::vector<std::uint8_t>& CdTextPacks() const { return cdText_; }

    // Copies `count` raw 2352-byte sectors from `lba` into `out`. Gaps that the file does not hold read as
    // zeros, and so do sectors past a short file's end. False on a read error or a range off the disc.
    bool ReadRaw(std::int32_t lba, std::uint32_t count, std::uint8_t* out) const;

private:
    struct Extent {
        std::int32_t lba = 0;
        std::int32_t count = 0;
        std::int64_t fileSector = -1;  // -1: silence not stored in the file
    };
    DiscImage() = default;
    bool Build(const CueSheet& sheet, std::int64_t fileSectors, int* errorLine, std::string* error);

    int fd_ = -1;
    std::vector<Extent> extents_;
    std::vector<DiscTrack> tracks_;
    std::int32_t leadOut_ = 0;
    std::string title_;
    std::string performer_;
    std::vector<std::uint8_t> cdText_;
};

}  // namespace quorvel

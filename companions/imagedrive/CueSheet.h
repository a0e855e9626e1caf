#pragma once
// A cue sheet as the image drive understands it: one BINARY file of raw 2352-byte sectors, audio and raw data
// tracks, their indexes, gaps, flags and texts. Parsing is a pure function from text to values; what the sheet
// says about the file (does it exist, is it long enough) is checked when the disc is opened.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

enum class TrackMode : std::uint8_t { Audio, Mode1Raw, Mode2Raw };

// Q sub-channel control bits of a track.
constexpr std::uint8_t kControlPreEmphasis = 0x01;
constexpr std::uint8_t kControlCopyPermitted = 0x02;
constexpr std::uint8_t kControlData = 0x04;
constexpr std::uint8_t kControlFourChannel = 0x08;

struct CueTrack {
    int number = 0;
    TrackMode mode = TrackMode::Audio;
    std::int32_t index0 = -1;  // frames from the start of the file, -1 when absent
    std::int32_t index1 = -1;
    std::int32_t pregap = 0;  // frames of silence not stored in the file, before the track's data
    std::int32_t postgap = 0;
    std::uint8_t control = 0;  // kControl* bits; kControlData follows from the mode
    std::string title;
    std::string performer;
    int line = 0;  // line of the TRACK command
    int index1Line = 0;
};

struct CueSheet {
    std::string binFile;  // as written in the sheet
    int fileLine = 0;
    std::string title;
    std::string performer;
    std::vector<CueTrack> tracks;
};

struct CueParseResult {
    bool ok = false;
    CueSheet sheet;
    int errorLine = 0;  // 1-based line of the fault
    std::string error;
};

constexpr std::size_t kMaxCueSheetBytes = 1 << 20;
constexpr int kMaxCueTracks = 99;
constexpr std::size_t kMaxCueTextBytes = 255;

CueParseResult ParseCueSheet(std::string_view text);

}  // namespace quorvel

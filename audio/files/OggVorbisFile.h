#pragma once
// An Ogg Vorbis file: its stream properties and its comments (read only).

#include "audio/files/AudioFormatObject.h"

namespace quorvel {

class cFileOggVorbis : public AudioFormatObject {
public:
    const char* ClassName() const override { return "cFileOggVorbis"; }

    void Clear() { fileName_.clear(); }
    bool IsOggVorbis(std::span<const std::uint8_t> firstBytes, std::span<const std::uint8_t> lastBytes);
    bool ReadFileTAGProperties();
    bool ReadStreamProperties();

    std::int32_t Frequency() const { return frequency_; }
    std::int32_t Channels() const { return channels_; }
    double LengthAsSeconds() const { return length_; }
    std::int32_t Bitrate() const { return bitrate_; }

private:
    std::int32_t frequency_ = 0;
    std::int32_t channels_ = 0;
    double length_ = 0;
    std::int32_t bitrate_ = 0;
};

}  // namespace quorvel

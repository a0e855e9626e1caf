#pragma once
// A PCM WAV file read block by block for the command-line encoders: 8- or 16-bit, one or two channels.
// 8-bit samples come out as 16-bit ones.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::mp3 {

class WavSource {
public:
    ~WavSource();
    // False, with a reason, when the file is not a PCM WAV file of a kind this encoder takes.
    bool Open(const std::string& path, std::string* error);
    // Up to `frames` frames as 16-bit samples; an empty block at the end; false on a read error.
    bool Read(std::size_t frames, std::vector<std::int16_t>& out);

    int Rate() const { return rate_; }
    int Channels() const { return channels_; }
    std::uint64_t Frames() const { return dataBytes_ / blockAlign_; }

private:
    int fd_ = -1;
    int rate_ = 0;
    int channels_ = 0;
    int bits_ = 0;
    std::uint32_t blockAlign_ = 1;
    std::uint64_t dataStart_ = 0;
    std::uint64_t dataBytes_ = 0;
    std::uint64_t position_ = 0;
};

}  // namespace quorvel::mp3

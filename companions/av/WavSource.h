#pragma once
// The PCM data of a RIFF WAVE file, read in blocks: its format and where its data lies.

#include <cstdint>
#include <cstdio>
#include <string>

#include "WaveFormat.h"

namespace quorvel::av {

class WavSource {
public:
    WavSource() = default;
    ~WavSource();
    WavSource(const WavSource&) = delete;
    WavSource& operator=(const WavSource&) = delete;

    // Opens the file and finds its "fmt " and "data" chunks. False (with Error()) when the file cannot be
    // read or is no WAVE file.
    bool Open(const std::string& path);
    const WaveFormat& Format() const { return format_; }
    std::uint64_t DataBytes() const { return dataBytes_; }
    // Reads up to `size` bytes of the data chunk; returns the bytes read (0 at its end), -1 on a read error.
    long Read(void* buffer, std::size_t size);
    const std::string& Error() const { return error_; }

private:
    bool Fail(const std::string& what);

    std::FILE* file_ = nullptr;
    WaveFormat format_;
    std::uint64_t dataBytes_ = 0;
    std::uint64_t dataLeft_ = 0;
    std::string error_;
};

}  // namespace quorvel::av

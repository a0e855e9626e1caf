#pragma once
// The PCM data of a RIFF WAVE file, read in blocks: its format, where its data lies, and the data itself as
// raw bytes or as 16-bit samples.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::wav {

inline constexpr std::uint16_t FormatTagPcm = 1;
inline constexpr std::uint16_t FormatTagExtensible = 0xFFFE;

struct WavFormat {
    // For an extensible format block, the tag its sub-format stands for (PCM for a PCM sub-format).
    std::uint16_t FormatTag = 0;
    std::uint16_t Channels = 0;
    std::uint32_t Rate = 0;
    std::uint16_t BlockAlign = 0;
    std::uint16_t BitsPerSample = 0;

    // PCM whose frames hold exactly one whole-byte sample per channel and nothing else.
    bool IsPackedPcm() const {
        return FormatTag == FormatTagPcm && BitsPerSample % 8 == 0 && Channels > 0 &&
               BlockAlign == Channels * (BitsPerSample / 8);
    }
};

class WavSource {
public:
    WavSource() = default;
    ~WavSource();
    WavSource(const WavSource&) = delete;
    WavSource& operator=(const WavSource&) = delete;

    // Opens the file and finds its "fmt " and "data" chunks. False (with Error()) when the file cannot be read
    // or is no WAVE file.
    bool Open(const std::string& path);
    const WavFormat& Format() const { return format_; }
    // The data chunk's size in whole frames' bytes; a size past the end of the file counts up to the end.
    std::uint64_t DataBytes() const { return dataBytes_; }
    std::uint64_t Frames() const { return format_.BlockAlign ? dataBytes_ / format_.BlockAlign : 0; }
    // Reads up to `size` bytes of the data chunk; returns the bytes read (0 at its end), -1 on a read error.
    long Read(void* buffer, std::size_t size);
    // Up to `frames` frames of packed 8- or 16-bit PCM as 16-bit samples (8-bit ones scaled up); an empty
    // block at the end. False on a read error or another kind of data.
    bool ReadSamples(std::size_t frames, std::vector<std::int16_t>& out);
    const std::string& Error() const { return error_; }

private:
    bool Fail(const std::string& what);
    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const;
    bool ParseFormat(std::uint64_t offset, std::uint64_t size);

    int fd_ = -1;
    std::string path_;
    WavFormat format_;
    std::uint64_t dataStart_ = 0;
    std::uint64_t dataBytes_ = 0;
    std::uint64_t position_ = 0;
    std::string error_;
};

}  // namespace quorvel::wav

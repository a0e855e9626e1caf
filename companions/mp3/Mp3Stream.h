#pragma once
// The one wrapper over libmp3lame that every MP3 companion encodes through: the block libraries, the Xing
// server and the command-line encoders differ only in how they fill Mp3Settings.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quorvel::mp3 {

enum class ChannelMode { Stereo = 0, JointStereo = 1, DualChannel = 2, Mono = 3 };

struct Mp3Settings {
    int InputRate = 44100;
    int InputChannels = 2;
    int OutputRate = 0;  // 0: the input's rate; otherwise the encoder resamples
    ChannelMode Mode = ChannelMode::JointStereo;
    int BitrateKbps = 128;  // the bit rate; with VBR the lowest one allowed
    bool Vbr = false;
    int VbrQuality = 4;      // 0 best .. 9 smallest
    int MaxBitrateKbps = 0;  // VBR only; 0 lets the encoder choose
    int Quality = 5;         // the encoder's algorithm quality, 0 best .. 9 fastest
    bool Crc = false;
    bool Copyright = false;
    bool Original = false;
    bool Private = false;
    bool BitReservoir = true;
    // Reserves the first frame for a VBR header (WriteInfoFrame fills it once the stream is finished).
    bool InfoFrame = false;
};

class Mp3Stream {
public:
    // Null (with a reason in `error`) when the encoder refuses the settings.
    static std::unique_ptr<Mp3Stream> Create(const Mp3Settings& settings, std::string* error);
    ~Mp3Stream();
    Mp3Stream(const Mp3Stream&) = delete;
    Mp3Stream& operator=(const Mp3Stream&) = delete;

    // Encodes `frames` interleaved frames of 16-bit PCM, appending the MP3 bytes produced to `out`.
    bool Encode(const std::int16_t* pcm, std::size_t frames, std::vector<std::uint8_t>& out);
    // Drains the encoder. No Encode may follow.
    bool Finish(std::vector<std::uint8_t>& out);
    // The VBR header frame of the finished stream, to be written over the stream's first frame.
    std::vector<std::uint8_t> InfoFrame() const;
    // Overwrites the start of the file at `path` with InfoFrame(); every step checked.
    bool WriteInfoFrame(const std::string& path) const;

    const Mp3Settings& Settings() const { return settings_; }
    int OutputRate() const;

private:
    explicit Mp3Stream(const Mp3Settings& settings) : settings_(settings) {}

    Mp3Settings settings_;
    void* flags_ = nullptr;
    bool finished_ = false;
};

// "libmp3lame 3.100"
std::string LibraryText();
// The engine's version numbers.
void LibraryVersion(int* major, int* minor);

}  // namespace quorvel::mp3

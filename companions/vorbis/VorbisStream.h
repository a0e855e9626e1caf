#pragma once
// An Ogg Vorbis stream over libvorbis and libogg: 16-bit interleaved PCM in, Ogg pages out, with UTF-8
// comments in its comment header.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quorvel::vorbis {

struct VorbisSettings {
    int Channels = 2;
    int Rate = 44100;
    int Level = 5;  // 1 the best quality .. 10 the smallest file
    std::vector<std::pair<std::string, std::string>> Comments;
};

class VorbisStream {
public:
    // Null when libvorbis refuses the settings. The stream's header pages are in `out` afterwards.
    static std::unique_ptr<VorbisStream> Create(const VorbisSettings& settings, std::vector<std::uint8_t>& out);
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    bool Encode(const std::int16_t* pcm, std::size_t frames, std::vector<std::uint8_t>& out);
    bool Finish(std::vector<std::uint8_t>& out);
    int Channels() const { return channels_; }

private:
    VorbisStream() = default;
    bool Drain(std::vector<std::uint8_t>& out);

    struct State;
    std::unique_ptr<State> state_;
    int channels_ = 0;
    bool finished_ = false;
};

// The quality libvorbis is asked for at a level: 1 gives 1.0, 10 gives 0.0.
float QualityOfLevel(int level);
// "Xiph.Org libVorbis 1.3.7"
std::string LibraryText();

}  // namespace quorvel::vorbis

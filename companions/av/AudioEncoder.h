#pragma once
// One audio encoder of libavcodec, fed with interleaved PCM of any rate and channel count. The input is
// converted (sample format, rate, channels) to what the codec takes, cut into the codec's frames and encoded;
// every packet goes to the caller's sink as it appears. All libavcodec companions encode through this class.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVPacket;
struct AVFrame;
struct AVAudioFifo;
struct SwrContext;

namespace quorvel::av {

// Interleaved little-endian PCM: 8-bit samples are unsigned, 16-bit signed.
struct PcmFormat {
    int Rate = 0;
    int Channels = 0;
    int Bits = 16;

    int FrameBytes() const { return Channels * Bits / 8; }
};

struct EncoderConfig {
    const char* Codec = nullptr;  // libavcodec's encoder name ("wmav2", "aac", "adpcm_ms", ...)
    int Rate = 0;
    int Channels = 0;
    std::int64_t BitRate = 0;  // 0 leaves the codec's default
    int BlockSize = 0;         // the ADPCM encoders' block size in bytes; 0 leaves the default
    int Profile = -1;          // the codec's profile; -1 leaves the default
};

class AudioEncoder {
public:
    using PacketSink = std::function<bool(AVPacket& packet)>;

    AudioEncoder() = default;
    ~AudioEncoder();
    AudioEncoder(const AudioEncoder&) = delete;
    AudioEncoder& operator=(const AudioEncoder&) = delete;

    // Opens the encoder for `config` with input in `input`. False (with Error()) when the codec is missing,
    // refuses the configuration, or the input cannot be converted.
    bool Open(const EncoderConfig& config, const PcmFormat& input);

    // Takes `bytes` of input; a partial input frame waits for the next call. False when the encoder or the
    // sink failed; the failure sticks.
    bool Push(const void* pcm, std::size_t bytes, const PacketSink& sink);
    // Encodes what is held (the last frame padded with silence when the codec needs whole frames) and
    // drains the encoder. Nothing may be pushed afterwards.
    bool Finish(const PacketSink& sink);

    const AVCodecContext* Context() const { return codec_; }
    // Samples per channel in each encoded frame (a fixed-size codec), or the chunk this class hands on.
    int FrameSize() const { return frameSize_; }
    std::span<const std::uint8_t> ExtraData() const;
    // Input frames taken so far.
    std::int64_t InputFrames() const { return inputFrames_; }
    const std::string& Error() const { return error_; }

private:
    bool Fail(const std::string& what, int code = 0);
    bool Convert(const std::uint8_t* data, int frames);
    bool EncodeHeld(bool final, const PacketSink& sink);
    bool Send(AVFrame* frame, const PacketSink& sink);

    AVCodecContext* codec_ = nullptr;
    SwrContext* resampler_ = nullptr;
    AVAudioFifo* fifo_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    PcmFormat input_;
    int frameSize_ = 0;
    bool padLastFrame_ = false;
    bool anyFrameSize_ = false;  // the codec takes frames of any length (the G.711 laws)
    bool finished_ = false;
    std::vector<std::uint8_t> partial_;  // bytes of an incomplete input frame
    std::int64_t inputFrames_ = 0;
    std::int64_t nextPts_ = 0;
    std::string error_;
};

// "libavcodec 59.37.100": the library that really does the encoding, for version texts.
std::string CodecLibraryVersion();
// True when libavcodec has an encoder of that name.
bool HasEncoder(const char* codec);

}  // namespace quorvel::av

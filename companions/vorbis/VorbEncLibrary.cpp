// vorb_enc.so: Ogg Vorbis through the block encoder interface (configuration kind 512).
#include <cstdio>
#include <new>
#include <string>

#include "BladeInterface.h"
#include "BladeStreamTable.h"
#include "VorbisStream.h"
#include "os/QuorvelVersion.h"

using namespace quorvel;

namespace {

// With two channels this gives 4096 * 2 = 8192 samples per chunk, the count beInitStream reports
// to the caller.
constexpr std::uint32_t kFramesPerChunk = 4096;
// Room for the pages a flush at the end can release at once.
constexpr std::uint32_t kFinishRoom = 65536;

// Adapts a VorbisStream to the interface that the stream table drives. It owns the stream, so
// destroying the encoder frees the libvorbis state as well.
class BladeVorbisEncoder final : public blade::StreamEncoder {
public:
    explicit BladeVorbisEncoder(std::unique_ptr<vorbis::VorbisStream> stream) : stream_(std::move(stream)) {}
    bool Encode(const std::int16_t* pcm, std::uint32_t samples, std::vector<std::uint8_t>& out) override {
        // The interface counts samples over all channels while VorbisStream counts frames: 8192
        // stereo samples are 4096 frames. An odd last stereo sample is dropped by the division.
        return stream_->Encode(pcm, samples / static_cast<std::uint32_t>(stream_->Channels()), out);
    }
    bool Finish(std::vector<std::uint8_t>& out) override { return stream_->Finish(out); }

private:
    std::unique_ptr<vorbis::VorbisStream> stream_;
};

// One table serves all the exported functions; it is built on first use, so it doesn't depend on
// the order of static initialisation.
blade::StreamTable& Streams() {
    static blade::StreamTable table;
    return table;
}

// A null tag becomes an empty string, which VorbisStream::Create leaves out of the comment header.
std::string Text(const char* text) { return text ? text : ""; }

}  // namespace

extern "C" {

// The three results are written only on success, so after an error code the caller's variables are
// unchanged.
uint32_t beInitStream(BladeConfig* config, uint32_t* samplesPerChunk, uint32_t* outputBufferSize, BladeStream* stream) {
    if (!config || !samplesPerChunk || !outputBufferSize || !stream) return BLADE_ERR_INVALID_FORMAT_PARAMETERS;
    if (config->Kind != BLADE_CONFIG_VORBIS) return BLADE_ERR_INVALID_FORMAT;
    const BladeVorbisConfig& c = config->Format.Vorbis;
    vorbis::VorbisSettings settings;
    settings.Channels = static_cast<int>(c.Channels);
    settings.Rate = static_cast<int>(c.SampleRate);
    settings.Level = c.Quality;
    settings.Comments = {{"TITLE", Text(c.Title)}, {"ALBUM", Text(c.Album)}, {"ARTIST", Text(c.Artist)}};
    try {
        std::vector<std::uint8_t> headers;
        auto vorbisStream = vorbis::VorbisStream::Create(settings, headers);
        if (!vorbisStream) return BLADE_ERR_INVALID_FORMAT_PARAMETERS;
        // Create has refused other channel counts by now, so this is 4096 or 8192.
        const std::uint32_t samples = kFramesPerChunk * c.Channels;
        // Two bytes per sample, the waiting headers and the final flush: in stereo 16384 + headers
        // + 65536 bytes.
        const std::uint32_t limit = samples * 2 + static_cast<std::uint32_t>(headers.size()) + kFinishRoom;
        auto encoder = std::make_unique<BladeVorbisEncoder>(std::move(vorbisStream));
        // The header pages go out with the first chunk.
        const BladeStream id = Streams().Add(std::move(encoder), limit, std::move(headers));
        if (id == 0) return BLADE_ERR_NO_MORE_HANDLES;
        *samplesPerChunk = samples;
        *outputBufferSize = limit;
        *stream = id;
        return BLADE_OK;
    } catch (const std::bad_alloc&) {
        // Running out of memory becomes an error code here, because a C caller can't handle a C++
        // exception.
        return BLADE_ERR_NO_MORE_HANDLES;
    }
}

uint32_t beEncodeChunk(BladeStream stream, uint32_t samples, const int16_t* pcm, uint8_t* output,
                       uint32_t* outputBytes) {
    return Streams().EncodeChunk(stream, samples, pcm, output, outputBytes);
}
uint32_t beDeinitStream(BladeStream stream, uint8_t* output, uint32_t* outputBytes) {
    return Streams().Finish(stream, output, outputBytes);
}
uint32_t beCloseStream(BladeStream stream) { return Streams().Close(stream); }

void beVersion(BladeVersionRecord* version) {
    // libvorbis names its version only in text: "Xiph.Org libVorbis 1.3.7".
    const std::string text = vorbis::LibraryText();
    int major = 0, minor = 0;
    const auto digit = text.find_first_of("0123456789");
    // Scanning from the first digit reads 1 and 3 out of "1.3.7" and stops at the second dot. Text
    // without a digit leaves both at 0.
    if (digit != std::string::npos) std::sscanf(text.c_str() + digit, "%d.%d", &major, &minor);
    blade::FillVersion(version, major, minor);
}

const char* beDescription(void) {
    // Static, so the returned pointer stays valid after the call.
    static const std::string text =
        std::string(QUORVEL_PRODUCT_NAME " Ogg Vorbis encoder library " QUORVEL_VERSION_TEXT " (") +
        vorbis::LibraryText() + ")";
    return text.c_str();
}

}  // extern "C"

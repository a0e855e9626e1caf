/*
 * Connects the block encoder interface to Mp3Stream. InitMp3Stream translates the caller's
 * configuration into Mp3Settings, creates the encoder, wraps it in a BladeMp3Encoder and places it
 * in the one table that Mp3Streams returns. Later calls reach the encoder through that table by
 * handle. WriteVbrHeader instead uses the stream the table remembers as last finished, so it must
 * run between finishing and closing that stream.
 */
#include "Mp3BladeStreams.h"

#include <new>
#include <string>

#include "Mp3Stream.h"
#include "os/QuorvelVersion.h"

namespace quorvel::mp3 {

namespace {

// Four MPEG frames of PCM per chunk: a chunk's PCM is larger than any burst of MP3 the encoder emits for it,
// so an output buffer of the chunk's PCM size (two bytes a sample) always suffices.
constexpr std::uint32_t kFramesPerChunk = 4 * 1152;

class BladeMp3Encoder final : public blade::StreamEncoder {
public:
    explicit BladeMp3Encoder(std::unique_ptr<Mp3Stream> stream) : stream_(std::move(stream)) {}
    bool Encode(const std::int16_t* pcm, std::uint32_t samples, std::vector<std::uint8_t>& out) override {
        // The interface counts samples of all channels while Mp3Stream counts frames: 9216 stereo
        // samples are 4608 frames.
        return stream_->Encode(pcm, samples / static_cast<std::uint32_t>(stream_->Settings().InputChannels), out);
    }
    bool Finish(std::vector<std::uint8_t>& out) override { return stream_->Finish(out); }
    const Mp3Stream& Stream() const { return *stream_; }

private:
    std::unique_ptr<Mp3Stream> stream_;
};

// The encoder's quality for each preset.
int PresetQuality(int preset) {
    switch (preset) {
        case BLADE_PRESET_LOW:
            return 7;
        case BLADE_PRESET_HIGH:
            return 2;
        case BLADE_PRESET_BEST:
            return 0;
        default:
            // Presets without a case of their own get the same quality as the default in
            // Mp3Settings.
            return 5;
    }
}

// Guards the casts to ChannelMode below, which take the number over unchanged.
bool IsMode(int mode) { return mode >= BLADE_MODE_STEREO && mode <= BLADE_MODE_MONO; }

// Fields this kind does not carry keep their defaults: constant bit rate, no resampling and no VBR
// header frame.
bool FromMp3Kind(const BladeMp3Config& c, Mp3Settings& s) {
    if (!IsMode(c.Mode)) return false;
    s.InputRate = static_cast<int>(c.SampleRate);
    s.Mode = static_cast<ChannelMode>(c.Mode);
    s.BitrateKbps = c.Bitrate;
    s.Private = c.Private != 0;
    s.Crc = c.CRC != 0;
    s.Copyright = c.Copyright != 0;
    s.Original = c.Original != 0;
    return true;
}

bool FromLameKind(const BladeLameConfig& c, Mp3Settings& s) {
    // The structure version is checked before the other fields are relied on.
    if (c.StructVersion < BLADE_LAME_STRUCT_VERSION || !IsMode(c.Mode)) return false;
    s.InputRate = static_cast<int>(c.SampleRate);
    // A ResampleRate of 0 keeps the input's rate.
    s.OutputRate = static_cast<int>(c.ResampleRate);
    s.Mode = static_cast<ChannelMode>(c.Mode);
    s.BitrateKbps = static_cast<int>(c.Bitrate);
    s.MaxBitrateKbps = static_cast<int>(c.MaxBitrate);
    s.Quality = PresetQuality(c.Preset);
    s.Private = c.Private == 0;  // this kind carries the flag inverted
    s.Crc = c.CRC != 0;
    s.Copyright = c.Copyright != 0;
    s.Original = c.Original != 0;
    s.Vbr = c.EnableVBR != 0;
    // The quality matters only with VBR on, so an out-of-range value is accepted for constant bit
    // rate.
    if (s.Vbr && (c.VBRQuality < 0 || c.VBRQuality > 9)) return false;
    s.VbrQuality = c.VBRQuality;
    s.InfoFrame = c.WriteVBRHeader != 0;
    return true;
}

}  // namespace

blade::StreamTable& Mp3Streams() {
    // Created on the first call and shared by all later ones; the language makes this
    // initialisation thread-safe.
    static blade::StreamTable table;
    return table;
}

// The three results are written only on success; after an error the caller's variables are
// unchanged.
std::uint32_t InitMp3Stream(BladeFlavour flavour, const BladeConfig* config, std::uint32_t* samplesPerChunk,
                            std::uint32_t* outputBufferSize, BladeStream* stream) {
    if (!config || !samplesPerChunk || !outputBufferSize || !stream) return BLADE_ERR_INVALID_FORMAT_PARAMETERS;
    Mp3Settings settings;
    bool known;
    if (config->Kind == BLADE_CONFIG_MP3) {
        known = FromMp3Kind(config->Format.Mp3, settings);
    } else if (config->Kind == BLADE_CONFIG_LAME && flavour == BladeFlavour::Full) {
        known = FromLameKind(config->Format.Lame, settings);
    } else {
        return BLADE_ERR_INVALID_FORMAT;
    }
    if (!known) return BLADE_ERR_INVALID_FORMAT_PARAMETERS;
    // The mode also fixes the PCM layout the caller must supply: one channel for mono, interleaved
    // pairs otherwise. Nothing is mixed down here.
    settings.InputChannels = settings.Mode == ChannelMode::Mono ? 1 : 2;
    try {
        auto mp3 = Mp3Stream::Create(settings, nullptr);
        if (!mp3) return BLADE_ERR_INVALID_FORMAT_PARAMETERS;
        const std::uint32_t samples = kFramesPerChunk * static_cast<std::uint32_t>(settings.InputChannels);
        // Two bytes a sample: stereo gives 4608 * 2 = 9216 samples and an output limit of 18432
        // bytes.
        const std::uint32_t limit = samples * 2;
        const BladeStream id = Mp3Streams().Add(std::make_unique<BladeMp3Encoder>(std::move(mp3)), limit);
        if (id == 0) return BLADE_ERR_NO_MORE_HANDLES;
        *samplesPerChunk = samples;
        *outputBufferSize = limit;
        *stream = id;
        return BLADE_OK;
    } catch (const std::bad_alloc&) {
        return BLADE_ERR_NO_MORE_HANDLES;
    }
}

std::uint32_t WriteVbrHeader(const char* path) {
    if (!path) return BLADE_ERR_INVALID_FORMAT_PARAMETERS;
    // WithLastFinished returns false both when there is no such stream and when the write fails;
    // this flag tells the two apart.
    bool found = false;
    const bool written = Mp3Streams().WithLastFinished([&](blade::StreamEncoder& encoder) {
        found = true;
        // The cast relies on this table holding BladeMp3Encoder objects, which is what
        // InitMp3Stream adds. The table's lock is held here, so calling back into the table would
        // deadlock.
        return static_cast<BladeMp3Encoder&>(encoder).Stream().WriteInfoFrame(path);
    });
    if (!found) return BLADE_ERR_INVALID_HANDLE;
    return written ? BLADE_OK : BLADE_ERR_WRITE;
}

void Mp3Version(BladeVersionRecord* record) {
    int major = 0, minor = 0;
    LibraryVersion(&major, &minor);
    blade::FillVersion(record, major, minor);
}

const char* Mp3Description() {
    // Static, so the returned pointer stays valid after the call.
    static const std::string text =
        std::string(QUORVEL_PRODUCT_NAME " MP3 encoder library " QUORVEL_VERSION_TEXT " (") + LibraryText() + ")";
    return text.c_str();
}

}  // namespace quorvel::mp3

/*
 * Turns interleaved 16-bit PCM into Ogg pages by passing it through libvorbis analysis and packing
 * the resulting packets with libogg. Create sets up both libraries and emits the header pages;
 * Encode then feeds samples, and Finish marks the end and flushes the rest. Encode and Finish
 * share Drain, which moves finished blocks on to pages. All library state sits in one State object
 * that cleans up after itself, so an early return at any step of the setup leaks nothing.
 */
#include "VorbisStream.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <random>

namespace quorvel::vorbis {

// The library structures point at one another (Dsp at Info, Block at Dsp), so they live together
// in one heap object whose address doesn't change. Each flag is set once its structure needs
// clearing, which lets the destructor handle a setup that stopped halfway.
struct VorbisStream::State {
    vorbis_info Info{};
    vorbis_comment Comment{};
    vorbis_dsp_state Dsp{};
    vorbis_block Block{};
    ogg_stream_state Ogg{};
    bool HaveInfo = false, HaveComment = false, HaveDsp = false, HaveBlock = false, HaveOgg = false;
    ~State() {
        // Cleared in reverse order of setup: Block and Dsp still use what was set up before them,
        // and Info must go last.
        if (HaveOgg) ogg_stream_clear(&Ogg);
        if (HaveBlock) vorbis_block_clear(&Block);
        if (HaveDsp) vorbis_dsp_clear(&Dsp);
        if (HaveComment) vorbis_comment_clear(&Comment);
        if (HaveInfo) vorbis_info_clear(&Info);
    }
};

namespace {

// The page's pointers refer to memory libogg owns and reuses, so the bytes are copied out before
// the next call on the stream.
void Append(const ogg_page& page, std::vector<std::uint8_t>& out) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

// Linear between the ends: level 5 gives 5 / 9, about 0.56.
float QualityOfLevel(int level) { return static_cast<float>(10 - level) / 9.0f; }

std::string LibraryText() { return vorbis_version_string(); }

std::unique_ptr<VorbisStream> VorbisStream::Create(const VorbisSettings& settings, std::vector<std::uint8_t>& out) {
    if (settings.Channels < 1 || settings.Channels > 2 || settings.Rate <= 0 || settings.Level < 1 ||
        settings.Level > 10)
        return nullptr;
    std::unique_ptr<VorbisStream> stream(new VorbisStream());
    stream->state_ = std::make_unique<State>();
    stream->channels_ = settings.Channels;
    State& s = *stream->state_;
    vorbis_info_init(&s.Info);
    // Set before the encoder setup below, so that a refusal there still clears Info.
    s.HaveInfo = true;
    if (vorbis_encode_init_vbr(&s.Info, settings.Channels, settings.Rate, QualityOfLevel(settings.Level)) != 0)
        return nullptr;
    vorbis_comment_init(&s.Comment);
    s.HaveComment = true;
    for (const auto& [name, value] : settings.Comments)
        if (!value.empty()) vorbis_comment_add_tag(&s.Comment, name.c_str(), value.c_str());
    if (vorbis_analysis_init(&s.Dsp, &s.Info) != 0) return nullptr;
    s.HaveDsp = true;
    if (vorbis_block_init(&s.Dsp, &s.Block) != 0) return nullptr;
    s.HaveBlock = true;
    // A random serial keeps streams apart when files are chained.
    std::random_device random;
    // The mask keeps the serial non-negative when it becomes an int.
    if (ogg_stream_init(&s.Ogg, static_cast<int>(random() & 0x7FFFFFFF)) != 0) return nullptr;
    s.HaveOgg = true;

    // Vorbis requires these three packets first and in this order: identification, comments,
    // codebooks.
    ogg_packet id, comment, code;
    if (vorbis_analysis_headerout(&s.Dsp, &s.Comment, &id, &comment, &code) != 0) return nullptr;
    ogg_stream_packetin(&s.Ogg, &id);
    ogg_stream_packetin(&s.Ogg, &comment);
    ogg_stream_packetin(&s.Ogg, &code);
    // The headers end their own page, so audio starts on a fresh one as decoders expect.
    ogg_page page;
    while (ogg_stream_flush(&s.Ogg, &page) != 0) Append(page, out);
    return stream;
}

VorbisStream::~VorbisStream() = default;

bool VorbisStream::Encode(const std::int16_t* pcm, std::size_t frames, std::vector<std::uint8_t>& out) {
    if (finished_) return false;
    // Must return here: telling libvorbis that 0 samples were written would end the stream.
    if (frames == 0) return true;
    State& s = *state_;
    float** buffer = vorbis_analysis_buffer(&s.Dsp, static_cast<int>(frames));
    if (!buffer) return false;
    // Splits the interleaved samples into one float array per channel: in stereo, frame 3 of
    // channel 1 is pcm[7]. Dividing by 32768 maps -32768 to -1.0 and keeps the top just below 1.0.
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels_; ++c)
            buffer[c][i] =
                static_cast<float>(pcm[i * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(c)]) /
                32768.0f;
    if (vorbis_analysis_wrote(&s.Dsp, static_cast<int>(frames)) != 0) return false;
    return Drain(out);
}

// Takes every block libvorbis has ready, which may be none after a short input, since it holds
// samples back until a block is full. Only full pages are written out; the remainder waits in Ogg
// for later calls or for Finish.
bool VorbisStream::Drain(std::vector<std::uint8_t>& out) {
    State& s = *state_;
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&s.Dsp, &s.Block) == 1) {
        // Analysis gets no packet of its own because packets come from the bitrate manager, which
        // is fed here and emptied in the loop below.
        if (vorbis_analysis(&s.Block, nullptr) != 0 || vorbis_bitrate_addblock(&s.Block) != 0) return false;
        while (vorbis_bitrate_flushpacket(&s.Dsp, &packet) == 1) {
            if (ogg_stream_packetin(&s.Ogg, &packet) != 0) return false;
            while (ogg_stream_pageout(&s.Ogg, &page) != 0) Append(page, out);
        }
    }
    return true;
}

bool VorbisStream::Finish(std::vector<std::uint8_t>& out) {
    if (finished_) return false;
    // Set before the work, so a failed Finish can't be repeated and later Encode calls are
    // refused.
    finished_ = true;
    State& s = *state_;
    // Writing 0 samples signals the end of the stream, so Drain now also gets the blocks held back
    // until then. The flush after it forces out the last, partly filled page.
    if (vorbis_analysis_wrote(&s.Dsp, 0) != 0 || !Drain(out)) return false;
    ogg_page page;
    while (ogg_stream_flush(&s.Ogg, &page) != 0) Append(page, out);
    return true;
}

}  // namespace quorvel::vorbis

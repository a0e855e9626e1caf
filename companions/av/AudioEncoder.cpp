/*
 * Feeds PCM through a resampler into a sample queue, cuts that queue into codec frames and gives
 * each resulting packet to the caller's sink. Open builds the whole chain and has to succeed
 * before anything else. Push then runs Convert, EncodeHeld and Send in that order, and Finish runs
 * the same path once more to empty each stage. Frames counted on the way in are input frames,
 * while timestamps count samples at the output rate. The first failure is stored, and from then on
 * both Push and Finish refuse to work.
 */
#include "AudioEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <mutex>

namespace quorvel::av {

namespace {

// A codec without a frame size of its own (the G.711 laws) is handed at most this many samples at a time.
constexpr int ChunkWithoutFrameSize = 1024;

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

// Also cleans up after an Open that stopped halfway: members not made yet are still null, which
// the libav calls taking a pointer's address accept.
AudioEncoder::~AudioEncoder() {
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    if (fifo_) av_audio_fifo_free(fifo_);
    swr_free(&resampler_);
    avcodec_free_context(&codec_);
}

// Only the first error is kept, since later ones are usually its consequences. The constant false
// lets callers fail and return in one statement; code 0 means there is no libav text to append.
bool AudioEncoder::Fail(const std::string& what, int code) {
    if (error_.empty()) error_ = code ? what + ": " + ErrorText(code) : what;
    return false;
}

bool AudioEncoder::Open(const EncoderConfig& config, const PcmFormat& input) {
    // libavcodec's statistics and notes would land on the host program's console; errors come back here.
    static std::once_flag quiet;
    // The log level belongs to the whole process, so setting it once covers each later encoder
    // too.
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
    // The context stays set when a later step fails, so after such a failure the object cannot be
    // opened again; a new one is needed.
    if (codec_) return Fail("encoder already open");
    if (input.Bits != 8 && input.Bits != 16) return Fail("only 8-bit and 16-bit PCM can be encoded");
    if (input.Channels < 1 || input.Channels > 2 || input.Rate <= 0) return Fail("unsupported input format");
    if (config.Channels < 1 || config.Channels > 2 || config.Rate <= 0) return Fail("unsupported output format");
    const AVCodec* codec = avcodec_find_encoder_by_name(config.Codec);
    if (!codec) return Fail(std::string("libavcodec has no encoder ") + config.Codec);
    codec_ = avcodec_alloc_context3(codec);
    packet_ = av_packet_alloc();
    if (!codec_ || !packet_) return Fail("out of memory");

    // The first format the codec lists is used, and the resampler is set up to deliver exactly
    // that; S16 stands in when the codec lists none.
    codec_->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    codec_->sample_rate = config.Rate;
    av_channel_layout_default(&codec_->ch_layout, config.Channels);
    // One tick is one output sample, so timestamps can be plain running sample counts.
    codec_->time_base = AVRational{1, config.Rate};
    if (config.BitRate > 0) codec_->bit_rate = config.BitRate;
    if (config.Profile >= 0) codec_->profile = config.Profile;
    AVDictionary* options = nullptr;
    if (config.BlockSize > 0) av_dict_set_int(&options, "block_size", config.BlockSize, 0);
    const int opened = avcodec_open2(codec_, codec, &options);
    // avcodec_open2 leaves the entries it did not recognise in the dictionary, so it must be freed
    // on success and failure alike.
    av_dict_free(&options);
    if (opened < 0) return Fail(std::string("libavcodec refused the ") + config.Codec + " configuration", opened);

    const bool anySize = codec->capabilities & (AV_CODEC_CAP_VARIABLE_FRAME_SIZE | AV_CODEC_CAP_SMALL_LAST_FRAME);
    frameSize_ = codec_->frame_size > 0 ? codec_->frame_size : ChunkWithoutFrameSize;
    // Padding is needed only for a codec with a fixed frame size that accepts neither variable
    // frames nor a short last one.
    padLastFrame_ = codec_->frame_size > 0 && !anySize;
    anyFrameSize_ = codec_->frame_size == 0 || (codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE);

    AVChannelLayout inLayout{};
    av_channel_layout_default(&inLayout, input.Channels);
    const int made =
        swr_alloc_set_opts2(&resampler_, &codec_->ch_layout, codec_->sample_fmt, codec_->sample_rate, &inLayout,
                            input.Bits == 8 ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_S16, input.Rate, 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    if (made < 0) return Fail("the input cannot be converted for the encoder", made);
    // Channels are mixed as the suite's own conversion does: stereo to mono is the average, mono to stereo
    // the same sample in both channels.
    if (input.Channels != config.Channels) {
        const double down[] = {0.5, 0.5}, up[] = {1.0, 1.0};
        // The matrix holds one row of input weights per output channel, and the stride is the
        // number of input channels. It must be set before swr_init, which builds the mixing from
        // it.
        const int set = input.Channels == 2 ? swr_set_matrix(resampler_, down, 2) : swr_set_matrix(resampler_, up, 1);
        if (set < 0) return Fail("the input cannot be converted for the encoder", set);
    }
    if (const int ready = swr_init(resampler_); ready < 0)
        return Fail("the input cannot be converted for the encoder", ready);
    // The frame size is only the starting capacity; the queue grows by itself when more is
    // written.
    fifo_ = av_audio_fifo_alloc(codec_->sample_fmt, config.Channels, frameSize_);
    if (!fifo_) return Fail("out of memory");
    input_ = input;
    return true;
}

// The span points into the codec context, so it is valid only while this encoder lives. It is
// empty before Open and for codecs without extradata.
std::span<const std::uint8_t> AudioEncoder::ExtraData() const {
    if (!codec_ || !codec_->extradata || codec_->extradata_size <= 0) return {};
    return {codec_->extradata, static_cast<std::size_t>(codec_->extradata_size)};
}

// Appends converted samples to the queue. Null data means end of input and pulls out what the
// resampler still holds back, for example the tail of its rate filter.
bool AudioEncoder::Convert(const std::uint8_t* data, int frames) {
    // This is an upper bound that includes samples buffered inside the resampler; the real count
    // is what swr_convert returns.
    const int capacity = swr_get_out_samples(resampler_, data ? frames : 0);
    if (capacity < 0) return Fail("resampler failed", capacity);
    if (capacity == 0) return true;
    std::uint8_t** converted = nullptr;
    int lineSize = 0;
    const int allocated = av_samples_alloc_array_and_samples(&converted, &lineSize, codec_->ch_layout.nb_channels,
                                                             capacity, codec_->sample_fmt, 0);
    if (allocated < 0) return Fail("out of memory", allocated);
    // One pointer is enough because the input is interleaved; the output may be planar and has its
    // own pointer array.
    const std::uint8_t* in[1] = {data};
    const int made = swr_convert(resampler_, converted, capacity, data ? in : nullptr, data ? frames : 0);
    bool ok = made >= 0;
    if (!ok) Fail("resampler failed", made);
    if (ok && made > 0 && av_audio_fifo_write(fifo_, reinterpret_cast<void**>(converted), made) < made)
        ok = Fail("out of memory");
    // All planes lie in one block starting at converted[0], so the samples are freed first and the
    // pointer array after them.
    av_freep(&converted[0]);
    av_freep(&converted);
    return ok;
}

// Collects every packet that is ready after each frame, so the encoder has room for the next one.
// A null frame starts the final drain: EAGAIN ends the loop while more input is expected, EOF once
// the encoder is empty.
bool AudioEncoder::Send(AVFrame* frame, const PacketSink& sink) {
    int result = avcodec_send_frame(codec_, frame);
    if (result < 0) return Fail("the encoder refused a frame", result);
    for (;;) {
        result = avcodec_receive_packet(codec_, packet_);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
        if (result < 0) return Fail("the encoder failed", result);
        const bool taken = sink(*packet_);
        // Released before the sink's answer is checked, so a refused packet is freed too. The sink
        // can use the packet only during its call.
        av_packet_unref(packet_);
        if (!taken) return Fail("the encoded data could not be written");
    }
}

// Cuts the queue into frames. With a frame size of 1024 and 2500 samples held, two frames go out
// and 452 samples stay for the next call. When final, those 452 go out as well, followed by 572
// samples of silence if the codec needs a full frame.
bool AudioEncoder::EncodeHeld(bool final, const PacketSink& sink) {
    for (;;) {
        const int held = av_audio_fifo_size(fifo_);
        if (held == 0 || (held < frameSize_ && !final && !anyFrameSize_)) return true;
        const int take = std::min(held, frameSize_);
        // Each pass uses a new frame because the encoder may still hold a reference to the
        // previous one's buffer; freeing here drops only this class's reference.
        av_frame_free(&frame_);
        frame_ = av_frame_alloc();
        if (!frame_) return Fail("out of memory");
        frame_->nb_samples = take < frameSize_ && padLastFrame_ ? frameSize_ : take;
        frame_->format = codec_->sample_fmt;
        frame_->sample_rate = codec_->sample_rate;
        if (av_channel_layout_copy(&frame_->ch_layout, &codec_->ch_layout) < 0 || av_frame_get_buffer(frame_, 0) < 0)
            return Fail("out of memory");
        if (frame_->nb_samples > take)
            av_samples_set_silence(frame_->extended_data, take, frame_->nb_samples - take,
                                   codec_->ch_layout.nb_channels, codec_->sample_fmt);
        if (av_audio_fifo_read(fifo_, reinterpret_cast<void**>(frame_->extended_data), take) < take)
            return Fail("sample queue failed");
        frame_->pts = nextPts_;
        // Padding counts too, so timestamps stay continuous with what the encoder received.
        nextPts_ += frame_->nb_samples;
        if (!Send(frame_, sink)) return false;
    }
}

bool AudioEncoder::Push(const void* pcm, std::size_t bytes, const PacketSink& sink) {
    if (!codec_ || finished_ || !error_.empty()) return Fail("encoder not ready");
    const auto* data = static_cast<const std::uint8_t*>(pcm);
    const std::size_t frameBytes = static_cast<std::size_t>(input_.FrameBytes());
    // Completes the frame left over from the last call. With 4-byte frames, 3 bytes held and 10
    // arriving, 1 byte completes it, 8 make two whole frames and 1 is held again. A call too short
    // to complete it just adds its bytes.
    if (!partial_.empty()) {
        const std::size_t need = std::min(frameBytes - partial_.size(), bytes);
        partial_.insert(partial_.end(), data, data + need);
        data += need;
        bytes -= need;
        if (partial_.size() < frameBytes) return true;
        if (!Convert(partial_.data(), 1)) return false;
        ++inputFrames_;
        partial_.clear();
    }
    // Large blocks go through the resampler in slices, so its output buffer stays small.
    constexpr std::size_t SliceFrames = 65536;
    std::size_t frames = bytes / frameBytes;
    while (frames > 0) {
        const std::size_t slice = std::min(frames, SliceFrames);
        if (!Convert(data, static_cast<int>(slice)) || !EncodeHeld(false, sink)) return false;
        data += slice * frameBytes;
        bytes -= slice * frameBytes;
        frames -= slice;
        inputFrames_ += static_cast<std::int64_t>(slice);
    }
    // Fewer bytes than one frame are left here, possibly none.
    partial_.assign(data, data + bytes);
    // Needed even when the loop did not run, because the completed partial frame may have filled a
    // codec frame.
    return EncodeHeld(false, sink);
}

bool AudioEncoder::Finish(const PacketSink& sink) {
    if (!codec_ || finished_ || !error_.empty()) return Fail("encoder not ready");
    finished_ = true;
    // A trailing partial input frame cannot be a sample of every channel; it is dropped.
    partial_.clear();
    // The order matters: the resampler's tail must reach the queue before the queue is emptied,
    // and the null frame must come last because the encoder accepts no frames after it.
    return Convert(nullptr, 0) && EncodeHeld(true, sink) && Send(nullptr, sink);
}

std::string CodecLibraryVersion() {
    // The number packs major, minor and micro as 16, 8 and 8 bits: 3876196 reads as 59.37.100.
    const unsigned v = avcodec_version();
    return "libavcodec " + std::to_string(v >> 16) + "." + std::to_string((v >> 8) & 0xFF) + "." +
           std::to_string(v & 0xFF);
}

bool HasEncoder(const char* codec) { return avcodec_find_encoder_by_name(codec) != nullptr; }

}  // namespace quorvel::av

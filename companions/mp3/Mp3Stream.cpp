/*
 * Drives libmp3lame for one stream. Create starts the library, applies the settings and returns a
 * stream only if they were accepted as asked. Encode then appends MP3 bytes to the caller's
 * vector, and Finish flushes what the library still holds and bars further encoding. When
 * InfoFrame was set, WriteInfoFrame can afterwards replace the reserved first frame in the written
 * file.
 */
#include "Mp3Stream.h"

#include <fcntl.h>
#include <lame/lame.h>
#include <unistd.h>
#include <cerrno>

namespace quorvel::mp3 {

namespace {

// The encoder's own rule for the output it may produce from n frames.
std::size_t WorstCaseBytes(std::size_t frames) { return frames + frames / 4 + 7200; }

// The class keeps the handle as void*, so its header does not need lame.h.
lame_t Flags(void* flags) { return static_cast<lame_t>(flags); }

// The setters only record wishes; lame_init_params at the end checks them together and is negative
// on refusal, so each setting must come before it.
bool Configure(lame_t gf, const Mp3Settings& s) {
    if (s.InputChannels < 1 || s.InputChannels > 2) return false;
    lame_set_num_channels(gf, s.InputChannels);
    lame_set_in_samplerate(gf, s.InputRate);
    // Always set explicitly, because the library would otherwise pick an output rate of its own.
    lame_set_out_samplerate(gf, s.OutputRate > 0 ? s.OutputRate : s.InputRate);
    // A stereo mode asked of mono input means a mono stream: there is only one channel to code.
    const ChannelMode mode = s.InputChannels == 1 ? ChannelMode::Mono : s.Mode;
    // ChannelMode uses the same numbers as the library's MPEG_mode, so the two must stay in step.
    lame_set_mode(gf, static_cast<MPEG_mode>(mode));
    if (s.Vbr) {
        lame_set_VBR(gf, vbr_default);
        lame_set_VBR_q(gf, s.VbrQuality);
        // A limit of 0 is not passed on, which leaves the library's own bound in place.
        if (s.BitrateKbps > 0) lame_set_VBR_min_bitrate_kbps(gf, s.BitrateKbps);
        if (s.MaxBitrateKbps > 0) lame_set_VBR_max_bitrate_kbps(gf, s.MaxBitrateKbps);
    } else {
        lame_set_VBR(gf, vbr_off);
        lame_set_brate(gf, s.BitrateKbps);
    }
    lame_set_quality(gf, s.Quality);
    lame_set_error_protection(gf, s.Crc ? 1 : 0);
    lame_set_copyright(gf, s.Copyright ? 1 : 0);
    lame_set_original(gf, s.Original ? 1 : 0);
    lame_set_extension(gf, s.Private ? 1 : 0);
    lame_set_disable_reservoir(gf, s.BitReservoir ? 0 : 1);
    // The library reserves this frame by default, so it has to be switched off explicitly when no
    // header is wanted.
    lame_set_bWriteVbrTag(gf, s.InfoFrame ? 1 : 0);
    // Tags are the suite's business, written after the encoding.
    lame_set_write_id3tag_automatic(gf, 0);
    return lame_init_params(gf) >= 0;
}

}  // namespace

std::unique_ptr<Mp3Stream> Mp3Stream::Create(const Mp3Settings& settings, std::string* error) {
    // Owned from the start, so the early returns below release the library handle through the
    // destructor.
    std::unique_ptr<Mp3Stream> stream(new Mp3Stream(settings));
    stream->flags_ = lame_init();
    if (!stream->flags_) {
        if (error) *error = "the MP3 encoder could not be started";
        return nullptr;
    }
    if (!Configure(Flags(stream->flags_), settings)) {
        if (error) *error = "the MP3 encoder refuses this rate, mode or bit rate";
        return nullptr;
    }
    // The encoder refuses a bit rate the stream's MPEG version lacks by choosing another; asked for one
    // thing, the caller must not silently get a different one.
    if (!settings.Vbr && lame_get_brate(Flags(stream->flags_)) != settings.BitrateKbps) {
        if (error) *error = "this bit rate does not exist at this sample rate";
        return nullptr;
    }
    return stream;
}

Mp3Stream::~Mp3Stream() {
    if (flags_) lame_close(Flags(flags_));
}

int Mp3Stream::OutputRate() const { return lame_get_out_samplerate(Flags(flags_)); }

// On failure only the failing piece is removed from `out`; bytes from earlier pieces of the same
// call remain.
bool Mp3Stream::Encode(const std::int16_t* pcm, std::size_t frames, std::vector<std::uint8_t>& out) {
    if (finished_) return false;
    constexpr std::size_t kFramesPerCall = 65536;  // keeps the encoder's int counts far from overflow
    while (frames > 0) {
        const std::size_t n = frames < kFramesPerCall ? frames : kFramesPerCall;
        const std::size_t start = out.size();
        // Grows to the worst case and is cut back to the bytes written: a full piece of 65536
        // frames reserves 65536 + 16384 + 7200 = 89120.
        out.resize(start + WorstCaseBytes(n));
        const int size = static_cast<int>(out.size() - start);
        int written;
        if (settings_.InputChannels == 2) {
            written = lame_encode_buffer_interleaved(Flags(flags_), const_cast<short*>(pcm), static_cast<int>(n),
                                                     out.data() + start, size);
        } else {
            // The call takes two channel buffers; with mono input the same one serves for both.
            written = lame_encode_buffer(Flags(flags_), pcm, pcm, static_cast<int>(n), out.data() + start, size);
        }
        if (written < 0) {
            out.resize(start);
            return false;
        }
        out.resize(start + static_cast<std::size_t>(written));
        // The pointer moves by samples, not frames: 65536 stereo frames are 131072 samples.
        pcm += n * static_cast<std::size_t>(settings_.InputChannels);
        frames -= n;
    }
    return true;
}

bool Mp3Stream::Finish(std::vector<std::uint8_t>& out) {
    if (finished_) return false;
    // Set before the flush, so a failed Finish cannot be repeated either.
    finished_ = true;
    const std::size_t start = out.size();
    out.resize(start + WorstCaseBytes(0));
    const int written = lame_encode_flush(Flags(flags_), out.data() + start, static_cast<int>(WorstCaseBytes(0)));
    if (written < 0) {
        out.resize(start);
        return false;
    }
    out.resize(start + static_cast<std::size_t>(written));
    return true;
}

std::vector<std::uint8_t> Mp3Stream::InfoFrame() const {
    std::vector<std::uint8_t> frame(2880);  // the largest MPEG-1 layer III frame
    const std::size_t n = lame_get_lametag_frame(Flags(flags_), frame.data(), frame.size());
    // The library returns the size it needs when the buffer is too small, and 0 when there is no
    // header; both end as an empty vector.
    frame.resize(n <= frame.size() ? n : 0);
    return frame;
}

bool Mp3Stream::WriteInfoFrame(const std::string& path) const {
    if (!finished_ || !settings_.InfoFrame) return false;
    const std::vector<std::uint8_t> frame = InfoFrame();
    if (frame.empty()) return false;
    // Without O_CREAT or O_TRUNC the file must already exist and the audio behind the first frame
    // is kept. The frame goes to offset 0, so nothing may have been put ahead of the audio yet.
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < frame.size()) {
        const ssize_t n = pwrite(fd, frame.data() + done, frame.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as failure; otherwise the loop might never end.
        if (n <= 0)
            ok = false;
        else
            done += static_cast<std::size_t>(n);
    }
    // Some write errors are reported only on closing.
    if (close(fd) != 0) ok = false;
    return ok;
}

std::string LibraryText() { return std::string("libmp3lame ") + get_lame_version(); }

void LibraryVersion(int* major, int* minor) {
    lame_version_t v{};
    get_lame_version_numerical(&v);
    *major = v.major;
    *minor = v.minor;
}

}  // namespace quorvel::mp3

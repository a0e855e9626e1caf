/*
 * Turns PCM into a driver's format in pieces that fit the caller's buffers. OpenAcmStream parses
 * both wave format areas, rejects what the driver cannot make and builds a stream on plain sample
 * conversion, libavcodec or libmp3lame. Convert is the path they share: it drains output left from
 * earlier calls, asks FramesToTake how much source to accept, lets Encode append to the pending
 * buffer and drains again. New source is taken only once old output is gone, so callers repeat
 * Convert with the unused rest and pass end with the last piece.
 */
#include "AcmStream.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "AcmInterface.h"
#include "AudioEncoder.h"
#include "Mp3Stream.h"

extern "C" {
#include <libavcodec/packet.h>
}

namespace quorvel::av {

namespace {

// libmp3lame's own bound of the output for n samples per channel: 1.25 n + 7200 bytes.
std::uint32_t Mp3Bound(std::uint64_t frames) { return static_cast<std::uint32_t>(frames + frames / 4 + 7200); }

// A wave format area as the interface passes it: the record, then as many extra bytes as it says.
std::optional<WaveFormat> ReadArea(const std::uint8_t* area) {
    if (!area) return std::nullopt;
    // cbSize, low byte first: bytes 2 and 0 mean 2 extra bytes, an area of 20. The area carries no
    // length of its own, so the caller must provide at least the 18-byte record.
    const std::size_t extra = static_cast<std::size_t>(area[16]) | static_cast<std::size_t>(area[17]) << 8;
    // Checked before the extra bytes are touched, which bounds how far a wrong cbSize can make the
    // parser read.
    if (extra > WaveFormatExtraLimit) return std::nullopt;
    return WaveFormat::Parse(area, WaveFormatSize + extra);
}

bool SameCodecFormat(const WaveFormat& a, const WaveFormat& b, bool compareLayout) {
    if (a.FormatTag != b.FormatTag || a.Channels != b.Channels || a.SamplesPerSec != b.SamplesPerSec) return false;
    // For MPEG Layer-3 the byte rate, and so the bitrate, picks the format; block layout and extra
    // bytes may differ from the listed entry.
    if (a.FormatTag == FormatTagMpegLayer3) return a.AvgBytesPerSec == b.AvgBytesPerSec;
    return !compareLayout || (a.BlockAlign == b.BlockAlign && a.BitsPerSample == b.BitsPerSample && a.Extra == b.Extra);
}

// PCM to PCM of the same rate and channels, between 8 and 16 bits.
class PcmStream final : public AcmStream {
public:
    PcmStream(const WaveFormat& source, const WaveFormat& destination)
        : AcmStream(source),
          inBits_(source.BitsPerSample),
          outBits_(destination.BitsPerSample),
          channels_(source.Channels) {}

    std::uint32_t MaxOutput(std::uint32_t sourceBytes) const override {
        // Partial source frames are dropped: 1001 bytes of 16-bit stereo are 250 frames, or 500
        // bytes at 8 bits. The product is formed in 64 bits because going from 8 to 16 bits
        // doubles the size.
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(sourceBytes / SourceFrameBytes()) * channels_ *
                                          outBits_ / 8);
    }

private:
    std::uint32_t FramesToTake(std::uint32_t frames, std::uint32_t room, bool) const override {
        // Takes only frames whose output fits entirely, so nothing is left pending: 10 bytes of
        // room hold 2 frames of 16-bit stereo.
        return std::min(frames, room / (channels_ * outBits_ / 8));
    }

    bool Encode(const std::uint8_t* source, std::uint32_t frames, bool) override {
        auto& out = Pending();
        const std::size_t samples = static_cast<std::size_t>(frames) * channels_;
        for (std::size_t i = 0; i < samples; ++i) {
            // Unsigned 8-bit and signed 16-bit little-endian samples.
            const int value = inBits_ == 8 ? (source[i] - 128) * 256
                                           : static_cast<std::int16_t>(source[2 * i] | source[2 * i + 1] << 8);
            // Both widths meet at 16-bit scale. An 8-bit 255 becomes 127 * 256 = 32512 and returns
            // to 255; a 16-bit 0x1234 keeps its high byte, 0x12 + 128 = 146. The low byte is cut
            // off, not rounded.
            if (outBits_ == 8) {
                out.push_back(static_cast<std::uint8_t>((value >> 8) + 128));
            } else {
                out.push_back(static_cast<std::uint8_t>(value & 0xFF));
                out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
            }
        }
        return true;
    }

    int inBits_;
    int outBits_;
    int channels_;
};

// A libavcodec encoder: ADPCM blocks or G.711 bytes.
class CodecStream final : public AcmStream {
public:
    // frameSize_ reads the member encoder_, as the parameter has been moved from by then. That
    // works because encoder_ is declared before frameSize_, and members are initialised in order
    // of declaration.
    CodecStream(const WaveFormat& source, const WaveFormat& destination, std::unique_ptr<AudioEncoder> encoder,
                bool blocks)
        : AcmStream(source),
          encoder_(std::move(encoder)),
          blocks_(blocks),
          blockAlign_(destination.BlockAlign),
          frameSize_(static_cast<std::uint32_t>(encoder_->FrameSize())) {}

    std::uint32_t MaxOutput(std::uint32_t sourceBytes) const override {
        const std::uint64_t frames = sourceBytes / SourceFrameBytes();
        if (!blocks_) return static_cast<std::uint32_t>(frames * blockAlign_);
        // Rounds up, since a final partial block is padded to full size: with 505 frames to a
        // 256-byte block, 1000 frames need 2 blocks, 512 bytes.
        return static_cast<std::uint32_t>((frames + frameSize_ - 1) / frameSize_ * blockAlign_);
    }

private:
    std::uint32_t FramesToTake(std::uint32_t frames, std::uint32_t room, bool end) const override {
        if (!blocks_) return std::min(frames, room / blockAlign_);
        // Both source and room limit the count. With 505 frames to a block, 300 frames without end
        // take nothing; they stay unused and the caller offers them again with more behind them.
        const std::uint32_t whole = std::min(frames / frameSize_, room / blockAlign_);
        // The rest becomes one padded block when there is room for it.
        if (end && whole == frames / frameSize_ && frames % frameSize_ != 0 && room / blockAlign_ > whole)
            return frames;
        // At the end with 1200 frames, 505 to a 256-byte block, 600 bytes of room take 1010 frames
        // and leave 190 for another call; 768 bytes would take all 1200.
        return whole * frameSize_;
    }

    bool Encode(const std::uint8_t* source, std::uint32_t frames, bool last) override {
        auto sink = [this](AVPacket& packet) { return Append(packet); };
        // Closing a stream can come with no source at all; then only Finish runs.
        if (frames > 0 && !encoder_->Push(source, static_cast<std::size_t>(frames) * SourceFrameBytes(), sink))
            return false;
        return !last || encoder_->Finish(sink);
    }

    bool Append(AVPacket& packet) {
        // The bytes are copied because the packet belongs to the encoder.
        Pending().insert(Pending().end(), packet.data, packet.data + packet.size);
        return true;
    }

    std::unique_ptr<AudioEncoder> encoder_;
    bool blocks_;
    std::uint32_t blockAlign_;
    std::uint32_t frameSize_;
};

// MPEG Layer III through the suite's libmp3lame wrapper.
class Mp3AcmStream final : public AcmStream {
public:
    Mp3AcmStream(const WaveFormat& source, std::unique_ptr<mp3::Mp3Stream> encoder)
        : AcmStream(source), encoder_(std::move(encoder)) {}

    std::uint32_t MaxOutput(std::uint32_t sourceBytes) const override {
        // 4608 bytes of 16-bit stereo are 1152 frames, so the answer is 1152 + 288 + 7200 = 8640.
        return Mp3Bound(sourceBytes / SourceFrameBytes());
    }

private:
    // The encoder keeps frames of its own; whatever it makes waits in the stream until there is room.
    std::uint32_t FramesToTake(std::uint32_t frames, std::uint32_t, bool) const override { return frames; }

    bool Encode(const std::uint8_t* source, std::uint32_t frames, bool last) override {
        // Dividing by 2 turns bytes into samples; OpenCodec lets only 16-bit source through to
        // this class.
        samples_.resize(static_cast<std::size_t>(frames) * SourceFrameBytes() / 2);
        // The copy gives the encoder properly aligned 16-bit samples, which a byte pointer from
        // the caller does not promise. It is skipped when empty, as the source may then be null.
        if (!samples_.empty()) std::memcpy(samples_.data(), source, samples_.size() * 2);
        if (frames > 0 && !encoder_->Encode(samples_.data(), frames, Pending())) return false;
        return !last || encoder_->Finish(Pending());
    }

    std::unique_ptr<mp3::Mp3Stream> encoder_;
    std::vector<std::int16_t> samples_;
};

std::uint32_t OpenCodec(const DriverEntry& driver, const WaveFormat& source, const WaveFormat& destination,
                        bool nonRealTime, std::unique_ptr<AcmStream>* stream) {
    // The driver's own tag is the last one. The PCM driver does not come here; OpenAcmStream
    // handles it first.
    const TagEntry& own = driver.Tags.back();
    const bool layoutMatters = driver.Kind != CodecKind::MpegLayer3;
    const auto listed = std::find_if(own.Formats.begin(), own.Formats.end(), [&](const FormatEntry& f) {
        return SameCodecFormat(f.Format, destination, layoutMatters);
    });
    // Only formats from the catalogue are made, and no driver changes the rate or channel count on
    // the way.
    if (listed == own.Formats.end() || source.Channels != destination.Channels ||
        source.SamplesPerSec != destination.SamplesPerSec)
        return ACMERR_NOTPOSSIBLE;

    if (driver.Kind == CodecKind::MpegLayer3) {
        if (source.BitsPerSample != 16) return ACMERR_NOTPOSSIBLE;
        // A query stops here without creating an encoder, while the libavcodec path below opens
        // its encoder for a query too.
        if (!stream) return MMSYSERR_NOERROR;
        mp3::Mp3Settings settings;
        settings.InputRate = static_cast<int>(source.SamplesPerSec);
        settings.InputChannels = source.Channels;
        settings.Mode = source.Channels == 1 ? mp3::ChannelMode::Mono : mp3::ChannelMode::JointStereo;
        // The wave format counts bytes per second, the encoder kilobits: 16000 * 8 / 1000 = 128.
        settings.BitrateKbps = static_cast<int>(destination.AvgBytesPerSec * 8 / 1000);
        settings.Quality = nonRealTime ? 2 : 5;
        std::string error;
        auto encoder = mp3::Mp3Stream::Create(settings, &error);
        if (!encoder) return ACMERR_NOTPOSSIBLE;
        *stream = std::make_unique<Mp3AcmStream>(source, std::move(encoder));
        return MMSYSERR_NOERROR;
    }

    const bool blocks = driver.Kind == CodecKind::ImaAdpcm || driver.Kind == CodecKind::MsAdpcm;
    auto encoder = std::make_unique<AudioEncoder>();
    EncoderConfig config{AvCodecName(driver.Kind), static_cast<int>(destination.SamplesPerSec), destination.Channels};
    // Only ADPCM works in blocks, and the encoder must make them as long as the destination format
    // says.
    if (blocks) config.BlockSize = destination.BlockAlign;
    if (!encoder->Open(config,
                       PcmFormat{static_cast<int>(source.SamplesPerSec), source.Channels, source.BitsPerSample}))
        return ACMERR_NOTPOSSIBLE;
    // For a query the opened encoder is simply dropped; opening it was the test.
    if (stream) *stream = std::make_unique<CodecStream>(source, destination, std::move(encoder), blocks);
    return MMSYSERR_NOERROR;
}

}  // namespace

std::uint32_t AcmStream::Drain(std::uint8_t* destination, std::uint32_t room) {
    const std::size_t available = pending_.size() - pendingStart_;
    const std::uint32_t n = static_cast<std::uint32_t>(std::min<std::size_t>(available, room));
    if (n > 0) std::memcpy(destination, pending_.data() + pendingStart_, n);
    // Moves an offset instead of erasing from the front, which would shift the remaining bytes on
    // each call. The buffer is reset only when all of it has been read.
    pendingStart_ += n;
    if (pendingStart_ == pending_.size()) {
        pending_.clear();
        pendingStart_ = 0;
    }
    return n;
}

std::uint32_t AcmStream::Convert(const std::uint8_t* source, std::uint32_t sourceBytes, std::uint8_t* destination,
                                 std::uint32_t destinationBytes, bool end, std::uint32_t& sourceUsed,
                                 std::uint32_t& destinationUsed) {
    sourceUsed = 0;
    destinationUsed = Drain(destination, destinationBytes);
    // Old output still waiting means that the destination is full, so no source is taken and
    // sourceUsed stays 0. After the end or a failure, further calls only hand out what is left.
    if (pendingStart_ != 0 || !pending_.empty() || finished_) return MMSYSERR_NOERROR;
    const std::uint32_t frames = sourceBytes / sourceFrameBytes_;
    const std::uint32_t take = FramesToTake(frames, destinationBytes - destinationUsed, end);
    // The end takes effect only when all whole frames are accepted in this call. If room runs out
    // first, the caller must pass end again with the rest.
    const bool last = end && take == frames;
    // The second condition lets an end without source through, so the encoder can still release
    // what it holds.
    if (take > 0 || last) {
        if (!Encode(source, take, last)) {
            // The encoder is not called again after an error, and sourceUsed stays 0 for this
            // call.
            finished_ = true;
            return MMSYSERR_ERROR;
        }
        finished_ = last;
    }
    // A trailing partial frame at the end cannot be converted; it counts as used.
    sourceUsed = last ? sourceBytes : take * sourceFrameBytes_;
    destinationUsed += Drain(destination + destinationUsed, destinationBytes - destinationUsed);
    return MMSYSERR_NOERROR;
}

std::uint32_t OpenAcmStream(const DriverEntry& driver, const std::uint8_t* sourceArea,
                            const std::uint8_t* destinationArea, bool nonRealTime, std::unique_ptr<AcmStream>* stream) {
    const auto source = ReadArea(sourceArea);
    const auto destination = ReadArea(destinationArea);
    if (!source || !destination) return MMSYSERR_INVALPARAM;
    // BlockAlign must match the other fields, 4 for 16-bit stereo, because the stream classes
    // divide the source into frames of that size.
    if (!source->IsPcm() || (source->BitsPerSample != 8 && source->BitsPerSample != 16) || source->Channels < 1 ||
        source->Channels > 2 || source->SamplesPerSec == 0 ||
        source->BlockAlign != source->Channels * source->BitsPerSample / 8)
        return ACMERR_NOTPOSSIBLE;
    if (driver.Kind != CodecKind::Pcm) return OpenCodec(driver, *source, *destination, nonRealTime, stream);
    if (!destination->IsPcm() || (destination->BitsPerSample != 8 && destination->BitsPerSample != 16) ||
        destination->Channels != source->Channels || destination->SamplesPerSec != source->SamplesPerSec)
        return ACMERR_NOTPOSSIBLE;
    // The destination's BlockAlign is not compared here; PcmStream works out its frame size from
    // channels and bits.
    if (stream) *stream = std::make_unique<PcmStream>(*source, *destination);
    return MMSYSERR_NOERROR;
}

}  // namespace quorvel::av

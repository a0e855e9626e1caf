// wmaudsdk.so: the Windows Media Audio writer. wmav2 from libavcodec in an ASF file from libavformat.

#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "AudioEncoder.h"
#include "AvExport.h"
#include "MuxedFile.h"
#include "Utf16.h"
#include "WaveFormat.h"
#include "WmaWriterInterface.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include "os/QuorvelVersion.h"

namespace {

using quorvel::av::AudioEncoder;
using quorvel::av::EncoderConfig;
using quorvel::av::PcmFormat;

constexpr const char* WmaCodec = "wmav2";
constexpr const char* WmaContainer = "asf";
// libavcodec's WMA encoder refuses lower bit rates; the writer names the limit rather than fail vaguely.
constexpr int32_t LowestWmaBitRate = 24000;
// Attribute names and texts longer than this are cut (they land in 16-bit length fields of the header).
constexpr std::size_t AttributeTextLimit = 16384;

// The writer's attribute names and the metadata keys libavformat's ASF muxer files them under.
struct AttributeKey {
    const char* Name;
    const char* Key;
};
constexpr AttributeKey AttributeKeys[] = {
    {"Title", "title"},         {"Author", "artist"},  {"Description", "comment"},
    {"WM/AlbumTitle", "album"}, {"WM/Genre", "genre"}, {"WM/Year", "date"},
};

// Names outside the table pass through unchanged and become metadata keys themselves.
std::string MetadataKey(const std::string& name) {
    for (const auto& known : AttributeKeys)
        if (name == known.Name) return known.Key;
    return name;
}

// Three flags guard the order of calls. encoderOpen_ is set by SetOutputFormat and freezes the
// input format; muxing_ is set once the container header is written and freezes the attributes;
// done_ is set by Flush or by a failure while starting the file or encoding, and from then on the
// setters, Write and Flush answer WMAUDIO_E_WRONG_STATE.
class Writer : public WMAudioWriter {
public:
    explicit Writer(std::string path) : file_(std::move(path)) { Operations = &Table; }

    int32_t Create() { return file_.Create() ? WMAUDIO_OK : Fail(WMAUDIO_E_WRITE, file_.Error()); }

    // Allowed until the first Write, even after SetOutputFormat, because the attributes are handed
    // over only when StartFile writes the header. Setting the same key again replaces the earlier
    // text; "Title" and "title" share one key.
    int32_t SetAttribute(const char16_t* name, int32_t type, const void* value, uint32_t bytes) {
        if (done_) return Fail(WMAUDIO_E_WRONG_STATE, "attribute after the file was finished");
        if (muxing_) return Fail(WMAUDIO_E_WRONG_STATE, "attribute after encoding started");
        if (!name || !value || type != WMAUDIO_TYPE_STRING) return Fail(WMAUDIO_E_INVALIDARG, "bad attribute");
        const std::string key = quorvel::av::Utf16ToUtf8(name, AttributeTextLimit);
        // The size is given in bytes: a four-letter text with its terminator is 10 bytes, so at
        // most 5 units are read. Conversion also stops at the first zero unit.
        const std::size_t units = std::min<std::size_t>(bytes / sizeof(char16_t), AttributeTextLimit);
        if (key.empty()) return Fail(WMAUDIO_E_INVALIDARG, "attribute without a name");
        attributes_[MetadataKey(key)] = quorvel::av::Utf16ToUtf8(static_cast<const char16_t*>(value), units);
        return WMAUDIO_OK;
    }

    // May be called repeatedly before the output format; the last accepted record counts, and a
    // refused one leaves the earlier input_ in place.
    int32_t SetInputFormat(const uint8_t* waveFormat) {
        if (encoderOpen_ || done_) return Fail(WMAUDIO_E_WRONG_STATE, "input format after the output format");
        // Only the fixed 18 bytes are known to be there, so Parse gets exactly that bound and
        // refuses a record that announces extra bytes.
        const auto format = quorvel::av::WaveFormat::Parse(waveFormat, quorvel::av::WaveFormatSize);
        if (!format || !format->IsPcm() || (format->BitsPerSample != 8 && format->BitsPerSample != 16) ||
            format->Channels < 1 || format->Channels > 2 || format->SamplesPerSec == 0)
            return Fail(WMAUDIO_E_INVALIDARG, "the input must be 8-bit or 16-bit PCM with one or two channels");
        input_ = PcmFormat{static_cast<int>(format->SamplesPerSec), format->Channels, format->BitsPerSample};
        return WMAUDIO_OK;
    }

    // Needs input_, since the encoder is opened with both the output configuration and the PCM
    // layout it will be fed. encoderOpen_ is set only on success, so after a refusal the state
    // check still admits another attempt.
    int32_t SetOutputFormat(int32_t bitRate, int32_t sampleRate, int32_t channels) {
        if (!input_ || encoderOpen_ || done_) return Fail(WMAUDIO_E_WRONG_STATE, "output format out of order");
        if (bitRate < LowestWmaBitRate)
            return Fail(
                WMAUDIO_E_FORMAT_NOT_ENCODABLE,
                "libavcodec's WMA encoder takes nothing below 24000 bit/s; asked for " + std::to_string(bitRate));
        if (!encoder_.Open(EncoderConfig{WmaCodec, sampleRate, channels, bitRate}, *input_))
            return Fail(WMAUDIO_E_FORMAT_NOT_ENCODABLE, encoder_.Error());
        encoderOpen_ = true;
        return WMAUDIO_OK;
    }

    // The first call also writes the container header, even when it brings 0 bytes. StartFile has
    // already recorded its error text, so only the code is returned here.
    int32_t Write(const void* pcm, uint32_t bytes) {
        if (!encoderOpen_ || done_) return Fail(WMAUDIO_E_WRONG_STATE, "write before the output format");
        if (!pcm && bytes > 0) return Fail(WMAUDIO_E_INVALIDARG, "no data");
        if (!StartFile()) return WMAUDIO_E_WRITE;
        if (!encoder_.Push(pcm, bytes, Sink())) return EncodeFailure();
        return WMAUDIO_OK;
    }

    // done_ is set before any work, so a failed flush cannot be repeated. The order below matters:
    // StartFile covers a writer that never got a Write, the encoder then hands over its remaining
    // packets, and only after that may the file get its trailer.
    int32_t Flush() {
        if (!encoderOpen_ || done_) return Fail(WMAUDIO_E_WRONG_STATE, "flush before the output format");
        done_ = true;
        if (!StartFile()) return WMAUDIO_E_WRITE;
        if (!encoder_.Finish(Sink())) return EncodeFailure();
        if (!file_.Finish()) return Fail(WMAUDIO_E_WRITE, file_.Error());
        return WMAUDIO_OK;
    }

    // Points into error_, which the next failure overwrites. Success does not clear it, so the
    // result code decides whether a call failed, not this text.
    const char* LastError() const { return error_.c_str(); }

private:
    static const WMAudioWriterOperations Table;

    int32_t Fail(int32_t code, const std::string& text) {
        error_ = text;
        return code;
    }
    int32_t Fail(int32_t code, int err) { return Fail(code, std::string("cannot write: ") + std::strerror(err)); }

    // Push and Finish can fail through the encoder or through the sink writing to the file. A
    // non-empty file error marks the second case and selects WMAUDIO_E_WRITE; otherwise the
    // encoder's text is reported. Either way the unfinished file is dropped and the writer is
    // done.
    int32_t EncodeFailure() {
        done_ = true;
        const bool fileFault = !file_.Error().empty();
        file_.Abandon();
        return fileFault ? Fail(WMAUDIO_E_WRITE, file_.Error()) : Fail(WMAUDIO_E_FAIL, encoder_.Error());
    }

    // Runs its body once, on the first Write or Flush. Both check encoderOpen_ beforehand, which
    // matters because the header is made from the encoder's context.
    bool StartFile() {
        if (muxing_) return true;
        quorvel::av::Metadata metadata(attributes_.begin(), attributes_.end());
        if (!file_.Open(WmaContainer, encoder_.Context(), metadata)) {
            Fail(WMAUDIO_E_WRITE, file_.Error());
            done_ = true;
            file_.Abandon();
            return false;
        }
        muxing_ = true;
        return true;
    }

    // The callback captures this, so it must not be kept beyond the writer's lifetime.
    AudioEncoder::PacketSink Sink() {
        return [this](AVPacket& packet) { return file_.Write(packet); };
    }

    quorvel::av::MuxedFile file_;
    AudioEncoder encoder_;
    std::optional<PcmFormat> input_;
    // Keyed by the translated metadata key, not by the caller's attribute name.
    std::map<std::string, std::string> attributes_;
    bool encoderOpen_ = false;
    bool muxing_ = false;
    bool done_ = false;
    std::string error_;
};

// The cast holds only for objects made by WMAudioCreateWriter. Release must delete through it too,
// as WMAudioWriter has no virtual destructor.
Writer* Self(WMAudioWriter* writer) { return static_cast<Writer*>(writer); }

// Filled by position, so the entries must follow the member order of WMAudioWriterOperations. The
// lambdas capture nothing and therefore convert to plain function pointers.
const WMAudioWriterOperations Writer::Table = {
    [](WMAudioWriter* w, const char16_t* name, int32_t type, const void* value, uint32_t bytes) {
        return w ? Self(w)->SetAttribute(name, type, value, bytes) : WMAUDIO_E_INVALIDARG;
    },
    [](WMAudioWriter* w, const uint8_t* format) { return w ? Self(w)->SetInputFormat(format) : WMAUDIO_E_INVALIDARG; },
    [](WMAudioWriter* w, int32_t bitRate, int32_t rate, int32_t channels) {
        return w ? Self(w)->SetOutputFormat(bitRate, rate, channels) : WMAUDIO_E_INVALIDARG;
    },
    [](WMAudioWriter* w, const void* pcm, uint32_t bytes) {
        return w ? Self(w)->Write(pcm, bytes) : WMAUDIO_E_INVALIDARG;
    },
    [](WMAudioWriter* w) { return w ? Self(w)->Flush() : WMAUDIO_E_INVALIDARG; },
    [](WMAudioWriter* w) { delete Self(w); },
    [](WMAudioWriter* w) { return w ? Self(w)->LastError() : ""; },
};

}  // namespace

QUORVEL_AV_API int32_t WMAudioCreateWriter(const char16_t* path, WMAudioWriter** writer) {
    if (!writer) return WMAUDIO_E_INVALIDARG;
    *writer = nullptr;
    // A null path converts to an empty text, so the check below refuses it along with an empty
    // one. Paths are cut at 4096 units.
    const std::string file = quorvel::av::Utf16ToUtf8(path, 4096);
    if (file.empty()) return WMAUDIO_E_INVALIDARG;
    auto made = std::unique_ptr<Writer>(new (std::nothrow) Writer(file));
    if (!made) return WMAUDIO_E_OUTOFMEMORY;
    // On failure the unique_ptr destroys the writer, and its error text with it; the caller gets
    // just the code and a null writer.
    if (const int32_t result = made->Create(); result != WMAUDIO_OK) return result;
    *writer = made.release();
    return WMAUDIO_OK;
}

// Answers by really opening an encoder, which is discarded on return. The assumed input is 16-bit
// PCM with the output's own rate and channel count, so no file or writer is needed.
QUORVEL_AV_API int32_t WMAudioCheckOutputFormat(int32_t bitRate, int32_t sampleRate, int32_t channels) {
    if (bitRate < LowestWmaBitRate || channels < 1 || channels > 2 || sampleRate <= 0)
        return WMAUDIO_E_FORMAT_NOT_ENCODABLE;
    AudioEncoder probe;
    const PcmFormat input{sampleRate, channels, 16};
    return probe.Open(EncoderConfig{WmaCodec, sampleRate, channels, bitRate}, input) ? WMAUDIO_OK
                                                                                     : WMAUDIO_E_FORMAT_NOT_ENCODABLE;
}

// Built on the first call and kept in a static, so the returned pointer stays valid across calls.
// The version number is packed as major, minor and micro: 3873636 unpacks to 59.27.100.
QUORVEL_AV_API const char* WMAudioVersionText() {
    static const std::string text =
        std::string("Windows Media Audio writer ") + QUORVEL_VERSION_TEXT + " (" + WmaCodec + " by " +
        quorvel::av::CodecLibraryVersion() + ", ASF by libavformat " + std::to_string(avformat_version() >> 16) + "." +
        std::to_string((avformat_version() >> 8) & 0xFF) + "." + std::to_string(avformat_version() & 0xFF) + ")";
    return text.c_str();
}

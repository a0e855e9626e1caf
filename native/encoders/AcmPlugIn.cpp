// The "Windows" plug-in: PCM through a conversion stream of the compression manager into a file, with or
// without a RIFF/WAVE header.
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

#include "AcmBinding.h"
#include "AcmWaveHeader.h"
#include "ConversionChain.h"
#include "KorvaneACM.h"
#include "PlugInContract.h"
#include "SharedEncoderState.h"

namespace korvane {

namespace {

constexpr int StreamBits = 16;
// The final flush calls the stream until it has nothing more; a stream that keeps answering is broken.
constexpr int FlushCallLimit = 1024;

// What the ACM family keeps beside the shared state (which holds its file, stream handle, accumulator and
// PCM formats).
struct AcmEncoding {
    bool OwnsStream = false;  // the shared stream handle is an ACM stream of this family
    HACMDRIVER Driver = 0;
    std::uint32_t SourceChunk = 0;
    std::vector<std::uint8_t> OutputBuffer;
    std::optional<AcmWaveHeader> Header;
    std::uint64_t FileBytes = 0;  // header included
    std::uint64_t SourceConverted = 0;
    int OutputChannels = 0;
    bool Ready = false;
};

AcmEncoding& Acm_() {
    static AcmEncoding encoding;
    return encoding;
}

// Closes what an earlier encoding left open and forgets its file.
void ForgetEncoding() {
    SharedEncoderState& st = EncoderState();
    AcmEncoding& acm = Acm_();
    if (acm.OwnsStream && st.StreamOpen) Acm().StreamClose(st.Stream, 0);
    if (acm.Driver) Acm().DriverClose(acm.Driver, 0);
    st.Output.reset();
    st.Stream = 0;
    st.StreamOpen = false;
    st.Accumulator.clear();
    acm = AcmEncoding{};
}

// Closes stream and driver; false when the manager refused.
bool CloseStreamAndDriver() {
    SharedEncoderState& st = EncoderState();
    AcmEncoding& acm = Acm_();
    bool ok = true;
    if (acm.OwnsStream && st.StreamOpen) ok = Acm().StreamClose(st.Stream, 0) == MMSYSERR_NOERROR;
    st.Stream = 0;
    st.StreamOpen = false;
    acm.OwnsStream = false;
    if (acm.Driver) ok = Acm().DriverClose(acm.Driver, 0) == MMSYSERR_NOERROR && ok;
    acm.Driver = 0;
    return ok;
}

PcmFormat InputPcm(const EncoderSettings& s) {
    const int bits = ReadWaveFormat(s.InputFormat).Bits;
    return PcmFormat{s.InputChannels, s.InputRate, s.InputBits > 0 ? s.InputBits : bits};
}

// One conversion call: source bytes used and converted bytes written to the file, or false.
bool ConvertOnce(const std::uint8_t* data, std::uint32_t bytes, bool end, std::uint32_t& used, std::uint32_t& made) {
    SharedEncoderState& st = EncoderState();
    AcmEncoding& acm = Acm_();
    ACMSTREAMHEADER header{};
    header.cbStruct = sizeof header;
    header.pbSrc = const_cast<std::uint8_t*>(data);
    header.cbSrcLength = bytes;
    header.pbDst = acm.OutputBuffer.data();
    header.cbDstLength = static_cast<std::uint32_t>(acm.OutputBuffer.size());
    if (Acm().StreamPrepareHeader(st.Stream, &header, 0) != MMSYSERR_NOERROR) return false;
    const std::uint32_t flags = end ? ACM_STREAMCONVERTF_END : ACM_STREAMCONVERTF_BLOCKALIGN;
    const std::uint32_t result = Acm().StreamConvert(st.Stream, &header, flags);
    // The manager's conversions are synchronous: a header that is not done has failed.
    const bool converted = result == MMSYSERR_NOERROR && (header.fdwStatus & ACMSTREAMHEADER_STATUSF_DONE) &&
                           header.cbSrcLengthUsed <= bytes && header.cbDstLengthUsed <= header.cbDstLength;
    SetAcmLastError(result);
    const bool unprepared = Acm().StreamUnprepareHeader(st.Stream, &header, 0) == MMSYSERR_NOERROR;
    if (!converted || !unprepared) return false;
    used = header.cbSrcLengthUsed;
    made = header.cbDstLengthUsed;
    if (made > 0 && !st.Output->Write(acm.OutputBuffer.data(), made)) return false;
    acm.FileBytes += made;
    acm.SourceConverted += used;
    return true;
}

int32_t EncodeBlock(PlugInInstance* slot, const void* pcm, int32_t bytes, EncoderSettings* settings) {
    SharedEncoderState& st = EncoderState();
    AcmEncoding& acm = Acm_();
    const EncoderSettings* s = EffectiveSettings(slot, settings);
    if (!s || !acm.Ready || !st.Output || (bytes > 0 && !pcm)) return KORVANE_E_FAIL;

    if (bytes > 0) {
        // The chain sees the current and target PCM formats in place of the stream's formats.
        EncoderSettings chain = *s;
        WriteWaveFormat(st.Current, chain.InputFormat);
        WriteWaveFormat(st.Target, chain.OutputFormat);
        std::vector<std::uint8_t> converted;
        bool wasConverted = false;
        if (!ConvertBlock(chain, static_cast<const std::uint8_t*>(pcm), bytes, converted, &wasConverted))
            return KORVANE_E_FAIL;
        const auto* data = wasConverted ? converted.data() : static_cast<const std::uint8_t*>(pcm);
        const std::size_t size = wasConverted ? converted.size() : static_cast<std::size_t>(bytes);
        st.Accumulator.insert(st.Accumulator.end(), data, data + size);
    }

    std::int64_t written = 0;
    std::size_t start = 0;
    auto& held = st.Accumulator;
    while (held.size() - start >= acm.SourceChunk) {
        std::uint32_t used = 0, made = 0;
        if (!ConvertOnce(held.data() + start, acm.SourceChunk, false, used, made)) return KORVANE_E_FAIL;
        start += used;
        written += made;
        if (used == 0 && made == 0) break;
    }
    if (bytes <= 0) {
        for (int call = 0;; ++call) {
            if (call == FlushCallLimit) return KORVANE_E_FAIL;
            std::uint32_t used = 0, made = 0;
            const auto rest = static_cast<std::uint32_t>(held.size() - start);
            if (!ConvertOnce(held.data() + start, rest, true, used, made)) return KORVANE_E_FAIL;
            start += used;
            written += made;
            if (made == 0 && used == 0) break;
        }
        start = held.size();
    }
    held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(start));
    return static_cast<int32_t>(std::min<std::int64_t>(written, INT32_MAX));
}

// Completes the header's size fields in the file as it stands (the data chunk padded to an even size).
bool CompleteHeader() {
    SharedEncoderState& st = EncoderState();
    AcmEncoding& acm = Acm_();
    const AcmWaveHeader& header = *acm.Header;
    const std::uint64_t dataBytes = acm.FileBytes - header.DataSizeOffset - 4;
    if (dataBytes % 2) {
        const std::uint8_t pad = 0;
        if (!st.Output->Write(&pad, 1)) return false;
        ++acm.FileBytes;
    }
    if (acm.FileBytes - 8 > UINT32_MAX) return false;
    struct Field {
        std::uint32_t Offset;
        std::uint32_t Value;
    };
    std::vector<Field> fields = {{4, static_cast<std::uint32_t>(acm.FileBytes - 8)},
                                 {header.DataSizeOffset, static_cast<std::uint32_t>(dataBytes)}};
    if (header.FactCountOffset)
        fields.push_back(
            {header.FactCountOffset,
             static_cast<std::uint32_t>(acm.SourceConverted / (static_cast<std::uint64_t>(acm.OutputChannels) * 2))});
    // The bytes lie under their working name until the file is finished.
    const int fd = open(st.Output->WorkingPath().c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = true;
    for (const Field& f : fields) {
        std::uint8_t bytes[4];
        PutLittleEndian32(bytes, f.Value);
        ok = ok && pwrite(fd, bytes, sizeof bytes, f.Offset) == static_cast<ssize_t>(sizeof bytes);
    }
    return close(fd) == 0 && ok;
}

}  // namespace

}  // namespace korvane

using namespace korvane;

extern "C" {

int32_t ACMPlugInInit(PlugInOperations* operations, PlugInInstance* slot, EncoderSettings* settings) {
    return Guarded([&] {
        if (!slot || !settings) return KORVANE_E_FAIL;
        FillOperations(operations, ACMAudioSetUp, ACMAudioStartEncode, ACMAudioEncodeBlock, ACMAudioEndEncode,
                       ACMAudioDeInit);
        if (!BindAcm()) return KORVANE_E_FAIL;
        ForgetEncoding();
        return AllocateInstance(slot, settings);
    });
}

int32_t ACMAudioSetUp(PlugInInstance* slot, EncoderSettings* settings) {
    return Guarded([&] {
        const EncoderSettings* s = EffectiveSettings(slot, settings);
        if (!s || !s->OutputFile || !BindAcm()) return KORVANE_E_FAIL;
        ForgetEncoding();
        SharedEncoderState& st = EncoderState();
        AcmEncoding& acm = Acm_();

        // The chain must be able to make the stream's source: 16-bit PCM at the output rate and channels.
        const PcmFormat input = InputPcm(*s);
        const PcmFormat target{s->OutputChannels, s->OutputRate, StreamBits};
        const PcmFormat source = ReadWaveFormat(s->InputFormat);
        if (!ChainCanConvert(input, target) || source.Bits != StreamBits || source.Rate != target.Rate ||
            source.Channels != target.Channels)
            return KORVANE_E_FAIL;
        std::optional<AcmWaveHeader> header;
        if (s->ChannelMode == 1) {
            header = BuildAcmWaveHeader(s->OutputFormat, sizeof s->OutputFormat);
            if (!header) return KORVANE_E_FAIL;
        }

        auto output = std::make_unique<EncoderOutput>(s->OutputFile);
        if (!output->Open()) return KORVANE_E_FAIL;
        st.Current = input;
        st.Target = target;

        HACMDRIVER driver = 0;
        const auto driverId = static_cast<HACMDRIVERID>(static_cast<std::uint32_t>(s->ACMDriver));
        std::uint32_t result = Acm().DriverOpen(&driver, driverId, 0);
        SetAcmLastError(result);
        if (result != MMSYSERR_NOERROR) return KORVANE_E_FAIL;
        acm.Driver = driver;

        HACMSTREAM stream = 0;
        const std::uint32_t flags = s->Options == 1 ? ACM_STREAMOPENF_NONREALTIME : 0;
        result = Acm().StreamOpen(&stream, driver, s->InputFormat, s->OutputFormat, nullptr, 0, 0, flags);
        SetAcmLastError(result);
        if (result != MMSYSERR_NOERROR) {
            CloseStreamAndDriver();
            return KORVANE_E_FAIL;
        }
        st.Stream = stream;
        st.StreamOpen = true;
        acm.OwnsStream = true;

        // One source chunk is as many bytes as the output rate has samples per second.
        acm.SourceChunk = static_cast<std::uint32_t>(std::max(s->OutputRate, 1));
        std::uint32_t chunkOutput = 0;
        result = Acm().StreamSize(stream, acm.SourceChunk, &chunkOutput, ACM_STREAMSIZEF_SOURCE);
        SetAcmLastError(result);
        if (result != MMSYSERR_NOERROR) {
            CloseStreamAndDriver();
            return KORVANE_E_FAIL;
        }
        const std::uint32_t blockAlign = static_cast<std::uint32_t>(s->OutputFormat[12] | s->OutputFormat[13] << 8);
        st.OutputBufferSize = chunkOutput + blockAlign + 1;
        acm.OutputBuffer.assign(st.OutputBufferSize, 0);

        if (header) {
            if (!output->Write(header->Bytes.data(), header->Bytes.size())) {
                CloseStreamAndDriver();
                return KORVANE_E_FAIL;
            }
            acm.FileBytes = header->Bytes.size();
        }
        acm.Header = std::move(header);
        acm.OutputChannels = target.Channels;
        acm.SourceConverted = 0;
        st.Output = std::move(output);
        acm.Ready = true;
        return 0;
    });
}

int32_t ACMAudioEncodeBlock(PlugInInstance* slot, const void* pcm, int32_t bytes, EncoderSettings* settings) {
    return Guarded([&] { return EncodeBlock(slot, pcm, bytes, settings); });
}

int32_t ACMAudioEndEncode(PlugInInstance*, EncoderSettings*) { return 0; }

int32_t ACMAudioDeInit(PlugInInstance* slot, EncoderSettings* settings) {
    const int32_t result = Guarded([&] {
        SharedEncoderState& st = EncoderState();
        AcmEncoding& acm = Acm_();
        if (!acm.Ready) {
            ForgetEncoding();
            return 0;
        }
        const int32_t flushed = EncodeBlock(slot, nullptr, 0, settings);
        bool ok = flushed >= 0;
        ok = CloseStreamAndDriver() && ok;
        if (ok && acm.Header) ok = CompleteHeader();
        ok = ok && st.Output->Commit();
        ForgetEncoding();
        if (flushed == KORVANE_E_OUTOFMEMORY) return KORVANE_E_OUTOFMEMORY;
        return ok ? 0 : KORVANE_E_FAIL;
    });
    if (result == KORVANE_E_OUTOFMEMORY || result == KORVANE_E_FAIL) {
        // Whatever failed, nothing stays open.
        Guarded([] {
            ForgetEncoding();
            return 0;
        });
    }
    ReleaseInstance(slot);
    return result;
}

}  // extern "C"

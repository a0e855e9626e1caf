// The Xing plug-in: its own encoder object, output file and accumulator beside the shared encoding.
#include <memory>
#include <vector>

#include "ConversionChain.h"
#include "EncoderOutput.h"
#include "PlugInContract.h"
#include "XingServer.h"

using namespace korvane;

namespace {

constexpr int kOutputBlocks = 10;

struct XingState {
    XingEncoderHandle Encoder;  // cached between initialisations until DeInit
    std::unique_ptr<EncoderOutput> Output;
    std::vector<uint8_t> Accumulator;
    int32_t BlockBytes = 0;
};

XingState& State() {
    static XingState state;
    return state;
}

void Uncache(XingState& st) { ReleaseXingEncoder(&st.Encoder); }

const EncoderOptions* OptionsOf(const EncoderSettings& s) { return reinterpret_cast<const EncoderOptions*>(s.Options); }

// Runs one configuration call; a failure ends the sequence with its code.
#define XING_CALL(call)                 \
    do {                                \
        const XingResult r_ = (call);   \
        if (XING_FAILED(r_)) return r_; \
    } while (0)

int32_t SetUp(PlugInInstance* slot, EncoderSettings* settings) {
    EncoderSettings* s = EffectiveSettings(slot, settings);
    XingState& st = State();
    if (!s || !s->OutputFile || !st.Encoder.Object) return KORVANE_E_FAIL;
    // The encoder takes 8- or 16-bit PCM of one or two channels and nothing else.
    if ((s->InputBits != 8 && s->InputBits != 16) || s->InputChannels < 1 || s->InputChannels > 2)
        return KORVANE_E_FAIL;
    st.Output = std::make_unique<EncoderOutput>(s->OutputFile);
    if (!st.Output->Open()) {
        st.Output.reset();
        return KORVANE_E_FAIL;
    }
    const EncoderOptions* o = OptionsOf(*s);
    XingObject* e = st.Encoder.Object;
    const XingEncoderMethods* m = st.Encoder.Methods();
    XING_CALL(m->SetEmphasis(e, 0));                            // 37
    XING_CALL(m->SetCopyright(e, o ? o->Copyright : 0));        // 29
    XING_CALL(m->SetInputFormatTag(e, 1));                      // 9
    XING_CALL(m->SetEncodeQuality(e, 3));                       // 6
    XING_CALL(m->SetBitReservoir(e, 1));                        // 28
    XING_CALL(m->SetInputChannels(e, s->InputChannels));        // 14
    XING_CALL(m->SetInputSampleRate(e, s->InputRate));          // 5
    XING_CALL(m->SetInputBytesPerSample(e, s->InputBits / 8));  // 11
    XING_CALL(m->SetOriginal(e, o ? o->Original : 0));          // 33
    XING_CALL(m->SetOutputSampleRate(e, s->OutputRate));        // 35
    XING_CALL(m->SetChannelMode(e, s->ChannelMode));            // 2
    XING_CALL(m->SetBitrateKbps(e, s->Bitrate / 1000));         // 34
    if (s->VBRQuality > 0) {
        XING_CALL(m->SetVbrQuality(e, s->VBRQuality * 10));  // 30
        XING_CALL(m->SetVbr(e, 1, 0));                       // 31
    }
    return 0;
}

int32_t StartEncode(PlugInInstance* slot, EncoderSettings* settings) {
    EncoderSettings* s = EffectiveSettings(slot, settings);
    XingState& st = State();
    if (!s || !st.Encoder.Object) return KORVANE_E_FAIL;
    int32_t block = 0;
    XING_CALL(st.Encoder.Methods()->BeginStream(st.Encoder.Object, s->Title, &block));  // 10
    if (block <= 0) return KORVANE_E_FAIL;
    st.BlockBytes = block;
    st.Accumulator.clear();
    return 0;
}

int32_t EncodeBlock(PlugInInstance*, const void* pcm, int32_t bytes, EncoderSettings*) {
    XingState& st = State();
    if (!st.Encoder.Object || !st.Output || st.BlockBytes <= 0) return KORVANE_E_FAIL;
    if (bytes > 0) {
        if (!pcm) return KORVANE_E_FAIL;
        const auto* data = static_cast<const uint8_t*>(pcm);
        st.Accumulator.insert(st.Accumulator.end(), data, data + bytes);
    }
    const bool flush = bytes <= 0;
    std::vector<uint8_t> out(static_cast<std::size_t>(kOutputBlocks) * static_cast<std::size_t>(st.BlockBytes));
    int64_t written = 0;
    std::size_t used = 0;
    while (st.Accumulator.size() - used >= static_cast<std::size_t>(st.BlockBytes) ||
           (flush && st.Accumulator.size() > used)) {
        int32_t in = static_cast<int32_t>(std::min<std::size_t>(st.Accumulator.size() - used, st.BlockBytes));
        int32_t length = 0;
        XING_CALL(st.Encoder.Methods()->EncodeBlock(st.Encoder.Object, st.Accumulator.data() + used, out.data(), &in,
                                                    &length));  // 12
        if (length < 0 || static_cast<std::size_t>(length) > out.size() || !st.Output->Write(out.data(), length))
            return KORVANE_E_FAIL;
        written += length;
        if (in <= 0) break;  // a partial frame the encoder cannot take
        used += static_cast<std::size_t>(in);
    }
    st.Accumulator.erase(st.Accumulator.begin(), st.Accumulator.begin() + static_cast<std::ptrdiff_t>(used));
    if (flush) st.Accumulator.clear();
    return written > INT32_MAX ? INT32_MAX : static_cast<int32_t>(written);
}

int32_t EndEncode(PlugInInstance*, EncoderSettings*) { return 0; }

int32_t Finish(EncoderSettings* s) {
    XingState& st = State();
    if (!st.Encoder.Object || !st.Output || st.BlockBytes <= 0) return KORVANE_E_FAIL;
    const int32_t flushed = EncodeBlock(nullptr, nullptr, 0, nullptr);
    if (flushed < 0) return flushed;
    std::vector<uint8_t> out(static_cast<std::size_t>(kOutputBlocks) * static_cast<std::size_t>(st.BlockBytes));
    int32_t length = 0;
    XING_CALL(st.Encoder.Methods()->FinishStream(st.Encoder.Object, out.data(), &length));  // 13
    if (length < 0 || static_cast<std::size_t>(length) > out.size() || !st.Output->Write(out.data(), length))
        return KORVANE_E_FAIL;
    // The header goes into the finished bytes before the file takes its name.
    if (s && s->VBRQuality > 0)
        XING_CALL(st.Encoder.Methods()->WriteVbrHeader(st.Encoder.Object, st.Output->WorkingPath().c_str()));  // 32
    return st.Output->Commit() ? 0 : KORVANE_E_FAIL;
}

int32_t DeInit(PlugInInstance* slot, EncoderSettings* settings) {
    XingState& st = State();
    const int32_t result = Guarded([&] { return Finish(EffectiveSettings(slot, settings)); });
    st.Output.reset();
    st.Accumulator.clear();
    st.Accumulator.shrink_to_fit();
    st.BlockBytes = 0;
    Uncache(st);
    ReleaseInstance(slot);
    return result;
}

}  // namespace

extern "C" {

int32_t XingPlugInInit(PlugInOperations* operations, PlugInInstance* slot, EncoderSettings* settings) {
    return Guarded([&]() -> int32_t {
        if (!operations || !slot || !settings) return KORVANE_E_FAIL;
        FillOperations(operations, XingAudioSetUp, XingAudioStartEncode, XingAudioEncodeBlock, XingAudioEndEncode,
                       XingAudioDeInit);
        XingState& st = State();
        if (!st.Encoder.Object) {
            const XingResult created = CreateXingEncoder(&st.Encoder);
            if (created != XING_S_OK) return XING_FAILED(created) ? created : KORVANE_E_FAIL;
        }
        const XingResult usable = st.Encoder.Methods()->QueryUsable(st.Encoder.Object, 0);  // 27
        if (XING_FAILED(usable)) {
            Uncache(st);
            return usable;
        }
        if (usable != XING_S_OK) {
            Uncache(st);
            return KORVANE_E_FAIL;
        }
        const XingResult reset = st.Encoder.Methods()->ResetEncoder(st.Encoder.Object);  // 1
        if (XING_FAILED(reset)) {
            Uncache(st);
            return reset;
        }
        return AllocateInstance(slot, settings);
    });
}

int32_t XingAudioSetUp(PlugInInstance* slot, EncoderSettings* settings) {
    return Guarded([&] { return SetUp(slot, settings); });
}
int32_t XingAudioStartEncode(PlugInInstance* slot, EncoderSettings* settings) {
    return Guarded([&] { return StartEncode(slot, settings); });
}
int32_t XingAudioEncodeBlock(PlugInInstance* slot, const void* pcm, int32_t bytes, EncoderSettings* settings) {
    return Guarded([&] { return EncodeBlock(slot, pcm, bytes, settings); });
}
int32_t XingAudioEndEncode(PlugInInstance* slot, EncoderSettings* settings) { return EndEncode(slot, settings); }
int32_t XingAudioDeInit(PlugInInstance* slot, EncoderSettings* settings) { return DeInit(slot, settings); }

}  // extern "C"

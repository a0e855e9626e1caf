// The operations of the block encoder families: one implementation, the family's data decides the rest.
#include "BladeFamilies.h"

#include <cstring>

#include "PlugInContract.h"
#include "SharedEncoderState.h"
#include "os/Module.h"

namespace korvane {

const BladeFamily kBladeFamily = {"BladeEnc.DLL", BLADE_CONFIG_MP3, false, false, 0, true, false};
const BladeFamily kLameFamily = {"lame_enc.dll", BLADE_CONFIG_LAME, true, true, 32768, false, true};
const BladeFamily kVorbisFamily = {"Vorb_enc.dll", BLADE_CONFIG_VORBIS, false, true, 0, false, true};

namespace {

template <typename T>
T Resolve(void* module, const char* name) {
    return reinterpret_cast<T>(quorvel::ModuleSymbol(module, name));
}

uint32_t OutputBufferSize(const BladeFamily& family, const SharedEncoderState& st) {
    return family.ReturnedBufferSize ? st.OutputBufferSize : st.SamplesPerChunk * 2;
}

// Forgets the stream and the file of an earlier encoding that was never finished.
void ForgetEncoding(SharedEncoderState& st) {
    st.Output.reset();
    st.Stream = 0;
    st.StreamOpen = false;
    st.Accumulator.clear();
}

}  // namespace

BladeBinding& BindingOf(const BladeFamily& family) {
    static BladeBinding blade, lame, vorbis;
    if (&family == &kBladeFamily) return blade;
    if (&family == &kLameFamily) return lame;
    return vorbis;
}

int32_t BindFamily(const BladeFamily& family, EncoderVersion* version) {
    BladeBinding& b = BindingOf(family);
    if (!b.Module) {
        void* module = quorvel::LoadModule(family.Library);
        if (!module) return KORVANE_VERSION_LIBRARY_MISSING;
        BladeBinding next;
        next.Module = module;
        next.Version = Resolve<BladeVersionProc>(module, "beVersion");
        next.InitStream = Resolve<BladeInitStreamProc>(module, "beInitStream");
        next.EncodeChunk = Resolve<BladeEncodeChunkProc>(module, "beEncodeChunk");
        next.DeinitStream = Resolve<BladeDeinitStreamProc>(module, "beDeinitStream");
        next.CloseStream = Resolve<BladeCloseStreamProc>(module, "beCloseStream");
        next.WriteVbrHeader = Resolve<BladeWriteVBRHeaderProc>(module, "beWriteVBRHeader");
        if (!next.Version || !next.InitStream || !next.EncodeChunk || !next.DeinitStream || !next.CloseStream ||
            (family.NeedsVbrHeader && !next.WriteVbrHeader)) {
            quorvel::UnloadModule(module);
            return KORVANE_VERSION_LIBRARY_MISSING;
        }
        b = next;
    }
    if (version) {
        BladeVersionRecord record;
        std::memset(&record, 0, sizeof record);
        b.Version(&record);
        std::memset(version, 0, sizeof *version);
        version->DLLMajorVersion = record.DLLMajorVersion;
        version->DLLMinorVersion = record.DLLMinorVersion;
        version->MajorVersion = record.MajorVersion;
        version->MinorVersion = record.MinorVersion;
        version->Day = record.Day;
        version->Month = record.Month;
        version->Year = record.Year;
        std::memcpy(version->HomePage, record.HomePage, sizeof record.HomePage);
        version->HomePage[sizeof record.HomePage - 1] = '\0';
    }
    return 0;
}

void UnbindFamily(const BladeFamily& family) {
    BladeBinding& b = BindingOf(family);
    quorvel::UnloadModule(b.Module);
    b = BladeBinding{};
}

int32_t FamilyInit(const BladeFamily& family, PlugInOperations* operations, PlugInInstance* slot,
                   EncoderSettings* settings, PlugInSetUpProc setUp, PlugInStartEncodeProc start,
                   PlugInEncodeBlockProc encode, PlugInEndEncodeProc end, PlugInDeInitProc deInit) {
    if (!operations || !slot || !settings) return KORVANE_E_FAIL;
    FillOperations(operations, setUp, start, encode, end, deInit);
    ForgetEncoding(EncoderState());
    if (BindFamily(family, nullptr) != 0) return KORVANE_E_FAIL;
    return AllocateInstance(slot, settings);
}

int32_t FamilySetUp(const BladeFamily& family, PlugInInstance* slot, EncoderSettings* settings) {
    EncoderSettings* s = EffectiveSettings(slot, settings);
    BladeBinding& b = BindingOf(family);
    if (!s || !s->OutputFile || !b.Module) return KORVANE_E_FAIL;
    SharedEncoderState& st = EncoderState();
    ForgetEncoding(st);

    st.Current = PcmFormat{s->InputChannels, s->InputRate, ReadWaveFormat(s->InputFormat).Bits};
    st.Target = PcmFormat{s->OutputChannels, s->OutputRate, 16};
    // Input the chain cannot convert would reach the encoder as noise or not at all.
    PcmFormat input = st.Current;
    if (s->InputBits != input.Bits) input.Bits = 0;
    if (!ChainCanConvert(input, st.Target)) return KORVANE_E_FAIL;

    auto output = std::make_unique<EncoderOutput>(s->OutputFile);
    if (!output->Open()) return KORVANE_E_FAIL;
    BladeConfig config = BuildConfig(family, *s);
    uint32_t samples = 0, bufferSize = 0;
    BladeStream stream = 0;
    if (b.InitStream(&config, &samples, &bufferSize, &stream) != BLADE_OK || samples == 0) return KORVANE_E_FAIL;
    st.Output = std::move(output);
    st.Stream = stream;
    st.StreamOpen = true;
    st.SamplesPerChunk = samples;
    st.OutputBufferSize = bufferSize;
    return 0;
}

int32_t FamilyEncodeBlock(const BladeFamily& family, PlugInInstance* slot, const void* pcm, int32_t bytes,
                          EncoderSettings* settings) {
    EncoderSettings* s = EffectiveSettings(slot, settings);
    SharedEncoderState& st = EncoderState();
    BladeBinding& b = BindingOf(family);
    if (!s || !st.StreamOpen || !st.Output || !b.Module) return KORVANE_E_FAIL;
    if (bytes > 0 && !pcm) return KORVANE_E_FAIL;
    const bool flush = bytes <= 0;
    if (!flush) {
        std::vector<uint8_t> converted;
        bool didConvert = false;
        if (!ConvertBlock(*s, static_cast<const uint8_t*>(pcm), bytes, converted, &didConvert)) return KORVANE_E_FAIL;
        const auto* data = didConvert ? converted.data() : static_cast<const uint8_t*>(pcm);
        const std::size_t size = didConvert ? converted.size() : static_cast<std::size_t>(bytes);
        st.Accumulator.insert(st.Accumulator.end(), data, data + size);
    } else if (st.Accumulator.empty()) {
        return 0;
    }

    const std::size_t chunkBytes = static_cast<std::size_t>(st.SamplesPerChunk) * 2;
    std::vector<uint8_t> out(OutputBufferSize(family, st));
    int64_t written = 0;
    std::size_t used = 0;
    auto encode = [&](uint32_t samples) {
        uint32_t length = 0;
        if (b.EncodeChunk(st.Stream, samples, reinterpret_cast<const int16_t*>(st.Accumulator.data() + used),
                          out.data(), &length) != BLADE_OK ||
            length > out.size())
            return false;
        if (!st.Output->Write(out.data(), length)) return false;
        written += length;
        used += static_cast<std::size_t>(samples) * 2;
        return true;
    };
    while (st.Accumulator.size() - used >= chunkBytes)
        if (!encode(st.SamplesPerChunk)) return KORVANE_E_FAIL;
    if (flush && st.Accumulator.size() > used) {
        const auto samples = static_cast<uint32_t>((st.Accumulator.size() - used) / 2);
        const std::size_t held = st.Accumulator.size();
        st.Accumulator.resize(held + family.FlushRoom);
        const bool ok = samples == 0 || encode(samples);
        st.Accumulator.resize(held);
        if (!ok) return KORVANE_E_FAIL;
        used = held;
    }
    st.Accumulator.erase(st.Accumulator.begin(), st.Accumulator.begin() + static_cast<std::ptrdiff_t>(used));
    return written > INT32_MAX ? INT32_MAX : static_cast<int32_t>(written);
}

int32_t FamilyDeInit(const BladeFamily& family, PlugInInstance* slot, EncoderSettings* settings) {
    SharedEncoderState& st = EncoderState();
    BladeBinding& b = BindingOf(family);
    EncoderSettings* s = EffectiveSettings(slot, settings);
    int32_t result = 0;
    if (st.StreamOpen && st.Output && b.Module) {
        const int32_t flushed = Guarded([&] { return FamilyEncodeBlock(family, slot, nullptr, 0, settings); });
        if (flushed < 0) result = flushed;
        st.Accumulator.clear();
        st.Accumulator.shrink_to_fit();
        if (result == 0 && (st.StreamOpen || family.FinishAlways)) {
            result = Guarded([&] {
                std::vector<uint8_t> out(OutputBufferSize(family, st) > 0 ? OutputBufferSize(family, st) : 65536);
                uint32_t length = 0;
                if (b.DeinitStream(st.Stream, out.data(), &length) != BLADE_OK || length > out.size() ||
                    !st.Output->Write(out.data(), length))
                    return KORVANE_E_FAIL;
                // The header is written into the finished bytes before the file takes its name.
                if (family.NeedsVbrHeader && s && s->VBRQuality > 0 &&
                    b.WriteVbrHeader(st.Output->WorkingPath().c_str()) != BLADE_OK)
                    return KORVANE_E_FAIL;
                return 0;
            });
        }
        b.CloseStream(st.Stream);
        if (result == 0 && !st.Output->Commit()) result = KORVANE_E_FAIL;
    }
    ForgetEncoding(st);
    if (family.UnloadAfterFinish) UnbindFamily(family);
    ReleaseInstance(slot);
    return result;
}

}  // namespace korvane

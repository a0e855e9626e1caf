/*
 * Implements a reference-counted encoder object that callers reach through a table of C function
 * pointers, with an MP3 stream doing the encoding. Setters fill in the settings, BeginStream
 * creates the stream from them, EncodeBlock and FinishStream produce output, and WriteVbrHeader
 * can follow while the stream still exists. Whether a stream exists is the state that everything
 * turns on: setters are refused while there is one, and encoding is refused without one.
 * ResetEncoder drops the stream and restores the defaults. Failures come back as result codes.
 */
#include "XingEncoderObject.h"

#include <strings.h>
#include <cstring>
#include <new>

namespace quorvel::xing {

namespace {

// One MPEG frame of input per block.
constexpr int kFramesPerBlock = 1152;
// Callers must provide an output buffer of this many input blocks; Deliver refuses anything
// larger.
constexpr int kOutputBlocks = 10;

// The interface pointer is the address of the EncoderObject itself, so the header holding the
// method table has to stay at its very start.
EncoderObject* Self(XingObject* self) { return reinterpret_cast<EncoderObject*>(self); }

// Shared by creation and ResetEncoder. It leaves the reference count alone, and dropping the
// stream is what lets the setters work again.
void Defaults(EncoderObject* e) {
    e->Settings = mp3::Mp3Settings{};
    e->Settings.Mode = mp3::ChannelMode::Stereo;
    e->BytesPerSample = 2;
    e->QualityLevel = 2;
    e->Stream.reset();
}

// Stereo 16-bit input gives 1152 * 2 * 2 = 4608 bytes, mono 8-bit gives 1152. It depends on
// settings that are frozen during a stream, so the size reported by BeginStream stays true.
int BlockBytes(const EncoderObject* e) { return kFramesPerBlock * e->Settings.InputChannels * e->BytesPerSample; }

// Configuration is fixed once a stream runs.
#define XING_CONFIGURE(body)                     \
    do {                                         \
        EncoderObject* e = Self(self);           \
        if (e->Stream) return XING_E_UNEXPECTED; \
        body;                                    \
        return XING_S_OK;                        \
    } while (0)

// Both known ids yield this same object. The result is nulled before the id is checked, so a
// caller never keeps a stale pointer after a refusal.
XingResult QueryInterface(XingObject* self, const char* id, void** object) {
    if (!object) return XING_E_POINTER;
    *object = nullptr;
    if (!SameId(id, XING_UNKNOWN_INTERFACE) && !SameId(id, XING_ENCODER_INTERFACE)) return XING_E_NOINTERFACE;
    // The pointer handed out counts as a new reference, which the caller gives back with Release.
    Self(self)->References++;
    *object = self;
    return XING_S_OK;
}
uint32_t AddRef(XingObject* self) { return ++Self(self)->References; }
// The count is kept in a local because the object may be gone by the time it is returned.
uint32_t Release(XingObject* self) {
    const std::uint32_t left = --Self(self)->References;
    if (left == 0) {
        delete Self(self);
        LiveCount()--;
    }
    return left;
}
// This and the next three functions fill the type-information and dispatch slots of the table;
// callers have to use the direct methods.
XingResult GetTypeInfoCount(XingObject*, uint32_t* count) {
    if (count) *count = 0;
    return XING_E_NOTIMPL;
}
XingResult GetTypeInfo(XingObject*, uint32_t, uint32_t, void**) { return XING_E_NOTIMPL; }
XingResult GetIDsOfNames(XingObject*, const void*, void*, uint32_t, uint32_t, int32_t*) { return XING_E_NOTIMPL; }
XingResult Invoke(XingObject*, int32_t, const void*, uint32_t, uint16_t, void*, void*, void*, uint32_t*) {
    return XING_E_NOTIMPL;
}
// Holds the place of table slots without a function, so that the methods after them keep their
// positions.
XingResult Unused(XingObject*) { return XING_E_NOTIMPL; }

// Unlike the setters it works during a stream, and then discards that stream without finishing it.
XingResult ResetEncoder(XingObject* self) {
    Defaults(Self(self));
    return XING_S_OK;
}
XingResult SetChannelMode(XingObject* self, int32_t mode) {
    // The number is cast straight to ChannelMode, so the enumerators' values are part of the
    // interface.
    if (mode < 0 || mode > 3) return XING_E_INVALIDARG;
    XING_CONFIGURE(e->Settings.Mode = static_cast<mp3::ChannelMode>(mode));
}
XingResult SetInputSampleRate(XingObject* self, int32_t rate) {
    if (rate <= 0) return XING_E_INVALIDARG;
    XING_CONFIGURE(e->Settings.InputRate = rate);
}
XingResult SetEncodeQuality(XingObject* self, int32_t level) {
    // The level later indexes the five entries of kQuality, so this range and that table must
    // change together.
    if (level < 0 || level > 4) return XING_E_INVALIDARG;
    XING_CONFIGURE(e->QualityLevel = level);
}
XingResult SetInputFormatTag(XingObject* self, int32_t tag) {
    // Tag 1 is PCM, the only input handled. There is nothing to store, but the call is still
    // refused during a stream.
    if (tag != 1) return XING_E_INVALIDARG;
    XING_CONFIGURE((void)e);
}
XingResult SetInputBytesPerSample(XingObject* self, int32_t bytes) {
    if (bytes != 1 && bytes != 2) return XING_E_INVALIDARG;
    XING_CONFIGURE(e->BytesPerSample = bytes);
}
XingResult SetInputChannels(XingObject* self, int32_t channels) {
    if (channels != 1 && channels != 2) return XING_E_INVALIDARG;
    XING_CONFIGURE(e->Settings.InputChannels = channels);
}
XingResult QueryUsable(XingObject*, int32_t reserved) { return reserved == 0 ? XING_S_OK : XING_E_INVALIDARG; }
XingResult SetBitReservoir(XingObject* self, int32_t enabled) {
    XING_CONFIGURE(e->Settings.BitReservoir = enabled != 0);
}
XingResult SetCopyright(XingObject* self, int32_t copyright) { XING_CONFIGURE(e->Settings.Copyright = copyright != 0); }
XingResult SetOriginal(XingObject* self, int32_t original) { XING_CONFIGURE(e->Settings.Original = original != 0); }
XingResult SetVbrQuality(XingObject* self, int32_t quality) {
    // The range keeps the result within 0 to 9: 100 gives 0, 75 gives 2 because the division
    // rounds down, and 10 gives 9.
    if (quality < 10 || quality > 100) return XING_E_INVALIDARG;
    // 100 is the best, the wrapper's 0.
    XING_CONFIGURE(e->Settings.VbrQuality = (100 - quality) / 10);
}
XingResult SetVbr(XingObject* self, int32_t enabled, int32_t) {
    // The info frame is switched together with VBR; the last parameter is ignored.
    XING_CONFIGURE(e->Settings.Vbr = enabled != 0; e->Settings.InfoFrame = enabled != 0);
}
XingResult SetBitrateKbps(XingObject* self, int32_t kbps) {
    if (kbps <= 0) return XING_E_INVALIDARG;
    XING_CONFIGURE(e->Settings.BitrateKbps = kbps);
}
XingResult SetOutputSampleRate(XingObject* self, int32_t rate) {
    // Zero is accepted here, unlike for the input rate.
    if (rate < 0) return XING_E_INVALIDARG;
    XING_CONFIGURE(e->Settings.OutputRate = rate);
}
XingResult SetEmphasis(XingObject* self, int32_t emphasis) {
    if (emphasis != 0) return XING_E_INVALIDARG;
    XING_CONFIGURE((void)e);
}

// The unnamed string parameter is ignored. When creation fails, Stream stays empty, so the caller
// can change the settings and try again.
XingResult BeginStream(XingObject* self, const char*, int32_t* blockBytes) {
    if (!blockBytes) return XING_E_POINTER;
    EncoderObject* e = Self(self);
    if (e->Stream) return XING_E_UNEXPECTED;
    // Maps levels 0 to 4 to the stream's own scale, which runs the other way: the default level 2
    // becomes 4.
    static constexpr int kQuality[] = {7, 5, 4, 2, 0};
    e->Settings.Quality = kQuality[e->QualityLevel];
    try {
        e->Stream = mp3::Mp3Stream::Create(e->Settings, nullptr);
    } catch (const std::bad_alloc&) {
        return XING_E_OUTOFMEMORY;
    }
    if (!e->Stream) return XING_E_INVALIDARG;
    *blockBytes = BlockBytes(e);
    return XING_S_OK;
}

// Copies what the encoder produced into the caller's buffer of 10 block sizes.
XingResult Deliver(EncoderObject* e, uint8_t* output, int32_t* outputBytes) {
    // For stereo 16-bit input the limit is 10 * 4608 = 46080 bytes. Larger output fails whole,
    // with nothing copied and the byte count still 0 from the caller.
    if (e->Output.size() > static_cast<std::size_t>(kOutputBlocks * BlockBytes(e))) return XING_E_FAIL;
    // Skipped when empty, as the vector's data pointer may then be null, which memcpy doesn't
    // allow.
    if (!e->Output.empty()) std::memcpy(output, e->Output.data(), e->Output.size());
    *outputBytes = static_cast<int32_t>(e->Output.size());
    return XING_S_OK;
}

// On entry inputBytes holds the bytes offered, on success the bytes used. At most one block is
// taken per call, so the caller must offer the rest again.
XingResult EncodeBlock(XingObject* self, const uint8_t* input, uint8_t* output, int32_t* inputBytes,
                       int32_t* outputBytes) {
    if (!input || !output || !inputBytes || !outputBytes) return XING_E_POINTER;
    EncoderObject* e = Self(self);
    *outputBytes = 0;
    if (!e->Stream) return XING_E_UNEXPECTED;
    const int frameBytes = e->Settings.InputChannels * e->BytesPerSample;
    // A negative count becomes 0, then the size is capped at a block and rounded down to whole
    // frames: 1001 bytes of stereo 16-bit input give 1001 / 4 * 4 = 1000.
    const int taken = std::min(std::max(*inputBytes, 0), BlockBytes(e)) / frameBytes * frameBytes;
    try {
        e->Samples.resize(static_cast<std::size_t>(taken / e->BytesPerSample));
        for (std::size_t i = 0; i < e->Samples.size(); ++i) {
            // 8-bit samples are unsigned around 128, so 0 becomes -32768 and 255 becomes 32512.
            // 16-bit ones are put together low byte first, which works for any alignment of the
            // input.
            e->Samples[i] = e->BytesPerSample == 1 ? static_cast<std::int16_t>((input[i] - 128) * 256)
                                                   : static_cast<std::int16_t>(input[2 * i] | (input[2 * i + 1] << 8));
        }
        // Output holds just this call's bytes; clearing it keeps the memory for the next block.
        e->Output.clear();
        if (!e->Stream->Encode(e->Samples.data(), static_cast<std::size_t>(taken / frameBytes), e->Output))
            return XING_E_FAIL;
    } catch (const std::bad_alloc&) {
        return XING_E_OUTOFMEMORY;
    }
    *inputBytes = taken;
    return Deliver(e, output, outputBytes);
}

// The stream is kept afterwards, so WriteVbrHeader can still use it and the setters stay locked
// until ResetEncoder.
XingResult FinishStream(XingObject* self, uint8_t* output, int32_t* outputBytes) {
    if (!output || !outputBytes) return XING_E_POINTER;
    EncoderObject* e = Self(self);
    *outputBytes = 0;
    if (!e->Stream) return XING_E_UNEXPECTED;
    try {
        e->Output.clear();
        if (!e->Stream->Finish(e->Output)) return XING_E_FAIL;
    } catch (const std::bad_alloc&) {
        return XING_E_OUTOFMEMORY;
    }
    return Deliver(e, output, outputBytes);
}

// Has to be called before ResetEncoder, which destroys the stream that writes the frame.
XingResult WriteVbrHeader(XingObject* self, const char* path) {
    if (!path) return XING_E_POINTER;
    EncoderObject* e = Self(self);
    if (!e->Stream) return XING_E_UNEXPECTED;
    return e->Stream->WriteInfoFrame(path) ? XING_S_OK : XING_E_FAIL;
}

// Callers find methods by position, so the order here is the binary interface: an entry may be
// replaced but not moved or removed. All objects share this one table.
const XingEncoderMethods kMethods = {
    QueryInterface,
    AddRef,
    Release,
    GetTypeInfoCount,
    GetTypeInfo,
    GetIDsOfNames,
    Invoke,
    ResetEncoder,    // 1
    SetChannelMode,  // 2
    Unused,
    Unused,              // 3, 4
    SetInputSampleRate,  // 5
    SetEncodeQuality,    // 6
    Unused,
    Unused,                  // 7, 8
    SetInputFormatTag,       // 9
    BeginStream,             // 10
    SetInputBytesPerSample,  // 11
    EncodeBlock,             // 12
    FinishStream,            // 13
    SetInputChannels,        // 14
    Unused,
    Unused,
    Unused,
    Unused,
    Unused,
    Unused,  // 15-20
    Unused,
    Unused,
    Unused,
    Unused,
    Unused,
    Unused,               // 21-26
    QueryUsable,          // 27
    SetBitReservoir,      // 28
    SetCopyright,         // 29
    SetVbrQuality,        // 30
    SetVbr,               // 31
    WriteVbrHeader,       // 32
    SetOriginal,          // 33
    SetBitrateKbps,       // 34
    SetOutputSampleRate,  // 35
    Unused,               // 36
    SetEmphasis,          // 37
};

}  // namespace

// Counts the objects created and not yet deleted. It is atomic because separate objects may be
// created and released on different threads.
std::atomic<int>& LiveCount() {
    static std::atomic<int> count{0};
    return count;
}

// Ignores case, and a null id matches nothing, not even another null.
bool SameId(const char* a, const char* b) { return a && b && strcasecmp(a, b) == 0; }

EncoderObject* NewEncoderObject() {
    // Reports a lack of memory as null instead of throwing. The object is counted only once it is
    // complete.
    auto* e = new (std::nothrow) EncoderObject();
    if (!e) return nullptr;
    e->Header.Methods = &kMethods;
    Defaults(e);
    LiveCount()++;
    return e;
}

}  // namespace quorvel::xing

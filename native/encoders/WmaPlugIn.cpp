// The "MSAudio" plug-in: PCM handed to the Windows Media Audio writer library, which encodes and writes
// the file itself. Its own encoding, beside the shared one: the writer lives in the instance.
#include <dlfcn.h>
#include <string>

#include "KorvaneACM.h"
#include "PlugInContract.h"
#include "WmaWriterInterface.h"
#include "os/Module.h"

namespace korvane {

namespace {

constexpr const char* WmaLibrary = "wmaudsdk.dll";
// The fields SetUp writes take 16 bytes; the last two stay zero.
constexpr std::size_t WaveFormatBytes = 18;

// UTF-8 as UTF-16; a byte that starts no valid sequence becomes U+FFFD.
std::u16string ToUtf16(const char* text) {
    std::u16string out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        char32_t c = 0xFFFD;
        int length = 1;
        if (*p < 0x80) {
            c = *p;
        } else {
            // The lead byte's top bits tell how many continuation bytes follow, and the rest of it
            // starts the value. C3 A9 has one: 3, then 3 << 6 | 0x29 = 0xE9.
            const int extra = (*p & 0xE0) == 0xC0 ? 1 : (*p & 0xF0) == 0xE0 ? 2 : (*p & 0xF8) == 0xF0 ? 3 : 0;
            char32_t value = extra == 1 ? (*p & 0x1F) : extra == 2 ? (*p & 0x0F) : (*p & 0x07);
            bool valid = extra > 0;
            for (int i = 1; valid && i <= extra; ++i) {
                // Stops at the first byte that is no continuation. The terminating zero is none
                // either, so a sequence cut short at the end of the text is not read past it.
                valid = (p[i] & 0xC0) == 0x80;
                value = (value << 6) | (p[i] & 0x3F);
            }
            // The lowest value each length may carry. C0 80 decodes to 0, below 0x80, and is
            // refused as overlong; surrogates and values above 0x10FFFF are refused too.
            static constexpr char32_t Smallest[] = {0, 0x80, 0x800, 0x10000};
            if (valid && value >= Smallest[extra] && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF)) {
                c = value;
                length = 1 + extra;
            }
        }
        // A refused sequence advances by one byte only, so decoding picks up again at the next
        // possible lead byte.
        p += length;
        // Beyond 16 bits a surrogate pair is needed: U+1F600 leaves 0xF600, which splits into D83D
        // and DE00.
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

int32_t SetText(WMAudioWriter* writer, const char* name, const char* value) {
    const std::u16string wideName = ToUtf16(name);
    const std::u16string wideValue = ToUtf16(value);
    // The size is in bytes and counts the terminator: "Jazz" gives 5 units, so 10.
    const auto bytes = static_cast<uint32_t>((wideValue.size() + 1) * sizeof(char16_t));
    return writer->Operations->SetAttribute(writer, wideName.c_str(), WMAUDIO_TYPE_STRING, wideValue.c_str(), bytes);
}

// The writer is kept in the instance copy, never looked up in the caller's record, so each
// operation that needs it must be given the slot.
WMAudioWriter* WriterOf(PlugInInstance* slot) {
    return slot && *slot ? static_cast<WMAudioWriter*>((*slot)->Writer) : nullptr;
}

void ReleaseWriter(PlugInInstance* slot) {
    // Clearing the pointer afterwards keeps a later call from using or releasing the writer again.
    if (WMAudioWriter* writer = WriterOf(slot)) {
        writer->Operations->Release(writer);
        (*slot)->Writer = nullptr;
    }
}

void PutLittleEndian(uint8_t* out, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Creates the writer, then sets the tags, the input format and the output format, each only while
// the result is still good. The factory comes from the instance, everything else from `s`, which
// may be the caller's own record. WMAAudioSetUp has already checked the slot.
int32_t SetUp(PlugInInstance* slot, const EncoderSettings& s) {
    auto create = reinterpret_cast<WMAudioCreateWriterProc>((*slot)->CreateWriterProc);
    if (!create || !s.OutputFile) return KORVANE_E_FAIL;
    // A repeated set-up drops the earlier writer before it creates another.
    ReleaseWriter(slot);
    WMAudioWriter* writer = nullptr;
    const std::u16string path = ToUtf16(s.OutputFile);
    int32_t result = create(path.c_str(), &writer);
    // Success without a writer counts as a failure, so the code below can rely on having one.
    if (result != WMAUDIO_OK || !writer) return result != WMAUDIO_OK ? result : KORVANE_E_FAIL;
    (*slot)->Writer = writer;

    struct Attribute {
        const char* Name;
        const char* Value;
    };
    // The year too: the front-end fills it, and dropping it would lose the user's tag.
    const Attribute attributes[] = {{"Author", s.Artist},  {"Title", s.Title},         {"Description", s.Comment},
                                    {"WM/Genre", s.Genre}, {"WM/AlbumTitle", s.Album}, {"WM/Year", s.Year}};
    // Null and empty tags are skipped. The first failure ends the loop, and its result also skips
    // both format calls.
    for (const Attribute& a : attributes)
        if (a.Value && *a.Value && (result = SetText(writer, a.Name, a.Value)) != WMAUDIO_OK) break;

    if (result == WMAUDIO_OK) {
        uint8_t format[WaveFormatBytes] = {};
        // 16-bit stereo gives 16 / 8 * 2 = 4 bytes per frame, so 176400 bytes per second at 44100
        // Hz.
        const uint32_t blockAlign = static_cast<uint32_t>(s.InputBits / 8 * s.InputChannels);
        PutLittleEndian(format, 1, 2);
        PutLittleEndian(format + 2, static_cast<uint32_t>(s.InputChannels), 2);
        PutLittleEndian(format + 4, static_cast<uint32_t>(s.InputRate), 4);
        PutLittleEndian(format + 8, static_cast<uint32_t>(s.InputRate) * blockAlign, 4);
        PutLittleEndian(format + 12, blockAlign, 2);
        PutLittleEndian(format + 14, static_cast<uint32_t>(s.InputBits), 2);
        result = writer->Operations->SetInputFormat(writer, format);
    }
    if (result == WMAUDIO_OK)
        result = writer->Operations->SetOutputFormat(writer, s.Bitrate, s.OutputRate, s.OutputChannels);
    // A failed set-up leaves no writer behind, so encoding or ending afterwards answers
    // KORVANE_E_FAIL.
    if (result != WMAUDIO_OK) ReleaseWriter(slot);
    return result;
}

}  // namespace

}  // namespace korvane

using namespace korvane;

extern "C" {

int32_t WMAPlugInInit(PlugInOperations* operations, PlugInInstance* slot, EncoderSettings* settings) {
    return Guarded([&] {
        if (!slot || !settings) return KORVANE_E_FAIL;
        FillOperations(operations, WMAAudioSetUp, WMAAudioStartEncode, WMAAudioEncodeBlock, WMAAudioEndEncode,
                       WMAAudioDeInit);
        void* module = quorvel::LoadModule(WmaLibrary);
        void* factory = quorvel::ModuleSymbol(module, "WMAudioCreateWriter");
        if (!factory) {
            quorvel::UnloadModule(module);
            return KORVANE_E_FAIL;
        }
        // Set in the caller's record first, because AllocateInstance copies that record into the
        // instance. Writer is cleared so that the instance cannot inherit an old pointer and
        // release it later. From then on the instance keeps the module until WMAAudioDeInit closes
        // it.
        settings->EncoderLibrary = module;
        settings->CreateWriterProc = factory;
        settings->Writer = nullptr;
        const int32_t result = AllocateInstance(slot, settings);
        if (result != 0) {
            // With no instance to keep the library, it is unloaded and the caller's record must
            // not go on pointing into it.
            quorvel::UnloadModule(module);
            settings->EncoderLibrary = nullptr;
            settings->CreateWriterProc = nullptr;
        }
        return result;
    });
}

int32_t WMAAudioSetUp(PlugInInstance* slot, EncoderSettings* settings) {
    return Guarded([&] {
        const EncoderSettings* s = EffectiveSettings(slot, settings);
        // The instance is required even when the caller passes settings, since the writer is
        // stored there.
        if (!s || !slot || !*slot) return KORVANE_E_FAIL;
        return SetUp(slot, *s);
    });
}

// Nothing is left to start: the writer takes data as soon as set-up has succeeded.
int32_t WMAAudioStartEncode(PlugInInstance*, EncoderSettings*) { return 0; }

int32_t WMAAudioEncodeBlock(PlugInInstance* slot, const void* pcm, int32_t bytes, EncoderSettings*) {
    return Guarded([&] {
        WMAudioWriter* writer = WriterOf(slot);
        // Tested before the size, so even an empty block fails when there is no writer.
        if (!writer) return KORVANE_E_FAIL;
        if (bytes <= 0) return 0;
        return writer->Operations->Write(writer, pcm, static_cast<uint32_t>(bytes));
    });
}

int32_t WMAAudioEndEncode(PlugInInstance* slot, EncoderSettings*) {
    return Guarded([&] {
        WMAudioWriter* writer = WriterOf(slot);
        // Flushes but keeps the writer; WMAAudioDeInit releases it.
        return writer ? writer->Operations->Flush(writer) : KORVANE_E_FAIL;
    });
}

int32_t WMAAudioDeInit(PlugInInstance* slot, EncoderSettings*) {
    int32_t result = Guarded([&] {
        if (!slot || !*slot) return 0;
        int32_t outcome = 0;
        // The file is finished before the library that writes it goes away; a writer that was flushed
        // already answers that it is in the wrong state for another flush.
        if (WMAudioWriter* writer = WriterOf(slot)) {
            const int32_t flushed = writer->Operations->Flush(writer);
            if (flushed != WMAUDIO_OK && flushed != WMAUDIO_E_WRONG_STATE) outcome = KORVANE_E_FAIL;
        }
        // Release runs code inside the library, so it has to come before the library is closed.
        ReleaseWriter(slot);
        if (void* module = (*slot)->EncoderLibrary) {
            (*slot)->EncoderLibrary = nullptr;
            (*slot)->CreateWriterProc = nullptr;
            if (dlclose(module) != 0) outcome = KORVANE_E_FAIL;
        }
        return outcome;
    });
    // Outside the guard, so the instance is freed even when the steps above failed or threw.
    ReleaseInstance(slot);
    return result;
}

// Leaves the slot alone: WMAAudioDeInit is what frees the instance and closes the library.
int32_t WMAPlugInDeInit(PlugInOperations*, PlugInInstance*) { return 0; }

int32_t Korvane_SetWMAString(void* writer, const char* name, const char* value) {
    return Guarded([&] {
        // Takes the writer itself, not a slot. An empty value is passed on here, whereas SetUp
        // skips empty tags.
        if (!writer || !name || !value) return KORVANE_E_FAIL;
        return SetText(static_cast<WMAudioWriter*>(writer), name, value);
    });
}

}  // extern "C"

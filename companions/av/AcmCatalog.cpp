/*
 * Builds the catalogue of codec drivers, each with its format tags and the wave formats under
 * them. BuildDrivers assembles it on the first call of AcmDrivers, and later calls return the same
 * list. PCM and Layer III formats are calculated from the rate tables, while ADPCM and G.711
 * formats are listed only if the encoder opens with them. Driver ids are positions in the list
 * counted from 1, which FindAcmDriver depends on.
 */
#include "AcmCatalog.h"

#include <algorithm>

#include "AcmInterface.h"
#include "AudioEncoder.h"
#include "Mp3Stream.h"
#include "os/QuorvelVersion.h"

namespace quorvel::av {

namespace {

constexpr std::uint32_t PcmRates[] = {8000, 11025, 22050, 44100, 48000};
constexpr std::uint32_t CodecRates[] = {8000, 11025, 22050, 44100};
// MPEG-1 and MPEG-2 Layer III rates and the bit rates (kbit/s) each allows.
constexpr std::uint32_t Mpeg1Rates[] = {32000, 44100, 48000};
// The two generations have separate tables because Mp3Tag combines every rate of a table with
// every bit rate of its partner.
constexpr std::uint32_t Mpeg2Rates[] = {16000, 22050, 24000};
constexpr int Mpeg1BitRates[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr int Mpeg2BitRates[] = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};

const char* ChannelName(int channels) { return channels == 1 ? "Mono" : "Stereo"; }

std::string PcmName(std::uint32_t rate, int bits, int channels) {
    return std::to_string(rate) + " Hz, " + std::to_string(bits) + " Bit, " + ChannelName(channels);
}

// Appends the low 16 bits, low byte first, as wave headers need: 1152 (0x0480) is stored as 80 04.
// Higher bits are dropped.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

TagEntry PcmTag() {
    // Five rates, two sample sizes and two channel counts give 20 formats, in ascending order of
    // rate.
    TagEntry tag{FormatTagPcm, "PCM", {}};
    for (const std::uint32_t rate : PcmRates)
        for (const int bits : {8, 16})
            for (const int channels : {1, 2})
                tag.Formats.push_back(
                    {WaveFormat::Pcm(rate, static_cast<std::uint16_t>(channels), static_cast<std::uint16_t>(bits)),
                     PcmName(rate, bits, channels)});
    return tag;
}

// The ADPCM block: 256 bytes per channel up to 11025 Hz, 512 at 22050 Hz, 1024 at 44100 Hz.
int AdpcmBlockSize(std::uint32_t rate, int channels) {
    const int perChannel = rate <= 11025 ? 256 : rate <= 22050 ? 512 : 1024;
    return perChannel * channels;
}

// Opens the encoder for one rate and channel count and describes what it makes.
bool EncoderFormat(CodecKind kind, std::uint16_t formatTag, std::uint32_t rate, int channels, FormatEntry& out) {
    // The kind must be one that AvCodecName has a name for, so PCM and Layer III do not come
    // through here.
    const bool adpcm = kind == CodecKind::ImaAdpcm || kind == CodecKind::MsAdpcm;
    AudioEncoder probe;
    EncoderConfig config{AvCodecName(kind), static_cast<int>(rate), channels};
    if (adpcm) config.BlockSize = AdpcmBlockSize(rate, channels);
    // A trial open decides whether the format is offered. On failure the entry is left untouched
    // and EncoderTag skips it.
    if (!probe.Open(config, PcmFormat{static_cast<int>(rate), channels, 16})) return false;
    WaveFormat& format = out.Format;
    format.FormatTag = formatTag;
    format.Channels = static_cast<std::uint16_t>(channels);
    format.SamplesPerSec = rate;
    if (adpcm) {
        format.BlockAlign = static_cast<std::uint16_t>(config.BlockSize);
        format.BitsPerSample = 4;
        // Bytes per second is rate times block size over samples per block; adding half the
        // divisor rounds to the nearest whole number. At 44100 Hz mono, with 2041 samples in a
        // 1024-byte block, the exact 22125.6 becomes 22126.
        format.AvgBytesPerSec = static_cast<std::uint32_t>(
            (static_cast<std::uint64_t>(rate) * config.BlockSize + probe.FrameSize() / 2) / probe.FrameSize());
        const auto extra = probe.ExtraData();
        format.Extra.assign(extra.begin(), extra.end());
        // The IMA layout carries its samples per block as its one extra field.
        if (format.Extra.empty()) Put16(format.Extra, static_cast<std::uint32_t>(probe.FrameSize()));
    } else {
        // G.711 stores one byte per sample and channel, so 44100 Hz stereo has a block of 2 bytes
        // and 88200 bytes per second.
        format.BlockAlign = static_cast<std::uint16_t>(channels);
        format.BitsPerSample = 8;
        format.AvgBytesPerSec = rate * static_cast<std::uint32_t>(channels);
    }
    out.Name = std::to_string(rate) + " Hz, " + std::to_string(format.BitsPerSample) + " Bit, " + ChannelName(channels);
    return true;
}

TagEntry EncoderTag(CodecKind kind, std::uint16_t formatTag, const char* name) {
    TagEntry tag{formatTag, name, {}};
    for (const std::uint32_t rate : CodecRates)
        for (const int channels : {1, 2}) {
            FormatEntry entry;
            if (EncoderFormat(kind, formatTag, rate, channels, entry)) tag.Formats.push_back(std::move(entry));
        }
    return tag;
}

FormatEntry Mp3Format(std::uint32_t rate, int kbps, int channels) {
    WaveFormat format;
    format.FormatTag = FormatTagMpegLayer3;
    format.Channels = static_cast<std::uint16_t>(channels);
    format.SamplesPerSec = rate;
    // Bit rates count in thousands: 128 kbit/s is 128 * 1000 / 8 = 16000 bytes per second.
    format.AvgBytesPerSec = static_cast<std::uint32_t>(kbps) * 1000 / 8;
    format.BlockAlign = 1;
    format.BitsPerSample = 0;
    // The Layer III extra part: id (MPEG), padding flags (as the standard has it), the size of one frame,
    // one frame per block, codec delay (not stated).
    const std::uint32_t samplesPerFrame = rate >= 32000 ? 1152 : 576;
    // Six 16-bit values make up the 12 extra bytes, and their order is fixed. The padding flags
    // are one 32-bit field, written as two zero halves.
    Put16(format.Extra, 1);
    Put16(format.Extra, 0);
    Put16(format.Extra, 0);
    // The division rounds down to the length of a frame without padding: at 128 kbit/s and 44100
    // Hz, 1152 * 16000 / 44100 gives 417 bytes.
    Put16(format.Extra, samplesPerFrame * format.AvgBytesPerSec / rate);
    Put16(format.Extra, 1);
    Put16(format.Extra, 0);
    return {format, std::to_string(kbps) + " kBit/s, " + std::to_string(rate) + " Hz, " + ChannelName(channels)};
}

TagEntry Mp3Tag() {
    TagEntry tag{FormatTagMpegLayer3, "MPEG Layer-3", {}};
    auto add = [&tag](const auto& rates, const auto& bitRates) {
        for (const std::uint32_t rate : rates)
            for (const int kbps : bitRates)
                for (const int channels : {1, 2}) tag.Formats.push_back(Mp3Format(rate, kbps, channels));
    };
    // Each call adds 3 rates * 14 bit rates * 2 channel counts = 84 formats, 168 in all.
    add(Mpeg1Rates, Mpeg1BitRates);
    add(Mpeg2Rates, Mpeg2BitRates);
    return tag;
}

std::string LicenceText(const std::string& library) {
    return "Part of " QUORVEL_PRODUCT_NAME "; the encoding is done by " + library + " under its own licence.";
}

std::vector<DriverEntry> BuildDrivers() {
    const std::string codecLibrary = CodecLibraryVersion();
    const std::string mp3Library = mp3::LibraryText();
    const std::uint32_t codec = ACMDRIVERDETAILS_SUPPORTF_CODEC;
    std::vector<DriverEntry> drivers;
    auto add = [&drivers](CodecKind kind, std::string shortName, std::string longName, const std::string& library,
                          std::string features, std::uint32_t support, std::vector<TagEntry> tags) {
        DriverEntry d;
        // The id is taken before the push, so the first driver gets 1. Reordering the add calls
        // below changes the ids, and the product ids with them.
        d.Id = static_cast<std::uint32_t>(drivers.size() + 1);
        d.Kind = kind;
        d.ShortName = std::move(shortName);
        d.LongName = std::move(longName);
        d.Copyright = QUORVEL_PRODUCT_NAME " " QUORVEL_VERSION_TEXT ", encoding by " + library;
        d.Licensing = LicenceText(library);
        d.Features = std::move(features) + " by " + library + ".";
        d.Support = support;
        d.ProductId = static_cast<std::uint16_t>(d.Id);
        d.Tags = std::move(tags);
        drivers.push_back(std::move(d));
    };
    add(CodecKind::Pcm, "PCM", "PCM Converter", QUORVEL_PRODUCT_NAME, "Converts PCM between 8 and 16 bits per sample",
        ACMDRIVERDETAILS_SUPPORTF_CONVERTER, {PcmTag()});
    add(CodecKind::ImaAdpcm, "IMA ADPCM", "IMA ADPCM Codec", codecLibrary, "Encodes IMA ADPCM, 4 bits per sample",
        codec, {PcmTag(), EncoderTag(CodecKind::ImaAdpcm, FormatTagImaAdpcm, "IMA ADPCM")});
    add(CodecKind::MsAdpcm, "MS ADPCM", "MS ADPCM Codec", codecLibrary, "Encodes MS ADPCM, 4 bits per sample", codec,
        {PcmTag(), EncoderTag(CodecKind::MsAdpcm, FormatTagMsAdpcm, "MS ADPCM")});
    add(CodecKind::ALaw, "A-law", "G.711 A-law Codec", codecLibrary, "Encodes G.711 A-law, 8 bits per sample", codec,
        {PcmTag(), EncoderTag(CodecKind::ALaw, FormatTagALaw, "A-law")});
    // The two escaped bytes are the micro sign in UTF-8. The hyphen after them also ends the hex
    // escape, which would otherwise swallow a following hex digit.
    add(CodecKind::MuLaw, "\xC2\xB5-law", "G.711 \xC2\xB5-law Codec", codecLibrary,
        "Encodes G.711 \xC2\xB5-law, 8 bits per sample", codec,
        {PcmTag(), EncoderTag(CodecKind::MuLaw, FormatTagMuLaw, "\xC2\xB5-law")});
    add(CodecKind::MpegLayer3, "MPEG Layer-3", "MPEG Layer-3 Codec", mp3Library,
        "Encodes MPEG-1 and MPEG-2 Layer III, 8 to 320 kbit/s", codec, {PcmTag(), Mp3Tag()});
    return drivers;
}

}  // namespace

// Starts from the bare header size, so a tag without formats still reports a usable size.
std::uint32_t TagEntry::LargestFormatSize() const {
    std::size_t largest = WaveFormatSize;
    for (const auto& f : Formats) largest = std::max(largest, f.Format.StoredSize());
    return static_cast<std::uint32_t>(largest);
}

const std::vector<DriverEntry>& AcmDrivers() {
    // Built on first use, which is when the encoders are tried out. The list is never changed
    // afterwards, so references and pointers into it stay valid while the program runs.
    static const std::vector<DriverEntry> drivers = BuildDrivers();
    return drivers;
}

// Id 0 must be refused explicitly, since 0 - 1 would wrap round to a huge index. An id past the
// end also gives null.
const DriverEntry* FindAcmDriver(std::uint32_t id) {
    const auto& drivers = AcmDrivers();
    return id >= 1 && id <= drivers.size() ? &drivers[id - 1] : nullptr;
}

// These are FFmpeg's codec names. Kinds not encoded through it here, PCM and Layer III, give null.
const char* AvCodecName(CodecKind kind) {
    switch (kind) {
        case CodecKind::ImaAdpcm:
            return "adpcm_ima_wav";
        case CodecKind::MsAdpcm:
            return "adpcm_ms";
        case CodecKind::ALaw:
            return "pcm_alaw";
        case CodecKind::MuLaw:
            return "pcm_mulaw";
        default:
            return nullptr;
    }
}

// Packs major into the top byte, minor into the next and patch into the low 16 bits: 3.2.5 would
// be 0x03020005. A larger minor or patch number would spill into its neighbour.
std::uint32_t DriverVersion() {
    return (static_cast<std::uint32_t>(QUORVEL_VERSION_MAJOR) << 24) |
           (static_cast<std::uint32_t>(QUORVEL_VERSION_MINOR) << 16) | QUORVEL_VERSION_PATCH;
}

}  // namespace quorvel::av

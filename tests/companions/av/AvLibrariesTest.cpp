// The compression manager's catalogue and streams, and the WMA writer's format check, called directly.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "AcmInterface.h"
#include "WmaWriterInterface.h"
#include "os/Module.h"

namespace {

// The library as the suite sees it: loaded by name, entry points by name.
class AcmLibrary : public ::testing::Test {
protected:
    // A library that does not load fails fatally here, and gtest then skips the test body, so the
    // tests use module_ without checking it. TearDown still runs.
    void SetUp() override {
        module_ = quorvel::LoadModule("msacm32.dll");
        ASSERT_NE(module_, nullptr);
    }
    void TearDown() override { quorvel::UnloadModule(module_); }
    // The cast cannot check anything: Proc must be the type that belongs to the entry point called
    // name.
    template <typename Proc>
    Proc Get(const char* name) {
        return reinterpret_cast<Proc>(quorvel::ModuleSymbol(module_, name));
    }
    void* module_ = nullptr;
};

// Builds the 18-byte wave format header for 16-bit PCM. The block size and byte rate are derived
// from the arguments: 8000 Hz mono gives 2 bytes per block and 16000 bytes per second.
std::vector<uint8_t> Pcm16(uint32_t rate, uint16_t channels) {
    std::vector<uint8_t> f(18, 0);
    const uint32_t align = channels * 2u;
    // Header order: format tag, channels, sample rate, bytes per second, block size, bits per
    // sample. widths gives the byte size of the field at the same position, so the two arrays must
    // change together.
    const uint32_t fields[] = {1, channels, rate, rate * align, align, 16};
    const int widths[] = {2, 2, 4, 4, 2, 2};
    int at = 0;
    // Writes each field low byte first, so 44100 (0xAC44) becomes 44 AC 00 00. The widths add up
    // to 16; the last two bytes stay zero from the vector's construction and say that no extra
    // format data follows.
    for (int i = 0; i < 6; ++i)
        for (int b = 0; b < widths[i]; ++b) f[at++] = static_cast<uint8_t>(fields[i] >> (8 * b));
    return f;
}

// Every format every driver lists can be made from 16-bit PCM of its rate and channels, and each codec
// driver lists PCM first and its own tag second.
TEST_F(AcmLibrary, EveryListedFormatCanBeMade) {
    auto enumDrivers = Get<acmDriverEnumProc>("acmDriverEnum");
    auto open = Get<acmDriverOpenProc>("acmDriverOpen");
    auto close = Get<acmDriverCloseProc>("acmDriverClose");
    auto tagDetails = Get<acmFormatTagDetailsAProc>("acmFormatTagDetailsA");
    auto formatDetails = Get<acmFormatDetailsAProc>("acmFormatDetailsA");
    auto streamOpen = Get<acmStreamOpenProc>("acmStreamOpen");
    std::vector<HACMDRIVERID> ids;
    // The callback is a plain function pointer, so the lambda captures nothing and the vector's
    // address travels through the integer argument instead. Returning 1 asks for the next driver.
    ASSERT_EQ(enumDrivers(
                  [](HACMDRIVERID id, uintptr_t list, uint32_t) -> int32_t {
                      reinterpret_cast<std::vector<HACMDRIVERID>*>(list)->push_back(id);
                      return 1;
                  },
                  reinterpret_cast<uintptr_t>(&ids), 0),
              0u);
    ASSERT_EQ(ids.size(), 6u);
    // Matched to ids by position, so the order in which the drivers are enumerated is checked as
    // well as their number.
    const uint32_t ownTags[] = {1, 0x11, 2, 6, 7, 85};
    for (std::size_t d = 0; d < ids.size(); ++d) {
        HACMDRIVER driver = 0;
        ASSERT_EQ(open(&driver, ids[d], 0), 0u);
        ACMFORMATTAGDETAILSA tag{};
        tag.cbStruct = sizeof tag;
        // The first driver's own tag is PCM and sits at index 0; the others have PCM at 0 and
        // their own tag at 1.
        tag.dwFormatTagIndex = d == 0 ? 0 : 1;
        ASSERT_EQ(tagDetails(driver, &tag, ACM_FORMATTAGDETAILSF_INDEX), 0u);
        EXPECT_EQ(tag.dwFormatTag, ownTags[d]);
        EXPECT_GT(tag.cStandardFormats, 0u);
        // Two tags occupy indexes 0 and 1, so 2 must be refused. The refused query must also leave
        // cStandardFormats as the earlier one set it, because the format loop below compares
        // against it.
        tag.dwFormatTagIndex = 2;
        EXPECT_EQ(tagDetails(driver, &tag, ACM_FORMATTAGDETAILSF_INDEX), static_cast<uint32_t>(ACMERR_NOTPOSSIBLE));
        std::vector<uint8_t> area(274);
        // Has no upper bound of its own: the first refused index ends the loop, and that index
        // equals the number of formats listed. With a count of 4, indexes 0 to 3 succeed and 4 is
        // refused.
        for (uint32_t i = 0;; ++i) {
            ACMFORMATDETAILSA f{};
            f.cbStruct = sizeof f;
            f.dwFormatTag = ownTags[d];
            f.dwFormatIndex = i;
            f.pwfx = area.data();
            f.cbwfx = static_cast<uint32_t>(area.size());
            if (formatDetails(driver, &f, ACM_FORMATDETAILSF_INDEX) != 0) {
                EXPECT_EQ(i, ownTags[d] == 1 ? 20u : tag.cStandardFormats) << f.szFormat;
                break;
            }
            // Reads the channels from bytes 2 and 3 and the rate from bytes 4 to 7, low byte
            // first. The top byte is widened to unsigned before the shift, since shifting it as an
            // int could reach the sign bit.
            const uint16_t channels = static_cast<uint16_t>(area[2] | area[3] << 8);
            const uint32_t rate = area[4] | area[5] << 8 | area[6] << 16 | static_cast<uint32_t>(area[7]) << 24;
            const auto source = Pcm16(rate, channels);
            // A query asks whether the conversion is possible and opens nothing, so the stream
            // pointer may be null and no stream is left to keep the driver busy at close.
            EXPECT_EQ(streamOpen(nullptr, driver, source.data(), area.data(), nullptr, 0, 0, ACM_STREAMOPENF_QUERY), 0u)
                << f.szFormat;
        }
        EXPECT_EQ(close(driver, 0), 0u);
    }
}

// A stream converts only the whole blocks the destination has room for; the end pads the last block.
TEST_F(AcmLibrary, StreamTakesWhatFitsAndPadsTheEnd) {
    auto open = Get<acmDriverOpenProc>("acmDriverOpen");
    auto close = Get<acmDriverCloseProc>("acmDriverClose");
    auto formatDetails = Get<acmFormatDetailsAProc>("acmFormatDetailsA");
    auto streamOpen = Get<acmStreamOpenProc>("acmStreamOpen");
    auto prepare = Get<acmStreamPrepareHeaderProc>("acmStreamPrepareHeader");
    auto convert = Get<acmStreamConvertProc>("acmStreamConvert");
    auto unprepare = Get<acmStreamUnprepareHeaderProc>("acmStreamUnprepareHeader");
    auto streamClose = Get<acmStreamCloseProc>("acmStreamClose");
    HACMDRIVER driver = 0;
    ASSERT_EQ(open(&driver, 2, 0), 0u);  // IMA ADPCM
    std::vector<uint8_t> area(274);
    ACMFORMATDETAILSA f{};
    f.cbStruct = sizeof f;
    f.dwFormatTag = 0x11;
    f.dwFormatIndex = 0;  // 8000 Hz mono: 256-byte blocks of 505 samples
    f.pwfx = area.data();
    f.cbwfx = static_cast<uint32_t>(area.size());
    ASSERT_EQ(formatDetails(driver, &f, ACM_FORMATDETAILSF_INDEX), 0u);
    const uint32_t blockAlign = area[12] | area[13] << 8;
    // The first codec field after the 18-byte header. In mono IMA ADPCM a 4-byte block header
    // carries one sample and the other 252 bytes carry two each: 1 + 504 = 505.
    const uint32_t samplesPerBlock = area[18] | area[19] << 8;
    ASSERT_EQ(blockAlign, 256u);
    ASSERT_EQ(samplesPerBlock, 505u);
    const auto source = Pcm16(8000, 1);
    HACMSTREAM stream = 0;
    ASSERT_EQ(streamOpen(&stream, driver, source.data(), area.data(), nullptr, 0, 0, 0), 0u);
    // The refused close must leave the driver open, since the conversions below still go through
    // it.
    EXPECT_EQ(close(driver, 0), static_cast<uint32_t>(ACMERR_BUSY)) << "a driver with an open stream stays open";

    // 1615 samples, or 3230 bytes: three whole blocks and 100 samples over. The 1000 bytes of
    // output have room for the three blocks (768 bytes) that a pass could need.
    std::vector<uint8_t> pcm(2 * (3 * samplesPerBlock + 100), 0x10), out(1000);
    ACMSTREAMHEADER h{};
    h.cbStruct = sizeof h;
    h.pbSrc = pcm.data();
    h.cbSrcLength = static_cast<uint32_t>(pcm.size());
    h.pbDst = out.data();
    h.cbDstLength = 2 * blockAlign;  // room for two of the three whole blocks
    ASSERT_EQ(prepare(stream, &h, 0), 0u);
    ASSERT_EQ(convert(stream, &h, ACM_STREAMCONVERTF_BLOCKALIGN), 0u);
    EXPECT_TRUE(h.fdwStatus & ACMSTREAMHEADER_STATUSF_DONE);
    // Two blocks of 505 two-byte samples are 2020 bytes of input, and they fill the 512 bytes
    // offered.
    EXPECT_EQ(h.cbSrcLengthUsed, 2 * 2 * samplesPerBlock);
    EXPECT_EQ(h.cbDstLengthUsed, 2 * blockAlign);
    // The rest, at the end: one whole block and one padded.
    h.pbSrc = pcm.data() + h.cbSrcLengthUsed;
    // 1210 bytes remain, which is 605 samples: 505 for a whole block and 100 for the padded one.
    // The header is still prepared from the first pass, and its output starts again at the front
    // of out.
    h.cbSrcLength = static_cast<uint32_t>(pcm.size()) - h.cbSrcLengthUsed;
    h.cbDstLength = static_cast<uint32_t>(out.size());
    ASSERT_EQ(convert(stream, &h, ACM_STREAMCONVERTF_END), 0u);
    EXPECT_EQ(h.cbSrcLengthUsed, h.cbSrcLength);
    EXPECT_EQ(h.cbDstLengthUsed, 2 * blockAlign);
    EXPECT_EQ(unprepare(stream, &h, 0), 0u);
    EXPECT_EQ(convert(stream, &h, 0), static_cast<uint32_t>(ACMERR_UNPREPARED));
    // The stream goes first; the close that was refused as busy then succeeds.
    EXPECT_EQ(streamClose(stream, 0), 0u);
    EXPECT_EQ(close(driver, 0), 0u);
    // A conversion the driver cannot make: IMA ADPCM at another rate than the source's.
    ASSERT_EQ(open(&driver, 2, 0), 0u);
    const auto other = Pcm16(44100, 1);
    // area still holds the 8000 Hz format found above, so this asks for a change of rate together
    // with the encoding.
    EXPECT_EQ(streamOpen(&stream, driver, other.data(), area.data(), nullptr, 0, 0, 0),
              static_cast<uint32_t>(ACMERR_NOTPOSSIBLE));
    EXPECT_EQ(close(driver, 0), 0u);
}

// The options page asks the writer which outputs it can encode.
TEST(WmaWriterLibrary, TellsWhichOutputsItCanEncode) {
    void* module = quorvel::LoadModule("wmaudsdk.dll");
    ASSERT_NE(module, nullptr);
    auto check =
        reinterpret_cast<WMAudioCheckOutputFormatProc>(quorvel::ModuleSymbol(module, "WMAudioCheckOutputFormat"));
    auto version = reinterpret_cast<WMAudioVersionTextProc>(quorvel::ModuleSymbol(module, "WMAudioVersionText"));
    ASSERT_TRUE(check && version);
    EXPECT_EQ(check(128000, 44100, 2), WMAUDIO_OK);
    EXPECT_EQ(check(24000, 8000, 1), WMAUDIO_OK);
    // These rates are refused at 44100 Hz mono although 24000 passes at 8000 Hz, so the answer
    // depends on the bit rate and sample rate together.
    for (const int32_t low : {5000, 16000, 22000})
        EXPECT_EQ(check(low, 44100, 1), WMAUDIO_E_FORMAT_NOT_ENCODABLE) << low;
    EXPECT_EQ(check(128000, 44100, 3), WMAUDIO_E_FORMAT_NOT_ENCODABLE);
    EXPECT_NE(std::strstr(version(), "libavcodec"), nullptr) << version();
    // Unloaded last, because check and version point into the module.
    quorvel::UnloadModule(module);
}

}  // namespace

// The encoder settings made for encoding while ripping, from the options of each encoder, and the tear-down
// that gives back only an options block of its own.
#include <gtest/gtest.h>

#include "cd/rip/OnTheFly.h"
#include "foundation/ProgramSettings.h"
#include "os/ByteReader.h"

namespace quorvel {
namespace {

// One row of the table: the first four fields go in as LAME options, the last three are what the
// settings must come out as.
struct LameCase {
    const char* pan;
    int bitRate;
    bool vbr;
    int higher;
    int channels;
    int mode;
    int rate;
};

TEST(OnTheFlySettings, LameChannelsModeAndRate) {
    // With two channels, Auto gives mode 2 at 320000, mode 0 at 256000 and mode 1 at 128000. The
    // rows with rate 0 leave the output rate at 0. Of the two VBR rows, only the one with a higher
    // bit rate of 24000 gets a rate of 24000.
    const LameCase cases[] = {
        {"Auto", 320000, false, 0, 2, 2, 44100},        {"Auto", 256000, false, 0, 2, 0, 44100},
        {"Auto", 128000, false, 0, 2, 1, 44100},        {"Mono", 64000, false, 0, 1, 3, 44100},
        {"Joint Stereo", 16000, false, 0, 2, 1, 24000}, {"Dual", 144000, false, 0, 2, 2, 24000},
        {"Stereo", 100000, false, 0, 2, 0, 0},          {"Stereo", 32000, true, 0, 2, 0, 0},
        {"Stereo", 32000, true, 24000, 2, 0, 24000},
    };
    for (const LameCase& c : cases) {
        SCOPED_TRACE(std::string(c.pan) + " " + std::to_string(c.bitRate));
        // AppSettings is shared by the whole program, so each row starts from the defaults and
        // differs only in the five values set below.
        AppSettings = ProgramSettings{};
        LameDLLSettings& l = AppSettings.Compression.LameDLL;
        l.Pan = QString::fromLatin1(c.pan);
        l.BitRate = c.bitRate;
        l.VBR = c.vbr;
        l.HigherBitRate = c.higher;
        l.VBRLevel = 4;
        EncoderSettings s{};
        OnTheFlyState state;
        BuildLameSettings(s, state);
        EXPECT_EQ(s.OutputChannels, c.channels);
        EXPECT_EQ(s.ChannelMode, c.mode);
        EXPECT_EQ(s.OutputRate, c.rate);
        // For LAME this number is the address of an options block. It is read through a pointer
        // next, so a 0 has to end the test here.
        ASSERT_NE(s.Options, 0);
        const auto* o = reinterpret_cast<const EncoderOptions*>(s.Options);
        // A VBR row without a higher bit rate falls back to a maximum of 320000. A constant rate
        // leaves the maximum at 0.
        EXPECT_EQ(o->MaxBitrate, c.vbr ? (c.higher ? c.higher : 320000) : 0);
        EXPECT_EQ(s.VBRQuality, c.vbr ? 4 : 0);
        EXPECT_EQ(s.Bitrate, c.vbr ? 32000 : c.bitRate);
        // The output format is read back as little-endian bytes: a two-byte tag, a two-byte
        // channel count and a four-byte rate, the last two agreeing with the fields checked above.
        ByteReader out(s.OutputFormat, 18);
        EXPECT_EQ(out.U16LE(), 1);
        EXPECT_EQ(out.U16LE(), c.channels);
        EXPECT_EQ(out.U32LE(), static_cast<std::uint32_t>(c.rate));
        OnTheFlyTearDown(s, TagInfo{}, state, false);
        EXPECT_EQ(s.Options, 0);
        EXPECT_EQ(state.OptionsBlock, nullptr);
    }
}

// The LAME section is filled with values that disagree. Reading it by mistake would give two
// channels and 48000 instead of one channel and 44100, the rate expected for a Vorbis Sampling of
// 0.
TEST(OnTheFlySettings, VorbisUsesItsOwnSection) {
    AppSettings = ProgramSettings{};
    AppSettings.Compression.LameDLL.Pan = QStringLiteral("Stereo");
    AppSettings.Compression.LameDLL.Sampling = 48000;
    AppSettings.Compression.VorbisDLL.Pan = QStringLiteral("Mono");
    AppSettings.Compression.VorbisDLL.Sampling = 0;
    AppSettings.Compression.VorbisDLL.VBRLevel = 3;
    EncoderSettings s{};
    BuildVorbisSettings(s);
    EXPECT_EQ(s.OutputChannels, 1);
    EXPECT_EQ(s.OutputRate, 44100);
    EXPECT_EQ(s.VBRQuality, 3);
    EXPECT_EQ(s.Options, 0);
}

TEST(OnTheFlySettings, TearDownLeavesTheAcmNumberAlone) {
    AppSettings = ProgramSettings{};
    AppSettings.Compression.ACM.FormatTag = 2;  // already resolved: no codec is looked for
    // The third number returns as the output rate and the fourth, bytes per second, as the bit
    // rate: 11025 * 8 = 88200.
    AppSettings.Compression.ACM.WaveFormat = {2, 1, 22050, 11025, 512, 4, 32};
    AppSettings.Compression.ACM.Quality = 1;
    AppSettings.Compression.ACM.Extension = QStringLiteral("wav");
    EncoderSettings s{};
    BuildACMSettings(s);
    EXPECT_EQ(s.Options, 1);
    EXPECT_EQ(s.ChannelMode, 1);
    EXPECT_EQ(s.Bitrate, 11025 * 8);
    EXPECT_EQ(s.OutputRate, 22050);
    // This state never received an options block, so the tear-down has to go by the state and not
    // by Options being other than 0.
    OnTheFlyState state;
    OnTheFlyTearDown(s, TagInfo{}, state, false);  // freeing the number 1 would crash here
    EXPECT_EQ(s.Options, 1);
}

}  // namespace
}  // namespace quorvel

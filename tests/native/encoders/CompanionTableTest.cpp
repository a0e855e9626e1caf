// Every encoder companion, through its plug-in or its command line, judged by ffprobe, ffmpeg, mp3val,
// ogginfo and mutagen: the codec, rate, channels, mode and bit rate asked for, the length, and the decoded
// signal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "EncoderJudge.h"
#include "PlugInRun.h"

using namespace encoderjudge;

namespace {

// Encodes the same generated sine with each of six encoders and checks the resulting file with
// outside tools. Four are driven as plug-ins through RunPlugIn; the other two are command-line
// programs that read a WAV file written for them. Both ways meet again at the finished file, which
// is probed, checked for health and decoded in the same steps. Tags are checked on Vorbis files,
// frame headers on MP3 files.
constexpr double kSeconds = 3.0;
constexpr double kTone = 1000.0;

// L3Enc and Mp3Enc are the command-line programs; the rest are plug-ins.
enum class Via { Blade, Lame, Vorbis, Xing, L3Enc, Mp3Enc };

struct Row {
    const char* Name;
    Via Route;
    int InRate, InChannels, InBits;
    int OutRate, OutChannels, Mode;  // Mode: the MPEG channel mode expected in the frames, -1 for Vorbis
    // Above 0 it must match ffprobe's figure exactly; 0 skips that check.
    int Bitrate;                     // bit/s; 0 for VBR and Vorbis
    // For MP3 rows a value above 0 also means that the file must begin with a VBR header frame.
    int VBRQuality;
    std::string Arguments;  // command-line rows: the template's options
};

// Mode follows from the options: Mp3EncNoJointStereo passes -no-is and expects 0, while L3EncCrc
// does not and expects joint stereo, 1. Mono output is 3 throughout.
const Row kRows[] = {
    {"BladeStereo", Via::Blade, 44100, 2, 16, 44100, 2, 0, 128000, 0, ""},
    {"BladeDualChannel", Via::Blade, 48000, 2, 16, 48000, 2, 2, 320000, 0, ""},
    {"BladeMono8BitResampled", Via::Blade, 22050, 1, 8, 32000, 1, 3, 64000, 0, ""},
    {"LameJointStereoMpeg2", Via::Lame, 44100, 2, 16, 22050, 2, 1, 64000, 0, ""},
    {"LameDownMixToMono", Via::Lame, 48000, 2, 16, 48000, 1, 3, 96000, 0, ""},
    {"LameVbr", Via::Lame, 44100, 2, 16, 44100, 2, 1, 0, 3, ""},
    {"VorbisStereoBest", Via::Vorbis, 44100, 2, 16, 44100, 2, -1, 0, 1, ""},
    {"VorbisMono8Bit", Via::Vorbis, 22050, 1, 8, 22050, 1, -1, 0, 5, ""},
    {"VorbisResampled", Via::Vorbis, 48000, 2, 16, 44100, 2, -1, 0, 10, ""},
    {"XingStereo", Via::Xing, 44100, 2, 16, 44100, 2, 0, 128000, 0, ""},
    {"XingVbrMono8BitResampled", Via::Xing, 22050, 1, 8, 16000, 1, 3, 0, 8, ""},
    {"L3EncCrc", Via::L3Enc, 44100, 2, 16, 44100, 2, 1, 128000, 0, "-br 128000 -crc -hq"},
    {"L3EncDownMix", Via::L3Enc, 32000, 2, 16, 32000, 1, 3, 64000, 0, "-br 64000 -dm"},
    {"Mp3EncMono8BitResampled", Via::Mp3Enc, 22050, 1, 8, 16000, 1, 3, 48000, 0, "-br 48000 -qual 9 -esr 16000"},
    {"Mp3EncNoJointStereo", Via::Mp3Enc, 44100, 2, 16, 44100, 2, 0, 192000, 0, "-br 192000 -crc -qual 5 -no-is"},
};

// The programs are taken from the build tree, not from the search path, so the ones just built are
// tested.
std::string Tool(const char* name) { return BuildDir() + "/libexec/quorvel/" + name; }

class CompanionTable : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override {
        // The name holds only the process id, so rows run in one process use the same path one
        // after the other; TearDown empties it in between.
        dir_ = std::filesystem::temp_directory_path() / ("quorvel-enc-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_P(CompanionTable, OutputIsWhatWasAskedFor) {
    const Row& row = GetParam();
    const bool vorbis = row.Route == Via::Vorbis;
    const std::string out = (dir_ / (std::string(row.Name) + (vorbis ? ".ogg" : ".mp3"))).string();
    const auto pcm = SinePcm(row.InRate, row.InChannels, row.InBits, kSeconds, kTone);

    if (row.Route == Via::L3Enc || row.Route == Via::Mp3Enc) {
        const std::string wav = (dir_ / "input.wav").string();
        // The programs take a file, not blocks of PCM, so the sine gets a WAV header first.
        ASSERT_TRUE(WriteWav(wav, pcm, row.InRate, row.InChannels, row.InBits));
        const std::string command =
            row.Route == Via::L3Enc
                ? Quote(Tool("l3enc")) + " " + Quote(wav) + " " + Quote(out) + " " + row.Arguments
                : Quote(Tool("mp3enc")) + " -if " + Quote(wav) + " -of " + Quote(out) + " " + row.Arguments;
        const CommandResult r = RunCommand(command);
        ASSERT_EQ(r.Exit, 0) << r.Output;
        // RunCommand joins standard output and standard error, so the progress text is found on
        // either.
        EXPECT_NE(r.Output.find("frame "), std::string::npos) << "no frame counter";
        EXPECT_NE(r.Output.find(" of "), std::string::npos);
    } else {
        PlugInJob job;
        job.Init = row.Route == Via::Blade    ? BladePlugInInit
                   : row.Route == Via::Lame   ? LamePlugInInit
                   : row.Route == Via::Vorbis ? VorbisPlugInInit
                                              : XingPlugInInit;
        job.Output = out;
        job.InputRate = row.InRate;
        job.InputChannels = row.InChannels;
        job.InputBits = row.InBits;
        job.OutputRate = row.OutRate;
        job.OutputChannels = row.OutChannels;
        // The -1 of the Vorbis rows means no MPEG mode to expect and is not passed on; the job
        // gets 0.
        job.ChannelMode = row.Mode < 0 ? 0 : row.Mode;
        // VBR and Vorbis rows have no bit rate of their own, so the job carries 32000 in place of
        // 0.
        job.Bitrate = row.Bitrate > 0 ? row.Bitrate : 32000;
        job.VBRQuality = row.VBRQuality;
        job.Options.MaxBitrate = 320000;
        // Characters outside ASCII, some of them outside Latin-1, show whether the text reaches
        // the Vorbis comments as UTF-8.
        job.Title = "Grüße – 東京";
        job.Album = "Ælbum";
        job.Artist = "Björk";
        const PlugInOutcome o = RunPlugIn(job, pcm);
        ASSERT_TRUE(o.Ok()) << o.Init << " " << o.SetUp << " " << o.Start << " " << o.FirstBlockFailure << " "
                            << o.DeInit;
        // The answers add up to the file, apart from what the finish and a VBR header wrote.
        EXPECT_LE(o.Written, static_cast<long long>(std::filesystem::file_size(out)));
    }

    // The length check further down allows 0.12 s for MP3. A frame lasts 1152 / 44100 = 26 ms at
    // 44100 Hz and 576 / 16000 = 36 ms at 16000 Hz, so that is between three and five frames.
    const StreamFacts facts = Probe(out);
    EXPECT_EQ(facts.Codec, vorbis ? "vorbis" : "mp3");
    EXPECT_EQ(facts.SampleRate, row.OutRate);
    EXPECT_EQ(facts.Channels, row.OutChannels);
    if (row.Bitrate > 0) {
        EXPECT_EQ(facts.BitRate, row.Bitrate);
    }
    // Within the codec's padding: a few MP3 frames, a Vorbis block.
    EXPECT_NEAR(facts.Duration, kSeconds, vorbis ? 0.05 : 0.12);

    const auto file = ReadFile(out);
    if (vorbis) {
        EXPECT_EQ(OgginfoProblems(out), "");
        EXPECT_EQ(VorbisComment(out, "title"), "Grüße – 東京");
        EXPECT_EQ(VorbisComment(out, "album"), "Ælbum");
        EXPECT_EQ(VorbisComment(out, "artist"), "Björk");
    } else {
        EXPECT_EQ(Mp3valProblems(out), "");
        // Mp3Frame steps over a VBR header frame, so the mode and CRC bits come from a frame with
        // audio.
        const Mp3FrameFacts frame = Mp3Frame(file);
        ASSERT_TRUE(frame.Found);
        EXPECT_EQ(frame.Mode, row.Mode);
        // Works both ways: LameVbr must start with the header frame, and a constant bit rate file
        // must not.
        EXPECT_EQ(frame.VbrHeaderFrame, row.VBRQuality > 0 && row.Route != Via::Vorbis);
        if (row.Arguments.find("-crc") != std::string::npos) {
            EXPECT_TRUE(frame.Crc);
        }
    }

    const SignalVerdict signal = JudgeSignal(out, row.OutRate);
    EXPECT_NEAR(signal.Frequency, kTone, 10);
    // A quarter of 0.354, rounded up. Down-mixed rows keep the same level because both input
    // channels carry the same sine and their average equals either one.
    EXPECT_NEAR(signal.Level, 0.354, 0.09);
}

// The row's name becomes the test's suffix and, in the test, the output's file name, so it has to
// be unique and plain.
INSTANTIATE_TEST_SUITE_P(Encoders, CompanionTable, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& param) { return std::string(param.param.Name); });

}  // namespace

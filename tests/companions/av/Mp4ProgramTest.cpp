// The mp4 program as the suite starts it, with either command template, judged by ffprobe and ffmpeg; its
// banner as the suite reads it from the program file; and its failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "EncoderJudge.h"
#include "os/Module.h"

using namespace encoderjudge;

namespace {

constexpr double kSeconds = 3.0;
constexpr double kTone = 1000.0;
constexpr int kAacFrame = 1024;

// The build tree's program: the tests live in its tests/ folder.
std::string Program() { return quorvel::ExecutableFolder() + "/../libexec/quorvel/mp4"; }

class Mp4Program : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("quorvel-mp4-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::string Wav(int rate, int channels, int bits) {
        const std::string path = Path("in.wav");
        EXPECT_TRUE(WriteWav(path, SinePcm(rate, channels, bits, kSeconds, kTone), rate, channels, bits));
        return path;
    }
    std::filesystem::path dir_;
};

struct Row {
    const char* Name;
    int Rate, Channels, Bits;
    const char* Before;  // the template up to the input
    int BitRate;
    const char* Profile;
};

// The two AAC templates the suite builds (older and newer encoder versions).
const Row kRows[] = {
    {"RawTemplateStereo", 44100, 2, 16, "-m tf -r 128000 -c -aac_raw -vr -eo .wav", 128000, "LC"},
    {"MainTemplate", 44100, 2, 16, "-ni -eb .aac -r 96000 -c \"-main\" -eo .wav", 96000, "Main"},
    {"RawTemplateMono8Bit", 22050, 1, 8, "-m tf -r 48000 -c -aac_raw -vr -eo .wav", 48000, "LC"},
};

TEST_F(Mp4Program, WritesTheAacAskedFor) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.Name);
        const std::string out = Path(std::string(row.Name) + ".aac");
        const CommandResult r = RunCommand(Quote(Program()) + " " + row.Before + " " +
                                           Quote(Wav(row.Rate, row.Channels, row.Bits)) + " -o " + Quote(out));
        ASSERT_EQ(r.Exit, 0) << r.Output;
        EXPECT_NE(r.Output.find("libavcodec"), std::string::npos) << "the banner names the library doing the work";
        // The frame counter as the suite parses it: "frame X of Y", ending at the last frame.
        const auto last = r.Output.rfind("frame ");
        ASSERT_NE(last, std::string::npos) << r.Output;
        const long x = std::atol(r.Output.c_str() + last + 6);
        const auto of = r.Output.find("of", last);
        ASSERT_NE(of, std::string::npos);
        EXPECT_EQ(x, std::atol(r.Output.c_str() + of + 3));

        const StreamFacts f = Probe(out);
        EXPECT_EQ(f.Codec, "aac");
        EXPECT_EQ(f.SampleRate, row.Rate);
        EXPECT_EQ(f.Channels, row.Channels);
        const CommandResult profile =
            RunCommand("ffprobe -v error -show_entries stream=profile -of csv=p=0 " + Quote(out));
        EXPECT_EQ(profile.Output.substr(0, profile.Output.find('\n')), row.Profile);
        const SignalVerdict v = JudgeSignal(out, row.Rate);
        EXPECT_NEAR(static_cast<double>(v.Samples), kSeconds * row.Rate, 3 * kAacFrame);
        EXPECT_NEAR(v.Frequency, kTone, 10);
        EXPECT_NEAR(v.Level, 0.354, 0.354 / 4);
        // ADTS carries no bit rate of its own: judge it from the size.
        const double bitRate = static_cast<double>(std::filesystem::file_size(out)) * 8 / kSeconds;
        EXPECT_NEAR(bitRate, row.BitRate, row.BitRate * 0.2);
    }
}

// The suite reads the version from the program file: the text after the banner's "Version " up to a blank.
TEST_F(Mp4Program, BannerCanBeReadFromTheFile) {
    const auto bytes = ReadFile(Program());
    const std::string file(bytes.begin(), bytes.end());
    const std::string start = "PsyTEL(R) MPEG-4 Command Line Encoder\nVersion ";
    const auto at = file.find(start);
    ASSERT_NE(at, std::string::npos);
    const auto from = at + start.size();
    const std::string version = file.substr(from, file.find(' ', from) - from);
    EXPECT_EQ(version, "1.0.136");
    EXPECT_LT(version.size(), 41u);
}

TEST_F(Mp4Program, FailuresExitNonZero) {
    const std::string wav = Wav(44100, 2, 16);
    struct Case {
        const char* Name;
        std::string Arguments;
        const char* Says;
    } cases[] = {
        {"TwinVq", "-m tf -r 96000 -c -qc_ntt -vr -eo .wav " + Quote(wav) + " -o " + Quote(Path("o.mp4")), "TwinVQ"},
        {"FullDisk", "-m tf -r 96000 -c -aac_raw " + Quote(wav) + " -o /dev/full", "/dev/full"},
        {"MissingInput", "-r 96000 " + Quote(Path("missing.wav")) + " -o " + Quote(Path("o.aac")), "missing.wav"},
        {"NoWave", "-r 96000 " + Quote(Program()) + " -o " + Quote(Path("o.aac")), "no WAVE"},
        {"UnknownOption", "-r 96000 -zz " + Quote(wav) + " -o " + Quote(Path("o.aac")), "-zz"},
    };
    for (const Case& c : cases) {
        const CommandResult r = RunCommand(Quote(Program()) + " " + c.Arguments);
        EXPECT_NE(r.Exit, 0) << c.Name;
        EXPECT_NE(r.Output.find(c.Says), std::string::npos) << c.Name << ": " << r.Output;
    }
    EXPECT_FALSE(std::filesystem::exists(Path("o.aac")));
    EXPECT_FALSE(std::filesystem::exists(Path("o.mp4")));
}

}  // namespace

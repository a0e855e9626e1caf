// The ways an encoding fails: a full disk, input the chain cannot convert, a missing library. Each is a
// failure answer, never a success, and leaves no file under the output's name.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "EncoderJudge.h"
#include "PlugInRun.h"

using namespace encoderjudge;

namespace {

struct Family {
    const char* Name;
    PlugInInitProc Init;
};
const Family kFamilies[] = {
    {"Blade", BladePlugInInit}, {"Lame", LamePlugInInit}, {"Vorbis", VorbisPlugInInit}, {"Xing", XingPlugInInit}};

PlugInJob JobFor(const Family& family, const std::string& output) {
    PlugInJob job;
    job.Init = family.Init;
    job.Output = output;
    job.VBRQuality = family.Init == VorbisPlugInInit ? 5 : 0;
    return job;
}

class PlugInFailure : public ::testing::TestWithParam<Family> {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("quorvel-encfail-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_P(PlugInFailure, FullDiskIsAFailure) {
    const PlugInOutcome o = RunPlugIn(JobFor(GetParam(), "/dev/full"), SinePcm(44100, 2, 16, 3, 440));
    ASSERT_EQ(o.Init, 0);
    EXPECT_FALSE(o.FirstBlockFailure == 0 && o.DeInit == 0) << "a write to a full disk was reported as success";
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST_P(PlugInFailure, UnconvertibleInputIsRefusedWithoutAFile) {
    struct Input {
        int Bits, Channels;
    };
    for (const Input in : {Input{24, 2}, Input{32, 2}, Input{16, 3}}) {
        const std::string out = (dir_ / "refused.out").string();
        PlugInJob job = JobFor(GetParam(), out);
        job.InputBits = in.Bits;
        job.InputChannels = in.Channels;
        const PlugInOutcome o = RunPlugIn(job, SinePcm(44100, in.Channels, in.Bits, 1, 440));
        EXPECT_EQ(o.SetUp, KORVANE_E_FAIL) << in.Bits << " bits, " << in.Channels << " channels";
        EXPECT_FALSE(std::filesystem::exists(out));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 0) << "a temporary file was left";
    }
}

TEST_P(PlugInFailure, NothingAppearsUnderTheNameBeforeTheEnd) {
    const std::string out = (dir_ / "growing.out").string();
    PlugInJob job = JobFor(GetParam(), out);
    EncoderOptions options{};
    EncoderSettings s = SettingsFor(job, &options);
    PlugInOperations ops{};
    PlugInInstance slot = nullptr;
    ASSERT_EQ(job.Init(&ops, &slot, &s), 0);
    ASSERT_EQ(ops.SetUp(&slot, nullptr), 0);  // works on the instance copy
    ASSERT_EQ(ops.StartEncode(&slot, nullptr), 0);
    const auto pcm = SinePcm(44100, 2, 16, 2, 440);
    EXPECT_GE(ops.EncodeBlock(&slot, pcm.data(), static_cast<int32_t>(pcm.size()), nullptr), 0);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(ops.DeInit(&slot, nullptr), 0);
    EXPECT_EQ(slot, nullptr);
    EXPECT_TRUE(std::filesystem::exists(out));
    PlugInOperations unused{};
    EXPECT_EQ(XingPlugInDeInit(&unused, &slot), 0);  // the slot is already empty
}

INSTANTIATE_TEST_SUITE_P(Families, PlugInFailure, ::testing::ValuesIn(kFamilies),
                         [](const ::testing::TestParamInfo<Family>& param) { return std::string(param.param.Name); });

TEST(CommandLineFailure, FullDiskAndBadInputExitNonZero) {
    const std::string tools = BuildDir() + "/libexec/quorvel/";
    const std::string dir = std::filesystem::temp_directory_path() / ("quorvel-cli-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string wav = dir + "/in.wav";
    ASSERT_TRUE(WriteWav(wav, SinePcm(44100, 2, 16, 2, 440), 44100, 2, 16));
    const std::string wide = dir + "/wide.wav";
    ASSERT_TRUE(WriteWav(wide, SinePcm(44100, 2, 24, 1, 440), 44100, 2, 24));
    for (const std::string& command :
         {tools + "l3enc " + Quote(wav) + " /dev/full -br 128000",
          tools + "mp3enc -if " + Quote(wav) + " -of /dev/full",
          tools + "l3enc " + Quote(wide) + " " + Quote(dir + "/x.mp3"), tools + "l3enc " + Quote(wav),
          tools + "mp3enc -if " + Quote(dir + "/missing.wav") + " -of " + Quote(dir + "/y.mp3")}) {
        EXPECT_NE(RunCommand(command).Exit, 0) << command;
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/x.mp3"));
    std::filesystem::remove_all(dir);
}

TEST(PlugInContract, NamesTestsAndVersions) {
    EXPECT_EQ(QuorvelGetPlugInIniter("LameDLL"), LamePlugInInit);
    EXPECT_EQ(QuorvelGetPlugInIniter("BladeDLL"), BladePlugInInit);
    EXPECT_EQ(QuorvelGetPlugInIniter("VorbisDLL"), VorbisPlugInInit);
    EXPECT_EQ(QuorvelGetPlugInIniter("XingMP3"), XingPlugInInit);
    EXPECT_EQ(QuorvelGetPlugInIniter("lamedll"), nullptr);
    EXPECT_EQ(QuorvelGetPlugInIniter("GogoDLL"), nullptr);

    const std::string lib = BuildDir() + "/lib/quorvel/";
    EXPECT_EQ(Korvane_TestPlugIn((lib + "libKorvaneACM.so").c_str(), 0), KORVANE_TRUE);
    EXPECT_EQ(Korvane_TestPlugIn((lib + "lame_enc.so").c_str(), 0), KORVANE_FALSE);
    EXPECT_EQ(Korvane_TestPlugIn((lib + "no_such.so").c_str(), 0), KORVANE_FALSE);
    EXPECT_EQ(Korvane_TestPlugIn(nullptr, 2), KORVANE_TRUE);
    EXPECT_EQ(Korvane_TestPlugIn(nullptr, 7), KORVANE_TRUE);

    EncoderVersion v{};
    ASSERT_EQ(LameVersion(&v), 0);
    EXPECT_EQ(v.MajorVersion, 3);
    EXPECT_GE(v.MinorVersion, 50);  // the options page offers the MPEG-2 rates from engine 3.50 on
    ASSERT_EQ(BladeVersion(&v), 0);
    EXPECT_GE(v.DLLMajorVersion, 1);
    ASSERT_EQ(VorbisVersion(&v), 0);
    EXPECT_EQ(v.MajorVersion, 1);
}

TEST(PlugInContract, PrivateFlagReachesTheFrames) {
    const std::string dir = std::filesystem::temp_directory_path() / ("quorvel-priv-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    for (const PlugInInitProc init : {LamePlugInInit, BladePlugInInit}) {
        for (const int wanted : {0, 1}) {
            PlugInJob job;
            job.Init = init;
            job.Output = dir + "/p.mp3";
            job.Options.Private = wanted;
            job.Options.Copyright = wanted;
            job.Options.Original = !wanted;
            ASSERT_TRUE(RunPlugIn(job, SinePcm(44100, 2, 16, 1, 440)).Ok());
            const Mp3FrameFacts f = Mp3Frame(ReadFile(job.Output));
            ASSERT_TRUE(f.Found);
            EXPECT_EQ(f.Private, wanted != 0);
            EXPECT_EQ(f.Copyright, wanted != 0);
            EXPECT_EQ(f.Original, wanted == 0);
        }
    }
    std::filesystem::remove_all(dir);
}

// The Xing encoder object is made once and kept between initialisations; DeInit lets it go. The server says
// whether any object of it is still alive, so a second object made and lost would keep it from unloading.
TEST(PlugInContract, XingKeepsOneEncoderObjectUntilDeInit) {
    void* server = dlopen((BuildDir() + "/lib/quorvel/xingmp3.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(server, nullptr) << dlerror();
    const auto canUnloadNow = reinterpret_cast<int32_t (*)()>(dlsym(server, "DllCanUnloadNow"));
    ASSERT_NE(canUnloadNow, nullptr);
    constexpr int32_t kNoObjectLeft = 0;
    ASSERT_EQ(canUnloadNow(), kNoObjectLeft);

    const std::string dir = std::filesystem::temp_directory_path() / ("quorvel-xing-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    PlugInJob job;
    job.Init = XingPlugInInit;
    job.Output = dir + "/x.mp3";
    EncoderSettings s = SettingsFor(job, &job.Options);
    PlugInOperations ops{};
    PlugInInstance first = nullptr, second = nullptr;
    ASSERT_EQ(XingPlugInInit(&ops, &first, &s), 0);
    ASSERT_EQ(XingPlugInInit(&ops, &second, &s), 0);
    EXPECT_NE(canUnloadNow(), kNoObjectLeft);
    ASSERT_EQ(ops.SetUp(&second, nullptr), 0);
    ASSERT_EQ(ops.StartEncode(&second, nullptr), 0);
    const std::vector<uint8_t> pcm = SinePcm(44100, 2, 16, 1, 440);
    EXPECT_GT(ops.EncodeBlock(&second, pcm.data(), static_cast<int32_t>(pcm.size()), nullptr), 0);
    EXPECT_EQ(ops.DeInit(&second, nullptr), 0);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(canUnloadNow(), kNoObjectLeft) << "the second initialisation made an encoder object of its own";
    EXPECT_EQ(XingPlugInDeInit(&ops, &first), 0);
    EXPECT_EQ(first, nullptr);
    EXPECT_GT(std::filesystem::file_size(job.Output), 0u);
    dlclose(server);
    std::filesystem::remove_all(dir);
}

// Run by MissingLibrariesAreFailures from a copy of this program that has no library folder beside it.
TEST(EncoderLibrariesMissing, EveryFamilyRefuses) {
    if (!std::getenv("QUORVEL_EXPECT_NO_LIBRARIES")) GTEST_SKIP() << "runs only from a copy without libraries";
    EncoderVersion v{};
    EXPECT_EQ(BladeVersion(&v), KORVANE_VERSION_LIBRARY_MISSING);
    EXPECT_EQ(LameVersion(&v), KORVANE_VERSION_LIBRARY_MISSING);
    EXPECT_EQ(VorbisVersion(&v), KORVANE_VERSION_LIBRARY_MISSING);
    for (const Family& f : kFamilies) {
        EncoderSettings s{};
        PlugInOperations ops{};
        PlugInInstance slot = nullptr;
        EXPECT_LT(f.Init(&ops, &slot, &s), 0) << f.Name;
        EXPECT_EQ(slot, nullptr);
    }
    EXPECT_EQ(Korvane_TestPlugIn(nullptr, 2), KORVANE_FALSE);
    EXPECT_EQ(LameWriteVBRHeader("/nonexistent"), KORVANE_E_FAIL);
}

TEST(PlugInContract, MissingLibrariesAreFailures) {
    const auto dir = std::filesystem::temp_directory_path() / ("quorvel-nolib-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "tests");
    const auto copy = dir / "tests" / "EncoderPlugInTests";
    std::filesystem::copy_file("/proc/self/exe", copy);
    const CommandResult r = RunCommand("QUORVEL_EXPECT_NO_LIBRARIES=1 " + Quote(copy.string()) +
                                       " --gtest_filter=EncoderLibrariesMissing.*");
    EXPECT_EQ(r.Exit, 0) << r.Output;
    EXPECT_NE(r.Output.find("[  PASSED  ] 1 test"), std::string::npos) << r.Output;
    std::filesystem::remove_all(dir);
}

}  // namespace

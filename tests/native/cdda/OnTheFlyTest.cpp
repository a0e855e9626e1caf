// On-the-fly encoding through a plug-in of the test's own: every block reaches it, in order, and its
// failures end the read with the plug-in's code.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "KorvaneACM.h"
#include "ReaderBench.h"

using namespace korvane::test;
using quorvel::testing::TrackKind;

namespace {

// What the plug-in functions saw, and which of them is to fail. They are plain function pointers,
// so they reach this through one global object, which the tests reset before each read.
struct TestPlugIn {
    std::vector<std::uint8_t> pcm;
    std::vector<std::string> calls;
    std::string fail;  // the operation that fails
    std::string outputFile;
    int inputRate = 0;
};
TestPlugIn plugIn;

int32_t Result(const char* name) {
    // The call is recorded before the failure is decided, so a failing operation appears in the
    // list too.
    plugIn.calls.emplace_back(name);
    return plugIn.fail == name ? KORVANE_E_FAIL : 0;
}
int32_t SetUp(PlugInInstance* slot, EncoderSettings* settings) {
    // Without settings in the call, the copy that Init stored in the slot is used.
    const EncoderSettings* s = settings ? settings : *slot;
    // The text is copied, so it can be checked after the instance is deleted.
    plugIn.outputFile = s->OutputFile ? s->OutputFile : "";
    plugIn.inputRate = s->InputRate;
    return Result("SetUp");
}
int32_t StartEncode(PlugInInstance*, EncoderSettings*) { return Result("StartEncode"); }
int32_t EncodeBlock(PlugInInstance*, const void* pcm, int32_t bytes, EncoderSettings*) {
    // Blocks are recorded as a call on failure alone; otherwise the expected call list would
    // depend on the number of blocks.
    if (plugIn.fail == "EncodeBlock") return Result("EncodeBlock");
    const auto* p = static_cast<const std::uint8_t*>(pcm);
    plugIn.pcm.insert(plugIn.pcm.end(), p, p + bytes);
    // The result counts frames of four bytes, two 16-bit samples: a sector of 2352 bytes gives
    // 588.
    return bytes / 4;
}
int32_t EndEncode(PlugInInstance*, EncoderSettings*) { return Result("EndEncode"); }
int32_t DeInit(PlugInInstance* slot, EncoderSettings*) {
    // The instance is freed before the result is chosen, so a simulated failure of DeInit does not
    // leak it.
    delete *slot;
    *slot = nullptr;
    return Result("DeInit");
}
int32_t Init(PlugInOperations* ops, PlugInInstance* slot, EncoderSettings* settings) {
    ops->Reserved = nullptr;
    ops->SetUp = &SetUp;
    ops->StartEncode = &StartEncode;
    ops->EncodeBlock = &EncodeBlock;
    ops->EndEncode = &EndEncode;
    ops->DeInit = &DeInit;
    if (Result("Init") != 0) return KORVANE_E_FAIL;  // a failed initialiser leaves no instance
    *slot = new EncoderSettings(*settings);
    return 0;
}

}  // namespace

TEST(OnTheFly, EveryBlockReachesThePlugIn) {
    for (bool threaded : {false, true}) {
        for (int mode : {0, 1, 2, 3}) {
            ReaderBench bench;
            bench.Use(Transport::Adapter, bench.DriveOver({{TrackKind::Music, 80, "One"}}));
            // Clears the record of the previous pass; otherwise its audio and calls would add to
            // this one.
            plugIn = {};
            // This string must outlive the read, because the settings hold a pointer into it.
            std::string output = bench.Path("song.mp3");
            EncoderSettings settings{};
            settings.PlugInInit = reinterpret_cast<void*>(&Init);
            settings.OutputFile = output.c_str();
            // The end sector is exclusive: 4 to 71 is 67 sectors, or 157584 bytes.
            auto request = bench.Request(4, 71, mode);
            request.OnTheFly = 1;
            request.NoFile = 1;
            ASSERT_EQ(RunRead(request, threaded, &settings), CDDA_OK) << mode;
            // Comparing the joined audio catches a lost, repeated or swapped block, whatever the
            // block size.
            EXPECT_EQ(plugIn.pcm,
                      std::vector<std::uint8_t>(bench.Bin().begin() + 4 * 2352, bench.Bin().begin() + 71 * 2352))
                << mode;
            EXPECT_EQ(plugIn.calls, (std::vector<std::string>{"Init", "SetUp", "StartEncode", "EndEncode", "DeInit"}));
            EXPECT_EQ(plugIn.outputFile, output) << "the worker's copy keeps the texts";
            EXPECT_EQ(plugIn.inputRate, 44100);
        }
    }
}

// Fails one operation at a time and checks the code of the read and whether the plug-in was
// closed. A failed Init leaves no instance, so nothing is closed; after the later failures DeInit
// must still come. A failing EncodeBlock gives CDDA_WRITE_FAILED in mode 1 but CDDA_PLUGIN in
// modes 0 and 2.
TEST(OnTheFly, PlugInFailuresEndTheRead) {
    struct Case {
        const char* fail;
        int mode;
        int32_t result;
        bool ended;  // EndEncode and DeInit were called
    };
    const Case cases[] = {
        {"Init", 0, CDDA_PLUGIN, false},       {"SetUp", 0, CDDA_PLUGIN, true},
        {"StartEncode", 0, CDDA_PLUGIN, true}, {"EncodeBlock", 0, CDDA_PLUGIN, true},
        {"EncodeBlock", 2, CDDA_PLUGIN, true}, {"EncodeBlock", 1, CDDA_WRITE_FAILED, true},
        {"EndEncode", 0, CDDA_PLUGIN, true},   {"DeInit", 3, CDDA_PLUGIN, true},
    };
    for (const auto& c : cases) {
        ReaderBench bench;
        bench.Use(Transport::Adapter, bench.DriveOver({{TrackKind::Music, 40, "One"}}));
        plugIn = {};
        plugIn.fail = c.fail;
        EncoderSettings settings{};
        settings.PlugInInit = reinterpret_cast<void*>(&Init);
        auto request = bench.Request(0, 40, c.mode);
        request.OnTheFly = 1;
        EXPECT_EQ(Korvane_ReadCDDASectors(&request, nullptr, &settings), c.result) << c.fail << " mode " << c.mode;
        // Looking at the last call is enough to see that DeInit ran, even when DeInit is the one
        // that fails.
        const bool ended = !plugIn.calls.empty() && plugIn.calls.back() == "DeInit";
        EXPECT_EQ(ended, c.ended) << c.fail;
    }
    // The zeroed settings have a null PlugInInit, which must be reported as a plug-in failure.
    EncoderSettings none{};
    ReaderBench bench;
    auto request = bench.Request(0, 40, 0);
    request.OnTheFly = 1;
    EXPECT_EQ(Korvane_ReadCDDASectors(&request, nullptr, &none), CDDA_PLUGIN) << "no initialiser";
    struct stat st {};
    // NoFile is not set in this request, so the absent file shows that the read ended before
    // creating its output.
    EXPECT_NE(stat(bench.Path("out.wav").c_str(), &st), 0) << "nothing was written";
}

// The ACM and WMA plug-ins over their companions, judged by ffprobe and ffmpeg: codec, rate, channels and bit
// rate asked for, the length within the codec's padding, the decoded signal; the WAV header the ACM plug-in
// writes; tags of the WMA file; and the failures (unconvertible input, a bit rate the encoder cannot make, a
// full disk, a missing library).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "AcmInterface.h"
#include "EncoderJudge.h"
#include "PlugInRun.h"
#include "WmaWriterInterface.h"
#include "os/ByteReader.h"
#include "os/Module.h"

using namespace encoderjudge;

namespace {

// Runs the ACM and WMA plug-ins on a generated 1000 Hz sine and checks the file that comes out,
// one table row per case. JobFor turns a row into a job, Input makes its PCM, and RunAcmWma fills
// in the settings and runs the plug-in; the output is then probed, decoded and, for WAV files,
// taken apart by chunk. ACM rows first go through FindAcmFormat, because the settings carry a
// driver number and raw format bytes, not names. The failure tests borrow rows of the same table
// by index, and the last test checks the driver list itself.
constexpr double kSeconds = 3.0;
constexpr double kTone = 1000.0;

// A format of an ACM driver, found the way the options page finds it: by driver name, tag and format name.
struct AcmChoice {
    // Stays 0 when no format matched. Tests assert on it before they pass the choice on, since
    // Format is empty in that case.
    int32_t Driver = 0;
    std::vector<uint8_t> Format;  // the wave format area
};

// Walks the drivers by index, opens the one whose long name matches and asks it for its formats of
// the given tag one index at a time. The driver and the module are released again before the
// return, so the result is plain data: an id and a copy of the format bytes.
AcmChoice FindAcmFormat(const std::string& driverName, uint32_t tag, const std::string& formatName) {
    AcmChoice choice;
    if (KorvaneACM_Init() != KORVANE_TRUE) return choice;
    void* module = quorvel::LoadModule("msacm32.dll");
    auto open = reinterpret_cast<acmDriverOpenProc>(quorvel::ModuleSymbol(module, "acmDriverOpen"));
    auto close = reinterpret_cast<acmDriverCloseProc>(quorvel::ModuleSymbol(module, "acmDriverClose"));
    auto details = reinterpret_cast<acmFormatDetailsAProc>(quorvel::ModuleSymbol(module, "acmFormatDetailsA"));
    for (int32_t i = 0; i < KorvaneACM_GetDriversCounter(); ++i) {
        const int32_t id = KorvaneACM_GetDriverHandle(i);
        ACMDRIVERDETAILSA info{};
        if (KorvaneACM_GetDriverInfo(id, &info) != KORVANE_TRUE || driverName != info.szLongName) continue;
        HACMDRIVER driver = 0;
        if (open(&driver, static_cast<HACMDRIVERID>(id), 0) != MMSYSERR_NOERROR) break;
        std::vector<uint8_t> area(274);
        // The driver does not tell how many formats it has here; the loop ends at the first index
        // that acmFormatDetails refuses. A match does not end it, so of two formats with the same
        // name the later one would be kept.
        for (uint32_t f = 0;; ++f) {
            ACMFORMATDETAILSA d{};
            // ACM structures carry their own size, and a call is refused when it is not filled in,
            // so this must be set before each request.
            d.cbStruct = sizeof d;
            d.dwFormatTag = tag;
            d.dwFormatIndex = f;
            d.pwfx = area.data();
            d.cbwfx = static_cast<uint32_t>(area.size());
            if (details(driver, &d, ACM_FORMATDETAILSF_INDEX) != MMSYSERR_NOERROR) break;
            if (formatName == d.szFormat) {
                choice.Driver = id;
                // A copy is needed because the next index writes its format into the same area.
                choice.Format = area;
            }
        }
        close(driver, 0);
    }
    quorvel::UnloadModule(module);
    return choice;
}

enum class Route { Acm, Wma };

// One case: what goes in, which encoder setting is used and what the judges must find. Driver, Tag
// and Format serve the ACM rows; WMA rows leave them null or 0.
struct Row {
    const char* Name;
    Route Via;
    int InRate, InChannels, InBits, ExtraFrames;  // ExtraFrames makes an odd frame count
    int OutRate, OutChannels;
    // 0 skips the bit rate check, as in the two ADPCM rows. For uncompressed and G.711 output it
    // is rate x channels x bits: 11025 x 2 x 8 = 176400.
    int Bitrate;  // WMA: asked; ACM: what ffprobe reports
    const char* Driver;
    uint32_t Tag;
    const char* Format;
    bool WavHeader;
    const char* Codec;  // as ffprobe names it
    int PaddingFrames;  // how many frames the codec may add or drop at the ends
};

// The failure tests pick rows 0, 5 and 7 by position (IMA ADPCM, headerless MP3 and stereo WMA),
// so a new row belongs at the end, or those indexes have to move with it.
const Row kRows[] = {
    {"ImaAdpcmStereo", Route::Acm, 44100, 2, 16, 0, 44100, 2, 0, "IMA ADPCM Codec", 0x11, "44100 Hz, 4 Bit, Stereo",
     true, "adpcm_ima_wav", 2041},
    {"MsAdpcmDownMixResampled", Route::Acm, 44100, 2, 16, 0, 22050, 1, 0, "MS ADPCM Codec", 2, "22050 Hz, 4 Bit, Mono",
     true, "adpcm_ms", 1012},
    {"ALawMono8BitOddLength", Route::Acm, 8000, 1, 8, 1, 8000, 1, 64000, "G.711 A-law Codec", 6, "8000 Hz, 8 Bit, Mono",
     true, "pcm_alaw", 8},
    {"MuLaw8BitResampled", Route::Acm, 22050, 2, 8, 0, 11025, 2, 176400, "G.711 \xC2\xB5-law Codec", 7,
     "11025 Hz, 8 Bit, Stereo", true, "pcm_mulaw", 8},
    {"Pcm8BitMono", Route::Acm, 44100, 2, 16, 0, 44100, 1, 352800, "PCM Converter", 1, "44100 Hz, 8 Bit, Mono", true,
     "pcm_u8", 8},
    {"Mp3Headerless", Route::Acm, 44100, 2, 16, 0, 44100, 2, 128000, "MPEG Layer-3 Codec", 85,
     "128 kBit/s, 44100 Hz, Stereo", false, "mp3", 3000},
    {"Mp3InWavMonoResampled", Route::Acm, 44100, 2, 16, 0, 22050, 1, 32000, "MPEG Layer-3 Codec", 85,
     "32 kBit/s, 22050 Hz, Mono", true, "mp3", 3000},
    {"WmaStereo", Route::Wma, 44100, 2, 16, 0, 44100, 2, 128000, nullptr, 0, nullptr, false, "wmav2", 4096},
    {"WmaDownMixResampled", Route::Wma, 44100, 2, 16, 0, 22050, 1, 32000, nullptr, 0, nullptr, false, "wmav2", 4096},
    {"WmaMono8BitResampled", Route::Wma, 22050, 1, 8, 0, 44100, 1, 48000, nullptr, 0, nullptr, false, "wmav2", 4096},
};

// Gives a test a folder of its own, named after the process and the test, so that parallel runs do
// not meet and the count of leftover files sees one test's output alone.
class Scratch : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() / ("quorvel-acmwma-" + std::to_string(getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A parameterised test's name holds a slash, as in OutputIsWhatWasAskedFor/WmaStereo, so
        // the path can be two levels deep and both have to be made.
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::filesystem::path dir_;
};

// Carries over the row's numbers and picks the plug-in by route. The ACM format itself is not part
// of the job; RunAcmWma adds it to the settings.
PlugInJob JobFor(const Row& row, const std::string& out) {
    PlugInJob job;
    job.Init = row.Via == Route::Acm ? ACMPlugInInit : WMAPlugInInit;
    job.Output = out;
    job.InputRate = row.InRate;
    job.InputChannels = row.InChannels;
    job.InputBits = row.InBits;
    job.OutputRate = row.OutRate;
    job.OutputChannels = row.OutChannels;
    job.Bitrate = row.Bitrate;
    job.WithOptions = false;
    return job;
}

// Runs a plug-in as the front-ends do, with the ACM stream's formats in place when there is a choice.
PlugInOutcome RunAcmWma(const PlugInJob& job, const AcmChoice* acm, int channelMode, const std::vector<uint8_t>& pcm,
                        const char* title = nullptr) {
    EncoderSettings s = SettingsFor(job, nullptr);
    s.ChannelMode = channelMode;
    // The title decides over all the tags: with none given, artist, comment and genre are null as
    // well. The table test gives one to the WMA rows only.
    s.Title = title;
    // The literal is split because a hex escape takes in every hex digit that follows: without the
    // break, the b and e of the next part would be read as part of \x9C.
    s.Artist = title ? "Artist \xC3\x9C"
                       "ber"
                     : nullptr;
    s.Comment = title ? "A comment" : nullptr;
    s.Genre = title ? "Jazz" : nullptr;
    if (acm) {
        s.ACMDriver = acm->Driver;
        // The ACM stream's source is 16-bit PCM already at the output's rate and channel count,
        // whatever the input was. For MuLaw8BitResampled, 22050 Hz 8-bit input is described here
        // as 11025 Hz, 2 channels, 16 bits.
        PutFormat(s.InputFormat, job.OutputChannels, job.OutputRate, 16);
        // Reads a fixed number of bytes from Format, so a choice that found nothing must not get
        // this far.
        std::copy(acm->Format.begin(), acm->Format.begin() + WAVEFORMAT_AREA - 2, s.OutputFormat);
    }
    return RunPlugInWith(job, s, pcm);
}

std::vector<uint8_t> Input(const Row& row) {
    auto pcm = SinePcm(row.InRate, row.InChannels, row.InBits, kSeconds, kTone);
    const auto frame = pcm.begin(), end = frame + row.InChannels * row.InBits / 8;
    for (int i = 0; i < row.ExtraFrames; ++i) pcm.insert(pcm.end(), frame, end);
    return pcm;
}

// The chunks of a RIFF/WAVE file: id, size and where the body starts.
struct Chunk {
    std::string Id;
    uint32_t Size = 0;
    std::size_t Body = 0;
};
// Lists the chunks in file order. A file without the RIFF and WAVE marks gives an empty list,
// which the caller's size assertion turns into a failure.
std::vector<Chunk> Chunks(const std::vector<uint8_t>& file) {
    std::vector<Chunk> out;
    quorvel::ByteReader in(file.data(), file.size());
    if (in.Text(4) != "RIFF") return out;
    in.Skip(4);
    if (in.Text(4) != "WAVE") return out;
    while (in.Remaining() >= 8) {
        Chunk c;
        c.Id = in.Text(4);
        c.Size = in.U32LE();
        c.Body = in.Position();
        out.push_back(c);
        // A body of odd size is followed by a pad byte that Size does not count, so 24001 bytes
        // are stepped over as 24002. The chunk is stored before the step, so a last chunk that
        // runs past the end is still listed.
        if (!in.Skip(c.Size + c.Size % 2)) break;
    }
    return out;
}

// A missing attribute gives an empty string, while a failed script gives a text starting with
// "<mutagen failed". The test that expects an empty album can therefore not pass because the file
// was unreadable.
std::string AsfAttribute(const std::string& path, const std::string& name) {
    const CommandResult r = RunCommand(
        "PYTHONIOENCODING=utf-8 /usr/bin/python3 -c 'import sys, mutagen.asf; "
        "f = mutagen.asf.ASF(sys.argv[1]); v = f.get(sys.argv[2]); sys.stdout.write(str(v[0]) if v else \"\")' " +
        Quote(path) + " " + Quote(name));
    return r.Exit == 0 ? r.Output : "<mutagen failed: " + r.Output + ">";
}

class AcmWmaTable : public Scratch, public ::testing::WithParamInterface<Row> {};

TEST_P(AcmWmaTable, OutputIsWhatWasAskedFor) {
    const Row& row = GetParam();
    const bool acm = row.Via == Route::Acm;
    const std::string out = Path(std::string(row.Name) + (acm ? (row.WavHeader ? ".wav" : ".mp3") : ".wma"));
    AcmChoice choice;
    if (acm) {
        choice = FindAcmFormat(row.Driver, row.Tag, row.Format);
        ASSERT_NE(choice.Driver, 0) << "the catalogue lists no " << row.Format;
    }
    const auto pcm = Input(row);
    // The ACM plug-in takes its WAV header switch through the channel mode: 1 writes the header, 0
    // leaves the bare stream. WMA rows have WavHeader false and so pass 0.
    const PlugInOutcome o = RunAcmWma(JobFor(row, out), acm ? &choice : nullptr, row.WavHeader ? 1 : 0, pcm,
                                      acm ? nullptr : "T\xC3\xADtulo");
    ASSERT_TRUE(o.Ok()) << "init " << o.Init << " setup " << o.SetUp << " block " << o.FirstBlockFailure << " deinit "
                        << o.DeInit;

    const StreamFacts f = Probe(out);
    EXPECT_EQ(f.Codec, row.Codec);
    EXPECT_EQ(f.SampleRate, row.OutRate);
    EXPECT_EQ(f.Channels, row.OutChannels);
    if (row.Bitrate) {
        // Two percent either way: 128000 allows 2560 bit/s.
        EXPECT_NEAR(f.BitRate, row.Bitrate, row.Bitrate / 50) << "bit rate";
    }

    const std::size_t inFrames = pcm.size() / static_cast<std::size_t>(row.InChannels * row.InBits / 8);
    // The length is compared in frames at the output rate. MsAdpcmDownMixResampled has 3 s x 44100
    // = 132300 input frames and expects 132300 x 22050 / 44100 = 66150, give or take its 1012
    // padding frames.
    const double expectFrames = static_cast<double>(inFrames) * row.OutRate / row.InRate;
    const SignalVerdict v = JudgeSignal(out, row.OutRate);
    EXPECT_NEAR(static_cast<double>(v.Samples), expectFrames, row.PaddingFrames) << "decoded length";
    // The search moves in 5 Hz steps from 50 Hz, so 1000 Hz is one of its points and the tolerance
    // is two steps. The level is the RMS of a sine with peak 0.5, that is 0.5 / sqrt(2) = 0.354.
    EXPECT_NEAR(v.Frequency, kTone, 10);
    EXPECT_NEAR(v.Level, 0.354, 0.354 / 4);

    const auto bytes = ReadFile(out);
    if (acm && row.WavHeader) {
        const auto chunks = Chunks(bytes);
        // Guards the uses of chunks[1] and back() below.
        ASSERT_GE(chunks.size(), 2u);
        quorvel::ByteReader riff(bytes.data(), bytes.size());
        riff.Skip(4);
        // The RIFF size leaves out the mark and the size field itself, 8 bytes. It can only be
        // right if the header was completed after the length was known.
        EXPECT_EQ(riff.U32LE(), bytes.size() - 8) << "RIFF size";
        EXPECT_EQ(bytes.size() % 2, 0u) << "the data chunk keeps an even size";
        EXPECT_EQ(chunks.back().Id, "data");
        // Data must be the last chunk and reach exactly to the end of the file, pad byte included.
        EXPECT_EQ(chunks.back().Body + chunks.back().Size + chunks.back().Size % 2, bytes.size());
        const bool pcmOut = row.Tag == 1;
        // PCM output goes straight from the format block to data; the other formats have a fact
        // chunk in between.
        EXPECT_EQ(chunks[1].Id, pcmOut ? "data" : "fact");
        if (!pcmOut) {
            quorvel::ByteReader fact(bytes.data() + chunks[1].Body, 4);
            // Source bytes over (channels x 2): every frame of the stream's 16-bit source.
            EXPECT_NEAR(fact.U32LE(), expectFrames, 4) << "fact sample count";
        } else {
            EXPECT_EQ(chunks[0].Size, 16u) << "a PCM format block has no extra-size field";
        }
        // ALawMono8BitOddLength starts from 8000 x 3 = 24000 one-byte frames, an even size, so
        // without the extra frame the pad byte would go untested.
        if (row.ExtraFrames) {
            EXPECT_EQ(chunks.back().Size % 2, 1u) << "the fixture must give an odd data chunk";
        }
    }
    // mp3val is given the bare stream only; the MP3 row inside a WAV file is covered by the chunk
    // checks.
    if (row.Tag == 85 && !row.WavHeader) {
        EXPECT_EQ(Mp3valProblems(out), "");
    }
    if (!acm) {
        EXPECT_EQ(AsfAttribute(out, "Title"), "T\xC3\xADtulo");
        EXPECT_EQ(AsfAttribute(out, "Author"),
                  "Artist \xC3\x9C"
                  "ber");
        EXPECT_EQ(AsfAttribute(out, "Description"), "A comment");
        EXPECT_EQ(AsfAttribute(out, "WM/Genre"), "Jazz");
        EXPECT_EQ(AsfAttribute(out, "WM/AlbumTitle"), "") << "no album text, no album attribute";
    }
    // Nothing is left under a temporary name.
    int entries = 0;
    // DecodeMono puts its raw file beside the output and deletes it after reading, so the one
    // entry left must be the output.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_)) ++entries;
    EXPECT_EQ(entries, 1);
}

// GoogleTest wants these names unique and made of letters, digits and underscores. They also end
// up in the scratch path.
INSTANTIATE_TEST_SUITE_P(Companions, AcmWmaTable, ::testing::ValuesIn(kRows),
                         [](const auto& test) { return std::string(test.param.Name); });

class AcmWmaFailures : public Scratch {};

// Input the conversion chain cannot convert is refused before anything is written.
TEST_F(AcmWmaFailures, UnconvertibleInputIsRefused) {
    const AcmChoice ima = FindAcmFormat("IMA ADPCM Codec", 0x11, "44100 Hz, 4 Bit, Stereo");
    ASSERT_NE(ima.Driver, 0);
    struct Case {
        int Bits, Channels;
    } cases[] = {{24, 2}, {32, 2}, {16, 3}};
    for (const Case& c : cases) {
        // Only the input side of the IMA row is changed, so the ACM format stays valid and a
        // refusal can be put down to the bits or channels.
        Row row = kRows[0];
        row.InBits = c.Bits;
        row.InChannels = c.Channels;
        const std::string out = Path("refused.wav");
        // SetUp refuses before any block, so silence is input enough.
        const std::vector<uint8_t> pcm(static_cast<std::size_t>(44100 * c.Channels * c.Bits / 8), 0);
        const PlugInOutcome o = RunAcmWma(JobFor(row, out), &ima, 1, pcm);
        EXPECT_EQ(o.SetUp, KORVANE_E_FAIL) << c.Bits << " bits, " << c.Channels << " channels";
        // The plug-in must still close down cleanly after a refused set-up.
        EXPECT_EQ(o.DeInit, 0);
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST_F(AcmWmaFailures, WmaBelowItsLowestBitRateIsRefused) {
    Row row = kRows[7];
    // Rate and channels stay at 44100 Hz stereo; the bit rate alone makes the format impossible,
    // and the encoder's own error code must come through.
    row.Bitrate = 16000;
    const std::string out = Path("low.wma");
    const PlugInOutcome o = RunAcmWma(JobFor(row, out), nullptr, 0, SinePcm(44100, 2, 16, 1, kTone));
    EXPECT_EQ(o.SetUp, WMAUDIO_E_FORMAT_NOT_ENCODABLE);
    EXPECT_EQ(o.DeInit, 0);
    EXPECT_FALSE(std::filesystem::exists(out));
}

// A full disk fails the encoding; an existing device is written in place, never replaced.
TEST_F(AcmWmaFailures, FullDiskIsAFailure) {
    // Has to name the same format as row 5, whose job it is paired with below.
    const AcmChoice mp3 = FindAcmFormat("MPEG Layer-3 Codec", 85, "128 kBit/s, 44100 Hz, Stereo");
    ASSERT_NE(mp3.Driver, 0);
    for (const Route via : {Route::Acm, Route::Wma}) {
        Row row = kRows[via == Route::Acm ? 5 : 7];
        const PlugInOutcome o =
            RunAcmWma(JobFor(row, "/dev/full"), via == Route::Acm ? &mp3 : nullptr, 0, SinePcm(44100, 2, 16, 2, kTone));
        EXPECT_EQ(o.Init, 0);
        // Every write to /dev/full fails for lack of space, but buffering decides when that shows,
        // so a failure at a block, at the end or at the close counts.
        EXPECT_TRUE(o.FirstBlockFailure < 0 || o.End < 0 || o.DeInit < 0)
            << "block " << o.FirstBlockFailure << " end " << o.End << " deinit " << o.DeInit;
        struct stat info {};
        ASSERT_EQ(stat("/dev/full", &info), 0);
        // Writing to a temporary name and renaming it over the target would leave a regular file
        // here.
        EXPECT_TRUE(S_ISCHR(info.st_mode)) << "the device must stay a device";
    }
}

// The suite's libraries found in a tree without the companions: both families refuse at the initialiser.
// The test runs itself from a copy placed where no library folder holds them.
TEST_F(AcmWmaFailures, MissingLibraryIsAFailure) {
    // The copy started below takes this branch. The variable also stops it from copying and
    // starting itself again.
    if (std::getenv("QUORVEL_TEST_WITHOUT_COMPANIONS")) {
        EXPECT_EQ(KorvaneACM_Init(), KORVANE_FALSE);
        EXPECT_EQ(KorvaneACM_GetDriversCounter(), 0);
        EXPECT_EQ(KorvaneACM_GetDriverHandle(0), 0);
        for (const Route via : {Route::Acm, Route::Wma}) {
            // No ACM choice is needed, because the run must end at the initialiser, before a
            // format matters.
            const PlugInOutcome o = RunAcmWma(JobFor(kRows[via == Route::Acm ? 0 : 7], Path("none")), nullptr, 0, {});
            EXPECT_EQ(o.Init, KORVANE_E_FAIL);
        }
        return;
    }
    const std::filesystem::path tree = dir_ / "tree";
    std::filesystem::create_directories(tree / "tests");
    std::filesystem::create_directories(tree / "lib/quorvel");
    const auto copy = tree / "tests/self";
    std::filesystem::copy_file("/proc/self/exe", copy);
    // The filter must keep this test's name: if it selected nothing, GoogleTest would still exit
    // with 0 by default. The child has its own process id and so its own scratch folder, and its
    // clean-up leaves this tree alone.
    const CommandResult r = RunCommand("QUORVEL_TEST_WITHOUT_COMPANIONS=1 " + Quote(copy.string()) +
                                       " --gtest_filter=AcmWmaFailures.MissingLibraryIsAFailure");
    EXPECT_EQ(r.Exit, 0) << r.Output;
}

TEST(AcmAccess, DriverListEdges) {
    ASSERT_EQ(KorvaneACM_Init(), KORVANE_TRUE);
    EXPECT_EQ(KorvaneACM_Init(), KORVANE_TRUE) << "a second initialisation answers true as well";
    const int32_t count = KorvaneACM_GetDriversCounter();
    EXPECT_EQ(count, 6);
    // Valid indexes run from 0 to count - 1; one past the end and -1 both answer 0, which stands
    // for no driver.
    EXPECT_EQ(KorvaneACM_GetDriverHandle(count), 0);
    EXPECT_EQ(KorvaneACM_GetDriverHandle(-1), 0);
    ACMDRIVERDETAILSA details{};
    EXPECT_EQ(KorvaneACM_GetDriverInfo(KorvaneACM_GetDriverHandle(count - 1), &details), KORVANE_TRUE);
    EXPECT_STREQ(details.szLongName, "MPEG Layer-3 Codec");
    EXPECT_NE(std::string(details.szFeatures).find("libmp3lame"), std::string::npos) << details.szFeatures;
    EXPECT_EQ(KorvaneACM_GetDriverInfo(12345, &details), KORVANE_FALSE);
    // Must directly follow the failed lookup, whose error it reads back.
    EXPECT_EQ(KorvaneACM_GetLastError(), static_cast<uint32_t>(MMSYSERR_INVALHANDLE));

    // The pass-through enumeration reaches the manager even without a driver handle.
    std::vector<uint8_t> area(274);
    ACMFORMATDETAILSA d{};
    d.cbStruct = sizeof d;
    d.dwFormatTag = 85;
    d.pwfx = area.data();
    d.cbwfx = static_cast<uint32_t>(area.size());
    int mp3Formats = 0;
    // A lambda without captures converts to the plain function pointer the call takes, so the
    // counter's address travels in the instance argument. Returning 1 asks for the next format.
    const auto count85 = [](uintptr_t, ACMFORMATDETAILSA*, uintptr_t instance, uint32_t) -> int32_t {
        ++*reinterpret_cast<int*>(instance);
        return 1;
    };
    EXPECT_EQ(
        KorvaneACM_acmFormatEnum(0, &d, count85, reinterpret_cast<uintptr_t>(&mp3Formats), ACM_FORMATENUMF_WFORMATTAG),
        0u);
    EXPECT_GT(mp3Formats, 100);
}

}  // namespace

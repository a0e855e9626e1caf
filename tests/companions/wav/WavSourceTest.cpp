// The shared WAVE reader: chunk walking (padded and unpadded odd chunks, extensible formats, unfinished
// recordings), the files it refuses, and its data as bytes and as 16-bit samples.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "WavSource.h"
#include "os/ByteReader.h"

using quorvel::wav::WavSource;

namespace {

using Bytes = std::vector<std::uint8_t>;

void Append(Bytes& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }
void AppendU16(Bytes& out, std::uint16_t v) {
    // The vector grows first and the address is taken afterwards, because the resize may move the
    // buffer. The value is then written in place, low byte first: 44100 (0xAC44) ends up as 0x44,
    // 0xAC.
    out.resize(out.size() + 2);
    quorvel::PutU16LE(&out[out.size() - 2], v);
}
void AppendU32(Bytes& out, std::uint32_t v) {
    out.resize(out.size() + 4);
    quorvel::PutU32LE(&out[out.size() - 4], v);
}

// A chunk with its declared size; `pad` adds the zero byte an odd size calls for.
Bytes Chunk(const std::string& id, const Bytes& body, bool pad = true, std::uint32_t declared = 0) {
    // The size field counts the body only. Three body bytes declare 3 yet take up 12 with padding:
    // 4 for the id, 4 for the size, 3 for the body and 1 zero. Passing `declared` makes the header
    // lie about the length, while 0 there means the true size.
    Bytes out;
    Append(out, id);
    AppendU32(out, declared ? declared : static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (pad && body.size() % 2) out.push_back(0);
    return out;
}

// A zero `subTag` gives the plain 16-byte body. Any other value adds the extensible tail, which
// makes the body 40 bytes long.
Bytes Format(std::uint16_t tag, std::uint16_t channels, std::uint16_t bits, std::uint16_t subTag = 0) {
    Bytes f;
    AppendU16(f, tag);
    AppendU16(f, channels);
    AppendU32(f, 44100);
    // Bytes per second, then bytes per frame: 16-bit stereo gives 176400 and 4.
    AppendU32(f, 44100u * channels * bits / 8);
    AppendU16(f, static_cast<std::uint16_t>(channels * bits / 8));
    AppendU16(f, bits);
    if (subTag) {
        // The 22 counts what follows it: 2 bytes of valid bits, 4 of channel mask and 16 of
        // sub-format identifier. That identifier is `subTag` as its first four bytes plus the
        // twelve fixed bytes below.
        AppendU16(f, 22);
        AppendU16(f, bits);
        AppendU32(f, 3);
        AppendU32(f, subTag);
        for (std::uint8_t b : {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}) f.push_back(b);
    }
    return Chunk("fmt ", f);
}

Bytes Riff(const std::vector<Bytes>& chunks) {
    Bytes body;
    Append(body, "WAVE");
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes out;
    Append(out, "RIFF");
    // The outer size covers "WAVE" and the chunks but not the eight header bytes before it.
    AppendU32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Read as little-endian samples the frames are (1, 2), (3, 4) and (32767, -32768), so the last one
// holds both ends of the 16-bit range.
const Bytes kStereoData = {1, 0, 2, 0, 3, 0, 4, 0, 0xFF, 0x7F, 0x00, 0x80};  // three 16-bit stereo frames

class WavSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test binaries that run at the same time out of each other's folder.
        dir_ = std::filesystem::temp_directory_path() / ("quorvel-wav-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Each call overwrites the same in.wav, so a test has to finish reading one source before it
    // writes the next file. The stream closes on return, which puts the bytes in the file before
    // the caller opens it.
    std::string Write(const Bytes& bytes) {
        const std::string path = (dir_ / "in.wav").string();
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        EXPECT_TRUE(out.good());
        return path;
    }
    std::filesystem::path dir_;
};

TEST_F(WavSourceTest, FindsTheDataPastOtherChunks) {
    const Bytes odd = {'a', 'b', 'c'};
    struct Case {
        const char* Name;
        Bytes File;
        // The tag expected from the reader. For an extensible format this is the sub-format's tag,
        // not 0xFFFE.
        std::uint16_t Tag;
    } cases[] = {
        {"PaddedOddChunk", Riff({Format(1, 2, 16), Chunk("LIST", odd), Chunk("data", kStereoData)}), 1},
        {"UnpaddedOddChunk", Riff({Chunk("LIST", odd, false), Format(1, 2, 16), Chunk("data", kStereoData)}), 1},
        {"ExtensiblePcm", Riff({Format(0xFFFE, 2, 16, 1), Chunk("data", kStereoData)}), 1},
        {"ExtensibleFloat", Riff({Format(0xFFFE, 2, 16, 3), Chunk("data", kStereoData)}), 3},
        // An unfinished recording: the data size reaches past the file, and half a frame ends it.
        {"DataPastTheEnd",
         Riff({Format(1, 2, 16), Chunk("data", Bytes(kStereoData.begin(), kStereoData.end() - 2), false, 0x7FFFFFF0)}),
         1},
    };
    for (const Case& c : cases) {
        WavSource source;
        ASSERT_TRUE(source.Open(Write(c.File))) << c.Name << ": " << source.Error();
        EXPECT_EQ(source.Format().FormatTag, c.Tag) << c.Name;
        EXPECT_EQ(source.Format().Channels, 2) << c.Name;
        EXPECT_EQ(source.Format().Rate, 44100u) << c.Name;
        // The unfinished recording keeps 10 of the 12 data bytes. At 4 bytes a frame that is two
        // whole frames, and the 2 bytes left over must not be delivered.
        const std::uint64_t frames = std::string(c.Name) == "DataPastTheEnd" ? 2 : 3;
        EXPECT_EQ(source.Frames(), frames) << c.Name;
        // The buffer is larger than the data, so one read must return everything and the next must
        // report the end with 0.
        Bytes got(64);
        const long n = source.Read(got.data(), got.size());
        // This has to stop the test on a mismatch, since `n` is used as an iterator offset right
        // after.
        ASSERT_EQ(n, static_cast<long>(frames * 4)) << c.Name;
        EXPECT_TRUE(std::equal(got.begin(), got.begin() + n, kStereoData.begin())) << c.Name;
        EXPECT_EQ(source.Read(got.data(), got.size()), 0) << c.Name;
    }
}

TEST_F(WavSourceTest, RefusesWhatIsNoWaveFile) {
    // Tag 1, one channel and a rate of 44100, cut off after 8 bytes, where a format body needs at
    // least 16.
    const Bytes shortFormat = {1, 0, 1, 0, 0x44, 0xAC, 0, 0};
    struct Case {
        const char* Name;
        Bytes File;
        const char* Says;
    } cases[] = {
        {"NotRiff", Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "is no WAVE file"},
        {"Truncated", Bytes{'R', 'I', 'F', 'F'}, "is no WAVE file"},
        {"NoData", Riff({Format(1, 2, 16)}), "has no data chunk"},
        {"DataFirst", Riff({Chunk("data", kStereoData), Format(1, 2, 16)}), "data before its format"},
        {"ShortFormat", Riff({Chunk("fmt ", shortFormat), Chunk("data", kStereoData)}), "damaged format chunk"},
        {"FormatPastTheEnd", Riff({Chunk("fmt ", Bytes(16, 1), false, 400)}), "damaged format chunk"},
    };
    for (const Case& c : cases) {
        WavSource source;
        EXPECT_FALSE(source.Open(Write(c.File))) << c.Name;
        // Just a fragment of the message is compared, so the wording around it may change freely.
        EXPECT_NE(source.Error().find(c.Says), std::string::npos) << c.Name << ": " << source.Error();
        std::vector<std::int16_t> samples;
        // A source that failed to open answers -1 even when asked for no bytes, which sets it
        // apart from the 0 that marks the end of the data.
        EXPECT_EQ(source.Read(samples.data(), 0), -1) << c.Name;
    }
    WavSource missing;
    EXPECT_FALSE(missing.Open((dir_ / "missing.wav").string()));
    EXPECT_NE(missing.Error().find("missing.wav"), std::string::npos);
}

TEST_F(WavSourceTest, SamplesComeOutAsSixteenBitInBlocks) {
    WavSource eight;
    // Eight-bit samples are unsigned around 128, so 0 becomes (0 - 128) * 256 = -32768 and 255
    // becomes 127 * 256 = 32512. The body is odd, so a pad byte follows it, and that byte must not
    // turn up as a fourth sample.
    ASSERT_TRUE(eight.Open(Write(Riff({Format(1, 1, 8), Chunk("data", {0, 128, 255})}))));
    std::vector<std::int16_t> samples;
    ASSERT_TRUE(eight.ReadSamples(16, samples));
    EXPECT_EQ(samples, (std::vector<std::int16_t>{-32768, 0, 32512}));

    WavSource sixteen;
    ASSERT_TRUE(sixteen.Open(Write(Riff({Format(1, 2, 16), Chunk("data", kStereoData)}))));
    // The count is in frames: 2 stereo frames give 4 samples, and the next call gets the one frame
    // that is left.
    ASSERT_TRUE(sixteen.ReadSamples(2, samples));
    EXPECT_EQ(samples, (std::vector<std::int16_t>{1, 2, 3, 4}));
    ASSERT_TRUE(sixteen.ReadSamples(2, samples));
    EXPECT_EQ(samples, (std::vector<std::int16_t>{32767, -32768}));
    // The end of the data is a success with an empty vector; false is kept for data that cannot be
    // converted.
    ASSERT_TRUE(sixteen.ReadSamples(2, samples));
    EXPECT_TRUE(samples.empty());

    // 24-bit data has no 16-bit form here.
    WavSource wide;
    // Opening succeeds all the same, so a caller can still take such data as bytes.
    ASSERT_TRUE(wide.Open(Write(Riff({Format(1, 1, 24), Chunk("data", {1, 2, 3})}))));
    EXPECT_FALSE(wide.ReadSamples(1, samples));
}

}  // namespace

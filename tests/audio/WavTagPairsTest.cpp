// The tag pairs after the RIFF data: their bytes, replacing them without touching audio, and trailers that
// must not be trusted.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <csignal>

#include "AudioTestFiles.h"
#include "audio/normalise/Normalise.h"
#include "audio/tag/Tag.h"
#include "audio/wav/WavExtendedInfo.h"

namespace quorvel {
namespace {

using test::ReadAll;
using test::WriteAll;

class WavTagPairs : public ::testing::Test {
protected:
    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir_;
};

TEST_F(WavTagPairs, BlockHasTheDocumentedBytesAndReadsBack) {
    // A bare header says its data size is 0, which players read as "up to the end": it gets no block.
    const QString path = Path("bare.wav");
    const QByteArray bare = test::MakeWav(2, 44100, 16, QByteArray());
    ASSERT_EQ(bare.size(), 44);
    WriteAll(path, bare);
    EXPECT_FALSE(AttachInfoToWav(path, {{"SONG", "ab"}}));
    EXPECT_EQ(ReadAll(path), bare);

    // One stereo frame of audio: the block follows it at offset 48, its trailer pointing at position 49.
    const QByteArray wav = test::MakeWav(2, 44100, 16, test::Samples16({100, -100}));
    ASSERT_EQ(wav.size(), 48);
    WriteAll(path, wav);
    ASSERT_TRUE(AttachInfoToWav(path, {{"SONG", "ab"}, {"ARTIST", ""}}));

    const QByteArray bytes = ReadAll(path);
    const QByteArray expected = QByteArray("\x07VERSION\x04\0\0\0\x01\0\0\0", 16) +
                                QByteArray("\x04SONG\x02\0\0\0ab", 11) +
                                QByteArray(
                                    "\x07"
                                    "ATTINFO\x04\0\0\0\x31\0\0\0",
                                    16);
    EXPECT_EQ(bytes.mid(0, 48), wav);
    EXPECT_EQ(bytes.mid(48), expected);

    AttachInfo pairs;
    ASSERT_TRUE(ReadWavExtendedInfo(path, pairs));
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].Key, "VERSION");
    EXPECT_EQ(pairs[1], (AttachInfoPair{"SONG", "ab"}));
}

TEST_F(WavTagPairs, RewritingGrowsAndShrinksWithoutTouchingAudio) {
    const QString path = Path("tone.wav");
    const QByteArray wav = test::MakeWav(2, 44100, 16, test::ToneWithSilence(44100, 0.2, 0.0));
    WriteAll(path, wav);
    const QByteArray audio = test::HashRange(path, 0, wav.size());
    const QString longTitle(5000, QLatin1Char('x'));
    for (const QString& title : {QString("short"), longTitle, QString("é and ☃"), QString(), longTitle}) {
        ASSERT_TRUE(AttachInfoToWav(path, {{"SONG", title}, {"YEAR", "1999"}}));
        EXPECT_EQ(test::HashRange(path, 0, wav.size()), audio);
        AttachInfo pairs;
        ASSERT_TRUE(ReadWavExtendedInfo(path, pairs));
        const std::size_t expectedCount = title.isEmpty() ? 2 : 3;
        ASSERT_EQ(pairs.size(), expectedCount);
        if (!title.isEmpty()) {
            EXPECT_EQ(pairs[1].Value, title);
        }
        EXPECT_EQ(
            ReadAll(path).size(),
            wav.size() + static_cast<qsizetype>(BuildWavExtendedInfo({{"SONG", title}, {"YEAR", "1999"}}, 0).size()));
    }
    // Only empty values: the version entry and the trailer.
    ASSERT_TRUE(AttachInfoToWav(path, {{"SONG", ""}}));
    EXPECT_EQ(ReadAll(path).size(), wav.size() + 32);
    ASSERT_TRUE(RemoveWavExtendedInfo(path));
    EXPECT_EQ(ReadAll(path), wav);
    EXPECT_TRUE(RemoveWavExtendedInfo(path));
    EXPECT_EQ(ReadAll(path), wav);
    EXPECT_FALSE(RemoveWavExtendedInfo(Path("missing.wav")));
}

// A trailer that is damaged, foreign or points into the audio is never taken for a block, so writing pairs
// appends and no audio byte is lost.
TEST_F(WavTagPairs, UntrustworthyTrailersAreIgnored) {
    const QByteArray wav = test::MakeWav(1, 8000, 16, test::ToneWithSilence(8000, 0.05, 0.0));
    const auto trailer = [](std::uint32_t position, char keyLength = 7, const char* key = "ATTINFO",
                            std::uint32_t valueLength = 4) {
        QByteArray t(1, keyLength);
        t += QByteArray(key, 7);
        for (int i = 0; i < 4; ++i) t.append(static_cast<char>(valueLength >> (8 * i)));
        for (int i = 0; i < 4; ++i) t.append(static_cast<char>(position >> (8 * i)));
        return t;
    };
    const auto good = BuildWavExtendedInfo({{"SONG", "a"}}, wav.size());
    const QByteArray goodBlock(reinterpret_cast<const char*>(good.data()), static_cast<qsizetype>(good.size()));
    struct Case {
        const char* name;
        QByteArray file;
        bool startsLikeABlock = false;  // after the audio, at a version entry: may be replaced
    };
    const std::vector<Case> cases = {
        {"points into the audio", wav + trailer(45)},
        {"points at the trailer itself", wav + trailer(static_cast<std::uint32_t>(wav.size() + 1))},
        {"points past the end", wav + trailer(0xFFFFFFF0u)},
        {"value length is not 4", wav + trailer(static_cast<std::uint32_t>(wav.size() + 1), 7, "ATTINFO", 5)},
        {"key length is not 7", wav + trailer(static_cast<std::uint32_t>(wav.size() + 1), 6)},
        {"first entry is not VERSION",
         wav + QByteArray("\x04SONG\x01\0\0\0a", 10) + trailer(static_cast<std::uint32_t>(wav.size() + 1))},
        {"entry runs past the trailer",
         wav + goodBlock.left(16) + QByteArray("\x04SONG\xff\xff\xff\x7f", 9) +
             trailer(static_cast<std::uint32_t>(wav.size() + 1)),
         true},
        {"a file shorter than a header", QByteArray("RIFF") + trailer(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path("damaged.wav");
        WriteAll(path, c.file);
        AttachInfo pairs;
        const bool read = ReadWavExtendedInfo(path, pairs);
        EXPECT_FALSE(read);
        ASSERT_TRUE(AttachInfoToWav(path, {{"SONG", "new"}}));
        const qsizetype kept = c.startsLikeABlock ? wav.size() : c.file.size();
        EXPECT_EQ(ReadAll(path).left(kept), c.file.left(kept));
        ASSERT_TRUE(ReadWavExtendedInfo(path, pairs));
        EXPECT_EQ(pairs.back().Value, "new");
    }
}

// When the disk refuses the new block, the old one is put back and the write reports failure.
TEST_F(WavTagPairs, FailedWriteRestoresTheOldBlock) {
    const QString path = Path("full.wav");
    WriteAll(path, test::MakeWav(2, 44100, 16, test::ToneWithSilence(44100, 0.1, 0.0)));
    ASSERT_TRUE(AttachInfoToWav(path, {{"SONG", "kept"}}));
    const QByteArray before = ReadAll(path);

    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = static_cast<rlim_t>(before.size() + 10);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = AttachInfoToWav(path, {{"SONG", QString(1000, QLatin1Char('y'))}});
    setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadAll(path), before);
}

// A stream written to a pipe never gets its sizes: its RIFF and data chunks run on to the end of the file, or
// its data size stays 0, which players read as "up to the end". Pairs appended to it would be played. Nothing
// is written, the tag save says so, and normalising still scales the audio.
TEST_F(WavTagPairs, StreamsWithoutSizesGetNoPairs) {
    std::vector<std::int16_t> values;
    for (int i = 0; i < 490; ++i) values.push_back(static_cast<std::int16_t>((i % 50) * 300 - 7000));
    const QByteArray wav = test::MakeWav(1, 8000, 16, test::Samples16(values));
    struct Case {
        const char* Name;
        QByteArray RiffSize, DataSize;
        bool Scaled;  // the reader takes a size past the end up to the end; a size of 0 holds no audio to scale
    };
    const Case cases[] = {
        {"SizesPastTheEnd", QByteArray(4, '\xff'), QByteArray(4, '\xff'), true},
        {"DataSizeZero", wav.mid(4, 4), QByteArray(4, '\0'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = Path("piped.wav");
        QByteArray stream = wav;
        stream.replace(4, 4, c.RiffSize);
        stream.replace(40, 4, c.DataSize);
        WriteAll(path, stream);
        const QByteArray decoded = test::AudioMd5(path);
        ASSERT_FALSE(decoded.isEmpty());
        EXPECT_FALSE(AttachInfoToWav(path, {{"SONG", "a"}}));
        EXPECT_TRUE(ReadAll(path) == stream);
        TAG tag;
        tag.SetSongTitle(QStringLiteral("a"));
        EXPECT_FALSE(tag.SaveToFile(path, kNatureWav, kModeId3v11));
        EXPECT_TRUE(ReadAll(path) == stream);
        EXPECT_EQ(test::AudioMd5(path), decoded) << "what a player hears changed";
        ASSERT_TRUE(NormalizeWav(path, path, {99, 95, 99}, 0));
        const QByteArray scaled = ReadAll(path);
        EXPECT_EQ(scaled.size(), stream.size());
        EXPECT_EQ(scaled.mid(44) != stream.mid(44), c.Scaled);
    }
}

}  // namespace
}  // namespace quorvel

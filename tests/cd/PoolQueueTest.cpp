/*
 * Runs jobs through private pools, the program's one live pool and queue files on disk, and
 * compares what comes back. CdJob and FileJob supply the two kinds of job, which are saved, loaded
 * again and, for the failure cases, encoded and altered byte by byte. A private pool reaches the
 * disk only when a test saves it, while the live pool writes its own file as it changes. The live
 * pool and the job in work outlast a test, so the fixture clears both before and after each one
 * and keeps the state folder in a temporary directory. Messages meant for the user are collected,
 * so a test can tell whether a failure was announced.
 */
#include <sys/stat.h>

// The audio pool's list operations and its queue file: the layout on disk, files that do not load (set
// aside, never deleted), and the file kept true to the live pool after every change.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "cd/pool/AudioPool.h"
#include "cd/pool/AudioQueueFile.h"
#include "cd/pool/QueueJournal.h"
#include "foundation/ErrorReport.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "os/ByteReader.h"

namespace quorvel {
namespace {

// Answers each question with Cancel and keeps the message texts in order, so nothing waits for a
// user.
class NotedMessages : public UserQuestions {
public:
    Answer Ask(const QString&, const QString&, Buttons, MessageIcon) override { return Answer::Cancel; }
    void ShowMessage(const QString&, const QString& text, MessageIcon) override { shown.push_back(text); }
    std::vector<QString> shown;
};

// Start and length are in sectors, 75 to the second.
AudioPoolItem CdJob(int track, int start, int length) {
    AudioPoolItem item;
    item.Kind = kPoolRipTrack;
    item.Checked = true;
    item.TrackInfo = {1, track, start, length, {1, 2, 3}, QStringLiteral("ABCD"), QStringLiteral("1a2b3c04"), false};
    // The title fits Windows-1252 but the artist, with its Japanese characters, does not, so one
    // job covers both ways a text is stored.
    item.TagInfo.SongTitle = QStringLiteral("Canción %1").arg(track);
    item.TagInfo.Artist = QStringLiteral("Ärtist — 東京");
    item.TagInfo.TrackNumber = track;
    item.TagInfo.PeakValue = -1;
    return item;
}

// The numbers agree with each other: 44100 * 4 = 176400 bytes per second, and 441000 / 176400 =
// 2.5 seconds. The fail count is not 0, so a round trip that dropped it would show.
AudioPoolItem FileJob(const QString& path) {
    AudioPoolItem item;
    item.Kind = kPoolCompressFile;
    item.Checked = true;
    item.FailCount = 2;
    item.WavFileInfo.Path = path;
    item.WavFileInfo.DurationMs = 2500;
    item.WavFileInfo.FileSize = 441044;
    item.WavFileInfo.DataSize = 441000;
    item.WavFileInfo.FormatTag = 1;
    item.WavFileInfo.Channels = 2;
    item.WavFileInfo.SampleRate = 44100;
    item.WavFileInfo.BytesPerSecond = 176400;
    item.WavFileInfo.BlockAlign = 4;
    return item;
}

class PoolQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Set before the job in work is cleared and before any test changes the live pool, so the
        // user's real queue file is never touched.
        qputenv("XDG_STATE_HOME", QFile::encodeName(dir_.filePath(QStringLiteral("state"))));
        // Error numbers start from this base, which is why the empty pool's error is expected as
        // 1000.
        SetLanguageBase(1000);
        SetUserQuestions(&messages_);
        LiveAudioPool().Items.clear();
        ClearJobInWork();
    }
    void TearDown() override {
        LiveAudioPool().Items.clear();
        ClearJobInWork();
        // The switch is shared by the whole program, so it is put back on whatever the test did
        // with it.
        SetAudioQueueJournalEnabled(true);
        // messages_ goes away with the fixture, and the program must not keep a pointer to it.
        SetUserQuestions(nullptr);
    }
    // A file that cannot be opened gives the same empty result as an empty one.
    static QByteArray Bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A failed ASSERT_TRUE returns from this helper only; the calling test is marked as failed but
    // runs on.
    static void Write(const QString& path, const std::vector<std::uint8_t>& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
    NotedMessages messages_;
};

TEST_F(PoolQueueTest, ListOperations) {
    AudioPool pool;
    EXPECT_THROW(AudioPoolTakeFirst(pool), ProgramError);
    // The catch below would pass unnoticed if nothing were thrown, so the check above is needed
    // beside this one for the error's number.
    try {
        AudioPoolTakeFirst(pool);
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), 1000);
    }
    AudioPoolRemove(pool, 1);  // nothing to remove
    AudioPoolAdd(pool, CdJob(1, 0, 100));
    AudioPoolAdd(pool, CdJob(2, 100, 50));
    // Push puts a job at the head, Add at the end, and Insert at a position counted from 1.
    AudioPoolPush(pool, FileJob(QStringLiteral("/m/a.wav")));
    AudioPoolInsert(pool, CdJob(3, 150, 75), 2);
    // a.wav, 3, 1, 2
    EXPECT_EQ(AudioPoolFind(pool, CdJob(9, 100, 50)), 4);
    // The track number does not count in the search above: 9 finds track 2, which has the same
    // start and length. File jobs are found by path, upper and lower case being different, and 0
    // means not found.
    EXPECT_EQ(AudioPoolFind(pool, FileJob(QStringLiteral("/m/a.wav"))), 1);
    EXPECT_EQ(AudioPoolFind(pool, FileJob(QStringLiteral("/m/A.wav"))), 0);
    // A CD job matches a file job only when its track fields happen to be equal (they are 0 there).
    AudioPoolItem zero = CdJob(0, 0, 0);
    // CdJob sets the drive to 1, which would be enough to keep the two from matching.
    zero.TrackInfo.Drive = 0;
    EXPECT_EQ(AudioPoolFind(pool, zero), 1);
    // The order is now 3, 1, 2, a.wav.
    AudioPoolMoveItem(pool, 1, 4);
    EXPECT_EQ(pool.At(4).Kind, kPoolCompressFile);
    // A position past the end gives a blank item. Its kind happens to equal that of the last job,
    // so the empty path is what shows that it is not that job.
    EXPECT_EQ(AudioPoolGetItem(pool, 9).Kind, kPoolCompressFile);
    EXPECT_TRUE(AudioPoolGetItem(pool, 9).WavFileInfo.Path.isEmpty());
    const bool off = false;
    // With a pointer the call sets a new state and returns the old one, hence true here and false
    // on the next line.
    EXPECT_TRUE(AudioPoolItemChecked(pool, 1, &off));
    EXPECT_FALSE(AudioPoolItemChecked(pool, 1));
    EXPECT_EQ(AudioPoolCheckedCount(pool), 3);
    // Track 3 at the head has just been unchecked, so track 1 is the first checked job. It leaves
    // the pool.
    EXPECT_EQ(AudioPoolTakeFirstChecked(pool).TrackInfo.TrackNumber, 1);
    // Unchecked jobs count too: track 3 gives 1 second, track 2 gives 50 / 75 and a.wav gives 2.5,
    // about 4.17 in all.
    EXPECT_DOUBLE_EQ(AudioPoolTotalSeconds(pool), 75 / 75.0 + 50 / 75.0 + 2.5);
    pool.At(1).FailCount = 3;
    pool.At(1).TrackInfo.DiscMissing = true;
    AudioPoolResetFailures(pool);
    EXPECT_EQ(pool.At(1).FailCount, 0);
    EXPECT_FALSE(pool.At(1).TrackInfo.DiscMissing);
}

TEST_F(PoolQueueTest, FileLayoutAndRoundTrip) {
    AudioPool pool;
    pool.Items = {CdJob(4, 12345, 6789), FileJob(QStringLiteral("/música/ä b.wav"))};
    const QString path = Path(QStringLiteral("q.que"));
    ASSERT_EQ(SaveAudioQueue(pool, path), 0);
    const QByteArray bytes = Bytes(path);
    // The header is 256 bytes, this text and then blanks. The item count follows at 256 and the
    // first item at 260.
    const QByteArray header = QByteArrayLiteral("Quorvel! AudioQueue file version: 00118\x1A");
    ASSERT_GE(bytes.size(), 260);
    EXPECT_EQ(bytes.left(header.size()), header);
    EXPECT_EQ(bytes.mid(header.size(), 256 - header.size()), QByteArray(256 - header.size(), ' '));
    ByteReader r(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    r.Seek(256);
    EXPECT_EQ(r.S32LE(), 2);
    // A true flag is stored as 16 set bits, not as 1.
    EXPECT_EQ(r.U16LE(), 0xFFFF);  // Checked
    EXPECT_EQ(r.S32LE(), 0);       // FailCount
    // The length counts stored bytes: "Canción 4" takes 9, since ó is the single byte F3.
    const std::uint16_t titleLength = r.U16LE();
    EXPECT_EQ(r.Text(titleLength), std::string("Canci\xF3n 4"));  // fits Windows-1252

    AudioPool loaded;
    ASSERT_EQ(LoadAudioQueue(loaded, path), 0);
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_TRUE(loaded.At(1) == pool.At(1));
    EXPECT_TRUE(loaded.At(2) == pool.At(2));
    EXPECT_TRUE(QFile::exists(path));

    // An empty pool is a file that loads, empty.
    ASSERT_EQ(SaveAudioQueue(AudioPool{}, path), 0);
    // The pool still holds two jobs from the load above, so this also shows that loading replaces
    // the contents and does not add to them.
    ASSERT_EQ(LoadAudioQueue(loaded, path), 0);
    EXPECT_EQ(loaded.Count(), 0);
    EXPECT_TRUE(messages_.shown.empty());
}

// A text longer than its field holds (65,535 bytes as stored) is cut once, at the last whole character that
// fits, whichever way it is stored.
TEST_F(PoolQueueTest, OverLongTextsAreCutToWhatTheFieldHolds) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // four bytes, two UTF-16 units
    // Two bytes a letter leave room for 65535 / 2 = 32767 letters. With one "a" in front, 16383
    // emoji fill 1 + 4 * 16383 = 65533 bytes and another would not fit. In the last case the two
    // Cyrillic letters force UTF-8, and after 65534 bytes there is no room for a two-byte letter.
    const struct {
        const char* name;
        QString text;
        // Counted in UTF-16 units, as QString::left counts, not in stored bytes; an emoji
        // therefore counts as two.
        qsizetype kept;
    } cases[] = {
        {"a CDDB title of 225,000 letters", QString(225000, QLatin1Char('a')), 65535},
        {"exactly full", QString(65535, QLatin1Char('a')), 65535},
        {"one byte over", QString(65536, QLatin1Char('a')), 65535},
        {"Windows-1252", QString(70000, QChar(0xE9)), 65535},
        {"UTF-8, two bytes each", QString(100000, QChar(0x0436)), 32767},
        {"UTF-8, never half a pair", QLatin1Char('a') + emoji.repeated(20000), 1 + 2 * 16383},
        {"the start fits Windows-1252", QString(65534, QLatin1Char('a')) + QString(2, QChar(0x0436)), 65534},
    };
    const QString path = Path(QStringLiteral("q.que"));
    for (const auto& c : cases) {
        AudioPool pool;
        pool.Items = {CdJob(1, 0, 100)};
        pool.Items[0].TagInfo.SongTitle = c.text;
        ASSERT_EQ(SaveAudioQueue(pool, path), 0) << c.name;
        AudioPool loaded;
        ASSERT_EQ(LoadAudioQueue(loaded, path), 0) << c.name;
        ASSERT_EQ(loaded.Count(), 1) << c.name;
        EXPECT_EQ(loaded.At(1).TagInfo.SongTitle, c.text.left(c.kept)) << c.name;
        // The artist is compared as well because a stored length that disagreed with the cut title
        // would shift everything read after it.
        EXPECT_EQ(loaded.At(1).TagInfo.Artist, pool.At(1).TagInfo.Artist) << c.name;
    }
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(PoolQueueTest, FilesThatDoNotLoadAreSetAside) {
    AudioPool pool;
    pool.Items = {CdJob(1, 0, 100), FileJob(QStringLiteral("/m/a.wav"))};
    const std::vector<std::uint8_t> good = EncodeAudioQueue(pool);
    // Overwrites bytes in a copy of the good file without changing its length. The new bytes must
    // fit inside it, as nothing here checks that.
    auto Patched = [&](std::size_t at, std::vector<std::uint8_t> with) {
        auto b = good;
        std::copy(with.begin(), with.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    // The kind of the first item lies after its flags, its tag texts and numbers.
    ByteReader r(good.data(), good.size());
    // Starts after the header and count (260), the checked flag (2) and the fail count (4). Texts
    // vary in length, so the kind can only be reached by walking over them, and these steps must
    // follow any change of the item layout.
    r.Seek(260 + 2 + 4);
    // Each text has its two-byte length in front: U16LE reads it and Skip passes over that many
    // bytes.
    for (int i = 0; i < 6; ++i) r.Skip(r.U16LE());
    r.Skip(4);
    r.Skip(r.U16LE());
    r.Skip(12);
    const std::size_t kindAt = r.Position();
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int result;
    };
    std::vector<std::uint8_t> truncated(good.begin(), good.end() - 3);
    std::vector<std::uint8_t> trailing = good;
    trailing.push_back(0);
    // The version digits begin at 34, and 255 is the last blank of the header, so even one changed
    // blank makes it another version. The counts are little-endian: FF FF 00 00 is 65535 items,
    // far more than the file holds, and four FF bytes are -1.
    const std::vector<Case> cases = {
        {"other version", Patched(34, {'0', '0', '1', '1', '7'}), kQueueOtherVersion},
        {"trailing blank changed", Patched(255, {'x'}), kQueueOtherVersion},
        {"short header", std::vector<std::uint8_t>(good.begin(), good.begin() + 100), kQueueOtherVersion},
        {"bad kind", Patched(kindAt, {2, 0, 0, 0}), kQueueDamaged},
        {"count beyond the file", Patched(256, {0xFF, 0xFF, 0, 0}), kQueueDamaged},
        {"negative count", Patched(256, {0xFF, 0xFF, 0xFF, 0xFF}), kQueueDamaged},
        {"text past the end", truncated, kQueueDamaged},
        {"bytes left over", trailing, kQueueDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.shown.clear();
        const QString path = Path(QStringLiteral("bad.que"));
        // A file set aside by the previous case could otherwise pass for this one's.
        QFile::remove(path + QStringLiteral(".bad"));
        Write(path, c.bytes);
        AudioPool loaded;
        // A failed load must still empty the pool, so it starts with a job that has to disappear.
        loaded.Items = {FileJob(QStringLiteral("/stale.wav"))};
        EXPECT_EQ(LoadAudioQueue(loaded, path), c.result);
        EXPECT_EQ(loaded.Count(), 0);
        // ASSERT, because the next line reads the first message. The user is told once per file,
        // with a different text for another version than for damage.
        ASSERT_EQ(messages_.shown.size(), 1u);
        EXPECT_EQ(messages_.shown[0], FormatText(c.result == kQueueOtherVersion ? 1324 : 1325));
        EXPECT_FALSE(QFile::exists(path));
        const QByteArray aside = Bytes(path + QStringLiteral(".bad"));
        // The file set aside holds the very bytes that were written, so nothing of the queue is
        // lost.
        EXPECT_EQ(aside,
                  QByteArray(reinterpret_cast<const char*>(c.bytes.data()), static_cast<qsizetype>(c.bytes.size())));
    }
}

// A pipe in the queue file's place is not waited on: it loads nothing, the user is told, and it stays.
TEST_F(PoolQueueTest, APipeInPlaceOfTheQueueIsNotWaitedOn) {
    const QString path = Path(QStringLiteral("pipe.que"));
    // Nothing ever opens the other end, so an ordinary blocking open for reading would hang the
    // test here.
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    AudioPool loaded;
    EXPECT_EQ(LoadAudioQueue(loaded, path), EACCES);
    EXPECT_EQ(loaded.Count(), 0);
    EXPECT_EQ(messages_.shown.size(), 1u);
    EXPECT_TRUE(QFileInfo(path).exists() && !QFileInfo(path).isFile());
}

TEST_F(PoolQueueTest, TheQueueFileFollowsTheLivePool) {
    const QString file = AudioQueueFilePath();
    AudioPool& live = LiveAudioPool();
    EXPECT_FALSE(QFile::exists(file));
    AudioPoolAdd(live, CdJob(1, 0, 100));
    AudioPoolAdd(live, CdJob(2, 100, 100));
    AudioPool onDisk;
    // Reads the file into a separate pool. A load that succeeds leaves the file where it is, so it
    // can be read again after each step.
    ASSERT_EQ(LoadAudioQueue(onDisk, file), 0);
    EXPECT_EQ(onDisk.Count(), 2);

    // The job being worked on stays in the file, at the head, while it is out of the pool.
    AudioPoolItem job = AudioPoolTakeFirstChecked(live);
    // Taking the job removed it from the pool; naming it as the job in work keeps it in the file,
    // so the count on disk is still 2 with track 1 first.
    SetJobInWork(job);
    ASSERT_EQ(LoadAudioQueue(onDisk, file), 0);
    ASSERT_EQ(onDisk.Count(), 2);
    EXPECT_EQ(onDisk.At(1).TrackInfo.TrackNumber, 1);
    // Once the job is no longer in work the file is written without it, which leaves only track 2.
    ClearJobInWork();
    ASSERT_EQ(LoadAudioQueue(onDisk, file), 0);
    EXPECT_EQ(onDisk.Count(), 1);

    // Pools other than the live one never touch it.
    AudioPool other;
    AudioPoolAdd(other, CdJob(7, 0, 1));
    ASSERT_EQ(LoadAudioQueue(onDisk, file), 0);
    EXPECT_EQ(onDisk.Count(), 1);

    // This was the last job and none is in work, so the queue file is removed and not kept as an
    // empty one.
    AudioPoolRemove(live, 1);
    EXPECT_FALSE(QFile::exists(file));
    // No temporary is left beside it either.
    EXPECT_TRUE(QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

}  // namespace
}  // namespace quorvel

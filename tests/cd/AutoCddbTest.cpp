/*
 * Drives the on-disk queue of discs waiting for a CDDB lookup and checks the bytes it leaves in
 * its file. Each test gets a queue whose file lies in a temporary folder of its own, fills it
 * through Add, and reads the result back raw with Bytes or parsed with Header. Put goes the other
 * way: it overwrites the file behind the queue's back, so the next queue call has to cope with
 * damaged or foreign content.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "cd/album/AlbumEntry.h"
#include "cd/autocddb/AutoCddbFile.h"
#include "cd/autocddb/CDDBAutomatic.h"
#include "os/ByteReader.h"

namespace quorvel {
namespace {

class AutoCddb : public ::testing::Test {
protected:
    void SetUp() override { queue_.SetFileName(dir_.filePath(QString::fromLatin1(kAutoCddbFileName))); }
    QByteArray Bytes() const {
        QFile f(queue_.FileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void Put(const QByteArray& bytes) {
        QFile f(queue_.FileName());
        // A failed ASSERT in a helper leaves just the helper; the calling test is marked failed
        // but runs on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    AutoCddbHeader Header() const {
        AutoCddbQueue q;
        EXPECT_EQ(ParseAutoCddb(Bytes(), q), AutoCddbParse::Ok);
        return q.Header;
    }
    bool Add(const char* toc) {
        cAlbumEntry album;
        album.CalculateIds(QString::fromLatin1(toc));
        return queue_.AddItem(album);
    }
    QTemporaryDir dir_;
    cCDDBAutomatic queue_;
};

// Four track starts, then the end of the disc. The starts fall at seconds 2, 202, 444 and 695,
// whose digits add up to 38 = 26h; the end is (70123 + 150) / 75 = 936, and 936 - 2 = 934 = 03A6h;
// 04 is the track count.
constexpr char kDiscA[] = "150 15150 33360 52161 70123";  // 2603A604
constexpr char kDiscB[] = "150 20000 30000";              // 10019002

TEST_F(AutoCddb, RecordsHaveTheFileLayout) {
    ASSERT_TRUE(Add(kDiscA));
    const QByteArray bytes = Bytes();
    ASSERT_EQ(bytes.size(), kAutoCddbHeaderSize + kAutoCddbRecordSize);
    EXPECT_EQ(bytes.left(30), QByteArray("Quorvel! AutoCDDB file base   "));
    ByteReader r(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // 30 bytes of text, the marker byte and four 32-bit numbers put the first record at byte 47.
    r.Seek(30);
    EXPECT_EQ(r.U8(), 0x1A);
    EXPECT_EQ(r.U32LE(), 100u);
    EXPECT_EQ(r.U32LE(), 1u);  // all items
    EXPECT_EQ(r.U32LE(), 1u);  // pending
    EXPECT_EQ(r.U32LE(), 0u);  // failed
    EXPECT_EQ(r.Text(8), "2603A604");
    EXPECT_EQ(r.U32LE(), 0u);  // removed
    EXPECT_EQ(r.U32LE(), 4u);  // tracks
    for (std::uint32_t expected : {150u, 15150u, 33360u, 52161u, 70123u, 0u}) EXPECT_EQ(r.U32LE(), expected);
}

TEST_F(AutoCddb, SameDiscTwiceKeepsOneRecordAndNullIdIsNeverQueued) {
    ASSERT_TRUE(Add(kDiscA));
    // A disc already waiting counts as success, yet adds no second record.
    ASSERT_TRUE(Add(kDiscA));
    cAlbumEntry zero;
    zero.SetCDDBId(QStringLiteral("0"));
    EXPECT_FALSE(queue_.AddItem(zero));
    cAlbumEntry noToc;  // no id at all
    EXPECT_FALSE(queue_.AddItem(noToc));
    EXPECT_EQ(Bytes().size(), kAutoCddbHeaderSize + kAutoCddbRecordSize);
    EXPECT_EQ(Header().Pending, 1);
    EXPECT_EQ(queue_.AllItemsCount(), 1);
}

TEST_F(AutoCddb, PurgeCountsFailedAsPendingAndDropsFoundDiscs) {
    ASSERT_TRUE(Add(kDiscA));
    ASSERT_TRUE(Add(kDiscB));
    // The id was stored in upper case, so the match must ignore case.
    ASSERT_TRUE(queue_.MarkItemFail(QStringLiteral("2603a604"), 0));
    EXPECT_EQ(Header().Failed, 1);
    EXPECT_EQ(Header().Pending, 1);
    EXPECT_FALSE(queue_.MarkItemFail(QStringLiteral("FFFFFFFF"), 0));
    ASSERT_TRUE(queue_.RemoveItem(QStringLiteral("10019002")));
    ASSERT_TRUE(queue_.Purge(false));
    EXPECT_EQ(Bytes().size(), kAutoCddbHeaderSize + kAutoCddbRecordSize);
    EXPECT_EQ(Header().Pending, 1);
    EXPECT_EQ(Header().Failed, 0);
    ASSERT_TRUE(queue_.RemoveItem(QStringLiteral("2603A604")));
    ASSERT_TRUE(queue_.Purge(false));
    EXPECT_EQ(Bytes().size(), kAutoCddbHeaderSize);
}

TEST_F(AutoCddb, TornOrWildRecordsAreIgnoredAndTheOthersSurvive) {
    ASSERT_TRUE(Add(kDiscA));
    ASSERT_TRUE(Add(kDiscB));
    QByteArray bytes = Bytes();
    // The first record gets a track count no disc has; a crash left half a record at the end.
    PutU32LE(reinterpret_cast<std::uint8_t*>(bytes.data()) + kAutoCddbHeaderSize + 12, 0x7FFFFFFF);
    bytes += QByteArray(kAutoCddbRecordSize / 2, '\x55');
    Put(bytes);
    // The damaged record can't be found by its id any more, while the intact one behind it still
    // can.
    EXPECT_FALSE(queue_.RemoveItem(QStringLiteral("2603A604")));
    ASSERT_TRUE(queue_.RemoveItem(QStringLiteral("10019002")));
    ASSERT_TRUE(Add(kDiscB));  // queued anew after its record was done
    ASSERT_TRUE(queue_.Purge(false));
    AutoCddbQueue q;
    ASSERT_EQ(ParseAutoCddb(Bytes(), q), AutoCddbParse::Ok);
    ASSERT_EQ(q.Records.size(), 1u);
    EXPECT_EQ(q.Records[0].Id(), QLatin1String("10019002"));
    EXPECT_EQ(q.Records[0].Toc(), (std::vector<std::uint32_t>{150, 20000, 30000}));
}

TEST_F(AutoCddb, ForeignFilesAreLeftAlone) {
    // 82 bytes, longer than a header, so the refusal must come from the content and not from a
    // short read.
    const QByteArray foreign = QByteArray("Another program's file") + QByteArray(60, '\0');
    Put(foreign);
    EXPECT_FALSE(Add(kDiscA));
    EXPECT_FALSE(queue_.Purge(true));
    EXPECT_EQ(Bytes(), foreign);

    AutoCddbQueue q;
    // The signature is right here and the version alone differs from the 100 that the queue
    // writes.
    q.Header.Version = 200;
    Put(BuildAutoCddb(q));
    EXPECT_FALSE(Add(kDiscA));
    EXPECT_EQ(Bytes().size(), kAutoCddbHeaderSize);
}

}  // namespace
}  // namespace quorvel

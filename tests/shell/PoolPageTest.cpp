// The audio pool page in the real main window: many files at once, the repeating move control, removing,
// a batch of compress jobs to MP3 files, and the queue file of an earlier run.

#include <sys/inotify.h>
#include <unistd.h>

#include <QAbstractItemModel>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include "MainFixture.h"
#include "cd/pool/AudioPool.h"
#include "cd/pool/AudioQueueFile.h"
#include "cd/pool/QueueJournal.h"
#include "desktop/Wait.h"
#include "foundation/ProgramFolders.h"
#include "native/encoders/EncoderJudge.h"
#include "shell/browser/FileBrowser.h"
#include "shell/main/RunningJob.h"
#include "shell/pages/audiopool/AudioPoolPage.h"
#include "shell/pages/audiopool/PoolMoveControl.h"

// Font configuration keeps a cache for the life of the process that the leak checker would count.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    // The leak checker finds this function by its name and reads the returned rules; this one
    // drops leaks whose call stack passes through a module of that name.
    return "leak:libfontconfig.so";
}

namespace quorvel::testing {

namespace {

// Counts the queue file's writes: each one is a rename into place. The temporary's move-from event sits
// between two of them, or the kernel would merge the identical move-to events into one.
class QueueWrites {
public:
    QueueWrites() {
        // A watch can only be put on a folder that exists, and a test may get here before anything
        // was saved.
        QDir().mkpath(StateFolder());
        fd_ = inotify_init1(IN_NONBLOCK);
        // The folder is watched, not the file: each save renames a new file into place, and a
        // watch on the old one would not see its successor.
        if (fd_ >= 0) inotify_add_watch(fd_, QFile::encodeName(StateFolder()).constData(), IN_MOVED_TO | IN_MOVED_FROM);
    }
    ~QueueWrites() {
        if (fd_ >= 0) close(fd_);
    }
    // Returns the total since construction, not since the last call. The descriptor does not
    // block, so the loop ends as soon as no event is waiting.
    int Count() {
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len > 0 && (e->mask & IN_MOVED_TO) && std::strcmp(e->name, kAudioQueueFileName) == 0) ++count_;
                // Records vary in length: len is the size of the name field with its padding. With
                // a 16-byte header and a len of 32, the next record starts 48 bytes on.
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return count_;
    }

private:
    int fd_ = -1;
    int count_ = 0;
};

// The live pool belongs to the process, not to a window, so it is emptied before and after each
// test; otherwise one test's items would show up in the next.
class PoolPageTest : public MainTest {
protected:
    void SetUp() override {
        MainTest::SetUp();
        LiveAudioPool().Items.clear();
        ClearJobInWork();
        SetAudioQueueJournalEnabled(true);
        QDir(home_.path()).mkpath(QStringLiteral("wav"));
        QDir(home_.path()).mkpath(QStringLiteral("out"));
    }
    void TearDown() override {
        MainTest::TearDown();
        LiveAudioPool().Items.clear();
    }
    // Kept out of SetUp because a test may have to place files in the home before the program
    // starts, as the one for the last run's queue does.
    void Start() {
        WriteSeenSettings();
        ASSERT_TRUE(Main({}));
        Window()->SwitchModule(QLatin1String(kPageAudioPool));
        page_ = Window()->AudioPool();
    }
    QString MakeWav(const QString& name, double seconds) {
        const QString path = home_.filePath(QStringLiteral("wav/") + name);
        const auto pcm = encoderjudge::SinePcm(44100, 2, 16, seconds, 440);
        EXPECT_TRUE(encoderjudge::WriteWav(path.toStdString(), pcm, 44100, 2, 16));
        return path;
    }
    QStringList MakeWavs(int n, double seconds = 0.01) {
        QStringList paths;
        // Numbers are padded to three digits (take000.wav, take001.wav), so order by name and
        // order by number agree up to 999.
        for (int i = 0; i < n; ++i)
            paths << MakeWav(QStringLiteral("take%1.wav").arg(i, 3, 10, QLatin1Char('0')), seconds);
        return paths;
    }
    // Decodes the file on disk rather than asking the pool, so comparing it with ListNames shows
    // that list and saved queue agree in content and order. A missing file counts as an empty
    // queue.
    QStringList QueuedNames() {
        AudioPool stored;
        QFile file(AudioQueueFilePath());
        if (!file.open(QIODevice::ReadOnly)) return {};
        const QByteArray bytes = file.readAll();
        DecodeAudioQueue({reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())}, stored);
        QStringList names;
        for (const AudioPoolItem& item : stored.Items) names << QFileInfo(item.WavFileInfo.Path).fileName();
        return names;
    }
    QStringList ListNames() const {
        QStringList names;
        for (int i = 0; i < page_->PoolList()->topLevelItemCount(); ++i)
            names << page_->PoolList()->topLevelItem(i)->text(AudioPoolPage::ColObject);
        return names;
    }
    // Rows count from 0 here, while the pool's At counts from 1: row 0 is At(1).
    QList<int> SelectedRows() const {
        QList<int> rows;
        for (int i = 0; i < page_->PoolList()->topLevelItemCount(); ++i)
            if (page_->PoolList()->topLevelItem(i)->isSelected()) rows << i;
        return rows;
    }
    void Select(const QList<int>& rows) {
        page_->PoolList()->clearSelection();
        for (int r : rows) page_->PoolList()->topLevelItem(r)->setSelected(true);
    }

    AudioPoolPage* page_ = nullptr;
};

TEST_F(PoolPageTest, ManyFilesAreOneRebuildAndOneSave) {
    Start();
    const QStringList files = MakeWavs(500);
    QAbstractItemModel* model = page_->PoolList()->model();
    // The spies and the watch are set up after the start and after the WAV files are written, so
    // they count what AddFiles causes and nothing earlier.
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(model, &QAbstractItemModel::rowsInserted);
    QueueWrites writes;
    QStringList withOthers = files;
    withOthers << home_.filePath(QStringLiteral("wav/not-audio.mp3")) << files.first();  // refused, and a twin
    ASSERT_TRUE(page_->AddFiles(withOthers));
    // The list must be cleared once and filled with one insert of all rows; adding row by row
    // would give 500 inserts and make large drops slow.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserts.count(), 1);
    EXPECT_EQ(writes.Count(), 1);
    // 502 paths went in; the MP3 file and the repeated first path are left out.
    EXPECT_EQ(page_->PoolList()->topLevelItemCount(), 500);
    EXPECT_EQ(QueuedNames().size(), 500);
    EXPECT_EQ(page_->Counter(0)->text(), u"500");
    // The first counter shows all items, the second only the ticked ones, so unticking one row
    // below takes it from 500 to 499.
    EXPECT_EQ(page_->Counter(1)->text(), u"500");
    EXPECT_EQ(page_->PoolList()->topLevelItem(0)->checkState(0), Qt::Checked);

    // Unticking a row is saved and recounted.
    page_->PoolList()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(LiveAudioPool().At(1).Checked);
    EXPECT_EQ(page_->Counter(1)->text(), u"499");
}

// Dragged files: only MP3 files are refused at the drag-over stage; of a mix only the WAV files are added.
TEST_F(PoolPageTest, DroppedFilesAddOnlyWavFiles) {
    Start();
    // The upper-case ending checks that the file type is recognised whatever the case.
    const QString wav = MakeWav(QStringLiteral("Loud.WAV"), 0.01);
    const QString mp3 = home_.filePath(QStringLiteral("wav/song.mp3"));
    QWidget* target = page_->PoolList()->viewport();
    // Plays a drag in two steps, as the window system does: the drop is sent only if the enter
    // event was accepted. The result is therefore false both for a refused drag and for a refused
    // drop. The events go to the viewport, which is the widget that receives them in a scrolling
    // view.
    const auto dragOver = [&](const QStringList& files) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& f : files) urls << QUrl::fromLocalFile(f);
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    };
    EXPECT_FALSE(dragOver({mp3}));
    EXPECT_EQ(LiveAudioPool().Count(), 0);
    EXPECT_TRUE(dragOver({mp3, wav}));
    EXPECT_EQ(ListNames(), QStringList{QStringLiteral("Loud.WAV")});
    EXPECT_EQ(QueuedNames(), ListNames());
}

// A PCM WAV clicked in the page's own file list enables the add button; a double click adds it.
TEST_F(PoolPageTest, ClickedPcmWavEnablesAddAndDoubleClickAddsIt) {
    Start();
    const QString wav = MakeWav(QStringLiteral("tone.wav"), 0.01);
    FileBrowser* browser = Window()->Browser();
    QListView* files = browser->FileBoxM();
    browser->SetPath(QFileInfo(wav).path());
    const auto firstName = [&] { return files->model()->index(0, 0, files->rootIndex()).data().toString(); };
    // The file list may fill some time after SetPath, so the test waits for the row before it
    // works out where to click.
    ASSERT_EQ(WaitUntil([&] { return firstName() == u"tone.wav"; }, 5000), WaitResult::Done);
    // Some buttons carry their own "Enabled" property; where there is none, the variant is invalid
    // and the widget's ordinary state counts.
    const auto enabled = [](const QWidget* b) {
        const QVariant own = b->property("Enabled");
        return own.isValid() ? own.toBool() : b->isEnabled();
    };
    EXPECT_FALSE(enabled(page_->AddButton()));
    const QModelIndex row = files->model()->index(0, 0, files->rootIndex());
    const QPoint at = files->visualRect(row).center();
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(enabled(page_->AddButton()));
    QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, at);
    // Exactly one entry also shows that the single click before added nothing.
    EXPECT_EQ(ListNames(), QStringList{QStringLiteral("tone.wav")});
}

TEST_F(PoolPageTest, HeldMoveControlRepeatsToTheEnd) {
    Start();
    ASSERT_TRUE(page_->AddFiles(MakeWavs(6)));
    const QStringList before = ListNames();
    Select({0});
    PoolMoveControl* mover = page_->MoveControl();
    // Three quarters of the way down lies in the control's lower half, which moves the selection
    // down.
    const QPoint lower(mover->width() / 2, mover->height() * 3 / 4);
    QTest::mousePress(mover, Qt::LeftButton, {}, lower);
    // Once at once, then the timer takes over: 500 ms, then 100 ms.
    EXPECT_EQ(SelectedRows(), QList<int>{1});
    EXPECT_EQ(mover->RepeatTimer()->interval(), PoolMoveControl::kFirstRepeatMs);
    // Four more steps are left: at about 500, 600, 700 and 800 ms after the press, well inside the
    // 5 seconds allowed.
    ASSERT_EQ(WaitUntil([&] { return SelectedRows() == QList<int>{5}; }, 5000, 10), WaitResult::Done);
    EXPECT_EQ(mover->RepeatTimer()->interval(), PoolMoveControl::kRepeatMs);
    QTest::mouseRelease(mover, Qt::LeftButton, {}, lower);
    EXPECT_FALSE(mover->RepeatTimer()->isActive());
    EXPECT_EQ(ListNames().last(), before.first());
    EXPECT_EQ(QueuedNames(), ListNames());

    // Rows 1 and 3 selected: the first is at the top, so nothing moves; rows 2 and 3 move up together.
    Select({0, 2});
    const QStringList now = ListNames();
    page_->MovePoolItemsUp();
    EXPECT_EQ(ListNames(), now);
    Select({1, 2});
    page_->MovePoolItemsUp();
    // The selection travels with the items, so a repeated move keeps carrying the same ones; the
    // item that was on top ends up below the pair.
    EXPECT_EQ(SelectedRows(), (QList<int>{0, 1}));
    EXPECT_EQ(ListNames()[0], now[1]);
    EXPECT_EQ(ListNames()[1], now[2]);
    EXPECT_EQ(QueuedNames(), ListNames());
}

TEST_F(PoolPageTest, RemovingAndClearingFollowTheQueueFile) {
    Start();
    ASSERT_TRUE(page_->AddFiles(MakeWavs(6)));
    const QStringList names = ListNames();
    Select({2, 3});
    QTest::mouseClick(page_->DeleteButton(), Qt::LeftButton);
    EXPECT_EQ(ListNames(), (QStringList{names[0], names[1], names[4], names[5]}));
    // The selection passes to the row before the first one removed, so rows 2 and 3 leave row 1
    // selected.
    EXPECT_EQ(SelectedRows(), QList<int>{1});
    EXPECT_EQ(QueuedNames(), ListNames());

    // The Delete key clears the lot; an empty pool leaves no queue file.
    page_->PoolList()->selectAll();
    page_->PoolList()->setFocus();
    QTest::keyClick(page_->PoolList(), Qt::Key_Delete);
    EXPECT_EQ(page_->PoolList()->topLevelItemCount(), 0);
    EXPECT_FALSE(QFile::exists(AudioQueueFilePath()));
    EXPECT_FALSE(page_->MoveControl()->isEnabled());
}

TEST_F(PoolPageTest, BatchCompressesToMp3AndEmptiesThePool) {
    Start();
    AppSettings.Compression.UsingSoftware = QStringLiteral("LameDLL");
    AppSettings.Compression.LameDLL.BitRate = 128000;
    AppSettings.Compression.DestinationPath = home_.filePath(QStringLiteral("out"));
    AppSettings.Compression.DeleteAfterCompression = false;
    AppSettings.General.ScreenSaverTurnOff = true;
    // A second of sound in each file gives the encoder real work, unlike the 0.01 second files
    // that are enough for list tests.
    ASSERT_TRUE(page_->AddFiles({MakeWav(QStringLiteral("one.wav"), 1.0), MakeWav(QStringLiteral("two.wav"), 1.0)}));
    ASSERT_TRUE(QFile::exists(AudioQueueFilePath()));
    // The runner refreshes the list after each item; by then the shut-down knows how to stop the batch.
    QList<bool> stoppable;
    // The slot runs directly inside each model reset, so it records whether a job was registered
    // at that very moment.
    const QMetaObject::Connection watch = QObject::connect(page_->PoolList()->model(), &QAbstractItemModel::modelReset,
                                                           page_, [&] { stoppable << JobRunning(); });
    // The click returns only when the whole batch is over, so the checks below need no waiting.
    QTest::mouseClick(page_->ProcessButton(), Qt::LeftButton);
    // The slot holds a reference to the local list and must not run again after this point.
    QObject::disconnect(watch);
    // Stops the test here if there were fewer than two refreshes, since the next line reads
    // entries 0 and 1.
    ASSERT_GE(stoppable.size(), 2);
    EXPECT_TRUE(stoppable[0] && stoppable[1]);
    EXPECT_FALSE(JobRunning());
    EXPECT_FALSE(page_->BatchRunning());
    // On failure the messages the user would have been told are printed, which names the reason an
    // item stayed in the pool.
    EXPECT_EQ(LiveAudioPool().Count(), 0) << questions_.told.join(u'|').toStdString();
    EXPECT_EQ(page_->PoolList()->topLevelItemCount(), 0);
    EXPECT_FALSE(QFile::exists(AudioQueueFilePath()));
    EXPECT_TRUE(Window()->isEnabled());
    for (const char* name : {"one.mp3", "two.mp3"}) {
        const QString out = home_.filePath(QStringLiteral("out/") + QLatin1String(name));
        ASSERT_TRUE(QFile::exists(out)) << name;
        const auto r = encoderjudge::RunCommand("ffprobe -v error -show_entries stream=codec_name -of csv=p=0 " +
                                                encoderjudge::Quote(out.toStdString()));
        // Only the first three characters are compared, because the command's output ends with a
        // line break.
        EXPECT_EQ(r.Output.substr(0, 3), "mp3") << name;
    }
}

TEST_F(PoolPageTest, LastRunsQueueIsLoadedAtStartAndKept) {
    AudioPool earlier;
    for (const QString& path : MakeWavs(2)) {
        AudioPoolItem item;
        item.Checked = true;
        // Both this call and SaveAudioQueue report success as zero, hence the ASSERT_FALSE.
        ASSERT_FALSE(ReadWavFileInfo(path, item.WavFileInfo));
        earlier.Items.push_back(item);
    }
    QDir().mkpath(StateFolder());
    // The queue has to be on disk before Main runs, which is why this test does not use Start.
    ASSERT_EQ(SaveAudioQueue(earlier, AudioQueueFilePath()), 0);
    QFile file(AudioQueueFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();

    WriteSeenSettings();
    ASSERT_TRUE(Main({}));
    page_ = Window()->AudioPool();
    // No SwitchModule was called: with a queue left over, the program opens on the pool page by
    // itself.
    EXPECT_EQ(ModuleState.Current, QLatin1String(kPageAudioPool));
    EXPECT_EQ(ListNames(), (QStringList{QStringLiteral("take000.wav"), QStringLiteral("take001.wav")}));
    // Opened anew by path, so a file renamed into place during the start would be the one read; a
    // handle kept open would still show the old one. The bytes must be the same, not just the
    // items.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
}

}  // namespace

}  // namespace quorvel::testing

// The tag editor as a user works through a folder: choose a file, type its tag, have it renamed from the tag,
// save, and carry on with the next file.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>

#include "JourneyFixture.h"
#include "shell/browser/FileBrowser.h"
#include "shell/pages/tageditor/TagEditorPage.h"

namespace quorvel::testing {
namespace {

class TagEditorJourney : public JourneyTest {
protected:
    // A real MP3 file of one second, with no tag yet.
    static void MakeMp3(const QString& path) {
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                      QStringLiteral("-i"), QStringLiteral("sine=frequency=440:duration=1:sample_rate=44100"),
                      QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-c:a"), QStringLiteral("libmp3lame"),
                      QStringLiteral("-b:a"), QStringLiteral("128k"), QStringLiteral("-id3v2_version"),
                      QStringLiteral("0"), QStringLiteral("-write_xing"), QStringLiteral("0"), path});
        ASSERT_TRUE(ffmpeg.waitForFinished(30000));
        ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
    }
    // Clicks the entry of that name in the browser's file list.
    static void ClickFile(FileBrowser* browser, const QString& name) {
        QListView* files = browser->FileBox();
        const int row = static_cast<int>(browser->FileNames().indexOf(name));
        ASSERT_GE(row, 0) << name.toStdString();
        const QModelIndex index = files->model()->index(row, files->modelColumn(), files->rootIndex());
        files->scrollTo(index);
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualRect(index).center());
    }
    // Replaces a text box's text by typing, as a user does.
    static void Type(QLineEdit* box, const QString& text) {
        Click(box);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }
};

TEST_F(TagEditorJourney, EditSaveRenameFromTheTagAndGoOnToTheNextFile) {
    const QString music = home_.filePath(QStringLiteral("Music"));
    ASSERT_TRUE(QDir().mkpath(music));
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) MakeMp3(music + u'/' + QLatin1String(name));
    WriteUserSettings();
    ModalClicker clicker;
    frmMain* window = StartProgram();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ModuleState.Current, QLatin1String(kPageTagEditor));
    TagEditorPage* page = window->TagEditor();
    FileBrowser* browser = window->Browser();
    browser->SetPath(music);
    // The list shows the folder by name (the file model sorts new entries a moment after they arrive); "next"
    // is the next entry of the list as it is shown.
    const QStringList byName{"a.mp3", "b.mp3", "c.mp3"};
    ASSERT_EQ(WaitUntil([&] { return browser->FileNames() == byName; }, 10000), WaitResult::Done)
        << browser->FileNames().join(u'|').toStdString();
    const QString first = browser->FileNames().at(0);
    const QString second = browser->FileNames().at(1);

    ClickFile(browser, first);
    ASSERT_EQ(WaitUntil([&] { return page->Text(TagEditorPage::kSong)->isEnabled(); }, 5000), WaitResult::Done);
    EXPECT_EQ(window->StatusPanel(2)->text(), music + u'/' + first);
    Type(page->Text(TagEditorPage::kSong), QStringLiteral("Spark"));
    Type(page->Text(TagEditorPage::kArtist), QStringLiteral("Volt"));
    Type(page->Text(TagEditorPage::kAlbum), QStringLiteral("Night Current"));
    Type(page->Text(TagEditorPage::kYear), QStringLiteral("2001"));
    // Rename from the tag in the "Artist-Song" style, and go to the next file after saving.
    QComboBox* styles = page->RenameStyleList();
    styles->setFocus();
    QTest::keyClick(styles, Qt::Key_Home);
    QTest::keyClick(styles, Qt::Key_Down);
    ASSERT_EQ(styles->currentText(), QStringLiteral("Artist-Song"));
    if (!page->Preserve(TagEditorPage::kPreserveRename)->isChecked())
        Click(page->Preserve(TagEditorPage::kPreserveRename));
    if (!page->JumpNext()->isChecked()) Click(page->JumpNext());
    EXPECT_EQ(page->Text(TagEditorPage::kFileName)->text(), QStringLiteral("Volt-Spark.mp3"));
    Click(page->SaveButton());

    const QString renamed = music + QStringLiteral("/Volt-Spark.mp3");
    ASSERT_TRUE(QFile::exists(renamed)) << QDir(music).entryList(QDir::Files).join(u',').toStdString();
    EXPECT_FALSE(QFile::exists(music + u'/' + first));
    const QJsonObject tags = MutagenTags(renamed);
    EXPECT_EQ(tags.value(QStringLiteral("title")).toString(), QStringLiteral("Spark"))
        << QJsonDocument(tags).toJson().toStdString();
    EXPECT_EQ(tags.value(QStringLiteral("artist")).toString(), QStringLiteral("Volt"));
    EXPECT_EQ(tags.value(QStringLiteral("album")).toString(), QStringLiteral("Night Current"));
    EXPECT_EQ(tags.value(QStringLiteral("date")).toString(), QStringLiteral("2001"));
    // The audio is untouched: still one second of MPEG audio.
    EXPECT_TRUE(Probe(renamed).contains(QStringLiteral("codec_name=mp3")));
    EXPECT_NEAR(tags.value(QStringLiteral("length")).toDouble(), 1.0, 0.1);

    // The editor has moved on to the next file, with the fixed-by-default fields cleared.
    ASSERT_EQ(WaitUntil([&] { return browser->SelectedFileName() == second; }, 5000), WaitResult::Done)
        << browser->SelectedFileName().toStdString();
    EXPECT_EQ(page->EditorTag().SourceFile(), music + u'/' + second);
    EXPECT_EQ(window->StatusPanel(2)->text(), music + u'/' + second);
    Type(page->Text(TagEditorPage::kSong), QStringLiteral("Grid"));
    if (page->Text(TagEditorPage::kArtist)->text().isEmpty())
        Type(page->Text(TagEditorPage::kArtist), QStringLiteral("Volt"));
    const QStringList shown = browser->FileNames();
    const qsizetype at = shown.indexOf(second);
    const QString third = at >= 0 && at + 1 < shown.size() ? shown.at(at + 1) : QStringLiteral("Volt-Grid.mp3");
    Click(page->SaveButton());
    ASSERT_TRUE(QFile::exists(music + QStringLiteral("/Volt-Grid.mp3")));
    EXPECT_EQ(MutagenTags(music + QStringLiteral("/Volt-Grid.mp3")).value(QStringLiteral("title")).toString(),
              QStringLiteral("Grid"));
    ASSERT_EQ(WaitUntil([&] { return browser->SelectedFileName() == third; }, 5000), WaitResult::Done)
        << browser->SelectedFileName().toStdString() << " of " << browser->FileNames().join(u',').toStdString();
    EXPECT_TRUE(clicker.seen.isEmpty()) << clicker.seen.join(u'|').toStdString();
    QuitProgram(window);
}

}  // namespace
}  // namespace quorvel::testing

// What the main window and the windows it opens show: only what belongs there, inside the screen, and as it
// stands now.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QStatusBar>
#include <QTimer>

#include "MainFixture.h"
#include "desktop/Wait.h"
#include "shell/browser/FileBrowser.h"
#include "shell/main/MessageBoxQuestions.h"

namespace quorvel::testing {
namespace {

void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// The file model keeps the folders it was once set to; they are never shown as entries of a file list.
TEST_F(MainTest, FileListsShowFilesOfThePatternOnly) {
    WriteSeenSettings();
    const QString music = home_.filePath(QStringLiteral("Music"));
    const QString deep = music + QStringLiteral("/Deep/Deeper");
    ASSERT_TRUE(QDir().mkpath(deep));
    Touch(music + QStringLiteral("/a.mp3"));
    Touch(music + QStringLiteral("/b.wav"));
    Touch(deep + QStringLiteral("/c.mp3"));
    ASSERT_TRUE(Main({}));
    frmMain* window = Window();
    ASSERT_NE(window, nullptr);
    FileBrowser* browser = window->Browser();
    browser->SetPath(deep);
    ASSERT_EQ(WaitUntil([&] { return browser->FileNames() == QStringList{"c.mp3"}; }, 5000), WaitResult::Done);
    // Up again: the folders on the way down were read, and stay out of the lists.
    // What a list shows: its rows that are not hidden.
    const auto shown = [](const QListView* list) {
        QStringList names;
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
            if (!list->isRowHidden(row)) names << list->model()->index(row, 0, list->rootIndex()).data().toString();
        return names;
    };
    for (const QString& folder : {music, home_.path(), QStringLiteral("/")}) {
        browser->SetPath(folder);
        // The two lists read the folder each on its own, and sort it a moment after its entries arrive.
        if (folder == music)
            WaitUntil(
                [&] {
                    return shown(browser->FileBox()) == QStringList{"a.mp3", "b.wav"} &&
                           shown(browser->FileBoxM()) == QStringList{"b.wav"};
                },
                5000);
        else
            WaitUntil([&] { return browser->FolderLoaded(); }, 5000);
        const QStringList files = shown(browser->FileBox()), pool = shown(browser->FileBoxM());
        if (folder == music) {
            EXPECT_EQ(files, (QStringList{"a.mp3", "b.wav"}));
            EXPECT_EQ(pool, QStringList{"b.wav"});
        }
        for (const QString& name : files + pool)
            EXPECT_FALSE(QFileInfo(QDir(folder).filePath(name)).isDir())
                << folder.toStdString() << ": " << name.toStdString();
    }
    window->close();
}

// The window keeps its width from page to page, however each page came up.
TEST_F(MainTest, TheWindowKeepsItsWidthOnEveryPage) {
    WriteSeenSettings();
    ASSERT_TRUE(Main({}));
    frmMain* window = Window();
    ASSERT_NE(window, nullptr);
    QCoreApplication::processEvents();
    const int width = window->width();
    for (const char* page : {"CDRIPPER", "AUDIOPOOL", "ID3TAG", "CDRIPPER"}) {
        window->SwitchModule(QLatin1String(page));
        QCoreApplication::processEvents();
        EXPECT_EQ(window->width(), width) << page;
    }
    window->close();
}

// A message with a short text and a longer title: the box is wide enough for the title beside the frame's
// buttons, in either language.
TEST_F(MainTest, AMessageBoxIsWideEnoughForItsTitle) {
    for (const int base : {1000, 0}) {
        SetLanguageBase(base);
        const QString title = GetText(1154);
        int width = 0;
        QFont bold;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            width = box->width();
            bold = box->font();
            bold.setBold(true);
            box->close();
        });
        MessageBoxQuestions().ShowMessage(title, GetText(1149), MessageIcon::None);
        const QFontMetrics metrics(bold);
        EXPECT_GE(width, metrics.horizontalAdvance(title) + 3 * metrics.height()) << title.toStdString();
    }
}

}  // namespace
}  // namespace quorvel::testing

// Saves pictures of the main window on the audio pool page with items in it, in English and Spanish, at the
// smallest size and a roomy one, for a person to look at: PoolPageScreenshots FOLDER.

#include <QApplication>
#include <QDir>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "audio/naming/TagInfo.h"
#include "audio/wav/WavExtendedInfo.h"
#include "cd/pool/AudioPool.h"
#include "cd/pool/QueueJournal.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SettingsStore.h"
#include "foundation/Texts.h"
#include "native/encoders/EncoderJudge.h"
#include "shell/main/StartUp.h"
#include "shell/main/frmMain.h"
#include "shell/pages/audiopool/AudioPoolPage.h"
#include "shell/splash/frmSplash.h"

namespace {

// Starts the real program in a throwaway home, fills its audio pool and saves a picture of the
// window for each language and size. MakeWav supplies the files: it writes a short tone and then
// attaches tags to it, so the rows have titles and an artist to show. The main function must set
// the environment and store the settings before the program's own start-up runs, because that
// start-up works from both. The pool gets two WAV files through the page and one CD track
// directly, after which the list is refreshed and photographed.
QString MakeWav(const QString& folder, const QString& name, const QString& title, int track) {
    const QString path = folder + QLatin1Char('/') + name;
    const auto pcm = encoderjudge::SinePcm(44100, 2, 16, 2.5, 440);
    encoderjudge::WriteWav(path.toStdString(), pcm, 44100, 2, 16);
    quorvel::TagInfo tag;
    tag.SongTitle = title;
    tag.Artist = QStringLiteral("The Long-Named Testers");
    tag.AlbumTitle = QStringLiteral("Fixtures, Volume Two");
    tag.TrackNumber = track;
    quorvel::AttachInfo pairs;
    quorvel::IDToAttachInfo(tag, pairs);
    quorvel::AttachInfoToWav(path, pairs);
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    // Lives until main returns and then deletes its folder, so the WAV files and settings last
    // exactly as long as the run.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    for (const char* v : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"})
        qputenv(v, QFile::encodeName(home.filePath(QString::fromLatin1(v))));
    // Has to come before QApplication, which picks its platform plugin while it is constructed. A
    // platform set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    const QString title = QString::fromUtf8(quorvel::kProgramTitle);
    quorvel::WriteSetting(title, QStringLiteral("Settings"), QStringLiteral("CurrentVersion"), QStringLiteral("1.60"));
    quorvel::WriteSetting(title, QStringLiteral("Settings"), QStringLiteral("Language"), 1);
    quorvel::WriteSetting(title, QStringLiteral("General"), QStringLiteral("Show Splash"), false);
    // Drops what is held in memory, so that the start-up reads the values just written.
    quorvel::ForgetLoadedSettings();
    quorvel::SplashDone = true;
    if (!quorvel::Main({})) return 1;
    auto* window = dynamic_cast<quorvel::frmMain*>(quorvel::MainForm());
    window->SwitchModule(QLatin1String(quorvel::kPageAudioPool));
    quorvel::AudioPoolPage* page = window->AudioPool();

    QStringList files;
    files << MakeWav(home.path(), QStringLiteral("01 A Song With A Rather Long Title.wav"),
                     QStringLiteral("A Song With A Rather Long Title"), 1)
          << MakeWav(home.path(), QStringLiteral("02 Short.wav"), QStringLiteral("Short"), 2);
    page->AddFiles(files);
    quorvel::AudioPoolItem cd;
    cd.Kind = quorvel::kPoolRipTrack;
    cd.Checked = false;
    cd.TrackInfo.Drive = 1;
    cd.TrackInfo.TrackNumber = 7;
    // CD lengths count 75 frames a second, so this is 200 seconds, or 3:20.
    cd.TrackInfo.Length = 75 * 200;
    cd.TagInfo.AlbumTitle = QStringLiteral("Demo Disc");
    cd.TagInfo.Artist = QStringLiteral("Image Drive");
    cd.TagInfo.SongTitle = QStringLiteral("Track Seven");
    quorvel::AudioPoolAdd(quorvel::LiveAudioPool(), cd);
    // The CD track went straight into the pool, past the page's AddFiles, so the list has to be
    // told to show it.
    window->RefreshListAudioPool();
    page->PoolList()->topLevelItem(1)->setSelected(true);

    for (const auto& [base, name] : {std::pair{1000, "en"}, std::pair{0, "es"}}) {
        quorvel::SetLanguageBase(base);
        window->RefreshLanguage();
        window->SwitchModule(QLatin1String(quorvel::kPageAudioPool));
        // The minimum size is read after the language change, since other texts may need another
        // width. Only the width goes into the file name, so the two sizes must differ in it.
        for (const QSize size : {window->minimumSize(), QSize(1100, 700)}) {
            window->resize(size);
            // Lets the resize and the new layout take effect before the window is grabbed.
            QApplication::processEvents();
            window->grab().save(folder +
                                QStringLiteral("/poolpage-%1-%2.png").arg(QLatin1String(name)).arg(size.width()));
        }
    }
    // The journal is switched off first, so that the window is taken down without it.
    quorvel::SetAudioQueueJournalEnabled(false);
    quorvel::ReleaseMainWindow();
    return 0;
}

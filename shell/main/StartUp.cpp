#include "shell/main/StartUp.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <memory>

#include "desktop/Wait.h"
#include "foundation/Languages.h"
#include "foundation/Log.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SettingsKeys.h"
#include "foundation/SettingsStore.h"
#include "foundation/StaleTemporaries.h"
#include "foundation/ui/LanguageSelection.h"
#include "foundation/ui/ShutdownBoxes.h"
#include "os/QuorvelVersion.h"
#include "shell/main/AudioQueueFile.h"
#include "shell/main/CommandLineSwitches.h"
#include "shell/main/DesktopSwitches.h"
#include "shell/main/MessageBoxQuestions.h"
#include "shell/main/ShutdownSignals.h"
#include "shell/main/frmMain.h"
#include "shell/splash/frmSplash.h"

namespace quorvel {

namespace {

constexpr int kStartLogLevel = 5;
constexpr int kStartLogSizeLimit = 65535;

std::unique_ptr<frmMain> mainWindow;

QString JoinArguments(const QStringList& arguments) {
    QStringList words;
    for (const QString& word : arguments) words << (word.contains(u' ') ? u'"' + word + u'"' : word);
    return words.join(u' ');
}

const SettingKey& SettingsKey(const char* name) {
    return *FindSettingKey(QStringLiteral("Settings"), QLatin1String(name));
}

void CheckSettingsVersion() {
    const QString stored = ReadTableSetting(SettingsKey("CurrentVersion")).toString();
    if (stored == CurrentVersionText()) return;
    if (stored == u"0") ChooseFirstRunLanguage();
    WriteTableSetting(SettingsKey("CurrentVersion"), CurrentVersionText());
}

void SelectStoredLanguage() {
    FindLanguageIndex(0, QString());  // builds the language list the stored index refers to
    SelectLanguage(ReadLanguageIndex(static_cast<int>(LanguageNames().size())));
}

}  // namespace

QString CurrentVersionText() { return QStringLiteral("%1.%2").arg(QUORVEL_VERSION_MAJOR).arg(QUORVEL_VERSION_MINOR); }

bool Main(const QStringList& arguments) {
    if (const QString folder = ProgramFolder(); QDir(folder).exists()) QDir::setCurrent(folder);
    AppSettings.Runtime.IsWindowsNT = true;
    AppSettings.General.LogFilePath = DefaultLogFilePath();
    AppSettings.General.LogLevel = kStartLogLevel;
    AppSettings.General.LogSizeLimit = kStartLogSizeLimit;
    // The commands that end the program at once speak the stored language too.
    SelectStoredLanguage();
    if (ParseCommandLine(JoinArguments(arguments))) return false;

    CheckSettingsVersion();
    SelectStoredLanguage();

    const QString title = QString::fromUtf8(kProgramTitle);
    AppSettings.General.ShowSplash =
        VariantToBool(ReadSetting(title, QStringLiteral("General"), QStringLiteral("Show Splash"), true));
    // A program asked to end while it starts shows no splash and does not wait for one.
    SplashDone = !AppSettings.General.ShowSplash || ShutdownClosesBoxes();
    QPointer<frmSplash> splash;
    if (!SplashDone) {
        splash = new frmSplash;
        splash->setAttribute(Qt::WA_DeleteOnClose);
        splash->show();
        splash->repaint();
    }

    // The queue of the last run comes back before the window lets the user touch the pool; the file stays
    // until the pool changes.
    const bool queueRestored = RestoreAudioQueue();
    mainWindow = std::make_unique<frmMain>();
    mainWindow->Load();
    // The settings name the output folders now: what killed runs left there and beside the settings goes.
    RemoveStartUpTemporaries();

    if (!SplashDone) WaitUntil([] { return SplashDone; }, kSplashWaitMs);
    SplashDone = true;
    if (splash) splash->CloseSplash();
    if (AppSettings.General.CDInsertTurnOff) SetCDAutoPlay(false);

    if (queueRestored) {
        mainWindow->InitModuleOneTime(QLatin1String(kPageCdRipper));
        mainWindow->SwitchModule(QLatin1String(kPageAudioPool));
    }
    return true;
}

void ReleaseMainWindow() { mainWindow.reset(); }

int RunProgram(const QStringList& arguments) {
    ShutdownSignals* termination = ShutdownSignals::Install();
    MessageBoxQuestions questions;
    SetUserQuestions(&questions);
    const auto closeWindow = [] {
        // Nobody is there to answer: open boxes close as their Cancel would and later ones answer at once, so
        // that a job held by a box can stop and the shut-down is not held by a question.
        CloseBoxesForShutdown();
        if (mainWindow && mainWindow->Loaded()) {
            mainWindow->close();
            return;
        }
        // Still starting: the splash stops waiting; the shut-down follows as soon as the window is up.
        SplashDone = true;
    };
    if (termination) QObject::connect(termination, &ShutdownSignals::TerminationRequested, closeWindow);
    // The session ending runs the shut-down too, so that nothing of the run is lost.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, closeWindow);

    int status = 0;
    if (Main(arguments)) {
        if (termination && termination->Requested()) closeWindow();
        if (mainWindow && !mainWindow->Unloading()) status = QApplication::exec();
    }
    ReleaseMainWindow();
    SetUserQuestions(nullptr);
    delete termination;
    return status;
}

}  // namespace quorvel

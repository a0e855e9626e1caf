#include "shell/main/CommandLineSwitches.h"

#include <QFileInfo>
#include <QProcess>

#include "cd/drives/DriveLayer.h"
#include "cd/ui/SCSIReset.h"
#include "foundation/CommandLine.h"
#include "foundation/Paths.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SettingsStore.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "foundation/ui/frmNotify.h"

namespace quorvel {

namespace {

// The script the installation leaves beside the helper programs.
constexpr char kUninstallerName[] = "uninstall";
constexpr int kTextUseThePackageManager = 1660;

// True when the user accepted and the settings are gone.
bool ConfirmAndDeleteSettings() {
    frmNotify box;
    PrepareNotifyForm(box);
    box.ActiveBox(GetText(1309), GetText(1310), frmNotify::kAcceptButton | frmNotify::kCancelButton, false, 0);
    box.SetSoftLoad(true);
    const bool accepted = WaitForExitButton(box) == 1;
    if (accepted) DeleteRegistryKey(SettingsAreaKey(QString::fromUtf8(kStoreApplicationName)));
    box.Unload();
    return accepted;
}

}  // namespace

void ScsiResetCommand(const QString& argument) {
    const QString title = QString::fromUtf8(kProgramTitle);
    ASPIInitialize();
    if (argument.isEmpty()) {
        // Without an address the user types one into the reset dialog.
        SCSIReset dialog;
        dialog.exec();
        return;
    }
    const CommandLineTokens parts = SplitCommandLine(argument, QStringLiteral(":"), 4);
    const auto number = [&parts](int i) { return i < parts.Tokens.size() ? parts.Tokens.at(i).toInt() : 0; };
    // A reset the drive refused is said to have failed.
    if (ASPIResetDevice(number(1), number(2), number(3)))
        CurrentUserQuestions().ShowMessage(title, QStringLiteral("SCSI reseted"), MessageIcon::Information);
    else
        CurrentUserQuestions().ShowMessage(title, QStringLiteral("SCSI reset failed"), MessageIcon::Error);
}

void RunUninstaller() {
    const QString script = JoinPath(HelperFolder(), QString::fromLatin1(kUninstallerName));
    if (QFileInfo(script).isExecutable() && QProcess::startDetached(script, {})) return;
    // A packaged installation has no uninstaller of its own: the package manager removes what it installed.
    CurrentUserQuestions().ShowMessage(QString::fromUtf8(kProgramTitle), FormatText(kTextUseThePackageManager),
                                       MessageIcon::Warning);
}

bool ParseCommandLine(const QString& text) {
    // The split puts the program's own path at token 0; `text` holds the arguments only.
    const CommandLineTokens line = SplitCommandLine(text, QStringLiteral(" /-"), kCommandLineRoom);
    for (int i = 1; i < line.Tokens.size(); ++i) {
        const QString separator = line.Separators.value(i);
        if (separator != u"/" && separator != u"-") continue;
        const QString word = line.Tokens.at(i).toUpper();
        if (word == u"UNINSTALL" || word == u"RESET") {
            // Cancel keeps the settings, uninstalls nothing, and ends the program all the same.
            const bool accepted = ConfirmAndDeleteSettings();
            if (word == u"UNINSTALL" && accepted) RunUninstaller();
            return true;
        }
        if (word == u"SIMPLECHECK") AppSettings.SimpleCheck = true;
        if (word == u"STANDARDBUTTON" || word == u"STANDARDBUTTONS") AppSettings.UseStandardButtons = true;
        if (word == u"DEBUGCDTEXT") AppSettings.DebugCDText = true;
    }
    if (line.Tokens.size() > 1 && line.Tokens.at(1).toUpper() == u"SCSIRESET") {
        if (line.Count <= 3)
            ScsiResetCommand(line.Tokens.value(2));
        else
            CurrentUserQuestions().ShowMessage(QString::fromUtf8(kProgramTitle),
                                               QStringLiteral("Too many arguments.\r\nSintaxis: Quorvel! SCSIRESET "
                                                              "Adapter:Id:Lun"),
                                               MessageIcon::Error);
        return true;
    }
    return false;
}

}  // namespace quorvel

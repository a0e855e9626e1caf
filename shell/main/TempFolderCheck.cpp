/*
 * Tests the output folders by writing to them, not by reading permissions. CheckTempFolder runs
 * CheckFolder on both; a missing folder is created if the user agrees and then probed like an
 * existing one. The splash is closed before a question or error appears.
 */
#include "shell/main/TempFolderCheck.h"

#include <QApplication>
#include <QFile>

#include "foundation/FileChecks.h"
#include "foundation/Paths.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SettingsStore.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "shell/splash/frmSplash.h"

namespace quorvel {

namespace {

constexpr char kProbeFileName[] = "quorveltestfile.tmp";

void CloseSplash() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* splash = qobject_cast<frmSplash*>(widget)) splash->CloseSplash();
    // Set even when no splash window was found, so that a start-up still waiting on it goes on.
    SplashDone = true;
}

bool CheckFolder(const QString& folder, const QString& place) {
    const QString title = QString::fromUtf8(kProgramTitle) + QStringLiteral(" - ") + GetText(1251);
    const QString hint = FormatText(1255, place) + QStringLiteral("\n\n") + GetText(1253);
    if (!FolderExists(folder)) {
        CloseSplash();
        const QString question =
            hint + QStringLiteral("\n\n") + FormatText(1250, folder) + QStringLiteral("\n\n") + GetText(1321) + u'\n';
        // Any answer but Yes fails the check without a further message.
        if (CurrentUserQuestions().Ask(title, question, Buttons::YesNo, MessageIcon::Question) != Answer::Yes)
            return false;
        if (!CreatePath(folder)) return false;
    }
    QFile probe(JoinPath(folder, QString::fromLatin1(kProbeFileName)));
    // The byte may sit in QFile's buffer; without the flush a full disk could pass as writable.
    const bool writable = probe.open(QIODevice::WriteOnly) && probe.write("0", 1) == 1 && probe.flush();
    probe.close();
    probe.remove();
    if (!writable) {
        CloseSplash();
        CurrentUserQuestions().ShowMessage(title, FormatText(1252, folder) + QStringLiteral("\n\n") + hint,
                                           MessageIcon::Error);
    }
    return writable;
}

}  // namespace

bool CheckTempFolder() {
    // Both results are taken before they are combined, so a bad rip folder does not keep the
    // second from being checked.
    const bool ripOk = CheckFolder(AppSettings.CD.CDRIPOutPath, GetText(1061) + QStringLiteral("->") + GetText(1119));
    const bool compressOk =
        CheckFolder(AppSettings.Compression.DestinationPath, GetText(1113) + QStringLiteral("->") + GetText(1119));
    return ripOk && compressOk;
}

}  // namespace quorvel

#pragma once
// The main window as the picture programs start it: a user who has run the program before, no splash, every
// question answered No; with QUORVEL_FLAT_CONTROLS set, with the hidden flat look of the controls.

#include <QString>

#include "ScreenshotSupport.h"
#include "foundation/MainFormLink.h"
#include "foundation/SettingsStore.h"
#include "foundation/UserQuestions.h"
#include "shell/main/StartUp.h"
#include "shell/main/frmMain.h"

namespace quorvel::testing {

// The started window, or null when the program did not start.
inline frmMain* StartMainWindowForPictures(bool textInButtonBar) {
    static NoQuestions questions;
    SetUserQuestions(&questions);
    const QString title = QString::fromUtf8(kProgramTitle);
    WriteSetting(title, QStringLiteral("Settings"), QStringLiteral("CurrentVersion"), CurrentVersionText());
    WriteSetting(title, QStringLiteral("General"), QStringLiteral("Show Splash"), false);
    if (textInButtonBar) WriteSetting(title, QStringLiteral("General"), QStringLiteral("ViewTextInButtonBar"), true);
    if (qEnvironmentVariableIsSet("QUORVEL_FLAT_CONTROLS"))
        WriteSetting(title, QStringLiteral("General"), QStringLiteral("UseFlatControls"), true);
    if (!Main({})) return nullptr;
    return dynamic_cast<frmMain*>(MainForm());
}

}  // namespace quorvel::testing

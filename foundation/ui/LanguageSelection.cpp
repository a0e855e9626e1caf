/*
 * Sets the text base and the toolkit translation first, then reads a file language behind a
 * notification box; the first run does this for the index found from the user's locale, then
 * stores it.
 */
#include "foundation/ui/LanguageSelection.h"

#include <QCoreApplication>

#include "foundation/Languages.h"
#include "foundation/LocaleInfo.h"
#include "foundation/SettingsStore.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "foundation/ui/frmNotify.h"

namespace quorvel {

void SelectLanguage(int index) {
    SetLanguageBase(index * 1000);
    UseToolkitTranslation(index);
    // Indexes up to kEnglishLanguage read no file, so no box appears.
    if (index <= kEnglishLanguage) return;
    frmNotify box;
    PrepareNotifyForm(box);
    box.ActiveBox(QStringLiteral("Loading Languages..."), {}, 0, false, 0);
    box.SetSoftLoad(true);
    // Paints the box at once, without waiting for the event loop, before the load starts.
    box.repaint();
    LoadFileLanguage(index);
    box.Unload();
}

int ChooseFirstRunLanguage() {
    const int localeId = GetUserLangID();
    const QString country = GetLocaleText(localeId, LocaleItem::NativeCountryName);
    const QString languageName = GetLocaleText(localeId, LocaleItem::LanguageName);
    const int index = FindLanguageIndex(localeId, languageName);
    // Must come before the message, whose texts are fetched in the language made current here.
    SelectLanguage(index);
    CurrentUserQuestions().ShowMessage(
        QString::fromUtf8(kProgramTitle),
        FormatText(1268, country, languageName, GetText(kTextLanguageName)) + QStringLiteral("\n\n") + GetText(1267),
        MessageIcon::Information);
    WriteSetting(QString::fromUtf8(kProgramTitle), QStringLiteral("Settings"), QStringLiteral("Language"), index);
    return index;
}

}  // namespace quorvel

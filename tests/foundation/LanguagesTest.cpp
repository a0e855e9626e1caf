/*
 * Checks how a language is chosen from a locale and where each text then comes from.
 * FindLanguageIndex turns a locale id and a language name into an index, with language files
 * numbered from 2 behind the two built-in languages. SetLanguageBase and then LoadFileLanguage put
 * that file's texts behind GetText; the base used here is the index times 1000. Table and base are
 * shared by the whole process, so the fixture resets them around each case.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "FoundationFixture.h"
#include "QStringPrinter.h"
#include "TestApplication.h"
#include "foundation/Languages.h"
#include "foundation/LocaleInfo.h"
#include "foundation/ProgramFolders.h"
#include "foundation/Texts.h"

using namespace quorvel;

namespace {

class Languages : public quorvel::testing::FoundationTest {
protected:
    void SetUp() override {
        // The base class comes first because it moves the data folder to which the language files
        // are written.
        FoundationTest::SetUp();
        ResetLanguageTable();
        SetLanguageBase(0);
    }
    void TearDown() override {
        ResetLanguageTable();
        SetLanguageBase(0);
        FoundationTest::TearDown();
    }
    // The content is written byte for byte, so the caller decides the encoding of the file.
    void AddLanguageFile(const QString& name, const QByteArray& content) {
        Write(DataFolder() + QStringLiteral("/Languages/") + name + QStringLiteral(".quorvellanguage.rc"), content);
    }
};

}  // namespace

TEST_F(Languages, WithoutLanguageFilesOnlyTheBuiltInOnesAreListed) {
    EXPECT_EQ(FindLanguageIndex(1031, QStringLiteral("Deutsch")), kEnglishLanguage);
    EXPECT_EQ(LanguageNames(), QStringList({QStringLiteral("Español"), QStringLiteral("English")}));
    EXPECT_EQ(LanguageLocaleIds(), QList<int>({3082, 1033}));
}

TEST_F(Languages, TheLocaleChoosesTheLanguage) {
    AddLanguageFile(QStringLiteral("Deutsch"), "1001 \"&Öffnen\"\r\n");
    AddLanguageFile(QStringLiteral("Francais"), "1001 \"&Ouvrir\"\r\n");
    // Holds a valid text line but lacks the language file ending, so it must not show up in the
    // list below.
    Write(DataFolder() + QStringLiteral("/Languages/notes.txt"), "1001 \"not a language file\"");
    struct Case {
        int localeId;
        const char* name;
        int index;
    } cases[] = {
        {3082, "", kSpanishLanguage},
        {2058, "español (México)", kSpanishLanguage},  // by name: up to the first blank
        {1033, "", kEnglishLanguage},
        {1031, "Deutsch", 2},
        {1036, "Français", 3},  // the accented letter matches any one character
        {1027, "català", kSpanishLanguage},
        {1069, "euskara", kSpanishLanguage},
        {1031, "Deutschland", kEnglishLanguage},
        {0, "", kEnglishLanguage},
    };
    // File languages are found by name and not by id: 1031 with "Deutsch" gives 2, but 1031 with
    // "Deutschland" gives English, as the whole name has to match. Catalan and Basque have no file
    // here and fall back to Spanish instead of English.
    for (const auto& c : cases) EXPECT_EQ(FindLanguageIndex(c.localeId, QString::fromUtf8(c.name)), c.index) << c.name;
    EXPECT_EQ(LanguageNames(), QStringList({QStringLiteral("Español"), QStringLiteral("English"),
                                            QStringLiteral("Deutsch"), QStringLiteral("Francais")}));
    // A language from a file has no locale id of its own and is listed with 0.
    EXPECT_EQ(LanguageLocaleIds(), QList<int>({3082, 1033, 0, 0}));
}

TEST_F(Languages, AFileLanguageFallsBackToEnglishTextByText) {
    // The literal is split after the escape because a hex escape takes in every hex digit that
    // follows, and both letters f would become part of it.
    AddLanguageFile(QStringLiteral("Deutsch"),
                    "1001 \"&\xd6"
                    "ffnen\"\r\n1996 \"1.50\"\r\n1998 \"Deutsch von X\"\r\n");
    ASSERT_EQ(FindLanguageIndex(1031, QStringLiteral("Deutsch")), 2);
    SetLanguageBase(2000);
    LoadFileLanguage(2);
    EXPECT_EQ(GetText(1001), QStringLiteral("&Öffnen"));  // Windows-1252 in the file
    EXPECT_EQ(GetText(1002), QStringLiteral("&Search"));  // not in the file: English
    EXPECT_EQ(GetText(1996), QStringLiteral("1.50"));
    EXPECT_EQ(GetText(1998), QStringLiteral("Deutsch von X"));
    EXPECT_EQ(GetText(1999), QStringLiteral("English"));

    // A second file language keeps what the first one left where it has no text of its own.
    AddLanguageFile(QStringLiteral("Zulu"), "1002 \"Sesha\"\r\n");
    // The file was added after the first lookup, yet this one finds it, behind Deutsch at 2.
    ASSERT_EQ(FindLanguageIndex(0, QStringLiteral("Zulu")), 3);
    SetLanguageBase(3000);
    LoadFileLanguage(3);
    EXPECT_EQ(GetText(1002), QStringLiteral("Sesha"));
    // The Zulu file has no 1001, so the German text is still there instead of the English one.
    EXPECT_EQ(GetText(1001), QStringLiteral("&Öffnen"));
    EXPECT_EQ(GetText(1996), QString());  // the version and credit of another language do not stay
    EXPECT_EQ(GetText(1998), QString());
}

TEST_F(Languages, AMissingLanguageGivesEnglish) {
    AddLanguageFile(QStringLiteral("Deutsch"), "1001 \"&Öffnen\"\r\n");
    ASSERT_EQ(FindLanguageIndex(1031, QStringLiteral("Deutsch")), 2);
    // The index was handed out while the file existed; removing it now makes the load itself fail,
    // which has to end in English texts.
    QFile::remove(DataFolder() + QStringLiteral("/Languages/Deutsch.quorvellanguage.rc"));
    SetLanguageBase(2000);
    LoadFileLanguage(2);
    EXPECT_EQ(GetText(1001), QStringLiteral("&Open"));
    SetLanguageBase(7000);  // an index beyond the list
    LoadFileLanguage(7);
    EXPECT_EQ(GetText(1065), QStringLiteral("Cancel"));
}

TEST(LanguageNames, KeysAndPatterns) {
    // The name is cut at its first blank, and the letter outside ASCII becomes the wildcard for
    // one character: "Español - España" gives "Español" and then "Espa?ol".
    EXPECT_EQ(LanguageNameKey(QStringLiteral("Español - España")), QStringLiteral("Espa?ol"));
    EXPECT_EQ(LanguageNameKey(QStringLiteral("English")), QStringLiteral("English"));
    EXPECT_EQ(ToAsciiText(QStringLiteral("ESPAÑOL")), QStringLiteral("ESPA_OL"));
    struct Case {
        const char* text;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"deutsch", "deutsch", true},
        {"deutsch", "deu*", true},
        {"deutsch", "d?utsch", true},
        {"deutsch", "deutsc", false},
        {"deutsch", "*sch", true},
        {"deutsch", "[dx]eutsch", true},
        {"v2", "v#", true},
        {"vx", "v#", false},
        {"", "", true},
        {"", "*", true},
        {"a", "", false},
        {"abc", "a*c*", true},
        {"[x", "[x", true},
    };
    // A pattern has to cover the whole text, so "deutsc" fails on "deutsch". The sign # stands for
    // one digit, brackets for one of the listed characters, and a bracket that is never closed for
    // itself.
    for (const auto& c : cases)
        EXPECT_EQ(MatchesLanguagePattern(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.matches)
            << c.text << " " << c.pattern;
}

TEST(LocaleIds, SpainsLanguagesHaveTheirIds) {
    // A locale id holds the language in its low ten bits and the regional variant above them: 3082
    // is 3 * 1024 + 10, while 2058, Spanish in Mexico, is 2 * 1024 + 10.
    EXPECT_EQ(LocaleIdOf(QLocale(QLocale::Spanish, QLocale::Spain)), 3082);
    EXPECT_EQ(LocaleIdOf(QLocale(QLocale::English, QLocale::UnitedStates)), 1033);
    EXPECT_EQ(LocaleIdOf(QLocale(QLocale::Catalan, QLocale::Spain)), 1027);
    EXPECT_EQ(LocaleIdOf(QLocale(QLocale::Basque, QLocale::Spain)), 1069);
    EXPECT_EQ(LocaleIdOf(QLocale(QLocale::German, QLocale::Germany)), 1031);
    // Only the start is compared, which leaves room for a region after the language name.
    EXPECT_TRUE(GetLocaleText(3082, LocaleItem::LanguageName).startsWith(QStringLiteral("español")));
    EXPECT_EQ(GetLocaleText(12345, LocaleItem::LanguageName), QString());
    // The C locale (the tests run in it) names no language: it reads as the United States' English.
    if (QLocale::system().language() == QLocale::C) {
        EXPECT_EQ(GetUserLangID(), 1033);
        EXPECT_EQ(GetLocaleText(GetUserLangID(), LocaleItem::LanguageName), QStringLiteral("American English"));
        EXPECT_EQ(GetLocaleText(GetUserLangID(), LocaleItem::NativeCountryName), QStringLiteral("United States"));
    }
}

TEST(ToolkitTranslation, SpanishButtonsFollowTheLanguage) {
    // Translators are installed on the application object, so it has to exist first.
    quorvel::testing::TestApplication();
    UseToolkitTranslation(kSpanishLanguage);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    // Going back to English has to take the Spanish translation out again, so that translate
    // returns the source text.
    UseToolkitTranslation(kEnglishLanguage);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

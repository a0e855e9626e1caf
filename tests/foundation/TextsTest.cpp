/*
 * Checks the built-in Spanish and English texts: lookup by id, filling of placeholders, and
 * agreement between the two languages. GetText and FormatText depend on a language base shared by
 * the whole process, so tests that change it do so under a scope object that puts it back.
 * BuiltInText takes the full id instead, which lets the last test compare both languages without
 * touching the base.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "QStringPrinter.h"
#include "foundation/Texts.h"

using namespace quorvel;

namespace {

// Sets the language base for a block and restores the former one at its end, also when a failed
// assertion leaves the test early. The old value is read in the initialiser list, before the body
// overwrites it.
struct LanguageBaseScope {
    explicit LanguageBaseScope(int base) : old(LanguageBase()) { SetLanguageBase(base); }
    ~LanguageBaseScope() { SetLanguageBase(old); }
    int old;
};

// The tokens a translation must keep: placeholders and line breaks, in order.
QStringList Tokens(const QString& text) {
    QStringList tokens;
    static const QRegularExpression token(QStringLiteral("%[123]|\\|"));
    // Matches come from left to right, so "%1|%2" gives "%1", "|", "%2". A lone percent sign, as
    // in "100%", gives nothing.
    for (auto it = token.globalMatch(text); it.hasNext();) tokens << it.next().captured();
    return tokens;
}

}  // namespace

TEST(Texts, LookupFollowsTheLanguageBase) {
    struct Case {
        int base;
        int id;
        const char* text;
    } cases[] = {
        {0, 1001, "&Abrir"},
        {1000, 1001, "&Open"},
        {0, 1000, "0x0A"},
        {1000, 1000, "0x09"},
        {0, 1999, "Español"},
        {1000, 1999, "English"},
        {1000, 1996, "1.60"},
        {1000, 1055, "Linux"},
        {0, 1348, "Máxima"},
        {1000, 1348, "Maximum"},
        {0, 1349, "Versión "},
        {1000, 1349, "Version "},
        {0, 1350, "Pistas seleccionadas como una sóla"},
        {0, 1351, "La información del sistema no está disponible en este momento"},
        {1000, 1187, "Preserve file date && time"},
        {1000, 1335, "Maximun bitrate"},  // spelling stands as the program always had it
        {0, 999, ""},
        {1000, 1272, ""},  // an id without a text
        {0, -5, ""},
    };
    for (const auto& c : cases) {
        // The scope ends with the loop pass, so no case sees the base of the one before it.
        LanguageBaseScope scope(c.base);
        EXPECT_EQ(GetText(c.id), QString::fromUtf8(c.text)) << c.base << " " << c.id;
    }
    LanguageBaseScope english(1000);
    EXPECT_TRUE(GetText(1073).endsWith(QStringLiteral("running on Linux platforms")));
    EXPECT_EQ(BoolToYesNo(true), QStringLiteral("Yes"));
    EXPECT_EQ(BoolToYesNo(false), QStringLiteral("No"));
}

// The search for a placeholder starts behind the previous replacement, and each number is replaced
// once. In "%1 %3 %2" the %1 becomes a, the %2 behind it becomes b, and no %3 follows that point,
// so the earlier one stays. Inserted text is skipped the same way.
TEST(Texts, PlaceholdersAreReplacedInAscendingOrderOnly) {
    struct Case {
        const char* pattern;
        const char* a1;
        const char* a2;
        const char* a3;
        const char* expected;
    } cases[] = {
        {"%1, %2 and %3", "a", "b", "c", "a, b and c"},
        {"%2 before %1", "A", "B", "", "%2 before A"},
        {"%3 %2 %1", "A", "B", "C", "%3 %2 A"},
        {"%1 twice %1", "x", "", "", "x twice x"},
        {"%1 %3 %2", "a", "b", "c", "a %3 b"},
        {"%1 and %2", "%2", "B", "", "%2 and B"},  // an argument is not searched again
        {"a|b||c", "", "", "", "a\nb\n\nc"},
        {"no placeholders", "x", "y", "z", "no placeholders"},
        {"100%", "x", "", "", "100%"},
        {"", "x", "", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatTextPattern(QString::fromUtf8(c.pattern), QString::fromUtf8(c.a1), QString::fromUtf8(c.a2),
                                    QString::fromUtf8(c.a3)),
                  QString::fromUtf8(c.expected))
            << c.pattern;

    LanguageBaseScope english(1000);
    EXPECT_EQ(FormatText(1268, QStringLiteral("Spain"), QStringLiteral("Spanish"), QStringLiteral("English")),
              QStringLiteral("Your country is 'Spain' and you primary language is 'Spanish'.\n\nBased on this "
                             "information Quorvel! had decided to set its language to 'English'"));
    // Changing the base inside the scope is fine: its destructor restores the value from before
    // the scope, not 1000.
    SetLanguageBase(0);
    EXPECT_EQ(FormatText(1250, QStringLiteral("/música")), QStringLiteral("La carpeta '/música' no existe."));
}

TEST(Texts, BothBuiltInLanguagesHoldTheSameTexts) {
    int count = 0;
    for (int id = 1000; id <= 1999; ++id) {
        const QString spanish = BuiltInText(id);
        // The English text of an id lies 1000 above the Spanish one.
        const QString english = BuiltInText(id + 1000);
        // A text present in one language alone fails here, before the next line can skip the id.
        EXPECT_EQ(spanish.isEmpty(), english.isEmpty()) << id;
        if (english.isEmpty()) continue;
        ++count;
        // A translation keeps every placeholder and line break, and the access-key marks.
        EXPECT_EQ(Tokens(spanish), Tokens(english)) << id;
        // The marks are counted, not compared by place, since the access key may be another letter
        // in each language. A doubled "&&" counts as two.
        EXPECT_EQ(spanish.count(u'&'), english.count(u'&')) << id;
    }
    // This floor keeps the test from passing when the tables are empty or have lost many texts in
    // both languages.
    EXPECT_GE(count, 395);
    // The lines whose wording is the program's own, and the texts that were fixed in one language.
    for (int id : {1051, 1052, 1053, 1056, 1058, 1260, 1340, 1998, 1348, 1349, 1350, 1351})
        EXPECT_FALSE(BuiltInText(id + 1000).isEmpty()) << id;
}

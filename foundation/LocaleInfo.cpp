/*
 * Translates between Qt locales and the numeric locale ids of the language lists, using one table
 * of languages, their primary numbers and home countries. LocaleIdOf goes from locale to id, and
 * GetLocaleText goes back from an id to a displayable name, preferring the user's own locale when
 * its id is the one asked for.
 */
#include "foundation/LocaleInfo.h"

namespace quorvel {

namespace {

// Joined to a primary number by OR: English 0x09 gives 0x409, which is 1033, and Catalan 0x03
// gives 0x403, which is 1027.
constexpr int kDefaultSublanguage = 0x400;
constexpr int kSpainModernSort = 0x0C0A;
constexpr int kSpanishOtherCountry = 0x080A;  // Spanish outside Spain (the Mexican id stands for all)

struct PrimaryLanguage {
    QLocale::Language language;
    int primary;
    QLocale::Territory home;
};

constexpr PrimaryLanguage kPrimaryLanguages[] = {
    {QLocale::Spanish, 0x0A, QLocale::Spain},     {QLocale::English, 0x09, QLocale::UnitedStates},
    {QLocale::Catalan, 0x03, QLocale::Spain},     {QLocale::Basque, 0x2D, QLocale::Spain},
    {QLocale::Galician, 0x56, QLocale::Spain},    {QLocale::German, 0x07, QLocale::Germany},
    {QLocale::French, 0x0C, QLocale::France},     {QLocale::Italian, 0x10, QLocale::Italy},
    {QLocale::Portuguese, 0x16, QLocale::Brazil}, {QLocale::Dutch, 0x13, QLocale::Netherlands},
    {QLocale::Swedish, 0x1D, QLocale::Sweden},    {QLocale::Danish, 0x06, QLocale::Denmark},
    {QLocale::Finnish, 0x0B, QLocale::Finland},   {QLocale::NorwegianBokmal, 0x14, QLocale::Norway},
    {QLocale::Polish, 0x15, QLocale::Poland},     {QLocale::Czech, 0x05, QLocale::CzechRepublic},
    {QLocale::Hungarian, 0x0E, QLocale::Hungary}, {QLocale::Russian, 0x19, QLocale::Russia},
    {QLocale::Greek, 0x08, QLocale::Greece},      {QLocale::Turkish, 0x1F, QLocale::Turkey},
    {QLocale::Japanese, 0x11, QLocale::Japan},    {QLocale::Chinese, 0x04, QLocale::Taiwan},
    {QLocale::Korean, 0x12, QLocale::SouthKorea},
};

}  // namespace

int LocaleIdOf(const QLocale& locale) {
    for (const auto& entry : kPrimaryLanguages) {
        if (entry.language != locale.language()) continue;
        // Spanish is the one language whose territory counts: Spain gives 3082, any other country
        // 2058. Elsewhere the country is ignored, so British English also gives 1033.
        if (entry.language == QLocale::Spanish)
            return locale.territory() == QLocale::Spain ? kSpainModernSort : kSpanishOtherCountry;
        return entry.primary | kDefaultSublanguage;
    }
    return 0;
}

namespace {

// The desktop's locale. The C locale names no language; its texts are those of the United States' English.
QLocale SystemLocale() {
    const QLocale system = QLocale::system();
    return system.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : system;
}

}  // namespace

int GetUserLangID() { return LocaleIdOf(SystemLocale()); }

QString GetLocaleText(int localeId, LocaleItem item) {
    QLocale locale = SystemLocale();
    // A British user asking for 1033 thus gets the United Kingdom, not the table's United States.
    // Id 0 gets this far only when the user's own language is missing from the table.
    if (LocaleIdOf(locale) != localeId) {
        const PrimaryLanguage* found = nullptr;
        // The primary numbers are all different, so at most one entry fits and the loop needs no
        // early exit. The Spanish entry answers to 1034, 2058 and 3082, each with Spain as its
        // country.
        for (const auto& entry : kPrimaryLanguages)
            if ((entry.primary | kDefaultSublanguage) == localeId ||
                (entry.language == QLocale::Spanish &&
                 (localeId == kSpainModernSort || localeId == kSpanishOtherCountry)))
                found = &entry;
        if (!found) return {};
        locale = QLocale(found->language, found->home);
    }
    // The length counts UTF-16 units, so a two-character name such as "日本" is still long enough.
    const QString text =
        item == LocaleItem::NativeCountryName ? locale.nativeTerritoryName() : locale.nativeLanguageName();
    // The platform gave nothing worth showing.
    return text.size() < 2 ? QString() : text;
}

}  // namespace quorvel

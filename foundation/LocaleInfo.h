#pragma once
// The user's locale as the language choice needs it: a numeric locale id in the form the language lists keep
// (3082 Spanish of Spain, 1033 English of the United States, ...) and the locale's names.

#include <QLocale>
#include <QString>

namespace quorvel {

enum class LocaleItem { NativeCountryName, LanguageName };

// The locale id of a locale: its primary language number with the sublanguage of the language's home country,
// 3082 for Spanish of Spain. 0 for a language the table does not know.
int LocaleIdOf(const QLocale& locale);
// The locale id of the user's locale.
int GetUserLangID();
// A name of the locale with that id, in its own language; empty when the id is unknown. The user's own locale
// answers with its country, other ids with their language's home country.
QString GetLocaleText(int localeId, LocaleItem item);

}  // namespace quorvel

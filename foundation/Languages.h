#pragma once
// The selectable languages and the table of the current file language. Index 0 is the built-in Spanish, 1 the
// built-in English, 2 and up the language files found in the program's "Languages" folder and in the user's
// own (a user's file of the same name stands in for the program's).

#include <QList>
#include <QString>
#include <QStringList>

namespace quorvel {

inline constexpr int kSpanishLanguage = 0;
inline constexpr int kEnglishLanguage = 1;
inline constexpr int kSpanishLocaleId = 3082;
inline constexpr int kEnglishLocaleId = 1033;

// The names of the selectable languages by index: "Español", "English", then each file's name without its
// suffix. Rebuilt by FindLanguageIndex.
QStringList LanguageNames();
// The locale id of each selectable language (0 for file languages).
QList<int> LanguageLocaleIds();

// Rebuilds the language lists and gives the index of the language that matches the locale id or the language
// name (whose characters outside ASCII match any one character). No match: Spanish for the locale ids of
// Spain's languages, else English.
int FindLanguageIndex(int localeId, const QString& languageName);

// Makes a file language's texts current in the language table: the table starts from the English texts the
// first time, and the file's texts replace those it holds. Does not change the language base.
void LoadFileLanguage(int index);
// Reads the language file of that name into the language table; a file that cannot be read changes nothing.
void ReadLanguageFile(const QString& name);
// The entry of the language table (0..999 for ids 1000..1999); empty outside it.
QString LanguageTableEntry(int index);
// Empties the language table and forgets the language lists, as at the start of a run (for tests).
void ResetLanguageTable();

// Where the language file of that name is read from; empty when there is none.
QString LanguageFilePath(const QString& name);
// The folders searched for language files, the program's first.
QStringList LanguageFolders();

// The characters of `text` up to its first blank, those outside 32..127 replaced by "?".
QString LanguageNameKey(const QString& text);
// Every character outside 32..127 replaced by "_".
QString ToAsciiText(const QString& text);
// Whether `text` matches `pattern`: "?" any one character, "*" any run, "#" any digit, "[abc]" any one of them.
bool MatchesLanguagePattern(QStringView text, QStringView pattern);

// Makes the toolkit's own texts (standard buttons, the file chooser) follow the language: Spanish loads the
// toolkit's Spanish translation, every other language its built-in English. Needs an application object.
void UseToolkitTranslation(int index);

}  // namespace quorvel

#pragma once
// Every text a window or message shows is addressed by an id from 1000 to 1999. The current language adds
// 1000 times its index to the id: the built-in texts hold Spanish at the id (index 0) and English at the id +
// 1000 (index 1); a language read from a file (index 2 and up) is looked up in the language table.

#include <QString>

namespace quorvel {

// Ids of the texts that several places name; the rest are used by number where the window is built.
inline constexpr int kTextYes = 1088;
inline constexpr int kTextNo = 1089;
inline constexpr int kTextAccept = 1066;
inline constexpr int kTextCancel = 1065;
inline constexpr int kTextMaximumSpeed = 1348;     // the speed box's "fastest" entry
inline constexpr int kTextVersionPrefix = 1349;    // "Version " before a version number
inline constexpr int kTextTracksAsOne = 1350;      // the CD list's extract-as-one menu item
inline constexpr int kTextNoSystemInfo = 1351;     // no system information program on the machine
inline constexpr int kTextLanguageNumber = 1000;   // the language's primary-language number, "0x0A" or "0x09"
inline constexpr int kTextLanguageVersion = 1996;  // the version the language's texts were written for
inline constexpr int kTextRestartNotice = 1997;
inline constexpr int kTextTranslatorCredit = 1998;
inline constexpr int kTextLanguageName = 1999;

// The text of `id` in the current language; empty when the language has no such text.
QString GetText(int id);
// GetText(id) with "%1", "%2", "%3" replaced by the arguments, then every "|" made a line break. The
// placeholders are taken in ascending order: once "%2" has been replaced, a "%1" before it stays as it is.
QString FormatText(int id, const QString& a1 = {}, const QString& a2 = {}, const QString& a3 = {});
// The same replacement on a given text (what FormatText applies to the text of its id).
QString FormatTextPattern(const QString& text, const QString& a1 = {}, const QString& a2 = {}, const QString& a3 = {});
// "Yes" or "No" in the current language.
QString BoolToYesNo(bool value);

// 1000 times the index of the current language.
int LanguageBase();
void SetLanguageBase(int base);

// A built-in text by resource id (1000..1999 Spanish, 2000..2999 English); empty for any other id.
QString BuiltInText(int resourceId);

}  // namespace quorvel

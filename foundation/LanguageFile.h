#pragma once
// Language files: text files of lines that give a text for an id, such as the string-table lines of a
// resource script. A line is trimmed of blanks; its leading decimal number is the id (no number: 0). Lines
// below 1000 are skipped, the first line of 2000 or more ends the file, and the text of a line runs from its
// first double quote to a double quote that must end the line. Nothing inside is escaped.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>

namespace quorvel {

inline constexpr const char kLanguageFileSuffix[] = ".quorvellanguage.rc";
// Far more than a thousand lines of text need; a larger file is not a language file.
inline constexpr std::size_t kMaxLanguageFileBytes = 1 << 20;

// The texts of a language file by id (1000..1999). Pure: the bytes are all it looks at.
std::map<int, QString> ParseLanguageFile(std::span<const std::uint8_t> bytes);

// Text from outside: valid UTF-8 is read as UTF-8, anything else as Windows-1252.
QString DecodeOutsideText(std::span<const std::uint8_t> bytes);

}  // namespace quorvel

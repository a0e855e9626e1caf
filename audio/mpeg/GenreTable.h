#pragma once
// The ID3v1 genres: 148 names by number, and the sorted table the tag routines and the genre box use.
// Number 255 is "no genre"; a number without a name (148 to 254) shows as "Unknown".

#include <QString>

#include <array>
#include <cstdint>

namespace quorvel {

inline constexpr int kGenreCount = 148;
inline constexpr int kGenreTableSize = kGenreCount + 1;
inline constexpr int kNoGenre = 255;

// The name of genre `number` (0 to 147) as the ID3v1 list gives it.
const char* GenreNameOf(int number);

// "Unknown" and the 148 names, sorted by character code. NumberOf holds genre number + 1 (0 for "Unknown");
// EntryOf maps genre number + 1 to the entry.
struct GenreTable {
    std::array<QString, kGenreTableSize> Names;
    std::array<int, kGenreTableSize> NumberOf{};
    std::array<int, kGenreTableSize> EntryOf{};
};

const GenreTable& Genres();
// The table name of a genre number; "Unknown" for none and for numbers without a name.
QString GenreName(int number);
// The genre number of a name (exactly, or ignoring case), 255 for "Unknown" and names the table lacks.
int GenreNumber(const QString& name, bool ignoreCase);

}  // namespace quorvel

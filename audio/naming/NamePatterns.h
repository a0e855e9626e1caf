#pragma once
// Output names: the six predefined masks, their expansion, and the cleaning of folder names.

#include <QString>

#include <cstdint>

#include "audio/naming/TagInfo.h"

namespace quorvel {

inline constexpr int kNameMaskCount = 6;

// Stores the six masks in AppSettings.Runtime.NameMasks.
void InitNamePatterns();
// Replaces "%d" (album), "%t" (two-digit track), "%a" (artist), "%s" (song) and "%o" (two-digit total) in one
// pass, so a value holding a placeholder stays as it is. Empty when every value used was empty. A track
// number of three or more digits throws ProgramError 5.
QString ExpandNamePattern(const QString& mask, std::int32_t trackNumber, const QString& album, const QString& artist,
                          const QString& song, std::int32_t totalTracks);
// A folder path cleaned for the file system: "/" separates folders and stays; a folder that exists is left
// as it is.
QString SanitizePathName(const QString& path);
// "AlbumArtist-AlbumTitle", trimmed; the album alone without an album artist.
QString AlbumFolderName(const TagInfo& info);

}  // namespace quorvel

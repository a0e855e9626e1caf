#pragma once
// The sample output name the naming frame shows: track 1 of a ten-track sample disc, named as a rip would name it.

#include <QString>

namespace quorvel {

// The name of the sample track under the manual `mask` (`manual`), or under predefined mask `styleIndex`.
QString TrackNamePreview(bool manual, const QString& mask, int styleIndex);

}  // namespace quorvel

#pragma once
// The versions of the encoders: read from the banner a command-line encoder carries in its program file,
// from the version record of a library, or asked of the block encoder libraries.

#include <QString>

#include "KorvaneACM.h"

namespace quorvel {

// The largest piece of a program file looked at in one read.
inline constexpr int kBannerPieceBytes = 32768;

// The version text of an encoder ("L3Enc", "MP3Enc", "Psytel MP4", "MSAudio", "Xing"); empty when none.
QString GetEncoderVersion(const QString& name, const QString& path);
// The text between `start` and the next `end` in the file, trimmed; empty when the file or the markers are
// missing.
QString ReadBannerText(const QString& path, const QByteArray& start, const QByteArray& end);
// The PsyTEL banner's version ("1.0.136") as the tables write it ("1.00.0136").
QString PsytelVersionText(const QString& bannerText);

// The block encoder libraries' versions: 0, or KORVANE_VERSION_LIBRARY_MISSING.
int GetBladeVersion(EncoderVersion& version);
int GetLameVersion(EncoderVersion& version);
int GetVorbisVersion(EncoderVersion& version);

}  // namespace quorvel

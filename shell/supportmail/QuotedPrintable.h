#pragma once
// Quoted-printable body encoding for mail: printable ASCII passes, everything else is "=XX", lines keep their
// breaks (CR LF) and are folded with soft breaks so that no encoded line is longer than 76 characters.

#include <QByteArray>

namespace quorvel {

inline constexpr int kQuotedPrintableLineLength = 76;

// Encodes bytes whose line breaks are LF or CR LF; the result has CR LF breaks only. A CR not followed by LF
// is data and is encoded.
QByteArray EncodeQuotedPrintable(const QByteArray& bytes);

}  // namespace quorvel

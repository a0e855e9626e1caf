#pragma once
// The support report as a mail message, and the rules that keep the SMTP dialogue's lines intact.

#include <QByteArray>
#include <QString>
#include <QTime>

namespace quorvel {

// The charset the body is sent in: ISO-8859-1 when every character fits, UTF-8 otherwise.
QByteArray BodyCharset(const QString& body);

// The whole message (headers, an empty line and the quoted-printable body, then CR LF twice), as it goes after
// the DATA command and before the dot-stuffing of the transfer. `now` gives the report's reference number.
QByteArray BuildSupportMessage(const QString& to, const QString& from, const QString& body, QTime now);

// A line that starts with "." gets a second one, so the server's end-of-data mark cannot occur inside the
// message; the server removes the extra dot again.
QByteArray DotStuff(const QByteArray& message);

// True when the text holds a CR or LF, which would let a field add commands or headers of its own.
bool HasLineBreak(const QString& text);

}  // namespace quorvel

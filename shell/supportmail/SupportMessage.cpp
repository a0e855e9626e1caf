#include "shell/supportmail/SupportMessage.h"

#include "foundation/SettingsStore.h"
#include "os/QuorvelVersion.h"
#include "shell/supportmail/QuotedPrintable.h"

namespace quorvel {

namespace {

constexpr char kSubjectPrefix[] = "[Quorvel! Report v.1.15] RefID: ";

bool FitsLatin1(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() > 0xFF) return false;
    return true;
}

}  // namespace

QByteArray BodyCharset(const QString& body) { return FitsLatin1(body) ? "iso-8859-1" : "utf-8"; }

QByteArray BuildSupportMessage(const QString& to, const QString& from, const QString& body, QTime now) {
    const QByteArray charset = BodyCharset(body);
    const QByteArray bytes = charset == "utf-8" ? body.toUtf8() : body.toLatin1();
    const int secondsSinceMidnight = now.isValid() ? now.msecsSinceStartOfDay() / 1000 : 0;
    QByteArray message;
    message += "To: " + to.trimmed().toUtf8() + "\r\n";
    message += "From: " + from.trimmed().toUtf8() + "\r\n";
    message += QByteArray("Subject: ") + kSubjectPrefix + QByteArray::number(secondsSinceMidnight) + "\r\n";
    message += QByteArray("X-mailer: ") + kProgramTitle + " " + QByteArray::number(QUORVEL_VERSION_MAJOR) + "." +
               QByteArray::number(QUORVEL_VERSION_MINOR) + "." + QByteArray::number(QUORVEL_VERSION_PATCH) + "\r\n";
    message += "Content-Type: text/plain; charset=\"" + charset + "\"\r\n";
    message += "Content-Transfer-Encoding: quoted-printable\r\n";
    message += "Mime-Version: 1.0\r\n";
    message += "\r\n";
    message += EncodeQuotedPrintable(bytes);
    message += "\r\n\r\n";
    return message;
}

QByteArray DotStuff(const QByteArray& message) {
    QByteArray out;
    out.reserve(message.size() + 16);
    bool lineStart = true;
    for (const char c : message) {
        if (lineStart && c == '.') out += '.';
        out += c;
        lineStart = c == '\n';
    }
    return out;
}

bool HasLineBreak(const QString& text) { return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')); }

}  // namespace quorvel

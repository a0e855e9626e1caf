#pragma once
// Server replies out of the bytes an SMTP connection delivers, in whatever pieces they arrive: a reply is one
// or more CR LF lines with the same code, all but the last with a "-" after the code.

#include <QByteArray>
#include <QString>
#include <optional>

namespace quorvel {

inline constexpr int kMaxReplyLineBytes = 2048;  // well above the 512 a server may send
inline constexpr int kMaxReplyLines = 100;

struct SmtpReply {
    int code = 0;  // 0 when the reply does not start with three digits
    QString text;  // the reply's lines as received, joined by CR LF, without the last line break
};

class SmtpReplyReader {
public:
    void Feed(const QByteArray& bytes);
    // The next complete reply, if one has arrived.
    std::optional<SmtpReply> Next();
    // True once the server sent something that is no reply (a line or reply too long); nothing more is read.
    bool Broken() const { return broken_; }

private:
    QByteArray pending_;
    QByteArray replyLines_;
    int lineCount_ = 0;
    bool broken_ = false;
};

}  // namespace quorvel

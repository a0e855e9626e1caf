#include "shell/supportmail/SmtpReplyReader.h"

namespace quorvel {

namespace {

int ReplyCode(const QByteArray& line) {
    if (line.size() < 3) return 0;
    for (int i = 0; i < 3; ++i)
        if (line[i] < '0' || line[i] > '9') return 0;
    return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

}  // namespace

void SmtpReplyReader::Feed(const QByteArray& bytes) {
    if (broken_) return;
    pending_ += bytes;
}

std::optional<SmtpReply> SmtpReplyReader::Next() {
    while (!broken_) {
        const qsizetype end = pending_.indexOf('\n');
        if (end < 0) {
            if (pending_.size() > kMaxReplyLineBytes) broken_ = true;
            return std::nullopt;
        }
        if (end > kMaxReplyLineBytes || ++lineCount_ > kMaxReplyLines) {
            broken_ = true;
            return std::nullopt;
        }
        QByteArray line = pending_.left(end);
        pending_.remove(0, end + 1);
        if (line.endsWith('\r')) line.chop(1);
        if (!replyLines_.isEmpty()) replyLines_ += "\r\n";
        replyLines_ += line;
        // "250-" continues the reply; "250 " or a bare "250" ends it.
        const bool continued = line.size() > 3 && line[3] == '-' && ReplyCode(line) != 0;
        if (continued) continue;
        SmtpReply reply{ReplyCode(replyLines_), QString::fromUtf8(replyLines_)};
        replyLines_.clear();
        lineCount_ = 0;
        return reply;
    }
    return std::nullopt;
}

}  // namespace quorvel

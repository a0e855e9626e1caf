#include "audio/encoders/EncoderPriority.h"

#include <sys/resource.h>

#include <atomic>
#include <cerrno>
#include <cmath>

#include "foundation/Priorities.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"

namespace quorvel {

namespace {

constexpr int kTextPriorityFirst = 1517;
constexpr int kTextHighestWarning = 1525;
constexpr int kHighestPriority = 15;
constexpr int kWarningLineWidth = 30;

std::atomic<bool> highestAsked{false};

// Breaks the warning into lines at the first blank at or after every 30 characters.
QString BreakLines(const QString& text) {
    QString out = text;
    qsizetype from = kWarningLineWidth;
    while (from < out.size()) {
        const qsizetype blank = out.indexOf(QLatin1Char(' '), from);
        if (blank < 0) break;
        out.replace(blank, 1, QStringLiteral("\r\n"));
        from = blank + 2 + kWarningLineWidth;
    }
    return out;
}

}  // namespace

QString PriorityName(int position) { return GetText(kTextPriorityFirst + position); }

void ResetHighestPriorityQuestion() { highestAsked = false; }

long SetEncoderThreadPriority(std::intptr_t thread, int& position, int oldPosition) {
    const int priority = ListIndexToPriority(position);
    if (priority == kHighestPriority && !highestAsked.exchange(true)) {
        const Answer answer = CurrentUserQuestions().Ask(QString(), BreakLines(GetText(kTextHighestWarning)),
                                                         Buttons::OkCancel, MessageIcon::Question);
        if (answer != Answer::Ok) {
            position = oldPosition;
            return -1;
        }
    }
    if (thread <= 0) return 0;
    // A thread id names one thread to setpriority on Linux, which is what keeps the window thread at normal.
    return setpriority(PRIO_PROCESS, static_cast<id_t>(thread), PriorityToNice(priority)) == 0 ? 1 : 0;
}

void ParseEncoderProgress(const QString& tail, std::int64_t saved, std::int64_t& estimatedTotal, double& ratio) {
    const qsizetype frame = tail.indexOf(QLatin1String("frame"));
    if (frame < 0) return;
    const QString rest = tail.mid(frame + 6);
    const qsizetype of = rest.indexOf(QLatin1String("of"));
    if (of < 0) return;
    auto number = [](const QString& text) {
        long long value = 0;
        for (QChar c : text) {
            if (!c.isDigit()) break;
            value = value * 10 + c.digitValue();
        }
        return value;
    };
    const long long done = number(rest.trimmed()), total = number(rest.mid(of + 3).trimmed());
    if (total <= 0) return;  // a counter that has not learnt its total yet tells nothing
    const double r = static_cast<double>(done) / static_cast<double>(total);
    if (r > 0) {
        estimatedTotal = std::llround(static_cast<double>(saved) / r);
        ratio = r;
    }
}

}  // namespace quorvel

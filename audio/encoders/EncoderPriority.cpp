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

// The decimal number at the start of the text, 0 when there is none.
long long Number(const QString& text) {
    long long value = 0;
    for (QChar c : text) {
        if (!c.isDigit()) break;
        value = value * 10 + c.digitValue();
    }
    return value;
}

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
    // The tail holds several counters, the oldest first and the newest perhaps cut short: the newest one whose
    // total is followed by more text is whole. A lone counter is taken as it is.
    long long done = 0, total = 0;
    bool found = false;
    for (qsizetype at = tail.indexOf(QLatin1String("frame")); at >= 0;
         at = tail.indexOf(QLatin1String("frame"), at + 1)) {
        const QString rest = tail.mid(at + 6);
        const qsizetype of = rest.indexOf(QLatin1String("of"));
        if (of < 0) break;
        const QString after = rest.mid(of + 3).trimmed();
        qsizetype digits = 0;
        while (digits < after.size() && after[digits].isDigit()) ++digits;
        const bool whole = digits > 0 && digits < after.size();
        if (found && !whole) break;
        done = Number(rest.trimmed());
        total = Number(after);
        found = true;
        if (!whole) break;
    }
    if (!found || total <= 0) return;  // a counter that has not learnt its total yet tells nothing
    const double r = static_cast<double>(done) / static_cast<double>(total);
    if (r > 0) {
        estimatedTotal = std::llround(static_cast<double>(saved) / r);
        ratio = r;
    }
}

}  // namespace quorvel

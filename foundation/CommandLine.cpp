/*
 * Cuts a command line into tokens in one pass from left to right. Characters gather in `token`
 * until a separator or the end of the text closes it, and `store` then keeps or just counts it.
 * For `a "b c" d` split at blanks the tokens are the program's path, a, "b c" with its quotes, and
 * d.
 */
#include "foundation/CommandLine.h"

#include <QCoreApplication>

#include "os/Module.h"

namespace quorvel {

namespace {

QString OwnPath() {
    // Qt knows the file path only once an application object exists; before that it is put
    // together from the executable's folder.
    if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
    return QString::fromStdString(ExecutableFolder()) + QStringLiteral("/Quorvel");
}

}  // namespace

CommandLineTokens SplitCommandLine(const QString& text, const QString& separators, int room) {
    const QString set = separators.isEmpty() ? QStringLiteral(" ") : separators;
    CommandLineTokens out;
    const auto store = [&](const QString& token, const QString& separator) {
        // Counting goes on when the room is used up: four tokens with room for two leave two in
        // the lists and a Count of 4.
        if (out.Tokens.size() < room) {
            out.Tokens << token;
            out.Separators << separator;
        }
        ++out.Count;
    };
    store(OwnPath(), QString());
    QString token;
    QString separator;
    bool building = false;
    QString lastSeparator;  // that of the previous token, for a token that starts with a quote
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (set.contains(c)) {
            while (i < text.size() && set.contains(text[i])) ++i;
            if (building) {
                store(token, separator);
                lastSeparator = separator;
                token.clear();
                separator.clear();
                building = false;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            if (!building) separator = lastSeparator;
            const qsizetype close = text.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0) {
                // The rest of the text joins the token and the missing quote is added, so a"b
                // becomes a"b".
                token += text.mid(i) + QLatin1Char('"');
                i = text.size();
            } else {
                // A quoted part joins the token being built, so /f:"x y" stays one token despite
                // the blank.
                token += text.mid(i, close - i + 1);
                i = close + 1;
            }
            building = true;
            continue;
        }
        // Only the last character of a run is kept: with blank and comma as separators, the b in
        // "a ,b" gets the comma. The test on i keeps the lookup inside the text.
        if (!building && i > 0 && set.contains(text[i - 1])) separator = text[i - 1];
        token += c;
        building = true;
        ++i;
    }
    // The last token has no separator after it to close it.
    if (building) store(token, separator);
    return out;
}

}  // namespace quorvel

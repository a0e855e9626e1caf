#pragma once
// Splitting a command line into tokens the way the program's switches have always been read.

#include <QString>
#include <QStringList>

namespace quorvel {

struct CommandLineTokens {
    // Token 0 is the program's own path, with an empty separator.
    QStringList Tokens;
    // The separator character that came right before each token, or empty.
    QStringList Separators;
    // Every token found, including those beyond `room`.
    int Count = 0;
};

// Splits at runs of the `separators` characters (a blank when empty). A double quote takes everything up to the
// next one into the token, quotes included; a missing closing quote is added. Only `room` tokens (token 0
// included) are kept.
CommandLineTokens SplitCommandLine(const QString& text, const QString& separators, int room);

}  // namespace quorvel

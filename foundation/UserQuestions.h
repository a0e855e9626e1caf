#pragma once
// How jobs below the windows ask the user and tell the user things. The windows install an implementation;
// tests install a scripted one. Jobs never reach a widget themselves.

#include <QString>

namespace quorvel {

// The buttons a question offers. The values are those the program has always used for the answers.
enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNo, RetryCancel };
enum class Answer { None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
enum class MessageIcon { None, Information, Warning, Error, Question };

class UserQuestions {
public:
    virtual ~UserQuestions() = default;
    // Shows `text` ("|" already turned into line breaks) and waits for one of `buttons`.
    virtual Answer Ask(const QString& title, const QString& text, Buttons buttons, MessageIcon icon) = 0;
    // Tells the user something; returns when the user has seen it.
    virtual void ShowMessage(const QString& title, const QString& text, MessageIcon icon) = 0;
};

// Installs the implementation that answers from now on (null: none). The caller keeps ownership.
void SetUserQuestions(UserQuestions* questions);
// The installed implementation, or one that answers without a user: Ignore to Abort/Retry/Ignore, the negative
// button to every other question, and that only notes messages (nobody is there to read them).
UserQuestions& CurrentUserQuestions();

}  // namespace quorvel

#pragma once
// The program's questions and messages as message boxes, owned by the window that asked (AskingWindow.h).

#include "foundation/UserQuestions.h"

namespace quorvel {

class MessageBoxQuestions final : public UserQuestions {
public:
    Answer Ask(const QString& title, const QString& text, Buttons buttons, MessageIcon icon) override;
    void ShowMessage(const QString& title, const QString& text, MessageIcon icon) override;
};

}  // namespace quorvel

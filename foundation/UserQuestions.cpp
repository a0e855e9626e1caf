#include "foundation/UserQuestions.h"

#include <atomic>

namespace quorvel {

namespace {

class NobodyThere final : public UserQuestions {
public:
    Answer Ask(const QString&, const QString&, Buttons buttons, MessageIcon) override {
        switch (buttons) {
            case Buttons::Ok:
                return Answer::Ok;
            case Buttons::OkCancel:
                return Answer::Cancel;
            case Buttons::AbortRetryIgnore:
                return Answer::Ignore;
            case Buttons::YesNo:
                return Answer::No;
            case Buttons::RetryCancel:
                return Answer::Cancel;
        }
        return Answer::None;
    }
    void ShowMessage(const QString&, const QString&, MessageIcon) override {}
};

std::atomic<UserQuestions*> installed{nullptr};

}  // namespace

void SetUserQuestions(UserQuestions* questions) { installed.store(questions); }

UserQuestions& CurrentUserQuestions() {
    static NobodyThere nobody;
    UserQuestions* q = installed.load();
    return q ? *q : nobody;
}

}  // namespace quorvel

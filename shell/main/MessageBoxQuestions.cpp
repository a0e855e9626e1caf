#include "shell/main/MessageBoxQuestions.h"

#include <QMessageBox>

#include "foundation/ui/MainWindowUi.h"
#include "foundation/ui/ShutdownBoxes.h"

namespace quorvel {

namespace {

QMessageBox::Icon BoxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons BoxButtons(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok:
            return QMessageBox::Ok;
        case Buttons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case Buttons::AbortRetryIgnore:
            return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
        case Buttons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case Buttons::RetryCancel:
            return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

Answer ToAnswer(int button) {
    switch (button) {
        case QMessageBox::Ok:
            return Answer::Ok;
        case QMessageBox::Cancel:
            return Answer::Cancel;
        case QMessageBox::Abort:
            return Answer::Abort;
        case QMessageBox::Retry:
            return Answer::Retry;
        case QMessageBox::Ignore:
            return Answer::Ignore;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::None;
    }
}

int Run(const QString& title, const QString& text, QMessageBox::StandardButtons buttons, MessageIcon icon) {
    // While the program is being ended from outside nobody is there to answer.
    if (ShutdownClosesBoxes()) return ShutdownAnswer(buttons);
    QMessageBox box(BoxIcon(icon), title, text, buttons, MainWindowWidget());
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

}  // namespace

Answer MessageBoxQuestions::Ask(const QString& title, const QString& text, Buttons buttons, MessageIcon icon) {
    return ToAnswer(Run(title, text, BoxButtons(buttons), icon));
}

void MessageBoxQuestions::ShowMessage(const QString& title, const QString& text, MessageIcon icon) {
    Run(title, text, QMessageBox::Ok, icon);
}

}  // namespace quorvel

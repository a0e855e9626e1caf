#include "shell/main/MessageBoxQuestions.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include "foundation/ui/AskingWindow.h"
#include "foundation/ui/ShutdownBoxes.h"

namespace quorvel {

namespace {

// Room in a title bar beside its text, in lines of the title font: the frame buttons and the margins.
constexpr int kTitleBarRoomLines = 8;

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

// The window manager writes the title beside its frame buttons and cuts it where the box is narrower ("A...te"):
// a box with a short text is made wide enough for its title, in a bold title font, and those buttons.
void FitTitle(QMessageBox& box) {
    QFont bold = box.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int wanted = metrics.horizontalAdvance(box.windowTitle()) + kTitleBarRoomLines * metrics.height();
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

int Run(const QString& title, const QString& text, QMessageBox::StandardButtons buttons, MessageIcon icon) {
    // While the program is being ended from outside nobody is there to answer.
    if (ShutdownClosesBoxes()) return ShutdownAnswer(buttons);
    // Owned by the window that asked, the box shows centred over it and keeps it in front.
    QMessageBox box(BoxIcon(icon), title, text, buttons, CurrentAskingWindow());
    box.setTextFormat(Qt::PlainText);
    FitTitle(box);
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

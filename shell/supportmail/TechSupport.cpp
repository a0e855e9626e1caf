#include "shell/supportmail/TechSupport.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include "audio/ui/SuiteControls.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SettingsStore.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "foundation/ui/ApplyLanguage.h"
#include "foundation/ui/AskingWindow.h"
#include "foundation/ui/FlatLook.h"
#include "os/QuorvelVersion.h"
#include "shell/logo/EULogo.h"
#include "shell/supportmail/MailSettings.h"
#include "shell/supportmail/SmtpDialogue.h"
#include "shell/supportmail/SupportMessage.h"
#include "shell/supportmail/SupportReport.h"

namespace quorvel {

namespace {

constexpr int kTextCaption = 1256;
constexpr int kTextFromLabel = 1257;
constexpr int kTextToLabel = 1258;
constexpr int kTextReportLabel = 1259;
constexpr int kTextServerLabel = 1260;
constexpr int kTextPortLabel = 1261;
constexpr int kTextSend = 1262;
constexpr int kTextCopy = 1012;
constexpr int kTextTryingToConnect = 1100;
constexpr int kTextTryAgain = 1352;

constexpr int kLogoStars = 15;
constexpr int kLogoTickMs = 120;
constexpr QSize kLogoSize(128, 108);
constexpr char kDefaultPort[] = "25";
constexpr char kDefaultComment[] = "Comment, bugs,...\n";

QString Title() { return QString::fromUtf8(kProgramTitle); }

// A CoolButton shows its Caption; the push button standing in for it, its text.
void SetButtonCaption(QWidget* button, const QString& caption) {
    if (button->metaObject()->indexOfProperty("Caption") >= 0)
        button->setProperty("Caption", caption);
    else if (auto* push = qobject_cast<QAbstractButton*>(button))
        push->setText(caption);
}

}  // namespace

TechSupport::TechSupport(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("TechSupport"));
    setProperty(kTextTagProperty, kTextCaption);
    setAttribute(Qt::WA_DeleteOnClose);

    static constexpr const char* kFieldNames[] = {"EMailHDR0", "EMailHDR1", "EMailHDR2", "EMailHDR3"};
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        fields_[i] = new QLineEdit(this);
        fields_[i]->setObjectName(QString::fromLatin1(kFieldNames[i]));
    }
    comment_ = new QPlainTextEdit(this);
    comment_->setObjectName(QStringLiteral("EMailHDR5"));
    comment_->setPlainText(QString::fromLatin1(kDefaultComment));
    fields_[kFieldPort]->setText(QString::fromLatin1(kDefaultPort));
    fields_[kFieldPort]->setMaxLength(5);
    fields_[kFieldPort]->setFixedWidth(fields_[kFieldPort]->fontMetrics().horizontalAdvance(QStringLiteral("000000")) +
                                       16);

    logo_ = new QLabel(this);
    logo_->setObjectName(QStringLiteral("EULogo"));
    logo_->setFixedSize(kLogoSize);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("ConfigListBox"));
    list_->setMinimumHeight(160);

    copy_ = MakeCoolButton(this, QStringLiteral("ButCopy"), kTextCopy);
    send_ = MakeCoolButton(this, QStringLiteral("ButAction0"), kTextSend);
    SetButtonEnabled(send_, false);
    cancel_ = MakeCoolButton(this, QStringLiteral("ButAction1"), kTextCancel);
    ConnectClick(copy_, this, SLOT(Copy()));
    ConnectClick(send_, this, SLOT(Send()));
    ConnectClick(cancel_, this, SLOT(close()));

    status_ = new QStatusBar(this);
    status_->setObjectName(QStringLiteral("StatusBar"));
    status_->setSizeGripEnabled(false);
    status_->hide();

    auto* addresses = new QGridLayout;
    addresses->addWidget(NewLabel("lblFrom", kTextFromLabel), 0, 0, 1, 2);
    addresses->addWidget(fields_[kFieldFrom], 1, 0, 1, 2);
    addresses->addWidget(NewLabel("lblTo", kTextToLabel), 2, 0, 1, 2);
    addresses->addWidget(fields_[kFieldTo], 3, 0, 1, 2);
    addresses->addWidget(NewLabel("lblServer", kTextServerLabel), 4, 0);
    addresses->addWidget(NewLabel("lblPort", kTextPortLabel), 4, 1);
    addresses->addWidget(fields_[kFieldServer], 5, 0);
    addresses->addWidget(fields_[kFieldPort], 5, 1);
    addresses->setColumnStretch(0, 1);

    auto* top = new QHBoxLayout;
    top->addLayout(addresses, 1);
    top->addSpacing(10);
    top->addWidget(logo_, 0, Qt::AlignTop);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copy_);
    buttons->addStretch(1);
    buttons->addWidget(send_);
    buttons->addWidget(cancel_);

    auto* frame = new QVBoxLayout(this);
    frame->addLayout(top);
    frame->addWidget(comment_, 1);
    frame->addWidget(NewLabel("lblReport", kTextReportLabel));
    frame->addWidget(list_, 2);
    frame->addLayout(buttons);
    frame->addWidget(status_);
    comment_->setMinimumHeight(70);
    setMinimumSize(560, 520);

    dialogue_ = new SmtpDialogue(this);
    connect(dialogue_, &SmtpDialogue::StatusText, status_, [this](const QString& text) { status_->showMessage(text); });
    connect(dialogue_, &SmtpDialogue::Finished, this, &TechSupport::OnFinished);

    if (AppSettings.General.UseFlatControls) {
        MakeFormFlat(this);
        flat_ = true;
    }
    ApplyLanguage(this);

    QString from = AppSettings.CDDB.EMail.trimmed();
    if (from.isEmpty()) from = FindMailSetting(MailSetting::FromAddress);
    const QString server = FindMailSetting(MailSetting::SmtpServer);
    fields_[kFieldFrom]->setText(from.isEmpty() ? QStringLiteral(QUORVEL_SUPPORT_PLACEHOLDER_SENDER) : from);
    fields_[kFieldServer]->setText(server.isEmpty() ? QStringLiteral(QUORVEL_SUPPORT_PLACEHOLDER_SERVER) : server);
    fields_[kFieldTo]->setText(QStringLiteral(QUORVEL_SUPPORT_ADDRESS));

    report_ = BuildReportText();
    list_->addItems(SplitReportLines(report_));
    SetButtonEnabled(send_, true);

    logoTimer_ = new QTimer(this);
    logoTimer_->setInterval(kLogoTickMs);
    connect(logoTimer_, &QTimer::timeout, this, &TechSupport::AnimateLogo);
    AnimateLogo();
    logoTimer_->start();
}

TechSupport::~TechSupport() {
    if (flat_) UndoFormFlat(this);
}

QLabel* TechSupport::NewLabel(const char* name, int textId) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    label->setProperty(kTextTagProperty, textId);
    label->setWordWrap(true);
    return label;
}

// The stars of the logo come in one by one, then the ring stays complete.
void TechSupport::AnimateLogo() {
    logoStars_ = std::min(logoStars_ + 1, kLogoStars);
    QPixmap picture(kLogoSize * devicePixelRatioF());
    picture.setDevicePixelRatio(devicePixelRatioF());
    DrawEULogo(picture, logoStars_);
    logo_->setPixmap(picture);
    if (logoStars_ == kLogoStars) logoTimer_->stop();
}

void TechSupport::Copy() { QGuiApplication::clipboard()->setText(report_); }

void TechSupport::Refuse(int labelTextId) {
    CurrentUserQuestions().ShowMessage(
        Title(), GetText(kTextTryAgain) + QStringLiteral("\r\n\r\n") + GetText(labelTextId), MessageIcon::Warning);
}

void TechSupport::Send() {
    const QString host = fields_[kFieldServer]->text().trimmed();
    bool portOk = false;
    const uint port = fields_[kFieldPort]->text().trimmed().toUInt(&portOk);
    // A line break would let a field add SMTP commands or mail headers of its own.
    if (HasLineBreak(fields_[kFieldFrom]->text())) return Refuse(kTextFromLabel);
    if (HasLineBreak(fields_[kFieldTo]->text())) return Refuse(kTextToLabel);
    if (host.isEmpty() || HasLineBreak(fields_[kFieldServer]->text())) return Refuse(kTextServerLabel);
    if (!portOk || port == 0 || port > 65535) return Refuse(kTextPortLabel);

    QString comment = comment_->toPlainText();
    comment.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    comment.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    sentBody_ = BuildReportBody(comment, report_, ReadLogTail(AppSettings.General.LogFilePath));

    SmtpRequest request;
    request.host = host;
    request.port = static_cast<quint16>(port);
    request.heloName = host;
    request.from = fields_[kFieldFrom]->text().trimmed();
    request.to = fields_[kFieldTo]->text().trimmed();
    request.message = BuildSupportMessage(request.to, request.from, sentBody_, QTime::currentTime());

    status_->showMessage(GetText(kTextTryingToConnect) + QLatin1Char(' ') + host + QLatin1Char(':') +
                         QString::number(port));
    SetBusy(true);
    if (!dialogue_->Start(request)) {
        CurrentUserQuestions().ShowMessage(Title(), GetText(kTextTryAgain), MessageIcon::Warning);
        SetBusy(false);
    }
}

void TechSupport::OnFinished(SmtpOutcome outcome, const QString& detail) {
    SetBusy(false);
    // The outcome is this window's to tell, wherever the user is now.
    const AskingWindow asking(this);
    switch (outcome) {
        case SmtpOutcome::Sent:
            cancel_->setProperty(kTextTagProperty, kTextAccept);
            SetButtonCaption(cancel_, GetText(kTextAccept));
            CurrentUserQuestions().ShowMessage(Title(), QStringLiteral("OK\r\n\r\n") + detail,
                                               MessageIcon::Information);
            break;
        case SmtpOutcome::ServerError:
            CurrentUserQuestions().ShowMessage(Title(), QStringLiteral("SMTP ERROR: \"") + detail + QLatin1Char('"'),
                                               MessageIcon::Error);
            break;
        case SmtpOutcome::NetworkError:
        case SmtpOutcome::TimedOut:
            status_->clearMessage();
            CurrentUserQuestions().ShowMessage(Title(), QStringLiteral("TCPIP Error: ") + detail, MessageIcon::Error);
            break;
    }
}

void TechSupport::SetBusy(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    status_->setVisible(busy);
    SetButtonEnabled(send_, !busy);
    SetButtonEnabled(cancel_, !busy);
}

void TechSupport::keyPressEvent(QKeyEvent* event) {
    // Esc is the Cancel button's key, as in a dialog; the fields leave it to the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TechSupport::closeEvent(QCloseEvent* event) {
    // While a report is on its way the window stays, as a closed window could not show how it ended.
    if (busy_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

}  // namespace quorvel

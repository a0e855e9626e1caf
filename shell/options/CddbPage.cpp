/*
 * Edits how the album database is reached: server and port, HTTP with its own port, an optional
 * proxy, and a CD player INI file. Small rule methods enable each box according to the check boxes
 * it depends on; they run on every toggle and once more at the end of Load. HttpRule hands on to
 * ProxyRule, because the proxy is only offered together with HTTP. The address is checked
 * separately, when its box is left.
 */
#include "shell/options/CddbPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "cd/cddb/CddbLookup.h"
#include "foundation/ProgramSettings.h"
#include "foundation/TextUtils.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "foundation/ui/DesktopActions.h"
#include "shell/icons/ImageList.h"
#include "shell/options/OptionControls.h"
#include "shell/options/frmOptions.h"

namespace quorvel {

CddbPage::CddbPage(frmOptions& form, QWidget* parent) : OptionsPage(form, "FrameOption(5)", parent) {
    email_ = MakeEdit(this, "CDDBEmail");
    server_[0] = MakeEdit(this, "CDDBServer(0)");
    server_[1] = MakeEdit(this, "CDDBServer(1)", 5);
    automatic_ = MakeCheck(this, "CDDBchkAutomatic", 1347);
    useHttp_ = MakeCheck(this, "CDDBUseHTTP", 1063);
    httpPort_ = MakeEdit(this, "CDDBHTTPPort", 5);
    useProxy_ = MakeCheck(this, "CDDBUseProxy", 1263);
    proxy_[0] = MakeEdit(this, "CDDBProxy(0)");
    proxy_[1] = MakeEdit(this, "CDDBProxy(1)", 5);
    usePlayerIni_ = MakeCheck(this, "CDDBUseCDPlayer", 1266);
    playerIni_ = MakeEdit(this, "CDDBCDPlayerINI");
    auto* logo = MakeButton(this, "CDDBLogo", 1162);
    logo->setFlat(true);
    // The service's badge beside its name; a press shows the button raised, the release flat again.
    const ImageList& images = StandardImageList();
    logo->setIcon(images.Icon(images.IndexOf(QStringLiteral("CDDB"))));
    logo->setIconSize(QSize(32, 32));
    logo->setToolTip(QString::fromLatin1(kCddbWebSite));
    logo->setCursor(Qt::PointingHandCursor);
    auto* list = MakeButton(this, "CDDBGetList", 1167);
    list->setEnabled(false);
    for (QLineEdit* port : {server_[1], httpPort_, proxy_[1]}) port->setMaximumWidth(80);

    auto* grid = new QGridLayout(this);
    grid->addWidget(MakeLabel(this, "lblCDDBEmail", 1163), 0, 0);
    grid->addWidget(email_, 0, 1, 1, 3);
    grid->addWidget(MakeLabel(this, "lblCDDBServer(0)", 1165), 1, 0);
    grid->addWidget(server_[0], 1, 1);
    grid->addWidget(MakeLabel(this, "lblCDDBServer(1)", 1166), 1, 2);
    grid->addWidget(server_[1], 1, 3);
    grid->addWidget(useHttp_, 2, 0, 1, 2);
    grid->addWidget(MakeLabel(this, "lblCDDBHTTPPort", 1166), 2, 2);
    grid->addWidget(httpPort_, 2, 3);
    grid->addWidget(useProxy_, 3, 0, 1, 2);
    grid->addWidget(MakeLabel(this, "lblCDDBProxy(0)", 1264), 4, 0);
    grid->addWidget(proxy_[0], 4, 1);
    grid->addWidget(MakeLabel(this, "lblCDDBProxy(1)", 1265), 4, 2);
    grid->addWidget(proxy_[1], 4, 3);
    grid->addWidget(usePlayerIni_, 5, 0, 1, 4);
    grid->addWidget(playerIni_, 6, 0, 1, 4);
    grid->addWidget(automatic_, 7, 0, 1, 4);
    grid->addWidget(logo, 8, 0, Qt::AlignLeft);
    grid->addWidget(list, 8, 3, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(9, 1);

    connect(usePlayerIni_, &QCheckBox::toggled, this, [this] { PlayerIniRule(); });
    connect(useHttp_, &QCheckBox::toggled, this, [this] { HttpRule(); });
    connect(useProxy_, &QCheckBox::toggled, this, [this] { ProxyRule(); });
    connect(email_, &QLineEdit::editingFinished, this, [this] { EmailRule(); });
    connect(logo, &QPushButton::clicked, this, [] { OpenURL(QString::fromLatin1(kCddbWebSite)); });
}

void CddbPage::PlayerIniRule() { playerIni_->setEnabled(usePlayerIni_->isChecked()); }

// HTTP and the direct server port exclude each other. With HTTP on, the HTTP port and the proxy
// check box are open and the server port is closed; with it off, the reverse holds.
void CddbPage::HttpRule() {
    const bool http = useHttp_->isChecked();
    httpPort_->setEnabled(http);
    useProxy_->setEnabled(http);
    server_[1]->setEnabled(!http);
    // Enabling or disabling the proxy check box emits no toggled signal, so the two proxy fields
    // have to be brought up to date by hand.
    ProxyRule();
}

void CddbPage::ProxyRule() {
    // The check mark stays when HTTP is switched off, so the mark alone is not enough: a ticked
    // but disabled box must still close the proxy fields.
    const bool on = useProxy_->isChecked() && useProxy_->isEnabled();
    proxy_[0]->setEnabled(on);
    proxy_[1]->setEnabled(on);
}

void CddbPage::EmailRule() {
    // editingFinished also fires when the box loses focus because the page is being hidden; the
    // visibility test keeps the question from appearing then.
    if (IsValidEmail(email_->text()) || !isVisible()) return;
    const Answer answer =
        CurrentUserQuestions().Ask(GetText(1059), GetText(1164), Buttons::RetryCancel, MessageIcon::Warning);
    // Any answer but Retry leaves the text as typed and the focus where it went.
    if (answer == Answer::Retry) {
        form_.SelectPage(5);
        // The signal can arrive in the middle of a focus change, so the focus is taken back only
        // once the event loop runs again. Using the box as the timer's context drops the call if
        // the box is destroyed first.
        QTimer::singleShot(0, email_, [box = email_] { box->setFocus(); });
    }
}

void CddbPage::Load() {
    const CDDBSettings& c = AppSettings.CDDB;
    email_->setText(c.EMail);
    server_[0]->setText(c.Server);
    server_[1]->setText(QString::number(c.Port));
    automatic_->setChecked(c.AutomaticRequest);
    useHttp_->setChecked(c.UseHTTP);
    httpPort_->setText(QString::number(c.HTTPPort));
    useProxy_->setChecked(c.UseProxy);
    proxy_[0]->setText(c.Proxy.trimmed());
    proxy_[1]->setText(QString::number(c.ProxyPort).trimmed());
    usePlayerIni_->setChecked(c.UseOtherCDPlayerINI);
    playerIni_->setText(c.CDPlayerINI);
    // setChecked emits toggled only when the state changes, so a stored value equal to the present
    // one would leave the boxes unadjusted. HttpRule comes after the proxy mark is set and covers
    // ProxyRule too.
    PlayerIniRule();
    HttpRule();
}

void CddbPage::Apply() {
    CDDBSettings& c = AppSettings.CDDB;
    c.EMail = email_->text();
    c.Server = server_[0]->text().trimmed();
    c.Port = ReadNumber(server_[1]->text());
    // Fields that are disabled at the moment are stored as well, so the HTTP port and proxy come
    // back unchanged when their option is switched on again.
    c.UseHTTP = useHttp_->isChecked();
    c.HTTPPort = ReadNumber(httpPort_->text());
    c.Proxy = proxy_[0]->text().trimmed();
    c.ProxyPort = ReadNumber(proxy_[1]->text());
    c.UseProxy = useProxy_->isChecked();
    c.UseOtherCDPlayerINI = usePlayerIni_->isChecked();
    c.CDPlayerINI = playerIni_->text().trimmed();
    c.AutomaticRequest = automatic_->isChecked();
}

}  // namespace quorvel

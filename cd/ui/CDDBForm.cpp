/*
 * Puts a window around one lookup and serves as its host: the lookup reports through the Show, Log
 * and Choose methods, and the user's cancel or choice of a match goes back to it. Cancel button,
 * frame close and destructor all lead to the same cancel call. Closing does not hide the window by
 * itself, so its owner decides when it goes.
 */
#include "cd/ui/CDDBForm.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "audio/ui/SuiteControls.h"
#include "cd/ui/CDDBMatchList.h"
#include "foundation/ProgramSettings.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "foundation/ui/ApplyLanguage.h"
#include "foundation/ui/DesktopActions.h"
#include "foundation/ui/FlatLook.h"

namespace quorvel {

namespace {

// The last step of a lookup; the progress bar shows the step number.
constexpr int kLastStep = 10000;
constexpr int kTextCaption = 1095;
constexpr int kTextContact = 1094;

}  // namespace

// The lookup receives this window before the child widgets exist, so it must not report anything
// until the constructor body has run.
CDDBForm::CDDBForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), lookup_(this) {
    setObjectName(QStringLiteral("CDDBForm"));
    setProperty(kTextTagProperty, kTextCaption);
    setWindowTitle(GetText(kTextCaption));
    auto* layout = new QVBoxLayout(this);
    auto* contact = new QLabel(GetText(kTextContact), this);
    contact->setObjectName(QStringLiteral("Contact"));
    contact->setProperty(kTextTagProperty, kTextContact);
    contactInfo_ = new QLabel(this);
    contactInfo_->setObjectName(QStringLiteral("ContactInfo"));
    // Stays hidden; ShowContact stores the disc id in it without it appearing in the window.
    requestString_ = new QLabel(this);
    requestString_->setObjectName(QStringLiteral("lblRequestString"));
    requestString_->hide();
    list_ = new CDDBMatchList(this);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("CDDBProgress"));
    progress_->setRange(0, kLastStep);
    progress_->setTextVisible(false);
    cancel_ = MakeCoolButton(this, QStringLiteral("CancelBut"), kTextCancel);
    logo_ = new QToolButton(this);
    logo_->setObjectName(QStringLiteral("CDDBLogo"));
    // The program's own icon resources, when they are linked in; the web address is always shown as a tip.
    logo_->setIcon(QIcon(QStringLiteral(":/quorvel/icons/CDDB.svg")));
    logo_->setIconSize(QSize(32, 32));
    // With the text beside the icon, the button stays recognisable when the icon resource is
    // absent.
    logo_->setText(QStringLiteral("CDDB"));
    logo_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    logo_->setAutoRaise(true);
    logo_->setToolTip(QString::fromLatin1(kCddbWebSite));
    logo_->setCursor(Qt::PointingHandCursor);
    status_ = new QStatusBar(this);
    status_->setObjectName(QStringLiteral("CDDBStatus"));
    status_->setSizeGripEnabled(false);
    for (int i = 0; i < 2; ++i) {
        // What was sent and received, for a look when a server misbehaves; not shown.
        dialogue_[i] = new QListWidget(this);
        dialogue_[i]->setObjectName(QStringLiteral("CDDBDialog%1").arg(i));
        dialogue_[i]->hide();
    }
    layout->addWidget(contact);
    layout->addWidget(contactInfo_);
    // The stretch factor gives spare height to the match list when the window grows.
    layout->addWidget(list_, 1);
    layout->addWidget(progress_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(logo_);
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    layout->addWidget(status_);
    setMinimumSize(420, 300);
    ConnectClick(cancel_, this, SLOT(CancelBut_Click()));
    connect(logo_, &QToolButton::clicked, this, &CDDBForm::CDDBLogo_Click);
    connect(list_, &CDDBMatchList::MatchChosen, this, [this](int index) { lookup_.SelectMatch(index); });
    // Once the lookup has finished there is nothing left to cancel, so the button is disabled
    // while the window stays open.
    connect(&lookup_, &CddbLookup::Finished, this, [this] { SetButtonEnabled(cancel_, false); });
}

// Qt deletes the child widgets later, in the base destructor, so anything the lookup reports
// during this cancel still finds its labels and lists alive.
CDDBForm::~CDDBForm() { lookup_.Cancel(); }

void CDDBForm::ShowContact(const QString& contact, const QString& discId) {
    contactInfo_->setText(contact);
    requestString_->setText(discId);
}

void CDDBForm::ShowStatus(const QString& text) { status_->showMessage(text); }

// QProgressBar ignores a value outside its range, so a step of 12000 is cut to 10000; otherwise
// the bar would stay where it was.
void CDDBForm::ShowStep(int step) { progress_->setValue(std::min(step, kLastStep)); }

// List 0 holds the lines sent, list 1 the lines received.
void CDDBForm::LogDialogue(bool sent, const QString& line) { dialogue_[sent ? 0 : 1]->addItem(line); }

void CDDBForm::ShowMessage(bool isError, const QString& text) {
    CurrentUserQuestions().ShowMessage(windowTitle(), text, isError ? MessageIcon::Error : MessageIcon::Information);
}

void CDDBForm::ChooseMatch(const std::vector<CddbMatch>& matches) { list_->SetMatches(matches); }

void CDDBForm::CancelBut_Click() { lookup_.Cancel(); }

void CDDBForm::CDDBLogo_Click() {
    // Shown pressed while the desktop opens the site, which may take a moment.
    logo_->setDown(true);
    // repaint() draws at once. A plain update would wait for the event loop, which does not run
    // again until OpenURL has returned, and the pressed look would never be seen.
    logo_->repaint();
    OpenURL(QString::fromLatin1(kCddbWebSite));
    logo_->setDown(false);
}

// The language is applied at each showing, so a change made while the window was hidden is picked
// up. The flag stops a second show event from flattening the form twice.
void CDDBForm::showEvent(QShowEvent* event) {
    ApplyLanguage(this);
    if (AppSettings.General.UseFlatControls && !flat_) {
        MakeFormFlat(this);
        flat_ = true;
    }
    QDialog::showEvent(event);
}

// Goes by the flag and not by the setting, so a flat form is restored even if the setting was
// switched off while it was open.
void CDDBForm::hideEvent(QHideEvent* event) {
    if (flat_) {
        UndoFormFlat(this);
        flat_ = false;
    }
    QDialog::hideEvent(event);
}

void CDDBForm::closeEvent(QCloseEvent* event) {
    // The frame's close is a cancel; the owner unloads the window once the lookup is ready.
    lookup_.Cancel();
    // Without this the accepted close event would hide the window while its owner still expects it
    // to be open.
    event->ignore();
}

}  // namespace quorvel

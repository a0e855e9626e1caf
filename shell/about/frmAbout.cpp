/*
 * Builds a modal dialog in its constructor, runs it from ShowModal() and undoes its flat styling
 * in the destructor. The constructor draws the two pictures, creates labels and links through two
 * small helpers, nests them in layouts, and only then applies language and flat look to the
 * finished tree. Labels get their words in one of two ways: directly, or through a text number
 * stored as a property for ApplyLanguage(). The widgets are children of the dialog, so they are
 * destroyed with it.
 */
#include "shell/about/frmAbout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "audio/ui/SuiteControls.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SettingsStore.h"
#include "foundation/SystemInfo.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "foundation/ui/ApplyLanguage.h"
#include "foundation/ui/FlatLook.h"
#include "foundation/ui/NotifyStyleForm.h"
#include "os/QuorvelVersion.h"
#include "shell/about/LinkLabel.h"
#include "shell/about/ProgramCredits.h"
#include "shell/about/SystemInformation.h"
#include "shell/icons/ImageList.h"
#include "shell/logo/EULogo.h"

namespace quorvel {

namespace {

// Numbers in the text table. Most are stored on a widget as its tag, and the constructor itself
// sets no text on the labels that carry one.
constexpr int kTextCaption = 1067;
constexpr int kTextInformation = 1068;
constexpr int kTextOk = 1069;
constexpr int kTextDescription = 1073;
constexpr int kTextLegalNotice = 1053;
constexpr int kTextHomePage = 1528;
constexpr int kTextMailingList = 1529;
constexpr int kTextSupport = 1256;
constexpr int kLogoStars = 15;

// The pictures are drawn at a fixed size; the text beside them is laid out.
constexpr QSize kStarLogoSize(152, 128);
constexpr int kProgramLogoSize = 96;
constexpr int kTextColumnWidth = 380;

// Draws the logo at the screen's real resolution: with a ratio of 2 the pixmap holds 192 by 192
// pixels, yet the painter still works in 96 by 96 units. The ratio must be set before the painter
// is opened, and the fill is needed because a new pixmap's contents are undefined.
QPixmap ProgramLogo(qreal ratio) {
    QPixmap picture(QSize(kProgramLogoSize, kProgramLogoSize) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QSvgRenderer(QStringLiteral(":/quorvel/icons/Logo.svg"))
        .render(&painter, QRectF(0, 0, kProgramLogoSize, kProgramLogoSize));
    return picture;
}

}  // namespace

frmAbout::frmAbout(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmAbout"));
    setProperty(kTextTagProperty, kTextCaption);
    setModal(true);
    // Has to come before ProgramLogo(), which loads its SVG from a resource path.
    StandardImageList();  // registers the artwork

    const qreal ratio = devicePixelRatioF();
    auto* fx = NewLabel("FX");
    fx->setPixmap(ProgramLogo(ratio));
    fx->setAlignment(Qt::AlignCenter);
    auto* fxCredit = NewLabel("lblArtworkCredit");
    fxCredit->setText(ArtworkCredit());
    fxCredit->setAlignment(Qt::AlignCenter);
    // Scaled from the label's own font, so it follows the desktop's setting: 10 points become 8.5.
    // The database notice further down uses the same font.
    QFont small = fxCredit->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    fxCredit->setFont(small);

    auto* euLogo = NewLabel("EULogo");
    // Sized in device pixels, 228 by 192 at a ratio of 1.5, while the label below is fixed at the
    // logical 152 by 128.
    QPixmap stars(kStarLogoSize * ratio);
    stars.setDevicePixelRatio(ratio);
    DrawEULogo(stars, kLogoStars);
    euLogo->setPixmap(stars);
    euLogo->setFixedSize(kStarLogoSize);

    auto* title = NewLabel("lblTitle");
    title->setText(QString::fromUtf8(kProgramTitle));
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    title->setFont(big);
    auto* version = NewLabel("lblVersion");
    version->setText(VersionLabelText());
    auto* description = NewLabel("lblDescription", kTextDescription);
    auto* system = NewLabel("lblSystem");
    system->setText(GetWindowsVersionText().trimmed());
    auto* disclaimer = NewLabel("lblDisclaimer", kTextLegalNotice);
    disclaimer->setFrameShape(QFrame::StyledPanel);
    disclaimer->setMargin(6);
    auto* cddb = NewLabel("lblCDDBLegend");
    cddb->setText(CddbNotice());
    cddb->setFont(small);

    // Captions go in column 0 and addresses in column 1, which takes all the spare width. The mail
    // links keep "mailto:" in their address, so that it opens the mail program.
    auto* links = new QGridLayout;
    links->setHorizontalSpacing(12);
    links->addWidget(NewLabel("Label1", kTextHomePage), 0, 0);
    links->addWidget(NewLink("LabelHomePage", QString::fromLatin1(QUORVEL_WEB_ADDRESS)), 0, 1);
    links->addWidget(NewLabel("Label3", kTextMailingList), 1, 0);
    links->addWidget(NewLink("LabelMailto", QStringLiteral("mailto:") + QLatin1String(QUORVEL_MAILING_LIST_ADDRESS)), 1,
                     1);
    links->addWidget(NewLabel("Label4", kTextSupport), 2, 0);
    links->addWidget(NewLink("LabelSupport", QStringLiteral("mailto:") + QLatin1String(QUORVEL_SUPPORT_ADDRESS)), 2, 1);
    links->setColumnStretch(1, 1);

    QWidget* ok = MakeCoolButton(this, QStringLiteral("cmdOK"), kTextOk);
    // SLOT() passes the slot as a string that is looked up at run time. Renaming ShowSystemInfo()
    // would still compile here, but the button would stop working.
    ConnectClick(ok, this, SLOT(accept()));
    QWidget* sysInfo = MakeCoolButton(this, QStringLiteral("cmdSysInfo"), kTextInformation);
    ConnectClick(sysInfo, this, SLOT(ShowSystemInfo()));

    auto* pictures = new QVBoxLayout;
    pictures->addWidget(fx);
    pictures->addWidget(fxCredit);
    pictures->addSpacing(10);
    pictures->addWidget(euLogo, 0, Qt::AlignHCenter);
    pictures->addStretch(1);

    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    text->addWidget(title);
    text->addWidget(version);
    text->addSpacing(6);
    text->addWidget(description);
    text->addWidget(system);
    text->addSpacing(8);
    text->addLayout(links);
    text->addSpacing(8);
    text->addWidget(cddb);
    text->addStretch(1);

    auto* body = new QHBoxLayout;
    body->setSpacing(18);
    body->addLayout(pictures);
    body->addLayout(text, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(sysInfo);
    buttons->addWidget(ok);

    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(18, 18, 18, 14);
    frame->addLayout(body);
    frame->addSpacing(8);
    frame->addWidget(disclaimer);
    frame->addSpacing(6);
    frame->addLayout(buttons);
    // Ties the dialog to its size hint: the user cannot resize it, and it grows by itself when
    // translated texts need more room.
    frame->setSizeConstraint(QLayout::SetFixedSize);

    // A word-wrapped label can shrink to a very narrow column, so the long texts are given a width
    // to wrap at.
    for (QLabel* wrapped : {description, system, cddb, disclaimer}) wrapped->setMinimumWidth(kTextColumnWidth);
    // Runs after every tagged widget has been created, as a label added later would stay without
    // its text.
    ApplyLanguage(this);
    if (AppSettings.General.UseFlatControls) {
        MakeFormFlat(this);
        // Remembers what was done to this box, so that the destructor undoes it even if the
        // setting changes while the box is open.
        flat_ = true;
    }
    // The box opens on its close button, so that Enter closes it rather than following a link.
    ok->setFocus();
}

// The body runs before the base class deletes the child widgets, so the flat look is taken off a
// form that is still whole.
frmAbout::~frmAbout() {
    if (flat_) UndoFormFlat(this);
}

// Reached only by keys that the focused child has not accepted. Enter stops here; the rest go on
// to QDialog, which closes the box on Escape.
void frmAbout::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// A `textId` of 0 leaves the label untagged, and the caller then sets its text or picture itself.
QLabel* frmAbout::NewLabel(const char* name, int textId) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    if (textId > 0) label->setProperty(kTextTagProperty, textId);
    return label;
}

LinkLabel* frmAbout::NewLink(const char* name, const QString& address) {
    auto* link = new LinkLabel(this);
    link->setObjectName(QString::fromLatin1(name));
    link->SetAddress(address);
    return link;
}

void frmAbout::ShowSystemInfo() {
    // False covers both no program found and one that failed to start, so the same message appears
    // for either.
    if (StartSystemInformation()) return;
    CurrentUserQuestions().ShowMessage(QString::fromUtf8(kProgramTitle), GetText(kTextNoSystemInfo), MessageIcon::None);
}

void frmAbout::ShowModal(QWidget* owner) {
    frmAbout box(owner);
    // The size must be settled before centring, which would otherwise work from the size of a box
    // not yet laid out. Without an owner the position is left to the window system.
    box.adjustSize();
    if (owner) CenterForm(&box, owner);
    box.exec();
}

}  // namespace quorvel

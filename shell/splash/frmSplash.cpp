#include "shell/splash/frmSplash.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "foundation/SettingsStore.h"
#include "foundation/ui/ApplyLanguage.h"
#include "foundation/ui/MainWindowUi.h"
#include "shell/about/ProgramCredits.h"
#include "shell/icons/ImageList.h"

namespace quorvel {

bool SplashDone = true;

namespace {

constexpr int kTextPlatform = 1055;
constexpr int kTextMaker = 1056;
constexpr int kTextLicence = 1058;
constexpr int kTextLegalNotice = 1053;

// The artwork is drawn, not laid out: a fixed size keeps it as designed.
constexpr int kSplashWidth = 520;
constexpr int kSplashHeight = 320;
constexpr int kLogoSize = 150;
constexpr int kMargin = 22;

const QColor kGroundTop(0x17, 0x2B, 0x4D);
const QColor kGroundBottom(0x0B, 0x14, 0x26);
const QColor kText(0xE8, 0xEE, 0xF8);
const QColor kDimText(0xA9, 0xB8, 0xD0);

}  // namespace

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kSplashWidth, kSplashHeight);
    setFocusPolicy(Qt::StrongFocus);
    StandardImageList();  // the artwork's resources are registered with the image list

    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, kText);
    setPalette(colours);

    QLabel* productName = AddLabel("lblProductName");
    productName->setText(QString::fromUtf8(kProgramTitle));
    QFont big = productName->font();
    big.setPointSizeF(big.pointSizeF() * 2.4);
    big.setItalic(true);
    big.setBold(true);
    productName->setFont(big);

    QLabel* companyProduct = AddLabel("lblCompanyProduct");
    companyProduct->setText(CompanyName());
    QLabel* version = AddLabel("lblVersion");
    version->setText(VersionLabelText());
    QFont larger = version->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.2);
    version->setFont(larger);
    QLabel* platform = AddLabel("lblPlatform", kTextPlatform);
    QLabel* licence = AddLabel("lblLicenseTo", kTextLicence);
    QLabel* copyright = AddLabel("lblCopyright");
    copyright->setText(CopyrightNotice());
    QLabel* company = AddLabel("lblCompany", kTextMaker);
    QLabel* warning = AddLabel("lblWarning", kTextLegalNotice);
    warning->setFrameShape(QFrame::Box);
    warning->setMargin(6);
    QLabel* credit = AddLabel("Label1");
    credit->setText(ArtworkCredit());

    for (QLabel* dim : {companyProduct, platform, licence, copyright, company, credit}) {
        QPalette p = dim->palette();
        p.setColor(QPalette::WindowText, kDimText);
        dim->setPalette(p);
    }
    QPalette framed = warning->palette();
    framed.setColor(QPalette::WindowText, kText);
    warning->setPalette(framed);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(kMargin + kLogoSize, kMargin, kMargin, kMargin);
    grid->setVerticalSpacing(2);
    grid->addWidget(productName, 0, 0, 1, 2);
    grid->addWidget(companyProduct, 1, 0, 1, 2);
    grid->addWidget(version, 2, 0);
    grid->addWidget(platform, 2, 1, Qt::AlignRight);
    grid->setRowMinimumHeight(3, 10);
    grid->addWidget(licence, 4, 0, 1, 2);
    grid->addWidget(copyright, 5, 0, 1, 2);
    grid->addWidget(company, 6, 0, 1, 2);
    grid->setRowStretch(7, 1);
    grid->addWidget(warning, 8, 0, 1, 2);
    grid->addWidget(credit, 9, 0, 1, 2);
    // The credit line sits under the logo, across the whole window.
    grid->setColumnStretch(0, 1);

    ApplyLanguage(this);
    SplashDone = false;
}

frmSplash::~frmSplash() { SplashDone = true; }

QLabel* frmSplash::AddLabel(const char* name, int textId) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    if (textId > 0) label->setProperty(kTextTagProperty, textId);
    // Clicks on any label close the splash like clicks on the window.
    label->installEventFilter(this);
    return label;
}

void frmSplash::CloseSplash() {
    if (closing_) return;
    closing_ = true;
    SplashDone = true;
    close();
    if (QWidget* main = MainWindowWidget()) {
        main->activateWindow();
        main->setFocus();
    }
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        CloseSplash();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmSplash::keyPressEvent(QKeyEvent*) { CloseSplash(); }

void frmSplash::mousePressEvent(QMouseEvent*) { CloseSplash(); }

void frmSplash::showEvent(QShowEvent* event) {
    if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    setFocus();
    QWidget::showEvent(event);
}

void frmSplash::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, width() * 0.3, height());
    ground.setColorAt(0, kGroundTop);
    ground.setColorAt(1, kGroundBottom);
    painter.fillRect(rect(), ground);
    // A wide, faint copy of the disc behind the text, and the logo itself at the left.
    QSvgRenderer logo(QStringLiteral(":/quorvel/icons/Logo.svg"));
    painter.setOpacity(0.07);
    logo.render(&painter, QRectF(width() - 260, height() - 250, 360, 360));
    painter.setOpacity(1);
    logo.render(&painter, QRectF(kMargin - 4, kMargin + 8, kLogoSize - 20, kLogoSize - 20));
    painter.setPen(QColor(255, 255, 255, 40));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace quorvel

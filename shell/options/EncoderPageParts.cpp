/*
 * Builds the widgets that encoder pages have in common and passes on the versions of the programs
 * chosen in them. The version lines are labels that a page places in its own grid and fills later.
 * ProgramPathRow owns the path box and its two buttons; Browse and Locate both end by emitting
 * VersionRead, unless the file dialog is cancelled, and the page answers by updating its version
 * label and bit rates. SetPath emits nothing, so a page that fills the box itself has to read the
 * version itself too.
 */
#include "shell/options/EncoderPageParts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "audio/encoders/EncoderVersions.h"
#include "foundation/FileSearch.h"
#include "foundation/TextUtils.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "foundation/ui/ApplyLanguage.h"
#include "foundation/ui/DesktopActions.h"
#include "shell/encodersearch/frmAutoLocate.h"
#include "shell/options/OptionControls.h"

namespace quorvel {

// Takes up rows `row` and `row + 1` of the grid, captions in column 0 and values in column 1,
// which gets the spare width. Engine stays null here.
VersionLines MakeVersionLines(QWidget* parent, int index, const QString& address, QGridLayout* grid, int row) {
    VersionLines lines;
    const QByteArray n = QByteArray::number(index);
    lines.Version = MakeLabel(parent, ("LabelCompVersion(" + n + ")").constData(), 0);
    lines.Version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lines.Url = MakeLabel(parent, ("lblCompURL(" + n + ")").constData(), 0);
    lines.Url->setCursor(Qt::PointingHandCursor);
    lines.Url->setTextFormat(Qt::RichText);
    SetLinkText(lines.Url, address);
    // A QLabel does not open links by itself unless told to, so the click arrives here with the
    // href as `link`.
    QObject::connect(lines.Url, &QLabel::linkActivated, parent, [](const QString& link) { OpenURL(link); });
    grid->addWidget(MakeLabel(parent, ("lblVersion(" + n + ")").constData(), 1054), row, 0);
    grid->addWidget(lines.Version, row, 1);
    grid->addWidget(MakeLabel(parent, ("lblInternet(" + n + ")").constData(), 1191), row + 1, 0);
    grid->addWidget(lines.Url, row + 1, 1);
    grid->setColumnStretch(1, 1);
    return lines;
}

void SetLinkText(QLabel* label, const QString& address) {
    // The plain address is kept as a property because the text holds it only inside markup, with
    // characters such as "&" escaped. LinkText returns the property, so it gives back exactly what
    // was set.
    label->setProperty("address", address);
    label->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(address.toHtmlEscaped()));
}

QString LinkText(const QLabel* label) { return label->property("address").toString(); }

VersionLines MakeLibraryVersionLines(QWidget* parent, int index, const QString& address, QGridLayout* grid,
                                     const QString& family) {
    VersionLines lines = MakeVersionLines(parent, index, address, grid, 0);
    grid->addWidget(MakeLabel(parent, QStringLiteral("lbl%1Engine").arg(family).toLatin1().constData(), 1192), 2, 0);
    lines.Engine = MakeLabel(parent, QStringLiteral("Label%1DLLEngine").arg(family).toLatin1().constData(), 0);
    grid->addWidget(lines.Engine, 2, 1);
    return lines;
}

// Needs lines made by MakeLibraryVersionLines: the Engine label is used without a test for null.
void ShowLibraryVersion(const VersionLines& lines, const EncoderVersion& v) {
    lines.Version->setText(TwoPartVersion(v.DLLMajorVersion, v.DLLMinorVersion));
    lines.Engine->setText(TwoPartVersion(v.MajorVersion, v.MinorVersion));
    // HomePage is a fixed-size array: qstrnlen stops at the first NUL or at the array's end, so a
    // text that fills the whole array is not read past it.
    SetLinkText(lines.Url,
                TrimNul(QString::fromUtf8(v.HomePage, static_cast<int>(qstrnlen(v.HomePage, sizeof v.HomePage)))));
}

// The minor number is padded to two digits but not cut: 3 and 9 give "3.09", 3 and 100 give
// "3.100". LamePage hands the engine text made here to its capability checks, so its form matters
// beyond the display.
QString TwoPartVersion(int major, int minor) {
    return QString::number(major) + QLatin1Char('.') + QStringLiteral("%1").arg(minor, 2, 10, QLatin1Char('0'));
}

ProgramPathRow::ProgramPathRow(int index, const QString& encoderName, const QString& programName, QWidget* parent)
    : QWidget(parent), encoderName_(encoderName), programName_(programName) {
    const QByteArray n = QByteArray::number(index);
    setObjectName(QStringLiteral("ProgramPath(%1)").arg(index));
    path_ = MakeEdit(this, ("TextCompPath(" + n + ")").constData());
    browse_ = MakeButton(this, ("ButCompBrowse(" + n + ")").constData(), 1120);
    locate_ = MakeButton(this, ("ButCompLocate(" + n + ")").constData(), 1154);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(path_, 1);
    row->addWidget(browse_);
    row->addWidget(locate_);
    connect(browse_, &QPushButton::clicked, this, [this] { Browse(); });
    connect(locate_, &QPushButton::clicked, this, [this] { Locate(); });
}

QString ProgramPathRow::Path() const { return path_->text().trimmed(); }

void ProgramPathRow::SetPath(const QString& path) { path_->setText(path); }

// Emits VersionRead once when it returns true and not at all when it returns false. The isFile
// test is needed beside isExecutable because a folder can count as executable too.
bool ProgramPathRow::AcceptProgramFile(const QString& file) {
    // Programs here carry no ".exe": any executable file will do.
    const QFileInfo info(file);
    if (file.isEmpty() || !info.isFile() || !info.isExecutable()) return false;
    path_->setText(info.absoluteFilePath());
    emit VersionRead(GetEncoderVersion(encoderName_, info.absoluteFilePath()));
    return true;
}

void ProgramPathRow::Browse() {
    // The dialog starts at the path in the box or, when that is empty, at the program found on the
    // search path. Its title is the button's text without the "&" that marks the shortcut key.
    QString start = Path();
    if (start.isEmpty()) start = FindInSearchPath(programName_);
    const QString file =
        QFileDialog::getOpenFileName(window(), GetText(1120).remove(QLatin1Char('&')), start,
                                     GetText(1158) + QStringLiteral(" (*)"), nullptr, QFileDialog::ReadOnly);
    if (file.isEmpty()) return;
    // A refused file leaves the old path in the box, so the version of that old path is read and
    // sent instead.
    if (!AcceptProgramFile(file)) emit VersionRead(GetEncoderVersion(encoderName_, Path()));
}

void ProgramPathRow::Locate() {
    // The button stays disabled until the last line, so a second click cannot start another
    // search. A return added in between would have to enable it again.
    locate_->setEnabled(false);
    QString found;
    {
        // The inner block destroys the search window before either message box appears.
        frmAutoLocate search(window());
        search.Start();
        found = LocateFileOnDrives(programName_, search);
        search.Finish();
    }
    QString version;
    if (!found.isEmpty()) {
        path_->setText(found);
        version = GetEncoderVersion(encoderName_, found);
        CurrentUserQuestions().ShowMessage(GetText(1154), GetText(1149), MessageIcon::None);
    } else {
        CurrentUserQuestions().ShowMessage(GetText(1154), GetText(1150), MessageIcon::Warning);
    }
    emit VersionRead(version);
    locate_->setEnabled(true);
}

// The slider itself gets the given name and the surrounding widget the name with "Frame" added:
// "SlideLameDLLVBR" lies in "SlideLameDLLVBRFrame".
QualitySlider::QualitySlider(const char* name, QWidget* parent) : QWidget(parent) {
    const QByteArray base(name);
    setObjectName(QString::fromLatin1(base + "Frame"));
    slider_ = new QSlider(Qt::Vertical, this);
    slider_->setObjectName(QString::fromLatin1(base));
    slider_->setRange(1, 10);
    slider_->setInvertedAppearance(true);  // 1, the best, at the top
    slider_->setTickPosition(QSlider::TicksRight);
    slider_->setPageStep(1);
    slider_->setMinimumHeight(90);
    slider_->setToolTip(QStringLiteral("1308"));
    auto* labels = new QVBoxLayout;
    labels->addWidget(MakeLabel(this, (base + "Label(0)").constData(), 1520), 0, Qt::AlignTop);
    labels->addWidget(MakeLabel(this, (base + "Label(1)").constData(), 1521), 0, Qt::AlignVCenter);
    labels->addWidget(MakeLabel(this, (base + "Label(2)").constData(), 1522), 0, Qt::AlignBottom);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(slider_);
    row->addLayout(labels);
    row->addStretch();
}

int QualitySlider::Value() const { return slider_->value(); }

// Qt keeps the value within the range 1 to 10: a stored 0 shows as 1, and Value() then returns 1.
void QualitySlider::SetValue(int value) { slider_->setValue(value); }

}  // namespace quorvel

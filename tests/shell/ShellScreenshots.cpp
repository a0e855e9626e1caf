// Saves pictures of the splash, the about box, the support window, the SCSI reset dialog, the
// confirmation of the commands that end the program and the word on removing it, in both built-in languages
// and in a light and a dark palette, for a person to look at: ShellScreenshots FOLDER.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>

#include "ScreenshotSupport.h"
#include "cd/ui/SCSIReset.h"
#include "desktop/Wait.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SettingsStore.h"
#include "foundation/Texts.h"
#include "foundation/ui/frmNotify.h"
#include "shell/about/frmAbout.h"
#include "shell/icons/ImageList.h"
#include "shell/lcd/LcdText.h"
#include "shell/splash/frmSplash.h"
#include "shell/supportmail/TechSupport.h"

namespace {

using quorvel::testing::DarkPalette;

// The widget is shown first and given 150 ms to lay itself out and paint before it is grabbed. It
// stays shown and belongs to the caller afterwards.
void Save(QWidget& widget, const QString& path) {
    widget.show();
    quorvel::WaitFor(150);
    widget.grab().save(path);
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so this has to come before
    // `app`. A platform set by the user is kept, which lets the pictures be taken on a real
    // desktop.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before `app`, so the folder is removed after the application object is gone.
    QTemporaryDir home;
    for (const char* v : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"})
        qputenv(v, QFile::encodeName(home.filePath(QString::fromLatin1(v))));
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    // Fusion draws from the palette it is given, so the dark palette shows on any desktop. It is
    // set before `light` is read, which makes `light` Fusion's own standard palette.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QPalette light = QApplication::style()->standardPalette();

    // Two palettes by two languages by six windows give 24 pictures. Palette and language are set
    // before a window is built, so that it comes up with both.
    for (const auto& [paletteName, palette] : {std::pair{"light", light}, std::pair{"dark", DarkPalette()}}) {
        QApplication::setPalette(palette);
        for (const auto& [language, base] : {std::pair{"en", 1000}, std::pair{"es", 0}}) {
            quorvel::SetLanguageBase(base);
            // For English and dark this is "-en-dark.png", so the splash goes to
            // FOLDER/splash-en-dark.png.
            const QString suffix =
                QStringLiteral("-%1-%2.png").arg(QString::fromLatin1(language), QString::fromLatin1(paletteName));
            {
                auto* splash = new quorvel::frmSplash;
                // With this attribute on, Qt would delete the splash when it closes, and the
                // delete below would free it a second time.
                splash->setAttribute(Qt::WA_DeleteOnClose, false);
                Save(*splash, folder + QStringLiteral("/splash") + suffix);
                delete splash;
            }
            {
                quorvel::frmAbout about;
                Save(about, folder + QStringLiteral("/about") + suffix);
            }
            {
                quorvel::SCSIReset reset;
                Save(reset, folder + QStringLiteral("/scsireset") + suffix);
            }
            {
                quorvel::frmNotify box;
                box.ActiveBox(quorvel::GetText(1309), quorvel::GetText(1310),
                              quorvel::frmNotify::kAcceptButton | quorvel::frmNotify::kCancelButton, false, 0);
                Save(box, folder + QStringLiteral("/reset-confirm") + suffix);
                box.Unload();
            }
            {
                QMessageBox removal(QMessageBox::Warning, QString::fromUtf8(quorvel::kProgramTitle),
                                    quorvel::FormatText(1660), QMessageBox::Ok);
                Save(removal, folder + QStringLiteral("/uninstall-message") + suffix);
            }
            {
                quorvel::TechSupport support;
                // The window lives on the stack, so Qt must not delete it on closing.
                support.setAttribute(Qt::WA_DeleteOnClose, false);
                // The smallest allowed size is where captions are most likely to be cut off.
                support.resize(support.minimumSize());
                quorvel::WaitFor(2200);  // the logo's stars come in one by one
                Save(support, folder + QStringLiteral("/support") + suffix);
            }
        }
    }
    // The image list and an LCD line, as a contact sheet.
    const quorvel::ImageList& images = quorvel::StandardImageList();
    const int columns = 16, cell = 28;
    for (const auto& [paletteName, palette] : {std::pair{"light", light}, std::pair{"dark", DarkPalette()}}) {
        // The row count is rounded up: 40 images would need (40 + 15) / 16 = 3 rows, giving a
        // sheet 448 wide and 3 * 28 + 40 = 124 high. The extra 40 pixels hold the LCD line.
        QPixmap sheet(columns * cell, ((images.Count() + columns - 1) / columns) * cell + 40);
        sheet.fill(palette.color(QPalette::Window));
        QPainter painter(&sheet);
        // Images are numbered from 1, cells from 0. Image 18 falls in column 1 of row 1 and is
        // drawn at (34, 34); the offset of 6 centres a 16-pixel icon in its 28-pixel cell.
        for (int i = 1; i <= images.Count(); ++i)
            painter.drawPixmap(((i - 1) % columns) * cell + 6, ((i - 1) / columns) * cell + 6,
                               images.Icon(i).pixmap(16, 16));
        QPixmap lcd(200, 20);
        quorvel::DrawLCDText(4, 2, QStringLiteral("12:34 TRACK-05"), lcd, images);
        // The 20-pixel line starts 30 above the bottom edge, which leaves 10 pixels free above and
        // below it in the strip.
        painter.drawPixmap(4, sheet.height() - 30, lcd);
        // Painting is ended explicitly so that no painter is active on the sheet when it is saved.
        painter.end();
        sheet.save(folder + QStringLiteral("/images-%1.png").arg(QString::fromLatin1(paletteName)));
    }
    return 0;
}

// Writes a picture of every page of the options dialog, in English and in Spanish, in a light and a dark
// palette, to the folder named on the command line, and says whether the dialog fits the screen (run it on a
// 1366 x 768 screen) with no page that has to scroll. Not a test: pictures for a person to look at.

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

#include "ScreenshotSupport.h"
#include "audio/naming/NamePatterns.h"
#include "foundation/ProgramSettings.h"
#include "foundation/Texts.h"
#include "shell/options/frmOptions.h"

namespace {

// Names the pages whose contents do not fit their room, so they would have to be scrolled.
int ReportScrolling(const quorvel::frmOptions& dialog, const char* language, const QString& page) {
    int scrolling = 0;
    for (const QScrollArea* area : dialog.findChildren<QScrollArea*>()) {
        if (!area->isVisible()) continue;
        if (area->verticalScrollBar()->isVisible() || area->horizontalScrollBar()->isVisible()) {
            std::printf("%s: page %s scrolls (%s)\n", language, qPrintable(page), qPrintable(area->objectName()));
            ++scrolling;
        }
    }
    return scrolling;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    for (const char* v : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"})
        qputenv(v, QFile::encodeName(home.filePath(QString::fromLatin1(v))));
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("options-shots");
    QDir().mkpath(folder);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QPalette light = QApplication::style()->standardPalette();
    quorvel::LoadAllSettings();
    quorvel::InitNamePatterns();
    const QSize screen = QApplication::primaryScreen()->availableGeometry().size();
    std::printf("screen %dx%d, scale %.2f\n", screen.width(), screen.height(),
                QApplication::primaryScreen()->devicePixelRatio());
    int status = 0;
    for (const auto& [paletteName, palette] :
         {std::pair{"light", light}, std::pair{"dark", quorvel::testing::DarkPalette()}}) {
        QApplication::setPalette(palette);
        for (const auto& [language, base] : {std::pair{"en", 1000}, std::pair{"es", 0}}) {
            quorvel::SetLanguageBase(base);
            quorvel::frmOptions dialog;
            dialog.Load();
            dialog.show();
            app.processEvents();
            const QSize size = dialog.frameGeometry().size();
            const bool fits = size.width() <= screen.width() && size.height() <= screen.height();
            std::printf("%s %s: dialog %dx%d (hint %dx%d)%s\n", language, paletteName, size.width(), size.height(),
                        dialog.sizeHint().width(), dialog.sizeHint().height(), fits ? "" : " DOES NOT FIT");
            if (!fits) status = 1;
            const QString prefix =
                QStringLiteral("%1/options-%2-%3").arg(folder, QLatin1String(language), QLatin1String(paletteName));
            QTabWidget* tabs = dialog.Tabs();
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                const int encoderPages = i == 4 ? dialog.EncoderTabs()->count() : 1;
                for (int e = 0; e < encoderPages; ++e) {
                    if (i == 4) dialog.EncoderTabs()->setCurrentIndex(e);
                    app.processEvents();
                    const QString page = i == 4 ? QStringLiteral("%1-%2").arg(i).arg(e) : QString::number(i);
                    if (ReportScrolling(dialog, language, page) > 0) status = 1;
                    dialog.grab().save(QStringLiteral("%1-%2.png").arg(prefix, page));
                }
            }
            dialog.PleaseCloseMe = true;
        }
    }
    return status;
}

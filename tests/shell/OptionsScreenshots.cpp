// Writes a picture of every page of the options dialog, in English and in Spanish, to the folder named on the
// command line, and says whether the dialog fits a 1366 x 768 screen.

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

#include "audio/naming/NamePatterns.h"
#include "foundation/ProgramSettings.h"
#include "foundation/Texts.h"
#include "shell/options/frmOptions.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    for (const char* v : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"})
        qputenv(v, QFile::encodeName(home.filePath(QString::fromLatin1(v))));
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("options-shots");
    QDir().mkpath(folder);
    quorvel::LoadAllSettings();
    quorvel::InitNamePatterns();
    int status = 0;
    for (const auto& [language, base] : {std::pair{"en", 1000}, std::pair{"es", 0}}) {
        quorvel::SetLanguageBase(base);
        quorvel::frmOptions dialog;
        dialog.Load();
        dialog.resize(dialog.size().boundedTo(QSize(1366, 768 - 48)));
        dialog.show();
        app.processEvents();
        const QSize size = dialog.frameGeometry().size();
        std::printf("%s: dialog %dx%d (hint %dx%d)%s\n", language, size.width(), size.height(),
                    dialog.sizeHint().width(), dialog.sizeHint().height(),
                    size.width() <= 1366 && size.height() <= 768 ? "" : " DOES NOT FIT");
        if (size.width() > 1366 || size.height() > 768) status = 1;
        QTabWidget* tabs = dialog.Tabs();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == 4) {
                for (int e = 0; e < dialog.EncoderTabs()->count(); ++e) {
                    tabs->setCurrentIndex(i);
                    dialog.EncoderTabs()->setCurrentIndex(e);
                    app.processEvents();
                    dialog.grab().save(QStringLiteral("%1/%2-4-%3.png").arg(folder, QLatin1String(language)).arg(e));
                }
                continue;
            }
            tabs->setCurrentIndex(i);
            app.processEvents();
            dialog.grab().save(QStringLiteral("%1/%2-%3.png").arg(folder, QLatin1String(language)).arg(i));
        }
        dialog.PleaseCloseMe = true;
    }
    return status;
}

// Saves pictures of the CD ripper page with a disc in the image drive and its speed list, in English and
// Spanish, and of the tag-defaults dialog, for a person to look at: CdPageScreenshots FOLDER CUE.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QStyleFactory>
#include <QTreeWidget>
#include <cstdlib>

#include "audio/mpeg/GenreTable.h"
#include "foundation/ProgramSettings.h"
#include "foundation/Texts.h"
#include "foundation/ui/ApplyLanguage.h"
#include "shell/pages/cdripper/CdRipperPage.h"
#include "shell/tagdefaults/CDDirectTAG100.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    ::setenv("QUORVEL_DISC_IMAGES", argv[2], 1);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    quorvel::ActiveModule = QStringLiteral("CDRIPPER");
    // The stored defaults of a first run.
    quorvel::AppSettings.AutoTag.AutoTAG = true;
    quorvel::AppSettings.AutoTag.ID3AutoAuto = {true, true, true, true, false};
    quorvel::AppSettings.AutoTag.ID3AutoStyle = quorvel::kNoGenre;
    quorvel::AppSettings.CD.CDAutoRefresh = true;
    quorvel::CdRipperPage page;
    for (const auto& [base, name] : {std::pair{1000, "en"}, std::pair{0, "es"}}) {
        quorvel::SetLanguageBase(base);
        quorvel::ApplyLanguage(&page);
        page.RefreshLanguage();
        for (const QSize size : {QSize(760, 420), QSize(1100, 560)}) {
            page.resize(size);
            page.show();
            page.BringUp();
            page.TearDown();
            if (page.TrackList()->topLevelItemCount() > 1) page.TrackList()->topLevelItem(1)->setSelected(true);
            QApplication::processEvents();
            page.grab().save(folder + QStringLiteral("/cdpage-%1-%2.png").arg(QLatin1String(name)).arg(size.width()));
        }
        // The speed list as it drops down.
        page.ListSpeeds();
        page.SpeedBox()->showPopup();
        QApplication::processEvents();
        page.SpeedBox()->view()->window()->grab().save(
            folder + QStringLiteral("/cdpage-speeds-%1.png").arg(QLatin1String(name)));
        page.SpeedBox()->hidePopup();
        quorvel::CDDirectTAG100 dialog;
        dialog.SetCancelButtonVisible(true);
        dialog.show();
        QApplication::processEvents();
        dialog.grab().save(folder + QStringLiteral("/tagdefaults-%1.png").arg(QLatin1String(name)));
    }
    return 0;
}

// The rip progress window as the progress callback drives it: which labels a report changes and when, the
// caption, the tray, and the Cancel button reaching the reader.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "../foundation/TestApplication.h"
#include "KorvaneACM.h"
#include "cd/rip/RipProgress.h"
#include "cd/rip/RipState.h"
#include "cd/ui/CDRIPForm.h"
#include "foundation/MainFormLink.h"
#include "foundation/ProgramSettings.h"
#include "foundation/Texts.h"

namespace quorvel {
namespace {

// Stands in for the main form: it keeps the last caption it was given, so a test can read back
// what the progress callback wrote, and ignores the refresh calls.
class Caption : public MainFormLink {
public:
    QString MainWindowCaption() const override { return QStringLiteral("Quorvel!"); }
    void SetCaption(const QString& c) override { caption = c; }
    bool IsTrackSelected(int) const override { return true; }
    void RefreshListAudioPool() override {}
    void RefreshAudioPoolStatusBar() override {}
    QString caption;
};

class RipProgressWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application object has to exist before the form, because Qt allows no widget without
        // one.
        testing::TestApplication();
        AppSettings = ProgramSettings{};
        SetLanguageBase(1000);
        form_ = std::make_unique<CDRIPForm>();
        // The window and the main form are registered as plain pointers to members of this
        // fixture, so TearDown must withdraw them before the form is destroyed.
        SetRipWindow(form_.get());
        SetMainForm(&caption_);
        // Each test counts its elapsed time from near 0 again, so the time of the last update must
        // not carry over from the test before.
        ResetRipProgress();
        AppSettings.Runtime.CurrentTrackNumber = 7;
        AppSettings.Runtime.StatusTexts[0] = QStringLiteral("Extracting audio");
    }
    void TearDown() override {
        SetRipWindow(nullptr);
        SetMainForm(nullptr);
        form_.reset();
    }
    QString Text(const char* label) const { return form_->Label(label)->text(); }
    // Builds a report with fixed figures in the reader's units: speeds are hundredths of X (412
    // reads 4.12 X), and percent is in hundredths too, so 10000 is complete. The braces clear what
    // is not set here, Abort included.
    static ReportInfo Report(int elapsedMs, int percent) {
        ReportInfo r{};
        r.ElapsedMs = elapsedMs;
        r.Percent = percent;
        r.SectorsRead = 150;
        r.CurrentSpeed = 412;
        r.AverageSpeed = 398;
        r.PeakLevel = 16384;
        r.MaxLoadPercent = 100;
        r.FullLoadCount = 3;
        return r;
    }

    std::unique_ptr<CDRIPForm> form_;
    Caption caption_;
};

TEST_F(RipProgressWindowTest, ReportsFillTheLabelsAtMostTwiceASecond) {
    ReportInfo r = Report(0, 0);
    ProgressInfo(&r);
    // 150 sectors at 75 a second are 2 seconds, shown as minutes, seconds and frames.
    EXPECT_EQ(Text("Label3_2"), QStringLiteral("00:02:00"));
    EXPECT_EQ(Text("RIPX_1"), QStringLiteral("4.12 X"));
    EXPECT_EQ(Text("RIPX_0"), QStringLiteral("3.98 X"));
    // The speed kept for later is the average one, 398 / 100, not the current one.
    EXPECT_FLOAT_EQ(LastRipSpeed, 3.98f);
    // 16384 is half of the 16-bit full scale of 32768.
    EXPECT_EQ(Text("lblPeak"), QStringLiteral("50.0 %"));
    EXPECT_EQ(Text("lblLoad"), QStringLiteral("100 %"));
    EXPECT_EQ(r.MaxLoadPercent, 0);  // the next snapshot shows the highest load since this one
    EXPECT_EQ(LastPeakLevel, 16384);
    // Percent 0 leaves the total and remaining times as they were.
    EXPECT_EQ(Text("RipTime_0"), QString());
    EXPECT_EQ(caption_.caption, QStringLiteral("Quorvel! Extracting audio Track 7 - 0%"));

    r = Report(2000, 2500);
    ProgressInfo(&r);
    EXPECT_EQ(form_->Bar()->value(), 2500);
    // 2000 ms for 25 % of the track make 8000 ms in total, which leaves 6 seconds. These labels
    // show hours, minutes and seconds, unlike the position.
    EXPECT_EQ(Text("RipTime_0"), QStringLiteral("00:00:08"));
    EXPECT_EQ(Text("RipTime_2"), QStringLiteral("00:00:06"));

    // Within the same half second only the position and elapsed time move.
    r = Report(2200, 2800);
    r.SectorsRead = 300;
    r.CurrentSpeed = 999;
    ProgressInfo(&r);
    EXPECT_EQ(Text("Label3_2"), QStringLiteral("00:04:00"));
    EXPECT_EQ(Text("RIPX_1"), QStringLiteral("4.12 X"));
    EXPECT_EQ(form_->Bar()->value(), 2500);

    // The last report always shows completion, however little time passed.
    r = Report(2300, 10000);
    // Only 300 ms have passed since the full update at 2000 ms, so it is the 10000 that lets this
    // report through.
    ProgressInfo(&r);
    EXPECT_EQ(form_->Bar()->value(), 10000);
}

// A new track starts with empty figures: nothing of the previous track's position, speeds, peak or load.
TEST_F(RipProgressWindowTest, ANewTrackShowsNoFiguresOfThePreviousOne) {
    AppSettings.CD.PeakAnalysis = true;
    form_->InitWorking();
    ReportInfo r = Report(2000, 10000);
    ProgressInfo(&r);
    QLabel* load = form_->Label("lblLoad");
    // The figures must be filled and the load red first, or the checks for empty labels below
    // would prove nothing.
    ASSERT_EQ(load->text(), QStringLiteral("100 %"));
    EXPECT_EQ(load->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::red));
    form_->SetTrackTexts({QStringLiteral("00:02:00"), QStringLiteral("03:02:00"), QStringLiteral("03:00:00"),
                          QStringLiteral("(31,007 KBytes)"), QStringLiteral("/music"), QStringLiteral("02.wav")});
    for (const char* figure : {"Label3_2", "RipTime_0", "RipTime_1", "RipTime_2", "RIPX_0", "RIPX_1", "JitterCount",
                               "lblPeak", "lblFineASPITime", "lblFineHDTime", "lblLoad", "lblIdle"})
        EXPECT_EQ(Text(figure), QString()) << figure;
    EXPECT_EQ(form_->Bar()->value(), 0);
    // The colour is checked apart from the text, since an emptied label could keep its red for the
    // next figure.
    EXPECT_NE(load->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::red));
}

// A greyed figure is grey whatever it says, the full load's red included.
TEST_F(RipProgressWindowTest, AGreyedLoadFigureIsGrey) {
    QLabel* load = form_->Label("lblLoad");
    const QColor grey = form_->palette().color(QPalette::Disabled, QPalette::WindowText);
    for (const int percent : {40, 100}) {
        load->setEnabled(false);
        // The two reports lie at 20000 and 50000 ms, far more than half a second apart, so the
        // second also updates the load label.
        ReportInfo r = Report(500 * percent, 5000);
        r.MaxLoadPercent = percent;
        ProgressInfo(&r);
        EXPECT_EQ(load->palette().color(QPalette::Disabled, QPalette::WindowText), grey) << percent;
    }
}

TEST_F(RipProgressWindowTest, CancelReachesTheReaderThroughTheReport) {
    ReportInfo r = Report(0, 0);
    ProgressInfo(&r);
    EXPECT_EQ(r.Abort, 0);
    auto* cancel = form_->findChild<QPushButton*>(QStringLiteral("CDRipCancelBut"));
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    EXPECT_TRUE(AppSettings.Runtime.StopRip);
    EXPECT_FALSE(cancel->isEnabled());
    // The click only sets StopRip; the reader learns of it when the next report comes back with
    // Abort at -1. This report has the same elapsed time as the first, so a cancel does not wait
    // for the half second to pass.
    ProgressInfo(&r);
    EXPECT_EQ(r.Abort, -1);
}

TEST_F(RipProgressWindowTest, InTheTrayTheIconBlinksAndTheDiscStandsStill) {
    AppSettings.Runtime.TrayMode = 1;
    const QPixmap before = form_->Label("ImageRotaCD")->pixmap();
    ReportInfo r = Report(0, 4200);
    ProgressInfo(&r);
    // 600 ms after the first report a full update is due, so a disc that could turn would have its
    // chance here.
    r = Report(600, 4300);
    ProgressInfo(&r);
    EXPECT_EQ(form_->Label("ImageRotaCD")->pixmap().toImage(), before.toImage());
}

}  // namespace
}  // namespace quorvel

// The general pages' rules: the drive numbers' limits, refresh seconds, normalising levels, enabling.

#include <QLabel>

#include "OptionsFixture.h"
#include "shell/options/DspPage.h"

namespace quorvel::testing {
namespace {

// Types into the options dialog's widgets as a user would and checks what each entry is limited
// to, what the labels then show and what reaches the settings. A test first puts in place the
// drives or settings it needs, then calls Open, so the dialog starts from known values. Drive
// numbers are compared right after typing, while the refresh time and the name mask are compared
// after cmdApply_Click. Finding a widget by its object name ties these tests to the names the
// pages give their controls.
class OptionsRulesTest : public OptionsTest {};

TEST_F(OptionsRulesTest, DriveNumbersAreKeptInTheirLimits) {
    UseDrives(1);
    Open();
    // Chosen before any typing: the mode of text 1200, picked further down, disables the overlap
    // and the retries.
    Choose(List("CDReadMode"), GetText(1201));
    QSpinBox* sectors = Spin("CDReadSectorsATime");
    QSpinBox* overlap = Spin("CDSectorsOverlapped");
    struct Case {
        const char* sectors;
        const char* overlap;
        int wantSectors;
        int wantOverlap;
    };
    for (const Case& c :
         {Case{"40", "13", 26, 12}, Case{"1", "5", 3, 1}, Case{"7", "5", 7, 3}, Case{"20", "0", 20, 1}}) {
        // Sectors go in before the overlap because the overlap's ceiling depends on them: it must
        // stay below half the sectors and never under 1. Typing 40 gives 26 sectors, so 13 becomes
        // 12; 7 sectors turn an overlap of 5 into 3.
        TypeNumber(sectors, QString::fromLatin1(c.sectors));
        TypeNumber(overlap, QString::fromLatin1(c.overlap));
        EXPECT_EQ(sectors->value(), c.wantSectors) << c.sectors;
        EXPECT_EQ(overlap->value(), c.wantOverlap) << c.sectors << " " << c.overlap;
        // No Apply has been pressed here, so the limited number, not the typed one, must reach the
        // drive at once.
        EXPECT_EQ(DriveAt(1)->SectorsPerRead, c.wantSectors);
        EXPECT_EQ(DriveAt(1)->JitterOverlap, c.wantOverlap);
    }

    QSpinBox* retries = Spin("CDReadRetries");
    TypeNumber(retries, QStringLiteral("250"));
    EXPECT_EQ(retries->value(), 100);
    TypeNumber(retries, QStringLiteral("-5"));
    EXPECT_EQ(retries->value(), 0);
    EXPECT_EQ(DriveAt(1)->ReadRetries, 0);

    Choose(List("CDReadMode"), GetText(1200));
    TypeNumber(sectors, QStringLiteral("26"));
    TypeNumber(Spin("CDBiturboBufferSize"), QStringLiteral("99"));
    EXPECT_EQ(Spin("CDBiturboBufferSize")->value(), 40);
    // The size is sectors x buffer count x 2352 bytes of an audio sector: 26 x 40 x 2352 = 2446080
    // bytes, or 2388.75 Kb, shown rounded as 2389.
    EXPECT_EQ(Find<QLabel>("lblCDBiturboBufferSize")->text(),
              GetText(1328) + QStringLiteral(" (") + QLocale().toString(2389) + QStringLiteral(" Kb)"));
    // Burst reads neither synchronise nor retry.
    EXPECT_FALSE(overlap->isEnabled());
    EXPECT_FALSE(retries->isEnabled());
    EXPECT_TRUE(Spin("CDBiturboBufferSize")->isEnabled());
}

TEST_F(OptionsRulesTest, RefreshSecondsStayBetweenATenthAndFive) {
    frmOptions& dialog = Open();
    Check("CheckCDAutorefresh")->setChecked(true);
    QLineEdit* box = Edit("TextCDRefresh");
    const QLocale locale;
    for (const auto& [typed, shown] : std::vector<std::pair<QString, double>>{
             {QStringLiteral("9"), 5.0}, {QStringLiteral("0"), 0.1}, {QStringLiteral("abc"), 0.1}}) {
        box->setText(typed);
        // setText does not emit editingFinished, so the signal is sent by hand to make the page
        // apply its limits.
        emit box->editingFinished();
        EXPECT_EQ(box->text(), locale.toString(shown, 'f', 1)) << typed.toStdString();
    }
    dialog.cmdApply_Click();
    // The box holds seconds and the setting milliseconds: the last row left 0.1 in the box, hence
    // 100.
    EXPECT_EQ(AppSettings.CD.CDRefreshTimer, 100);
    Check("CheckCDAutorefresh")->setChecked(false);
    EXPECT_FALSE(box->isEnabled());
}

TEST_F(OptionsRulesTest, DecibelLabelAndLevelOrder) {
    // The label is 20 x log10(percent / 100): 50 gives -6.02, and 100 gives 0.
    EXPECT_EQ(DspPage::DecibelText(QStringLiteral("50")), QLocale().toString(-6.02, 'f', 2));
    EXPECT_EQ(DspPage::DecibelText(QStringLiteral("100")), QLocale().toString(0.0, 'f', 2));
    // Entries without a usable level give no text. That includes 0.001, although its logarithm
    // exists (-100 dB).
    for (const char* none : {"", "0", "-20", "abc", "0.001"})
        EXPECT_EQ(DspPage::DecibelText(QString::fromLatin1(none)), QString()) << none;

    AppSettings.DSP.NormalizePercent = 50;
    AppSettings.DSP.NormalizeBigger = 90;
    AppSettings.DSP.NormalizeLower = 10;
    Open();
    // The lower level may not pass the target and the bigger one may not fall below it, so 80 and
    // 20 both end at 50. The target itself does not move, which is why the label still reads
    // -6.02.
    TypeNumber(Spin("DSPNormalizeLower"), QStringLiteral("80"));
    EXPECT_EQ(Spin("DSPNormalizeLower")->value(), 50);
    TypeNumber(Spin("DSPNormalizeBigger"), QStringLiteral("20"));
    EXPECT_EQ(Spin("DSPNormalizeBigger")->value(), 50);
    EXPECT_EQ(Find<QLabel>("lblNormalicedb")->text(), QLocale().toString(-6.02, 'f', 2));
    Check("DSPCheckNormalize")->setChecked(false);
    EXPECT_FALSE(Spin("DSPNormalizePercent")->isEnabled());
}

TEST_F(OptionsRulesTest, NamesAndEnablingFollowTheirSwitches) {
    AppSettings.CD.CDRIPNameStyleMask = QString();
    frmOptions& dialog = Open();
    Option("OptNameStyle(0)")->click();
    QLineEdit* mask = Edit("TxtCDRIPNameCustomMask");
    EXPECT_TRUE(mask->isEnabled());
    EXPECT_FALSE(List("ComboCDNameStyle")->isEnabled());
    // Sent key by key so that each character passes through the box's input handling; the
    // backslash is dropped and the rest kept.
    QTest::keyClicks(mask, QStringLiteral("[%t-%o]\\ %a-%s"));
    EXPECT_EQ(mask->text(), QStringLiteral("[%t-%o] %a-%s"));
    EXPECT_EQ(Find<QLabel>("lblCDNameStyleSimulation")->text(), QStringLiteral("[01-10] Artist-Song.wav"));
    mask->clear();
    dialog.cmdApply_Click();
    // A mask left empty is stored as the track number alone, so file names never come from an
    // empty mask.
    EXPECT_EQ(AppSettings.CD.CDRIPNameStyleMask, QStringLiteral("%t"));

    Check("CheckPowerOff")->setChecked(false);
    EXPECT_FALSE(Option("OptPowerOffMethod(0)")->isEnabled());
    Check("CheckPowerOff")->setChecked(true);
    EXPECT_TRUE(Option("OptPowerOffMethod(1)")->isEnabled());

    Check("CDDBUseHTTP")->setChecked(false);
    Check("CDDBUseProxy")->setChecked(true);
    // The proxy stays ticked throughout; only the HTTP switch changes which of the two fields can
    // be edited.
    EXPECT_FALSE(Edit("CDDBProxy(0)")->isEnabled()) << "proxy without HTTP";
    EXPECT_TRUE(Edit("CDDBServer(1)")->isEnabled());
    Check("CDDBUseHTTP")->setChecked(true);
    EXPECT_TRUE(Edit("CDDBProxy(0)")->isEnabled());
    EXPECT_FALSE(Edit("CDDBServer(1)")->isEnabled());
}

}  // namespace
}  // namespace quorvel::testing

// The encoder pages over the companions of the build tree: versions, stored rates, the combination rules,
// the Windows Media Audio rates, the program search and the extension box.

#include <QFileInfo>
#include <QLabel>

#include "OptionsFixture.h"
#include "audio/encoders/CapabilityTable.h"
#include "shell/encodersearch/frmAutoLocate.h"
#include "shell/options/EncoderPageParts.h"
#include "shell/options/EncoderPresence.h"
#include "shell/options/L3EncPage.h"
#include "shell/options/MP3EncPage.h"
#include "shell/options/PsytelPage.h"

namespace quorvel::testing {
namespace {

class OptionsEncoderTest : public OptionsTest {};

TEST_F(OptionsEncoderTest, LibrariesShowTheirVersionsOnAFreshMachine) {
    Open();
    for (const char* name :
         {"LabelCompVersion(3)", "LabelBladeDLLEngine", "LabelCompVersion(7)", "LabelLameDLLEngine",
          "LabelCompVersion(8)", "LabelVorbisDLLEngine", "LabelCompVersion(5)", "LabelCompVersion(6)"}) {
        // Both checks are needed: a label could keep a text while its page is switched off, or be
        // enabled and empty.
        EXPECT_FALSE(Find<QLabel>(name)->text().isEmpty()) << name;
        EXPECT_TRUE(Find<QLabel>(name)->isEnabled()) << name;
    }
    EXPECT_TRUE(List("ComboMSAudioFreq")->isEnabled());
    EXPECT_TRUE(List("ComboXingFreq")->isEnabled());
    EXPECT_TRUE(List("ComboLameDLLFreq")->isEnabled());
}

TEST_F(OptionsEncoderTest, AutoLocateFindsTheThreeProgramsAtOnce) {
    frmOptions& dialog = Open();
    for (ProgramPathRow* row : {dialog.L3Enc()->Program(), dialog.MP3Enc()->Program(), dialog.Psytel()->Program()}) {
        // The box is emptied first, so that a path found afterwards comes from the search and not
        // from the settings.
        row->PathBox()->clear();
        QString version = QStringLiteral("unset");
        const auto c = QObject::connect(row, &ProgramPathRow::VersionRead, [&](const QString& v) { version = v; });
        row->Locate();
        // The connected lambda holds a reference to the local version string, so it must be cut
        // off before the string goes out of scope at the end of this round.
        QObject::disconnect(c);
        const QFileInfo found(row->Path());
        EXPECT_TRUE(found.isExecutable()) << row->ProgramName().toStdString();
        EXPECT_EQ(found.fileName(), row->ProgramName());
        EXPECT_FALSE(version.isEmpty()) << row->ProgramName().toStdString();
    }
    // All messages since the start of the test are searched, so a text 1150 from any of the three
    // rows would be noticed here.
    EXPECT_TRUE(ShownMessageContains(GetText(1149)));
    EXPECT_FALSE(ShownMessageContains(GetText(1150)));
    EXPECT_FALSE(Find<QLabel>("LabelCompVersion(1)")->text().isEmpty());
    // With a version the program's own bit rates are offered again.
    EXPECT_TRUE(Option("OptCompL3EncBits(2)")->isEnabled());
}

TEST_F(OptionsEncoderTest, TheSearchWindowsCloseBoxOnlyStopsTheSearch) {
    QWidget owner;
    frmAutoLocate search(&owner);
    search.Start();
    // The window refuses to close and only raises its flag, because the search is still using it.
    EXPECT_FALSE(search.close());
    EXPECT_TRUE(search.CancelOperation);
    EXPECT_TRUE(search.Cancelled());
    EXPECT_TRUE(LocateFileOnDrives(QStringLiteral("no-such-program-here"), search).isEmpty());
    // Since close() was refused, the window is still up; Finish() is what takes it away.
    search.Finish();
    EXPECT_FALSE(search.isVisible());
}

// A folder too long for the window is shortened in its middle, with an ellipsis; the window keeps its width.
TEST_F(OptionsEncoderTest, TheSearchWindowShortensALongFolder) {
    QWidget owner;
    frmAutoLocate search(&owner);
    search.Start();
    const int width = search.width();
    // Each round adds 26 characters to the 4 of "/srv", so the loop stops after 16 rounds at 420,
    // and the final "/end" makes it 424.
    QString folder = QStringLiteral("/srv");
    while (folder.size() < 400) folder += QStringLiteral("/a_rather_long_folder_name");
    search.ShowFolder(folder + QStringLiteral("/end"));
    // Pending layout events have to run first; a label that pushed the window wider would
    // otherwise go unnoticed in the width check.
    QCoreApplication::processEvents();
    const QLabel* label = search.findChild<QLabel*>(QStringLiteral("LabelAutoLocate"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(search.width(), width);
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("/srv"))) << label->text().toStdString();
    EXPECT_TRUE(label->text().endsWith(QStringLiteral("/end"))) << label->text().toStdString();
    EXPECT_TRUE(label->text().contains(QChar(0x2026)));
    // The shortened text is measured in pixels in the label's own font. Counting characters would
    // not show whether it is cut off at the edge.
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
    // A folder that fits must appear unchanged, with nothing left over from the shortened one
    // before.
    search.ShowFolder(QStringLiteral("/usr/bin"));
    EXPECT_EQ(label->text(), QStringLiteral("/usr/bin"));
    search.Finish();
}

TEST_F(OptionsEncoderTest, BrowseTakesAnyExecutableFileAndNothingElse) {
    frmOptions& dialog = Open();
    ProgramPathRow* row = dialog.L3Enc()->Program();
    // A known path is set first, so that the checks below can show that a refused file leaves it
    // alone.
    row->SetPath(QStringLiteral("/before"));
    const QString plain = Path(QStringLiteral("notes.txt"));
    Write(plain, "text");
    EXPECT_FALSE(row->AcceptProgramFile(plain));
    // A folder normally carries the execute permission too, so checking that permission alone
    // would let it through.
    EXPECT_FALSE(row->AcceptProgramFile(home_.path()));
    EXPECT_EQ(row->Path(), QStringLiteral("/before"));
    const QString program = Path(QStringLiteral("encoder"));
    Write(program, "#!/bin/sh\n");
    // The owner's execute permission is what sets this file apart from notes.txt; it can be set
    // only once the file exists.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(row->AcceptProgramFile(program));
    EXPECT_EQ(row->Path(), program);
}

// Each page has its own answer to an unknown value. Xing falls back to choice 5, so 144000 is
// stored as 128000 on Apply. L3Enc checks none of its choices and keeps 160000. The Vorbis slider
// shows 5 for a stored level of 12.
TEST_F(OptionsEncoderTest, StoredRatesTheTablesDoNotList) {
    AppSettings.Compression.Xing.BitRate = 144000;
    AppSettings.Compression.L3Enc.BitRate = 160000;
    AppSettings.Compression.VorbisDLL.VBRLevel = 12;
    frmOptions& dialog = Open();
    EXPECT_TRUE(Option("OptCompXingBits(5)")->isChecked());
    for (int i = 0; i < 11; ++i)
        EXPECT_FALSE(Option(QStringLiteral("OptCompL3EncBits(%1)").arg(i).toLatin1().constData())->isChecked());
    EXPECT_EQ(Find<QSlider>("sldVorbisVBR")->value(), 5);
    // Nothing was changed by hand, so any difference in the settings after this call comes from
    // loading and applying alone.
    dialog.cmdApply_Click();
    EXPECT_EQ(AppSettings.Compression.L3Enc.BitRate, 160000);
    EXPECT_EQ(AppSettings.Compression.Xing.BitRate, 128000);
}

TEST_F(OptionsEncoderTest, ChoosingAnEncoderSelectsAndMarksItsTab) {
    frmOptions& dialog = Open();
    for (const auto& [name, tab] : std::vector<std::pair<QString, int>>{
             {QStringLiteral("LameDLL"), 7}, {QStringLiteral("Ogg Vorbis"), 8}, {QStringLiteral("Windows"), 0}}) {
        Choose(List("ComboCompressSoft"), name);
        EXPECT_EQ(dialog.EncoderTabs()->currentIndex(), tab);
        // All tabs are looked at, not only the chosen one, so a mark left behind on the tab of the
        // round before is found as well.
        for (int i = 0; i < dialog.EncoderTabs()->count(); ++i)
            EXPECT_EQ(!dialog.EncoderTabs()->tabIcon(i).isNull(), i == tab) << name.toStdString() << " " << i;
    }
}

TEST_F(OptionsEncoderTest, LameMovesToAnAllowedCombination) {
    AppSettings.Compression.LameDLL.BitRate = 128000;
    AppSettings.Compression.LameDLL.Sampling = 44100;
    AppSettings.Compression.LameDLL.Pan = QStringLiteral("Auto");
    Open();
    // The rules depend on the version of the library, so the text the page shows is passed on to
    // the table.
    const QString engine = Find<QLabel>("LabelLameDLLEngine")->text();
    // An empty answer means that the combination is allowed. Otherwise the text names one that is,
    // with the sample rate in front of the first '-'.
    const QString answer = CheckBitrateChoice(kKindLameDLL, engine, 8000, QStringLiteral("Auto"), 44100);
    ASSERT_FALSE(answer.isEmpty()) << "the table allows 8000 bit/s at 44100 Hz";
    // Messages shown while the dialog was loading must not count as the reaction to the click.
    messages_.shown.clear();
    Option("OptCompLameDLLBits(17)")->click();
    EXPECT_TRUE(ShownMessageContains(GetText(1247)));
    EXPECT_TRUE(ShownMessageContains(answer));
    const int firstRate = answer.section(QLatin1Char('-'), 0, 0).toInt();
    EXPECT_EQ(List("ComboLameDLLFreq")->currentText(), QString::number(firstRate));
    // MPEG-1 Layer III has no rate below 32000 bit/s, so 8000 forces a lower sample rate, and the
    // level shown has to follow it.
    EXPECT_EQ(Find<QLabel>("lblLameMPEGLevel")->text(), QStringLiteral("MPEG 2.0"));

    // Variable bit rate with an automatic sample rate cannot span both MPEG versions.
    Check("CheckLameDLLVBR")->setChecked(true);
    Choose(List("ComboLameDLLFreq"), QStringLiteral("Auto"));
    Choose(List("ComboLameMaxBitrate"), QStringLiteral("320000"));
    // 320000 exists only in MPEG-1 and 8000 only in MPEG-2, so no single version covers this
    // range. The lower bound, chosen last, is pulled up to 320000.
    Choose(List("ComboLameMinBitrate"), QStringLiteral("8000"));
    EXPECT_EQ(List("ComboLameMinBitrate")->currentText(), QStringLiteral("320000"));
}

TEST_F(OptionsEncoderTest, WindowsMediaAudioRatesAndCombinations) {
    ASSERT_TRUE(ValidatePlugIn(QStringLiteral("MSAudio")));
    AppSettings.Compression.MSAudio.BitRate = 128000;
    AppSettings.Compression.MSAudio.Sampling = 22050;
    AppSettings.Compression.MSAudio.Pan = QStringLiteral("Stereo");
    Open();
    // The writer makes nothing below 24000 bit/s: those choices are off whatever the table says.
    for (int i = 0; i < 18; ++i) {
        QRadioButton* b = Option(QStringLiteral("OptCompMSAudioBits(%1)").arg(i).toLatin1().constData());
        // The rate is the part of the caption before the first blank. Only rates below 24000 are
        // checked, since the table may still switch off higher ones.
        const int rate = b->text().section(QLatin1Char(' '), 0, 0).toInt();
        if (rate < 24000) {
            EXPECT_FALSE(b->isEnabled()) << rate;
        }
    }
    const QString answer =
        CheckBitrateChoice(kKindMSAudio, QStringLiteral("0"), 96000, QStringLiteral("Stereo"), 22050);
    // The test needs a starting point that the table refuses; if 96000 stereo at 22050 Hz were
    // allowed, the click would have nothing to correct.
    ASSERT_FALSE(answer.isEmpty());
    messages_.shown.clear();
    Option("OptCompMSAudioBits(2)")->click();
    EXPECT_TRUE(ShownMessageContains(GetText(1247)));
    // Going through an integer drops any padding in the answer, so only the number itself has to
    // match the list.
    EXPECT_EQ(List("ComboMSAudioFreq")->currentText(), QString::number(answer.section(QLatin1Char('-'), 0, 0).toInt()));
    // The table is asked again with what the lists now show; an empty answer proves that the
    // correction ended on an allowed combination.
    EXPECT_TRUE(CheckBitrateChoice(kKindMSAudio, QStringLiteral("0"), 96000, List("ComboMSAudioPan")->currentText(),
                                   List("ComboMSAudioFreq")->currentText().toInt())
                    .isEmpty());
    // A sample rate that does not fit moves itself, and the rules stop there.
    messages_.shown.clear();
    Choose(List("ComboMSAudioFreq"), QStringLiteral("8000"));
    EXPECT_TRUE(CheckBitrateChoice(kKindMSAudio, QStringLiteral("0"), 96000, List("ComboMSAudioPan")->currentText(),
                                   List("ComboMSAudioFreq")->currentText().toInt())
                    .isEmpty());
    // Moving the sample rate changes the list again and could start the rules anew. More than one
    // message would mean that they had answered their own correction.
    EXPECT_LE(messages_.shown.size(), 1u);
}

TEST_F(OptionsEncoderTest, ExtensionBoxDropsALeadingDot) {
    Open();
    QComboBox* box = List("ComboACMExtension");
    // Without a codec the box stays disabled and takes no keys, so the test is skipped instead of
    // failing on such a machine.
    if (!box->isEnabled()) GTEST_SKIP() << "no compression manager codec";
    box->lineEdit()->clear();
    // The dot arrives as a key press of its own, so it must be dropped while typing goes on,
    // without losing the letters after it.
    QTest::keyClicks(box->lineEdit(), QStringLiteral(".ogg"));
    EXPECT_EQ(box->currentText(), QStringLiteral("ogg"));
}

}  // namespace
}  // namespace quorvel::testing

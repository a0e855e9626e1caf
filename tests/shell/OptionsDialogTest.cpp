// The dialog as a whole: what Accept stores and what survives a restart, what Cancel leaves, the keyboard and
// the close box.

#include <QGroupBox>
#include <QScrollArea>
#include <QSlider>
#include <QTabBar>
#include <QTimer>

#include "OptionsFixture.h"
#include "shell/options/BitrateChoice.h"

namespace quorvel::testing {
namespace {

// GoogleTest builds a new object of this class for each test, so dialog_ starts empty every time
// and no test can lean on a dialog left open by another.
class OptionsDialogTest : public OptionsTest {};

// Every control that stores a setting gets a value other than the one loaded; after Accept the settings are
// read again from the file, as a restart would, and every value is there.
TEST_F(OptionsDialogTest, AcceptStoresEveryControlAndARestartFindsIt) {
    // The drive has to be in AppSettings before the dialog is loaded: the drive controls below
    // work on Drives[0], and the restart part needs its name.
    UseDrives(1);
    // A copy by value, taken before the dialog can touch anything. The end of the test compares
    // against it to prove that the Windows Media Audio values really changed.
    const MSAudioSettings msaudioBefore = AppSettings.Compression.MSAudio;
    frmOptions& dialog = Open();

    for (const char* name :
         {"CheckReplaceUnderscore", "CheckDisableScreenSaver", "CheckDisableAutoplay",  "CheckPowerOff",
          "CheckShowSplash",        "CDCheckCDText",           "CheckCDReset",          "CheckCDAutorefresh",
          "CheckCDPreallocate",     "CheckCDNewDir",           "CheckCDSimulate",       "CheckCDAutoID3Show",
          "DSPCheckPreserve",       "DSPCheckTrim(0)",         "DSPCheckTrim(1)",       "DSPCheckNormalize",
          "CheckCompDeleteAfter",   "CheckCompNewDir",         "CDDBchkAutomatic",      "CDDBUseHTTP",
          "CDDBUseProxy",           "CDDBUseCDPlayer",         "CheckACMOnTheFly",      "CheckCompL3Enc(0)",
          "CheckCompL3Enc(1)",      "CheckCompL3Enc(2)",       "CheckCompL3Enc(3)",     "CheckMP3EncCRC",
          "CheckMP3EncMono",        "CheckMP3EncHide",         "CheckMP3EncIS",         "CheckBladeDLLCRC",
          "CheckBladeOnTheFly",     "CheckBladeDLLCopyright",  "CheckBladeDLLOriginal", "CheckBladeDLLPrivate",
          "CheckPsytelMP4(1)",      "CheckMSAudioOnTheFly",    "CheckXingOnTheFly",     "CheckXingVBR",
          "CheckXingCopyright",     "CheckXingOriginal",       "CheckLameDLLCRC",       "CheckLameOnTheFly",
          "CheckLameDLLCopyright",  "CheckLameDLLOriginal",    "CheckLameDLLPrivate"}) {
        QCheckBox* box = Check(name);
        ASSERT_NE(box, nullptr);
        // click() does nothing on a disabled button, and a box may be off until some other choice
        // switches it on, so each one is enabled by force first.
        box->setEnabled(true);
        // Only an unchecked box is clicked, so one that is on by default is not turned off again.
        // Unlike setChecked(), click() also emits clicked(), as a user's press does.
        if (!box->isChecked()) box->click();
        ASSERT_TRUE(box->isChecked()) << name;
    }
    Option("OptPowerOffMethod(1)")->click();
    Choose(List("CDWorkAs"), QStringLiteral("PLEXTOR"));
    // Text 1201 is the mode stored as 2; the Cancel test picks text 1200 and finds 1. Searching by
    // text keeps the test independent of the order of the list.
    Choose(List("CDReadMode"), GetText(1201));
    TypeNumber(Spin("CDReadSectorsATime"), QStringLiteral("20"));
    TypeNumber(Spin("CDSectorsOverlapped"), QStringLiteral("7"));
    TypeNumber(Spin("CDReadRetries"), QStringLiteral("9"));
    TypeNumber(Spin("CDBiturboBufferSize"), QStringLiteral("12"));
    TypeNumber(Spin("TxtCDSpinUp"), QStringLiteral("4"));
    Edit("TextCDRefresh")->setText(QStringLiteral("2.5"));
    // setText() does not emit editingFinished(), so the signal is sent by hand to stand for
    // leaving the box. The 2.5 entered here is expected back as 2500 in CDRefreshTimer.
    emit Edit("TextCDRefresh")->editingFinished();
    Option("OptNameStyle(0)")->click();
    Edit("TxtCDRIPNameCustomMask")->setText(QStringLiteral("%a - %s"));
    List("ComboCDNameStyle")->setCurrentIndex(3);
    // The blanks at both ends must be gone after Accept: the path is expected back as /music/rips.
    Edit("TextCDOutPath")->setText(QStringLiteral("  /music/rips  "));
    TypeNumber(Spin("DSPNormalizePercent"), QStringLiteral("80"));
    TypeNumber(Spin("DSPNormalizeBigger"), QStringLiteral("90"));
    TypeNumber(Spin("DSPNormalizeLower"), QStringLiteral("30"));
    // Only one encoder can be the chosen one, yet the pages of the others are filled in below and
    // must be stored as well.
    Choose(List("ComboCompressSoft"), QStringLiteral("LameDLL"));
    Edit("TextCompOutPath")->setText(QStringLiteral("/music/mp3"));
    Edit("CDDBEmail")->setText(QStringLiteral("me@quorvel.example"));
    Edit("CDDBServer(0)")->setText(QStringLiteral("cddb.quorvel.example"));
    Edit("CDDBServer(1)")->setText(QStringLiteral("8880"));
    Edit("CDDBHTTPPort")->setText(QStringLiteral("8080"));
    Edit("CDDBProxy(0)")->setText(QStringLiteral("proxy.quorvel.example"));
    Edit("CDDBProxy(1)")->setText(QStringLiteral("3128"));
    Edit("CDDBCDPlayerINI")->setText(QStringLiteral("/music/cdplayer.ini"));
    Option("OptACMQuality(1)")->click();
    Edit("TextCompPath(1)")->setText(QStringLiteral("/opt/l3enc"));
    // A rate choice can be off while the program's version is unknown, and a click on it would
    // then be ignored.
    Option("OptCompL3EncBits(4)")->setEnabled(true);
    // The number in brackets is a position on its own page, not a rate: 96000 is choice 4 here,
    // choice 5 on the MP3Enc page and choice 7 on the BladeDLL page.
    Option("OptCompL3EncBits(4)")->click();
    Edit("TextCompPath(2)")->setText(QStringLiteral("/opt/mp3enc"));
    Option("OptCompMP3EncBits(5)")->setEnabled(true);
    Option("OptCompMP3EncBits(5)")->click();
    Spin("TextMP3EncQuality")->setValue(7);
    Choose(List("ComboMP3EncFreq"), QStringLiteral("32000"));
    Option("OptCompBladeDLLBits(7)")->setEnabled(true);
    Option("OptCompBladeDLLBits(7)")->click();
    Choose(List("ComboBladeDLLFreq"), QStringLiteral("32000"));
    Choose(List("ComboBladeDLLPan"), QStringLiteral("Dual"));
    Edit("TextCompPath(4)")->setText(QStringLiteral("/opt/mp4"));
    Option("OptCompPsytelBitsAAC(3)")->setEnabled(true);
    Option("OptCompPsytelBitsAAC(3)")->click();
    // The AAC and the TVQ rate are chosen separately, and both are stored (112000 and 80000)
    // whichever mode ComboPsytelMode names.
    Option("OptCompPsytelBitsTVQ(2)")->click();
    Choose(List("ComboPsytelMode"), QStringLiteral("Twin VQ"));
    Option("OptCompXingBits(2)")->setEnabled(true);
    Option("OptCompXingBits(2)")->click();
    Choose(List("ComboXingFreq"), QStringLiteral("32000"));
    Choose(List("ComboXingPan"), QStringLiteral("Mono"));
    Find<QSlider>("SlideXingVBR")->setValue(3);
    Option("OptCompLameDLLBits(8)")->click();
    Choose(List("ComboLameDLLPan"), QStringLiteral("Mono"));
    Option("OptLameDLLQuality(2)")->click();
    Find<QSlider>("SlideLameDLLVBR")->setValue(8);
    // This box is not in the list above and gets exactly one click, so it has to start unchecked
    // for VBR to be stored as true.
    Check("CheckLameDLLVBR")->click();
    Choose(List("ComboLameMaxBitrate"), QStringLiteral("256000"));
    Choose(List("ComboLameMinBitrate"), QStringLiteral("64000"));
    Choose(List("ComboLameDLLFreq"), QStringLiteral("44100"));
    // Windows Media Audio: another allowed combination than the stored one.
    Choose(List("ComboMSAudioPan"), QStringLiteral("Mono"));
    Choose(List("ComboMSAudioFreq"), QStringLiteral("32000"));
    Option("OptCompMSAudioBits(9)")->click();
    // If the click was refused, the expected rate becomes an empty string. No number prints as
    // that, so the comparison after the restart fails instead of passing by chance.
    const QString msaudioRate = Option("OptCompMSAudioBits(9)")->isChecked() ? QStringLiteral("32000") : QString();
    // Pan and sample rate are read back from the lists, because the combination rules may have
    // moved them when the bit rate was clicked. What the dialog shows at this point is what must
    // be stored.
    const QString msaudioPan = List("ComboMSAudioPan")->currentText();
    const int msaudioSampling = List("ComboMSAudioFreq")->currentText().toInt();
    // The compression manager's page: the last codec, its first format tag and attributes, a typed extension.
    QComboBox* codecs = List("ComboWinCodecsNames");
    // With no codec the index below would be -1 and the texts read from the lists would prove
    // nothing, so the test stops here.
    ASSERT_GT(codecs->count(), 0) << "no compression manager codec";
    codecs->setCurrentIndex(codecs->count() - 1);
    List("ComboWinCodecFormats")->setCurrentIndex(0);
    // The codecs depend on the machine, so no fixed names can be expected. The three texts are
    // taken once codec and format are set, and compared after the restart.
    const QString acmCodec = codecs->currentText();
    const QString acmFormat = List("ComboWinCodecFormats")->currentText();
    const QString acmConfig = List("ComboWinFormatCombinations")->currentText();
    QComboBox* extension = List("ComboACMExtension");
    extension->lineEdit()->clear();
    // Typing key by key sends the same editing signals as a user would cause; setText() would not
    // emit textEdited().
    QTest::keyClicks(extension->lineEdit(), QStringLiteral("acm"));
    Choose(List("ComboVorbisDLLFreq"), QStringLiteral("22050"));
    Choose(List("ComboVorbisDLLPan"), QStringLiteral("Mono"));
    Find<QSlider>("sldVorbisVBR")->setValue(2);

    // Wiping AppSettings below also loses the list of drives. The name is kept here so that the
    // drive can be put back before its own settings are read.
    const QString driveName = AppSettings.CD.Drives[0].Name;
    dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    // Accept only raises this flag; the dialog object lives on in dialog_, which owns it.
    EXPECT_TRUE(dialog.PleaseCloseMe);

    // A restart: nothing in memory, everything from the file.
    ForgetLoadedSettings();
    // Every field goes back to its default, so a value found below can only have been read again.
    // This has to come before LoadAllSettings(), or the loaded values would be wiped too.
    AppSettings = ProgramSettings{};
    LoadAllSettings();
    // The fresh settings need room for one drive, and its name has to be in place before
    // LoadDriveSettings(1) runs.
    AppSettings.CD.Drives.resize(1);
    AppSettings.CD.Drives[0].Name = driveName;
    LoadDriveSettings(1);
    const ProgramSettings& s = AppSettings;
    EXPECT_TRUE(s.General.ReplaceSpace && s.General.ScreenSaverTurnOff && s.General.CDInsertTurnOff &&
                s.General.PowerOff);
    // Start-up reads the splash switch on its own, before the rest.
    EXPECT_TRUE(VariantToBool(ReadSetting(QString::fromLatin1(kProgramTitle), QStringLiteral("General"),
                                          QStringLiteral("Show Splash"), false)));
    EXPECT_EQ(s.General.PowerOffMethod, 1);
    const DriveSettings& d = s.CD.Drives[0];
    EXPECT_EQ(d.UseItLike, QStringLiteral("PLEXTOR"));
    EXPECT_EQ(d.ReadMode, 2);
    EXPECT_EQ(d.ReadSecATime, 20);
    EXPECT_EQ(d.JitterOverlap, 7);
    EXPECT_EQ(d.ReadRetries, 9);
    EXPECT_EQ(d.BiturboBufferSize, 12);
    EXPECT_EQ(d.SpinUPCDROM, 4);
    EXPECT_TRUE(d.ReadCDText);
    EXPECT_TRUE(s.CD.ResetOnError && s.CD.CDAutoRefresh && s.CD.PreAllocateDiskSpace && s.CD.NewDirAlbum &&
                s.CD.SimulateRIP && s.AutoTag.ID3AutoShowWhenRIP);
    EXPECT_EQ(s.CD.CDRefreshTimer, 2500);
    EXPECT_TRUE(s.CD.CDRIPNameUseCustom);
    EXPECT_EQ(s.CD.CDRIPNameStyleMask, QStringLiteral("%a - %s"));
    EXPECT_EQ(s.CD.CDRIPNameStyleIndex, 3);
    EXPECT_EQ(s.CD.CDRIPOutPath, QStringLiteral("/music/rips"));
    EXPECT_TRUE(s.DSP.PreserveTime && s.DSP.TrimSilenceBegin && s.DSP.TrimSilenceEnd && s.DSP.Normalize);
    EXPECT_EQ(s.DSP.NormalizePercent, 80);
    EXPECT_EQ(s.DSP.NormalizeBigger, 90);
    EXPECT_EQ(s.DSP.NormalizeLower, 30);
    const CompressionSettings& c = s.Compression;
    EXPECT_EQ(c.UsingSoftware, QStringLiteral("LameDLL"));
    EXPECT_EQ(c.DestinationPath, QStringLiteral("/music/mp3"));
    EXPECT_TRUE(c.DeleteAfterCompression && c.NewDirAlbum);
    EXPECT_EQ(c.ACM.Quality, 1);
    EXPECT_TRUE(c.ACM.OnTheFly);
    EXPECT_EQ(c.L3Enc.Path, QStringLiteral("/opt/l3enc"));
    EXPECT_EQ(c.L3Enc.BitRate, 96000);
    EXPECT_TRUE(c.L3Enc.CRC && c.L3Enc.HQ && c.L3Enc.DownMix && c.L3Enc.HideConsole);
    EXPECT_EQ(c.MP3Enc.Path, QStringLiteral("/opt/mp3enc"));
    EXPECT_EQ(c.MP3Enc.BitRate, 96000);
    EXPECT_EQ(c.MP3Enc.HQ, 7);
    EXPECT_EQ(c.MP3Enc.Sampling, 32000);
    EXPECT_TRUE(c.MP3Enc.CRC && c.MP3Enc.DownMix && c.MP3Enc.HideConsole && c.MP3Enc.NoISStereo);
    EXPECT_EQ(c.BladeDLL.BitRate, 96000);
    EXPECT_EQ(c.BladeDLL.Sampling, 32000);
    EXPECT_EQ(c.BladeDLL.Pan, QStringLiteral("Dual"));
    EXPECT_TRUE(c.BladeDLL.CRC && c.BladeDLL.OnTheFly && c.BladeDLL.Copyright && c.BladeDLL.Original &&
                c.BladeDLL.Private);
    EXPECT_EQ(c.PsytelMP4.Path, QStringLiteral("/opt/mp4"));
    EXPECT_EQ(c.PsytelMP4.AACBitRate, 112000);
    EXPECT_EQ(c.PsytelMP4.TVQBitRate, 80000);
    EXPECT_EQ(c.PsytelMP4.EncodeType, QStringLiteral("Twin VQ"));
    EXPECT_TRUE(c.PsytelMP4.HideConsole);
    EXPECT_TRUE(c.MSAudio.OnTheFly);
    // The number is compared as text so that the empty string standing for a refused click can
    // never match.
    EXPECT_EQ(QString::number(c.MSAudio.BitRate), msaudioRate);
    EXPECT_EQ(c.MSAudio.Pan, msaudioPan);
    EXPECT_EQ(c.MSAudio.Sampling, msaudioSampling);
    // The equality checks above would also pass if the dialog had stayed on the old values and
    // stored those. These two lines rule that out.
    EXPECT_NE(c.MSAudio.BitRate, msaudioBefore.BitRate);
    EXPECT_NE(c.MSAudio.Sampling, msaudioBefore.Sampling);
    EXPECT_EQ(c.ACM.Codec, acmCodec);
    EXPECT_EQ(c.ACM.Format, acmFormat);
    EXPECT_EQ(c.ACM.Config, acmConfig);
    // Two empty strings would match as well, so the equality above counts only if the dialog
    // really showed some attributes.
    EXPECT_FALSE(acmConfig.isEmpty());
    EXPECT_EQ(c.ACM.Extension, QStringLiteral("acm"));
    EXPECT_EQ(c.Xing.BitRate, 224000);
    EXPECT_EQ(c.Xing.Sampling, 32000);
    EXPECT_EQ(c.Xing.Pan, QStringLiteral("Mono"));
    EXPECT_EQ(c.Xing.VBRLevel, 3);
    EXPECT_TRUE(c.Xing.OnTheFly && c.Xing.VBR && c.Xing.Copyright && c.Xing.Original);
    // The fixed rate, choice 8 on this page, is kept beside the variable bounds of 64000 and
    // 256000 even though VBR is on.
    EXPECT_EQ(c.LameDLL.BitRate, 80000);
    EXPECT_EQ(c.LameDLL.Pan, QStringLiteral("Mono"));
    EXPECT_EQ(c.LameDLL.Sampling, 44100);
    EXPECT_EQ(c.LameDLL.Quality, 2);
    EXPECT_EQ(c.LameDLL.VBRLevel, 8);
    EXPECT_TRUE(c.LameDLL.VBR);
    EXPECT_EQ(c.LameDLL.HigherBitRate, 256000);
    EXPECT_EQ(c.LameDLL.LowerBitRate, 64000);
    EXPECT_TRUE(c.LameDLL.CRC && c.LameDLL.OnTheFly && c.LameDLL.Copyright && c.LameDLL.Original && c.LameDLL.Private);
    EXPECT_EQ(c.VorbisDLL.Sampling, 22050);
    EXPECT_EQ(c.VorbisDLL.Pan, QStringLiteral("Mono"));
    EXPECT_EQ(c.VorbisDLL.VBRLevel, 2);
    const CDDBSettings& q = s.CDDB;
    EXPECT_EQ(q.EMail, QStringLiteral("me@quorvel.example"));
    EXPECT_EQ(q.Server, QStringLiteral("cddb.quorvel.example"));
    // The box holds text and the setting a number: "8880" must come back as 8880. The other two
    // ports go the same way.
    EXPECT_EQ(q.Port, 8880);
    EXPECT_EQ(q.HTTPPort, 8080);
    EXPECT_EQ(q.Proxy, QStringLiteral("proxy.quorvel.example"));
    EXPECT_EQ(q.ProxyPort, 3128);
    EXPECT_EQ(q.CDPlayerINI, QStringLiteral("/music/cdplayer.ini"));
    EXPECT_TRUE(q.AutomaticRequest && q.UseHTTP && q.UseProxy && q.UseOtherCDPlayerINI);
}

// Cancel puts the drives back as they were and applies no page; only the CD-Text switch, which has no copy to
// come back from, stays.
TEST_F(OptionsDialogTest, CancelRestoresTheDrivesAndAppliesNothing) {
    // Two drives are needed to tell a change to the chosen drive from a change to its neighbour.
    UseDrives(2);
    AppSettings.General.ShowSplash = true;
    AppSettings.CDDB.EMail = QStringLiteral("before@quorvel.example");
    // Taken after the two assignments above, so that it holds the known splash switch and address.
    // It is a full copy and does not follow later changes to AppSettings.
    const ProgramSettings before = AppSettings;
    // The record is copied, not pointed to, because the dialog changes the record behind
    // DriveAt(2) while it is open.
    const DriveRecord driveBefore = *DriveAt(2);
    frmOptions& dialog = Open();

    // Three ways of counting meet here: entry 1 of the list is drive 2 for DriveAt() and Drives[1]
    // in the settings.
    List("CDSelect")->setCurrentIndex(1);
    Choose(List("CDReadMode"), GetText(1200));
    Choose(List("CDWorkAs"), QStringLiteral("SONY"));
    TypeNumber(Spin("CDReadSectorsATime"), QStringLiteral("12"));
    TypeNumber(Spin("CDBiturboBufferSize"), QStringLiteral("30"));
    TypeNumber(Spin("TxtCDSpinUp"), QStringLiteral("9"));
    Check("CDCheckCDText")->click();
    // The drive settings take effect at once, on the drive chosen in the dialog.
    EXPECT_EQ(DriveAt(2)->ReadMode, 1);
    EXPECT_EQ(DriveAt(2)->UseItLike, QStringLiteral("SONY"));
    EXPECT_EQ(AppSettings.CD.Drives[1].SpinUPCDROM, 9);
    // The first drive is compared as a whole, so a write to the wrong drive shows up whatever
    // field it hits.
    EXPECT_EQ(AppSettings.CD.Drives[0], before.CD.Drives[0]);
    Check("CheckShowSplash")->click();
    Edit("CDDBEmail")->setText(QStringLiteral("after@quorvel.example"));
    // Pages that are applied only by Accept: the ripper's own switches, the levels, an encoder page.
    Check("CheckCDReset")->click();
    Edit("TextCDOutPath")->setText(QStringLiteral("/elsewhere"));
    Check("CheckCDAutoID3Show")->click();
    Check("DSPCheckNormalize")->click();
    Option("OptCompLameDLLBits(9)")->click();
    Choose(List("ComboCompressSoft"), QStringLiteral("Ogg Vorbis"));

    // The key goes to a text box and not to the dialog itself, so this also checks that Escape
    // works while a control has the focus.
    QTest::keyClick(Edit("CDDBEmail"), Qt::Key_Escape);
    EXPECT_TRUE(dialog.PleaseCloseMe);

    // The expected drive is the old one with only the CD-Text switch turned round. Comparing whole
    // structures catches any other field that was not put back.
    DriveSettings expected = before.CD.Drives[1];
    expected.ReadCDText = !expected.ReadCDText;
    EXPECT_EQ(AppSettings.CD.Drives[1], expected);
    EXPECT_EQ(AppSettings.CD.Drives[0], before.CD.Drives[0]);
    // The dialog changed the drive layer's records as well as the settings, so Cancel has to
    // restore both, and both are checked.
    EXPECT_EQ(DriveAt(2)->ReadMode, driveBefore.ReadMode);
    EXPECT_EQ(DriveAt(2)->UseItLike, driveBefore.UseItLike);
    EXPECT_EQ(DriveAt(2)->SectorsPerRead, driveBefore.SectorsPerRead);
    EXPECT_EQ(DriveAt(2)->BurstBuffers, driveBefore.BurstBuffers);
    EXPECT_NE(DriveAt(2)->ReadCDText, driveBefore.ReadCDText);
    EXPECT_EQ(AppSettings.General, before.General);
    EXPECT_EQ(AppSettings.CDDB, before.CDDB);
    EXPECT_EQ(AppSettings.Compression, before.Compression);
    EXPECT_EQ(AppSettings.DSP, before.DSP);
    EXPECT_EQ(AppSettings.AutoTag, before.AutoTag);
    // Drives[1] legitimately differs in its CD-Text switch. Putting the old drives into a copy
    // takes that difference out, so one comparison covers all other ripper settings.
    CDRipperSettings cdExceptDrives = AppSettings.CD;
    cdExceptDrives.Drives = before.CD.Drives;
    EXPECT_EQ(cdExceptDrives, before.CD);
    // The home folder is private to the test and nothing before this point saves, so the file can
    // exist only if Cancel wrote it.
    EXPECT_FALSE(QFile::exists(SettingsFilePath(QString::fromLatin1(kProgramTitle)))) << "Cancel saved the settings";
}

TEST_F(OptionsDialogTest, CtrlTabWrapsAndTheCloseBoxOnlyAsks) {
    frmOptions& dialog = Open();
    QTabWidget* tabs = dialog.Tabs();
    // The page numbers below rest on this count: with six pages the last one is 5.
    ASSERT_EQ(tabs->count(), 6);
    dialog.SelectPage(5);
    // From the last page, Ctrl+Tab must go on to page 0. The key is sent to a control inside the
    // page, where it would normally move the focus.
    QTest::keyClick(Edit("CDDBEmail"), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 0);
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier still set, so both are needed
    // here. From page 0 the step back wraps to 5.
    QTest::keyClick(Check("CheckShowSplash"), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tabs->currentIndex(), 5);

    AppSettings.General.ShowSplash = !AppSettings.General.ShowSplash;
    const GeneralSettings before = AppSettings.General;
    dialog.show();
    Check("CheckShowSplash")->click();
    // The first request is turned down: close() returns false and only PleaseCloseMe goes up,
    // which leaves the unloading to whoever opened the dialog.
    EXPECT_FALSE(dialog.close());
    EXPECT_TRUE(dialog.PleaseCloseMe);
    EXPECT_EQ(AppSettings.General, before);
    // With the flag already up, a second request goes through.
    EXPECT_TRUE(dialog.close());
}

// The modeless opener waits, window events running, until the dialog asks to be closed, and unloads it.
TEST_F(OptionsDialogTest, ModelessOpenerReturnsWhenAcceptIsPressed) {
    // The opener makes the dialog itself as a child of this window. dialog_ stays empty, so the
    // fixture's Find helpers cannot be used and the controls are looked up through the parent.
    QWidget mainWindow;
    mainWindow.show();
    // Starting from false means that the true found at the end can only come from the box ticked
    // below.
    AppSettings.General.ReplaceSpace = false;
    // ShowOptionsModeless() does not return until the dialog is done, so the clicks have to be
    // queued beforehand. The zero timer fires once the opener runs the event loop, when the dialog
    // already exists.
    QTimer::singleShot(0, &mainWindow, [&mainWindow] {
        auto* dialog = mainWindow.findChild<frmOptions*>();
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QCheckBox*>(QStringLiteral("CheckReplaceUnderscore"))->setChecked(true);
        dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    ShowOptionsModeless(&mainWindow);
    // No child of this type may be left: the opener has to delete the dialog, not just hide it.
    EXPECT_EQ(mainWindow.findChild<frmOptions*>(), nullptr);
    EXPECT_TRUE(AppSettings.General.ReplaceSpace);
    EXPECT_TRUE(QFile::exists(SettingsFilePath(QString::fromLatin1(kProgramTitle))));
}

// Every caption of a switch, choice, frame or button is a text of the string table, so it is shown in the
// chosen language; only the bit-rate choices, which show their numbers, and hidden controls have none.
TEST_F(OptionsDialogTest, EveryCaptionComesFromTheStringTable) {
    // Base 0 gives the Spanish texts, as the last line of this test shows. It is set before
    // Open(), so that the captions are loaded in that language.
    SetLanguageBase(0);
    frmOptions& dialog = Open();
    std::vector<std::string> untranslated;
    for (const QWidget* widget : dialog.findChildren<QWidget*>()) {
        QString caption;
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            caption = button->text();
        else if (const auto* group = qobject_cast<const QGroupBox*>(widget))
            caption = group->title();
        else
            continue;
        // isHidden() is true for a child only when it was hidden explicitly. The dialog is never
        // shown here, so a test of isVisible() would skip every control and check nothing.
        if (caption.isEmpty() || caption.endsWith(QLatin1String(" Bps")) || widget->isHidden()) continue;
        // A control without a tag property yields 0 and is reported too. The names are collected
        // first, so that one run lists all of them.
        if (widget->property("tag").toInt() <= 0) untranslated.push_back(widget->objectName().toStdString());
    }
    EXPECT_TRUE(untranslated.empty()) << ::testing::PrintToString(untranslated);
    // A tag alone only says that a text number is attached; this checks that the text itself
    // arrives in the chosen language.
    EXPECT_EQ(Check("CDCheckCDText")->text(), QStringLiteral("Leer CD-Text"));
}

// Every page, in both built-in languages, has room on a 1366 x 768 screen without scrolling: its wanted size
// plus the two tab rows, the buttons and a window frame.
TEST_F(OptionsDialogTest, EveryPageFitsASmallLaptopScreenInBothLanguages) {
    constexpr QSize kScreen(1366, 768);
    // What is left of the screen is 1366 - 16 = 1350 wide and 768 - 48 = 720 high.
    constexpr QSize kFrameAndTaskbar(16, 48);
    for (const int base : {1000, 0}) {
        // The language has to be set before the dialog is opened, since longer captions change the
        // wanted sizes measured below.
        SetLanguageBase(base);
        frmOptions& dialog = Open();
        const int chrome = dialog.Tabs()->tabBar()->sizeHint().height() +
                           dialog.EncoderTabs()->tabBar()->sizeHint().height() +
                           dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->sizeHint().height() + 72;
        for (const QScrollArea* area : dialog.findChildren<QScrollArea*>()) {
            // The size hint is taken from the page inside the scroll area. The hint of a
            // QScrollArea itself is capped by Qt and would hide a page that is too large.
            const QSize wanted = area->widget()->sizeHint() + QSize(48, chrome);
            // With the 48 added above, a page may want at most 1350 - 48 = 1302 pixels of width.
            EXPECT_LE(wanted.width(), kScreen.width() - kFrameAndTaskbar.width())
                << area->objectName().toStdString() << " language " << base;
            EXPECT_LE(wanted.height(), kScreen.height() - kFrameAndTaskbar.height())
                << area->objectName().toStdString() << " language " << base;
        }
        // All encoder tabs together may want 1366 - 56 = 1310 pixels, so that the row does not
        // need scroll buttons.
        EXPECT_LE(dialog.EncoderTabs()->tabBar()->sizeHint().width() + 56, kScreen.width());
        // The dialog goes before the next language is set. Otherwise Open() would build the new
        // one while the old one, with the other texts, still existed.
        dialog_.reset();
    }
}

}  // namespace
}  // namespace quorvel::testing

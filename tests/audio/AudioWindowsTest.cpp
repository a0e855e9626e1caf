// The properties and normalisation windows, on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>

#include "AudioTestFiles.h"
#include "audio/files/AudioFile.h"
#include "audio/ui/PropertiesWindow.h"
#include "audio/ui/frmNormalize.h"
#include "foundation/ProgramSettings.h"
#include "foundation/Texts.h"
#include "foundation/ui/FlatLook.h"

// The font library keeps a cache for the life of the process; the leak checker sees it as lost.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    // The sanitizer finds this hook by its name, which is why it has C linkage and default
    // visibility.
    return "leak:libfontconfig.so\n";
}

namespace quorvel {
namespace {

// Supplies the one QApplication that widgets need and, since each test gets its own fixture
// object, a fresh folder that is removed after the test.
class AudioWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // QApplication keeps references to argc and argv for its whole life, so they are static
        // and not locals of this call.
        static int argc = 1;
        static char name[] = "AudioUiTests";
        static char* argv[] = {name, nullptr};
        // Has to be set before the application is created, which is when the platform is chosen. A
        // value from the environment wins.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QApplication::instance()) new QApplication(argc, argv);
    }
    QTemporaryDir dir_;
};

// One window and one cFile go through all the cases in turn, so values or a panel left over from
// the previous file would show up here.
TEST_F(AudioWindows, PanelsFollowTheFile) {
    MP3Propiedades window;
    EXPECT_FALSE(window.UpdateWindowWithObject(static_cast<const cFile*>(nullptr)));
    EXPECT_EQ(window.CurrentPanel(), MP3Propiedades::kPanelGeneral);
    EXPECT_TRUE(window.DateText().isEmpty());

    const QString mp3 = dir_.filePath("low.mp3");
    // A rate of 8000 Hz exists only in MPEG 2.5, which makes the version expected below certain.
    ASSERT_TRUE(test::Run("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "sine=duration=2", "-ar", "8000", "-ac", "1",
                                     "-c:a", "libmp3lame", "-b:a", "16k", mp3}));
    cFile file;
    file.SetFullFileName(mp3);
    ASSERT_EQ(file.Identify(), kNatureMpeg);
    ASSERT_TRUE(window.UpdateWindowWithObject(&file));
    EXPECT_EQ(window.CurrentPanel(), MP3Propiedades::kPanelMpeg);
    // Formatted by the locale, since the decimal sign may be a comma.
    EXPECT_EQ(window.Value(MP3Propiedades::kPanelMpeg, "MPEG"), QLocale().toString(2.5));
    EXPECT_TRUE(window.Value(MP3Propiedades::kPanelMpeg, "Bitrate").endsWith(" CBR"));
    // Together with the check above this demands some text before the suffix, so an empty bit rate
    // cannot pass.
    EXPECT_NE(window.Value(MP3Propiedades::kPanelMpeg, "Bitrate"), " CBR");
    EXPECT_EQ(window.Value(MP3Propiedades::kPanelMpeg, "TAG 1.0x"), BoolToYesNo(false));
    EXPECT_FALSE(window.DateText().isEmpty());

    const QString wav = dir_.filePath("plain.wav");
    // 44100 frames of 4 bytes for 3 seconds, which gives the length "00:00:03" below.
    test::WriteAll(wav, test::MakeWav(2, 44100, 16, QByteArray(44100 * 4 * 3, '\0')));
    file.SetFullFileName(wav);
    ASSERT_EQ(file.Identify(), kNatureWav);
    ASSERT_TRUE(window.UpdateWindowWithObject(&file));
    EXPECT_EQ(window.CurrentPanel(), MP3Propiedades::kPanelWav);
    EXPECT_EQ(window.Value(MP3Propiedades::kPanelWav, "Quorvel!"), BoolToYesNo(false));
    EXPECT_EQ(window.Value(MP3Propiedades::kPanelWav, "Information"), "Unk.");
    EXPECT_EQ(window.Value(MP3Propiedades::kPanelWav, "Length"), "00:00:03");

    const QString other = dir_.filePath("notes.txt");
    test::WriteAll(other, "just text, nothing to play");
    file.SetFullFileName(other);
    ASSERT_EQ(file.Identify(), kNatureByExtension);
    // Unlike the null file at the start, an unplayable file is accepted, though it gets the same
    // general panel.
    ASSERT_TRUE(window.UpdateWindowWithObject(&file));
    EXPECT_EQ(window.CurrentPanel(), MP3Propiedades::kPanelGeneral);
}

TEST_F(AudioWindows, ComesBackOnScreen) {
    MP3Propiedades window;
    window.show();
    const QRect screen = window.screen()->geometry();
    // Leaves only 11 pixel columns on the screen, so the update has to move the window back.
    window.move(screen.right() - 10, 10);
    window.UpdateWindowWithObject(static_cast<const cFile*>(nullptr));
    EXPECT_LE(window.frameGeometry().right(), screen.right());

    // Flush with the edge while empty, then a file whose values make the window wider: it stays whole.
    window.UpdateWindowWithObject(static_cast<const cFile*>(nullptr));
    // Lets pending layout and resize events take effect before the width is measured.
    QCoreApplication::processEvents();
    // QRect::right is the last column inside, hence the + 1: on a screen 800 wide a window of 300
    // goes to 500 and ends at 799.
    window.move(screen.right() - window.frameGeometry().width() + 1, 10);
    const int emptyWidth = window.frameGeometry().width();
    cFile file;
    const QString wav = dir_.filePath("wide.wav");
    test::WriteAll(wav, test::MakeWav(2, 44100, 16, QByteArray(44100 * 4 * 3, '\0')));
    file.SetFullFileName(wav);
    ASSERT_EQ(file.Identify(), kNatureWav);
    ASSERT_TRUE(window.UpdateWindowWithObject(&file));
    QCoreApplication::processEvents();
    // If the window had not grown, the last check would hold without any correction, so this stops
    // the test first.
    ASSERT_GT(window.frameGeometry().width(), emptyWidth);
    EXPECT_LE(window.frameGeometry().right(), screen.right());
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

// The window shows what the job reports, and its Cancel button asks the job to stop.
TEST_F(AudioWindows, NormalizeWindowShowsProgressAndCancels) {
    frmNormalize window;
    // 16383 is half of full scale, so it reads as 50 %, and 20 * log10(0.5) is about -6.02, shown
    // as -6.0 dB. The -12000 keeps its sign.
    window.UpdateInfo(0, 42, 16383, 16383, -12000, 32766);
    EXPECT_EQ(window.ReadPercent()->text(), "42 %");
    EXPECT_EQ(window.PeakLabel(0)->text(), "50 %");
    EXPECT_EQ(window.PeakLabel(3)->text(), "-6.0 dB");
    EXPECT_EQ(window.PeakLabel(2)->text(), "-12000");
    // Cleared first, so that only the click can account for the flag being set.
    AppSettings.Runtime.StopNormalize = false;
    window.CancelButton()->click();
    EXPECT_TRUE(AppSettings.Runtime.StopNormalize);
    // The settings are shared by the whole process, so the request to stop must not reach a later
    // test.
    AppSettings.Runtime.StopNormalize = false;
}

// With the hidden flat-look setting the window's controls are flat from its load until its unload.
TEST_F(AudioWindows, NormalizeWindowTakesTheFlatLookWhileLoaded) {
    // Switched on before the window is built, because the look is taken on when it loads.
    AppSettings.General.UseFlatControls = true;
    // The count is compared with its value before the window, not with zero, so controls attached
    // elsewhere do not matter.
    const int before = AttachedFlatControls();
    {
        frmNormalize window;
        EXPECT_GT(AttachedFlatControls(), before);
        // Called inside the scope, so the count is checked while the window object still exists
        // and its destructor cannot have done the work.
        window.Unload();
        EXPECT_EQ(AttachedFlatControls(), before);
    }
    AppSettings.General.UseFlatControls = false;
}

}  // namespace
}  // namespace quorvel

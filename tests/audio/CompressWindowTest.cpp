// The compression window: it stays while a compression runs until Cancel, shows what the encoders report,
// and hands the slider's priority to the job.

#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QTest>

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "CompressFixture.h"

#include "audio/ui/CompressWindow.h"
#include "foundation/ExternalProcess.h"
#include "foundation/ui/TrayIcon.h"

namespace quorvel::compresstest {

namespace {

class CompressWindow : public CompressFixture {
public:
    // The window's controls come from the controls library, the one the program ships.
    static void Click(QWidget* button) {
        ASSERT_NE(button, nullptr);
        EXPECT_STREQ(button->metaObject()->className(), "CoolButton");
        QTest::mouseMove(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

TEST_F(CompressWindow, RefusesToCloseUntilCancelled) {
    FormCompress form;
    form.Load();
    form.show();
    EXPECT_TRUE(AppSettings.Runtime.CompressWindowOpen);
    EXPECT_TRUE(form.Running());
    form.close();
    EXPECT_TRUE(form.isVisible());
    Click(form.CancelButton());
    EXPECT_TRUE(AppSettings.Runtime.StopCompress);
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Running());
    EXPECT_FALSE(AppSettings.Runtime.CompressWindowOpen);
}

TEST_F(CompressWindow, ShowsVbrQualityThenTheAverageRate) {
    FormCompress form;
    form.Load();
    CompressProgress p;
    p.ProgressForm = &form;
    p.VBRQuality = 20;
    p.SampleRate = 44100;
    p.ChannelMode = 1;
    UpdateCompressProgress(p);
    EXPECT_EQ(form.Label(CompressLabel::BitRate)->text(), QStringLiteral("VBR 20"));
    EXPECT_EQ(form.Label(CompressLabel::Frequency)->text(), QStringLiteral("44,100 Hz"));
    // Ten seconds of CD audio made 160 kB: 128 kbit/s on average.
    p.Mode = 1;
    p.InputFormat = {1, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x10, 0xB1, 0x02, 0, 4, 0, 16, 0, 0, 0};
    p.SourceBytes = 1764000;
    p.EstimatedBytes = 160000;
    p.WrittenBytes = 80000;
    p.Percent = 50;
    p.Speed100 = 1234;
    UpdateCompressProgress(p);
    EXPECT_EQ(form.Label(CompressLabel::BitRate)->text(), QStringLiteral("128 Kb/s (VBR 20)"));
    EXPECT_EQ(form.Label(CompressLabel::Saved)->text(), QStringLiteral("80,000"));
    EXPECT_EQ(form.Label(CompressLabel::TimeX)->text(), QStringLiteral("12.34 X"));
    EXPECT_EQ(form.Progress()->value(), 50);
    EXPECT_FLOAT_EQ(CompressLastSpeed(), 12.34f);
}

// Everything works from the keyboard: Tab reaches Cancel, Hide and the slider, the arrows move the priority
// (down is lower), and Space presses a button.
TEST_F(CompressWindow, TheKeyboardWorksTheSliderAndTheButtons) {
    FormCompress form;
    form.Load();
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QWidget* slider = form.PrioritySlider();
    EXPECT_STREQ(slider->metaObject()->className(), "KorvaneSlider");
    EXPECT_EQ(slider->toolTip(), QStringLiteral("Compression Priority"));
    EXPECT_EQ(form.CancelButton()->nextInFocusChain(), form.HideButton());
    form.HideButton()->setFocus();
    QTest::keyClick(form.HideButton(), Qt::Key_Tab);
    ASSERT_TRUE(slider->hasFocus());
    QTest::keyClick(slider, Qt::Key_Down);
    QTest::keyClick(slider, Qt::Key_Down);
    EXPECT_EQ(AppSettings.Runtime.Priorities[2], 6);
    EXPECT_EQ(slider->toolTip(), QStringLiteral("Lower"));
    QTest::keyClick(slider, Qt::Key_Up);
    EXPECT_EQ(AppSettings.Runtime.Priorities[2], 5);
    // A press on the slider makes the job look at it ten times a second until it is let go.
    QTest::mousePress(slider, Qt::LeftButton);
    EXPECT_EQ(AppSettings.Runtime.PollInterval, 100);
    QTest::mouseRelease(slider, Qt::LeftButton);
    EXPECT_EQ(AppSettings.Runtime.PollInterval, 1000);

    form.CancelButton()->setFocus();
    QTest::keyClick(form.CancelButton(), Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([] { return AppSettings.Runtime.StopCompress; }));
    // Hide sends the program to the tray.
    form.HideButton()->setFocus();
    QTest::keyClick(form.HideButton(), Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([] { return AppSettings.Runtime.TrayMode == 1; }));
    SetTrayMode(0);
}

// With the program in the tray the tip shows the progress and the image steps 20, 21, 22, 23 and back to 20,
// for an in-process encoder and a command-line one alike.
TEST_F(CompressWindow, TheTrayTipFollowsTheProgress) {
    RuntimeState& rt = AppSettings.Runtime;
    rt.TrayMode = 1;
    rt.StatusTexts[1] = QStringLiteral("Compression");
    auto cycles = [this] {
        for (std::size_t i = 1; i < view_.Tray.size(); ++i) {
            const int was = view_.Tray[i - 1].first;
            EXPECT_EQ(view_.Tray[i].first, was == kTrayCompressLastImage ? kTrayCompressFirstImage : was + 1);
        }
        for (const auto& [image, tip] : view_.Tray) {
            EXPECT_GE(image, kTrayCompressFirstImage);
            EXPECT_LE(image, kTrayCompressLastImage);
        }
    };
    CompressProgress p;
    p.ProgressForm = &view_;
    p.Mode = 1;
    p.Percent = 40;
    rt.CurrentTrackNumber = 3;
    rt.CompressTargetName = QStringLiteral("song.mp3");
    for (int i = 0; i < 6; ++i) UpdateCompressProgress(p);
    ASSERT_EQ(view_.Tray.size(), 6u);
    cycles();
    EXPECT_EQ(view_.Tray[0].second, QStringLiteral("Compression 40% (T3) \"song.mp3\" "));

    AppSettings.Compression.LameDLL.BitRate = 128000;
    AppSettings.Compression.L3Enc.Path = BuildPath("libexec/quorvel/l3enc");
    AppSettings.Compression.L3Enc.BitRate = 128000;
    for (const char* encoder : {"LameDLL", "L3Enc"}) {
        SCOPED_TRACE(encoder);
        view_.Tray.clear();
        AppSettings.Compression.UsingSoftware = QLatin1String(encoder);
        ASSERT_TRUE(Compress(MakeSource(QStringLiteral("tray.wav"), 3.0)));
        ASSERT_FALSE(view_.Tray.empty());
        cycles();
        const QString& tip = view_.Tray.back().second;
        EXPECT_TRUE(tip.startsWith(QStringLiteral("Compression "))) << tip.toStdString();
        EXPECT_TRUE(tip.endsWith(QStringLiteral("% (T3) \"tray.mp3\" "))) << tip.toStdString();
    }
}

// The user of the window may not end a process that is not theirs; that is said, and the stop stays asked.
TEST_F(CompressWindow, CancelSaysWhenTheEncoderCannotBeEnded) {
    RuntimeState& rt = AppSettings.Runtime;
    std::shared_ptr<EncoderProcess> process;
    ExternalEncoderFiles files;
    ASSERT_TRUE(
        RunExternalEncoder(QStringLiteral("/bin/sleep"), {QStringLiteral("600")}, QString(), process, {}, files));
    rt.ExternalEncoderActive = true;
    rt.ExternalProcess = process;
    rt.ExternalProcessId = process->ProcessId();
    const bool root = geteuid() == 0;
    if (!root) {
        // Without the superuser's rights to give up, the process that is not ours is the system's first one;
        // the refusal means nothing is sent to it.
        if (kill(1, 0) == 0 || errno != EPERM) GTEST_SKIP() << "no process of another user to try";
        rt.ExternalProcessId = 1;
    }
    FormCompress form;
    form.Load();
    form.show();
    {
        // The superuser becomes an ordinary user for the click, keeping the right to come back.
        constexpr uid_t kNobody = 65534;
        if (root) {
            ASSERT_EQ(setresuid(kNobody, kNobody, 0), 0);
        }
        Click(form.CancelButton());
        if (root) {
            ASSERT_EQ(setresuid(0, 0, 0), 0);
        }
    }
    EXPECT_EQ(questions_.Messages, QStringList{QStringLiteral("Unable to terminate the process")});
    EXPECT_TRUE(rt.StopCompress);
    EXPECT_TRUE(process->Running());
    rt.ExternalProcess.reset();
    rt.ExternalEncoderActive = false;
    process->Terminate(0);
    EXPECT_FALSE(process->Running());
    form.close();
}

// A real encoding with the window: the labels fill in while the worker encodes and the window thread stays
// free, and the slider's lower priority reaches the worker without a complaint.
TEST_F(CompressWindow, ARealEncodingFillsTheWindow) {
    AppSettings.Compression.UsingSoftware = QStringLiteral("LameDLL");
    AppSettings.Compression.LameDLL.BitRate = 128000;
    AppSettings.Compression.LameDLL.Pan = QStringLiteral("Joint Stereo");
    AppSettings.Runtime.Priorities[2] = 6;
    FormCompress form;
    form.Load();
    form.show();
    WavFileInfo item;
    item.Path = MakeSource(QStringLiteral("live.wav"), 30.0);
    ASSERT_TRUE(RunCompressAudioItem(item, &form)) << questions_.Messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(questions_.Messages.isEmpty()) << questions_.Messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form.Label(CompressLabel::Channel)->text(), QStringLiteral("2 (Joint Stereo)"));
    EXPECT_EQ(form.Label(CompressLabel::CompressUsing)->text(), QStringLiteral("LameDLL"));
    EXPECT_EQ(form.Progress()->value(), 100);
    EXPECT_FALSE(AppSettings.Runtime.CompressWindowOpen);

    // The window as the user sees it, in both built-in languages, for whoever reviews its look.
    if (const QByteArray shots = qgetenv("QUORVEL_SCREENSHOT_DIR"); !shots.isEmpty()) {
        for (int base : {1000, 0}) {
            SetLanguageBase(base);
            AppSettings.Runtime.CompressWindowOpen = false;
            form.Load();
            QCoreApplication::processEvents();
            form.layout()->activate();
            form.adjustSize();
            form.grab().save(QString::fromUtf8(shots) +
                             (base ? QStringLiteral("/compress-en.png") : QStringLiteral("/compress-es.png")));
        }
        // A name as long as a music library's, in one piece: the window keeps its size and shows it whole.
        form.SetLabel(CompressLabel::Source,
                      QStringLiteral("/home/listener/Music/The_Longest_Band_Name_On_Record-Their_Very_Long_Album_"
                                     "Title_Deluxe_Edition/03-A_Song_Whose_Title_Goes_On_And_On.wav"));
        QCoreApplication::processEvents();
        form.layout()->activate();
        form.adjustSize();
        form.grab().save(QString::fromUtf8(shots) + QStringLiteral("/compress-long-name.png"));
    }
}

// A command-line encoder's figures arrive after the window came up with "??????": each is shown whole.
TEST_F(CompressWindow, ACommandLineEncodingShowsItsFiguresWhole) {
    AppSettings.Compression.UsingSoftware = QStringLiteral("L3Enc");
    AppSettings.Compression.L3Enc.Path = BuildPath("libexec/quorvel/l3enc");
    AppSettings.Compression.L3Enc.BitRate = 128000;
    FormCompress form;
    form.Load();
    form.show();
    WavFileInfo item;
    item.Path = MakeSource(QStringLiteral("outside.wav"), 3.0);
    ASSERT_TRUE(RunCompressAudioItem(item, &form)) << questions_.Messages.join(QLatin1Char('|')).toStdString();
    QCoreApplication::processEvents();
    for (const CompressLabel figure : {CompressLabel::BitRate, CompressLabel::Frequency, CompressLabel::Channel,
                                       CompressLabel::SourceSize, CompressLabel::TargetSize, CompressLabel::Saved}) {
        const QLabel* label = form.Label(figure);
        EXPECT_FALSE(label->text().isEmpty());
        EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()))
            << label->objectName().toStdString() << " " << label->text().toStdString();
    }
}

// A quiet source is first brought to the target level, with the normalisation window over this one.
TEST_F(CompressWindow, NormalisesTheSourceFirst) {
    AppSettings.Compression.UsingSoftware = QStringLiteral("LameDLL");
    AppSettings.Compression.LameDLL.BitRate = 128000;
    AppSettings.Compression.DeleteAfterCompression = false;
    AppSettings.DSP = {false, false, false, true, 90, 95, 60};
    FormCompress form;
    form.Load();
    WavFileInfo item;
    item.Path = MakeSource(QStringLiteral("quiet.wav"), 2.0);  // its peak is half of full scale
    ASSERT_TRUE(RunCompressAudioItem(item, &form)) << questions_.Messages.join(QLatin1Char('|')).toStdString();
    TagInfo tag;
    ASSERT_TRUE(ReadAttachInfo(item.Path, tag));
    EXPECT_NEAR(100.0 * tag.PeakValue / 32766, 90.0, 1.0);
    EXPECT_TRUE(QFile::exists(Out() + QStringLiteral("/quiet.mp3")));
}

}  // namespace

}  // namespace quorvel::compresstest

// The compression window: it stays while a compression runs until Cancel, shows what the encoders report,
// and hands the slider's priority to the job.

#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

#include "CompressFixture.h"

#include "audio/ui/CompressWindow.h"

namespace quorvel::compresstest {

namespace {

class CompressWindow : public CompressFixture {};

TEST_F(CompressWindow, RefusesToCloseUntilCancelled) {
    FormCompress form;
    form.Load();
    form.show();
    EXPECT_TRUE(AppSettings.Runtime.CompressWindowOpen);
    EXPECT_TRUE(form.Running());
    form.close();
    EXPECT_TRUE(form.isVisible());
    form.CancelButton()->click();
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

TEST_F(CompressWindow, TheSliderSetsTheCompressionPriority) {
    FormCompress form;
    form.Load();
    form.PrioritySlider()->setValue(6);
    EXPECT_EQ(AppSettings.Runtime.Priorities[2], 6);
    EXPECT_EQ(form.PrioritySlider()->toolTip(), QStringLiteral("Lower"));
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

// quorvel-compress-job ENCODER SOURCE FOLDER: one whole compression job as the pool runs it, with the
// encoders' settings of the benchmarks (128 kbit/s constant MP3, AAC and WMA, Vorbis quality 4) and the
// command-line encoders of the build. Exits 0 when the output is in place.

#include <QCoreApplication>

#include "audio/compress/CompressDriver.h"
#include "audio/encoders/CapabilityTable.h"
#include "foundation/ProgramSettings.h"
#include "foundation/Texts.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) return 2;
    using namespace quorvel;
    SetLanguageBase(1000);
    InitBitrateTable();
    CompressionSettings& c = AppSettings.Compression;
    c.UsingSoftware = QString::fromUtf8(argv[1]);
    c.DestinationPath = QString::fromUtf8(argv[3]);
    c.LameDLL.BitRate = 128000;
    c.LameDLL.Pan = QStringLiteral("Joint Stereo");
    c.VorbisDLL.VBRLevel = 4;
    c.VorbisDLL.Pan = QStringLiteral("Stereo");
    c.MSAudio.BitRate = 128000;
    c.MSAudio.Sampling = 44100;
    c.MSAudio.Pan = QStringLiteral("Stereo");
    const QString programs = QCoreApplication::applicationDirPath() + QStringLiteral("/../libexec/quorvel/");
    c.L3Enc.Path = programs + QStringLiteral("l3enc");
    c.L3Enc.BitRate = 128000;
    c.MP3Enc.Path = programs + QStringLiteral("mp3enc");
    c.MP3Enc.BitRate = 128000;
    c.PsytelMP4 = {programs + QStringLiteral("mp4"), 128000, 0, QStringLiteral("AAC raw"), false};
    AppSettings.Runtime.Priorities = {4, 4, 4, 4, 4};
    WavFileInfo item;
    item.Path = QString::fromUtf8(argv[2]);
    return CompressAudioItem(nullptr, item) ? 0 : 1;
}

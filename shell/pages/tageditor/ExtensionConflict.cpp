/*
 * Settles a mismatch between a file's extension and its content by asking first and then either
 * renaming or unwrapping. FixFileExtension makes the choice and reports failures to the user;
 * ConvertWaveMP3ToMP3 does the unwrapping, copying block by block into an AtomicFile for the same
 * path. The file object supplies the content's extension, the wave format code and the position of
 * the audio data.
 */
#include "shell/pages/tageditor/ExtensionConflict.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>

#include "audio/files/AudioFile.h"
#include "audio/files/WavFile.h"
#include "foundation/FileChecks.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "foundation/SettingsStore.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "foundation/ui/MainWindowUi.h"
#include "foundation/ui/frmNotify.h"
#include "os/AtomicFile.h"

namespace quorvel {

namespace {

constexpr int kCopyBlock = 65536;
constexpr int kTextFailed = 1070;
constexpr int kTextNameExists = 1533;
constexpr int kTextConflictTitle = 1343;
// The wave format codes of MPEG audio: layers 1 and 2, and layer 3.
constexpr int kWaveFormatMpeg = 0x50;
constexpr int kWaveFormatMpegLayer3 = 0x55;

// The cast gives null when the file's current object is not a WAV file, which then counts as no
// MPEG audio.
bool HoldsMpegAudio(const cFile& file) {
    const auto* wav = dynamic_cast<const cFileWAV*>(file.CurrentObject());
    return wav && (wav->FormatCode() == kWaveFormatMpeg || wav->FormatCode() == kWaveFormatMpegLayer3);
}

// The -1 for anything but a WAV file becomes a negative offset in ConvertWaveMP3ToMP3, which
// refuses it.
qint64 DataStartOf(const cFile& file) {
    const auto* wav = dynamic_cast<const cFileWAV*>(file.CurrentObject());
    return wav ? wav->DATAStart() : -1;
}

}  // namespace

bool ConvertWaveMP3ToMP3(const QString& path, qint64 dataStart) {
    QWidget* window = MainWindowWidget();
    // The copy loop below processes events, so the main window is disabled to keep the user from
    // starting something else on the file meanwhile.
    if (window) window->setEnabled(false);
    frmNotify box;
    PrepareNotifyForm(box);
    box.ActiveBox(QString::fromUtf8(kProgramTitle), QStringLiteral("Converting file to MP3"), 0, true, 0);
    box.SetSoftLoad(true);
    QFile source(path);
    AtomicFile target(QFile::encodeName(path).toStdString());
    // Positions in the file's layout count from 1.
    const qint64 offset = dataStart - 1;
    // A data start of 45 means offset 44. The target is opened last, so an unreadable source
    // creates no temporary file.
    bool ok = offset >= 0 && source.open(QIODevice::ReadOnly) && source.seek(offset) && target.Open();
    if (ok) {
        const qint64 total = source.size() - offset;
        box.ProgressBar()->setRange(0, 1000);
        qint64 copied = 0;
        QByteArray block;
        while (ok && copied < total) {
            block = source.read(std::min<qint64>(kCopyBlock, total - copied));
            // An empty read before the total is reached counts as a failure, which also keeps the
            // loop from running forever.
            ok = !block.isEmpty() && target.Write(block.constData(), static_cast<std::size_t>(block.size()));
            copied += block.size();
            // Progress is in thousandths: 200000 bytes take four blocks and show 327, 655, 983 and
            // 1000. The 64-bit product keeps large files from overflowing.
            box.ProgressBar()->setValue(static_cast<int>(copied * 1000 / std::max<qint64>(1, total)));
            QCoreApplication::processEvents();
        }
        // Commit puts the target in place of this same path, so the source is closed first; an
        // open handle can block that on Windows.
        source.close();
        ok = ok && target.Commit();
    }
    if (!ok) target.Discard();
    box.Unload();
    if (window) window->setEnabled(true);
    if (!ok) LogWrite(kLogTag, QStringLiteral("Unable to convert \"%1\" to MP3.").arg(path), 2);
    return ok;
}

QString FixFileExtension(const cFile& file) {
    const QString title = GetText(kTextConflictTitle);
    const QFileInfo info(file.FullFileName());
    const QString extension = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString& right = file.RightExtension();
    UserQuestions& questions = CurrentUserQuestions();
    const QString question =
        FormatText(1341, info.fileName(), extension, right) + QStringLiteral("\n\n") + GetText(1342);
    if (questions.Ask(title, question, Buttons::YesNo, MessageIcon::Question) != Answer::Yes) return {};

    // A WAV file that only wraps MPEG audio under an MPEG name can be unwrapped instead of renamed.
    if (right.compare(u".wav", Qt::CaseInsensitive) == 0 && extension.startsWith(u".mp", Qt::CaseInsensitive) &&
        HoldsMpegAudio(file) &&
        questions.Ask(title, GetText(1346), Buttons::YesNo, MessageIcon::Question) == Answer::Yes) {
        if (ConvertWaveMP3ToMP3(file.FullFileName(), DataStartOf(file))) return info.fileName();
        questions.ShowMessage(QString::fromUtf8(kProgramTitle), GetText(kTextFailed), MessageIcon::Error);
        return {};
    }
    // Only the last suffix is exchanged: "live.set.mp3" with ".wav" as the right extension becomes
    // "live.set.wav", and "song" becomes "song.wav".
    const QString name = info.completeBaseName() + right;
    const QString target = JoinPath(info.absolutePath(), name);
    // Checked before renaming so that another file of that name is kept and the user learns the
    // reason.
    if (QFileInfo::exists(target)) {
        questions.ShowMessage(QString::fromUtf8(kProgramTitle), GetText(kTextNameExists), MessageIcon::Error);
        return {};
    }
    if (!RenameFile(file.FullFileName(), target)) {
        questions.ShowMessage(QString::fromUtf8(kProgramTitle), GetText(kTextFailed), MessageIcon::Error);
        return {};
    }
    return name;
}

}  // namespace quorvel

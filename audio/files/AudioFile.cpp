/*
 * Holds a file name and finds out from the content what kind of file it is. Identify reads both
 * ends of the file once and offers them to the WAV, Ogg Vorbis and MP3 objects in turn; the first
 * to accept becomes the current object and supplies the fitting extension. The path parts are
 * split on first use and kept until the name changes.
 */
#include "audio/files/AudioFile.h"

#include <QFile>

#include "audio/files/FileAccess.h"
#include "audio/files/Mp3File.h"
#include "audio/files/OggVorbisFile.h"
#include "audio/files/WavFile.h"
#include "foundation/FileChecks.h"

namespace quorvel {

namespace {
constexpr std::int64_t kMinIdentifyBytes = 3;
}

// Only the name and the cached parts change; size and current object still describe the previous
// file until Identify runs.
void cFile::SetFullFileName(const QString& name) {
    fullFileName_ = name;
    haveParts_ = false;
}

const PathParts& cFile::Parts() const {
    if (!haveParts_) {
        parts_ = SplitPath(fullFileName_);
        haveParts_ = true;
    }
    return parts_;
}

QString cFile::FullPath() const { return Parts().Drive + Parts().Path + QStringLiteral("/"); }

bool cFile::Delete(bool sendToRecycleBin) {
    bool done;
    // A reported move to the trash counts only if the file is really gone from its old place.
    if (sendToRecycleBin)
        done = QFile::moveToTrash(fullFileName_) && !QFile::exists(fullFileName_);
    else
        done = DeleteFileChecked(fullFileName_);
    if (done) {
        SetFullFileName(QString());
        fileSize_ = 0;
        current_.reset();
        rightExtension_.clear();
    }
    return done;
}

FileNature cFile::Identify() {
    // Cleared first, so a failure on the way never leaves the result of an earlier file behind.
    current_.reset();
    rightExtension_.clear();
    AudioFileHandle file;
    // Identifying only reads; a file we may not write is still shown.
    if (!file.Open(fullFileName_, AudioFileHandle::Mode::Read)) return kNatureByExtension;
    fileSize_ = file.Size();
    if (fileSize_ < kMinIdentifyBytes) return kNatureByExtension;
    std::vector<std::uint8_t> first(kIdentifyBytes, 0);
    std::vector<std::uint8_t> last(kIdentifyBytes, 0);
    const auto head = file.ReadUpTo(0, kIdentifyBytes);
    // Below kIdentifyBytes the start is held at 0, so for a 20000-byte file head and tail are the
    // same bytes.
    const auto tail = file.ReadUpTo(std::max<std::int64_t>(0, fileSize_ - kIdentifyBytes), kIdentifyBytes);
    file.Close();
    std::copy(head.begin(), head.end(), first.begin());
    std::copy(tail.begin(), tail.end(), last.begin());
    // A short file is offered only what it has, so the zero padding is never taken for content.
    const std::span<const std::uint8_t> firstBytes(first.data(), head.size());
    const std::span<const std::uint8_t> lastBytes(last.data(), tail.size());

    auto wav = std::make_unique<cFileWAV>();
    wav->SetFileName(fullFileName_);
    if (wav->IsWAV(firstBytes, lastBytes)) {
        rightExtension_ = wav->RightExtension();
        current_ = std::move(wav);
        return kNatureWav;
    }
    auto ogg = std::make_unique<cFileOggVorbis>();
    ogg->SetFileName(fullFileName_);
    if (ogg->IsOggVorbis(firstBytes, lastBytes)) {
        rightExtension_ = ogg->RightExtension();
        current_ = std::move(ogg);
        return kNatureOgg;
    }
    // MP3 comes last: its test searches for a frame anywhere in the bytes, while the others have
    // been offered them before.
    auto mp3 = std::make_unique<cFileMP3>();
    mp3->SetFileName(fullFileName_);
    if (mp3->IsMP3(firstBytes, lastBytes)) {
        rightExtension_ = mp3->RightExtension();
        current_ = std::move(mp3);
        return kNatureMpeg;
    }
    return kNatureByExtension;
}

}  // namespace quorvel

/*
 * Converts an audio pool to the bytes of the queue file and back, and moves those bytes to and
 * from disk. Saving encodes the whole pool in memory before the file is opened. Loading reads the
 * whole file, decodes it into a separate pool and hands that over only on success. The format
 * carries no field names, so WriteItem and ReadItem have to agree on order and width. A file that
 * was read but does not decode is renamed out of the way, while one that cannot be read stays in
 * place.
 */
#include "cd/pool/AudioQueueFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "audio/text/AnsiText.h"
#include "cd/pool/QueueJournal.h"
#include "foundation/FileChecks.h"
#include "foundation/Log.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "os/AtomicFile.h"
#include "os/ByteReader.h"

namespace quorvel {

namespace {

constexpr char kHeaderText[] = "Quorvel! AudioQueue file version: ";
constexpr std::uint8_t kHeaderEnd = 0x1A;
// The fewest bytes an item can take (every text empty): the count may never promise more items than that.
constexpr std::size_t kMinItemBytes =
    2 + 4 + 6 * 2 + 4 + 2 + 3 * 4 + 4 + 4 + 4 * 4 + 4 + 2 * 2 + 2 + 2 + 4 * 3 + 2 * 2 + 4 * 2 + 2;
// A queue file larger than this is no queue file of ours.
constexpr qint64 kMaxQueueFileBytes = 256LL * 1024 * 1024;
// The largest length the 16-bit field in front of a text can state.
constexpr std::size_t kMaxTextBytes = 0xFFFF;
constexpr int kTextQueueUnreadable = 1580;

// Encodes the prefix to measure it, since a prefix may be stored in a different form from the
// whole text.
std::size_t StoredSize(const QString& text, qsizetype length) {
    return static_cast<std::size_t>(EncodeStoredText(text.left(length)).size());
}

// The longest start of `text` whose stored form fits a text field, ending on a character boundary. The stored
// size grows with the length (a start that fits Windows-1252 takes a byte a character, UTF-8 at least that),
// so the length is searched for.
QString FittingPrefix(const QString& text) {
    // Throughout the search, fits is a length that fits and tooLong one that does not. The second
    // holds at the start because Writer::Text comes here only with an oversized text. For 100000
    // plain letters the first middle, 50000, fits, the next, 75000, does not, and the search ends
    // with 65535 and 65536.
    qsizetype fits = 0;
    qsizetype tooLong = text.size();
    while (tooLong - fits > 1) {
        const qsizetype middle = fits + (tooLong - fits) / 2;
        if (StoredSize(text, middle) <= kMaxTextBytes)
            fits = middle;
        else
            tooLong = middle;
    }
    // The length found may fall inside a surrogate pair or between a letter and its combining
    // accent, so it moves back to the nearest boundary. When there is none the finder returns -1,
    // which becomes 0.
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    boundaries.setPosition(fits);
    if (!boundaries.isAtBoundary()) fits = std::max<qsizetype>(0, boundaries.toPreviousBoundary());
    return text.left(fits);
}

class Writer {
public:
    void U16(std::uint16_t v) {
        std::uint8_t b[2];
        PutU16LE(b, v);
        bytes.insert(bytes.end(), b, b + 2);
    }
    void U32(std::uint32_t v) {
        std::uint8_t b[4];
        PutU32LE(b, v);
        bytes.insert(bytes.end(), b, b + 4);
    }
    void U8(std::uint8_t v) { bytes.push_back(v); }
    // A flag takes two bytes. ReadItem accepts any nonzero value as true, not just the 0xFFFF
    // written here.
    void Bool(bool v) { U16(v ? 0xFFFF : 0); }
    void Text(const QString& text) {
        QByteArray t = EncodeStoredText(text);
        // A text is cut between characters rather than made to lie about its length.
        if (static_cast<std::size_t>(t.size()) > kMaxTextBytes) t = EncodeStoredText(FittingPrefix(text));
        // The cast loses nothing, because a longer text has been cut by now.
        U16(static_cast<std::uint16_t>(t.size()));
        bytes.insert(bytes.end(), t.begin(), t.end());
    }
    std::vector<std::uint8_t> bytes;
};

// A length that runs past the end is not handled here. DecodeAudioQueue asks the reader once the
// whole item has been read.
QString Text(ByteReader& r) {
    const std::uint16_t length = r.U16LE();
    return DecodeStoredText(r.Bytes(length));
}

// The order of these calls is the file format. A field added, moved or widened needs the same
// change in ReadItem and kMinItemBytes, and a new kAudioQueueVersion so that older files are not
// misread.
void WriteItem(Writer& w, const AudioPoolItem& item) {
    w.Bool(item.Checked);
    // Signed numbers go out with their bits unchanged: -1 is stored as four 0xFF bytes, and S32LE
    // turns them back into -1.
    w.U32(static_cast<std::uint32_t>(item.FailCount));
    const TagInfo& t = item.TagInfo;
    for (const QString* s : {&t.SongTitle, &t.Artist, &t.AlbumTitle, &t.Year, &t.Comment, &t.Genre}) w.Text(*s);
    w.U32(static_cast<std::uint32_t>(t.TrackNumber));
    w.Text(t.AlbumArtist);
    w.U32(static_cast<std::uint32_t>(t.PeakValue));
    w.U32(static_cast<std::uint32_t>(t.Reserved));
    w.U32(static_cast<std::uint32_t>(t.SourceTotalTracks));
    w.U32(static_cast<std::uint32_t>(item.Kind));
    w.U32(static_cast<std::uint32_t>(item.Reserved));
    const TrackInfo& k = item.TrackInfo;
    for (std::int32_t v : {k.Drive, k.TrackNumber, k.StartLBA, k.Length}) w.U32(static_cast<std::uint32_t>(v));
    w.U16(k.StartMSF.Minutes);
    w.U8(k.StartMSF.Seconds);
    w.U8(k.StartMSF.Frames);
    w.Text(k.CDPlayerId);
    w.Text(k.CDDBId);
    w.Bool(k.DiscMissing);
    const WavFileInfo& f = item.WavFileInfo;
    w.Text(f.Path);
    w.U32(static_cast<std::uint32_t>(f.DurationMs));
    w.U32(static_cast<std::uint32_t>(f.FileSize));
    w.U32(static_cast<std::uint32_t>(f.DataSize));
    w.U16(static_cast<std::uint16_t>(f.FormatTag));
    w.U16(static_cast<std::uint16_t>(f.Channels));
    w.U32(static_cast<std::uint32_t>(f.SampleRate));
    w.U32(static_cast<std::uint32_t>(f.BytesPerSecond));
    w.U16(static_cast<std::uint16_t>(f.BlockAlign));
}

// Does no checking of its own. The item means something only if the reader is still Ok()
// afterwards, and the caller must also test Kind.
AudioPoolItem ReadItem(ByteReader& r) {
    AudioPoolItem item;
    item.Checked = r.U16LE() != 0;
    item.FailCount = r.S32LE();
    TagInfo& t = item.TagInfo;
    for (QString* s : {&t.SongTitle, &t.Artist, &t.AlbumTitle, &t.Year, &t.Comment, &t.Genre}) *s = Text(r);
    t.TrackNumber = r.S32LE();
    t.AlbumArtist = Text(r);
    t.PeakValue = r.S32LE();
    t.Reserved = r.S32LE();
    t.SourceTotalTracks = r.S32LE();
    item.Kind = r.S32LE();
    item.Reserved = r.S32LE();
    TrackInfo& k = item.TrackInfo;
    for (std::int32_t* v : {&k.Drive, &k.TrackNumber, &k.StartLBA, &k.Length}) *v = r.S32LE();
    k.StartMSF.Minutes = r.U16LE();
    k.StartMSF.Seconds = r.U8();
    k.StartMSF.Frames = r.U8();
    k.CDPlayerId = Text(r);
    k.CDDBId = Text(r);
    k.DiscMissing = r.U16LE() != 0;
    WavFileInfo& f = item.WavFileInfo;
    f.Path = Text(r);
    f.DurationMs = r.S32LE();
    // Read unsigned, because a size of 2 GiB or more has its top bit set and would come out
    // negative from a signed read.
    f.FileSize = r.U32LE();
    f.DataSize = r.U32LE();
    f.FormatTag = r.S16LE();
    f.Channels = r.S16LE();
    f.SampleRate = r.S32LE();
    f.BytesPerSecond = r.S32LE();
    f.BlockAlign = r.S16LE();
    return item;
}

// Moves the file away so that the next save under the queue's name does not overwrite it. A failed
// rename is only logged and does not change what LoadAudioQueue returns.
void SetAside(const QString& path) {
    const QString bad = path + QLatin1String(kAudioQueueBadSuffix);
    if (!RenameFile(path, bad, true))
        LogWrite(kLogProgram, QStringLiteral("FAIL to set the audio queue file aside as ") + bad, 1);
    else
        LogWrite(kLogProgram, QStringLiteral("Audio queue file set aside as ") + bad, 2);
}

}  // namespace

std::vector<std::uint8_t> AudioQueueHeader() {
    // Starts as all spaces, which fill whatever the text leaves free. The 34 characters of
    // kHeaderText and the version as 00118 take the first 39 bytes, the end byte sits at index 39,
    // and 216 spaces follow.
    std::vector<std::uint8_t> header(kAudioQueueHeaderSize, ' ');
    const QByteArray text =
        QByteArray(kHeaderText) + QString::number(kAudioQueueVersion).rightJustified(5, '0').toLatin1();
    std::copy(text.begin(), text.end(), header.begin());
    header[static_cast<std::size_t>(text.size())] = kHeaderEnd;
    return header;
}

std::vector<std::uint8_t> EncodeAudioQueue(const AudioPool& pool) {
    Writer w;
    w.bytes = AudioQueueHeader();
    w.U32(static_cast<std::uint32_t>(pool.Count()));
    for (const AudioPoolItem& item : pool.Items) WriteItem(w, item);
    // The move is needed because bytes is a member of a local object, and a plain return would
    // copy the whole buffer.
    return std::move(w.bytes);
}

QueueDecode DecodeAudioQueue(std::span<const std::uint8_t> bytes, AudioPool& pool) {
    pool.Items.clear();
    ByteReader r(bytes);
    const auto header = r.Bytes(kAudioQueueHeaderSize);
    const auto expected = AudioQueueHeader();
    // The full 256 bytes are compared, so a single different version digit, a foreign file and a
    // file shorter than the header all give OtherVersion.
    if (!r.Ok() || !std::equal(header.begin(), header.end(), expected.begin())) return QueueDecode::OtherVersion;
    const std::int32_t count = r.S32LE();
    // Checked before the reserve below, so a garbled count cannot ask for an enormous allocation.
    // An item takes at least 98 bytes: with 980 left, a count of 10 passes and 11 is Damaged.
    if (!r.Ok() || count < 0 || static_cast<std::size_t>(count) > r.Remaining() / kMinItemBytes)
        return QueueDecode::Damaged;
    AudioPool loaded;
    loaded.Items.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        AudioPoolItem item = ReadItem(r);
        // Tested after each item, so a truncated file ends the loop at the first item that runs
        // short.
        if (!r.Ok() || (item.Kind != kPoolCompressFile && item.Kind != kPoolRipTrack)) return QueueDecode::Damaged;
        loaded.Items.push_back(std::move(item));
    }
    // Leftover bytes mean the count and the content disagree, so even items that read well are not
    // handed over.
    if (!r.AtEnd()) return QueueDecode::Damaged;
    pool.Items = std::move(loaded.Items);
    return QueueDecode::Loaded;
}

int SaveAudioQueue(const AudioPool& pool, const QString& path) {
    const std::vector<std::uint8_t> bytes = EncodeAudioQueue(pool);
    AtomicFile file(QFile::encodeName(path).toStdString());
    // Commit comes last and runs only when every byte was written, so a partial write does not
    // replace the old file.
    if (file.Open() && file.Write(bytes.data(), bytes.size()) && file.Commit()) return 0;
    // Falls back to EIO when the file reports no error, because returning 0 would tell the caller
    // that the queue was saved.
    const int error = file.Error() ? file.Error() : EIO;
    file.Discard();
    LogWrite(kLogProgram,
             QStringLiteral("FAIL to write the audio queue file ") + path + QStringLiteral(": ") +
                 QString::fromLocal8Bit(std::strerror(error)),
             1);
    return error;
}

int LoadAudioQueue(AudioPool& pool, const QString& path) {
    pool.Items.clear();
    QFile file;
    // A pipe or device in the queue's place is never waited on; like a file this run cannot read, it is left
    // as it is.
    if (!OpenRegularFile(file, path)) {
        // No queue file is an ordinary case, so it gets no message.
        if (!QFileInfo::exists(path)) return ENOENT;
        // Jobs this run cannot read are still jobs: the file stays as it is, and the user is told.
        CurrentUserQuestions().ShowMessage(QString(), FormatText(kTextQueueUnreadable, path), MessageIcon::Error);
        return EACCES;
    }
    // Tested before readAll, which would otherwise pull the whole file into memory.
    if (file.size() > kMaxQueueFileBytes) {
        file.close();
        CurrentUserQuestions().ShowMessage(QString(), FormatText(1325), MessageIcon::Error);
        SetAside(path);
        return kQueueDamaged;
    }
    const QByteArray data = file.readAll();
    // readAll returns whatever it got even when it fails, and close() can reset the error, so the
    // state is taken in between. Without it, a read cut short would pass for a damaged file and be
    // set aside.
    const bool readOk = file.error() == QFileDevice::NoError;
    file.close();
    if (!readOk) {
        CurrentUserQuestions().ShowMessage(QString(), FormatText(kTextQueueUnreadable, path), MessageIcon::Error);
        return EIO;
    }
    AudioPool loaded;
    const QueueDecode result = DecodeAudioQueue(
        {reinterpret_cast<const std::uint8_t*>(data.constData()), static_cast<std::size_t>(data.size())}, loaded);
    if (result != QueueDecode::Loaded) {
        CurrentUserQuestions().ShowMessage(QString(), FormatText(result == QueueDecode::OtherVersion ? 1324 : 1325),
                                           MessageIcon::Error);
        SetAside(path);
        return result == QueueDecode::OtherVersion ? kQueueOtherVersion : kQueueDamaged;
    }
    pool.Items = std::move(loaded.Items);
    // The items were put in directly and not through the pool operations, so the notice those
    // would have given is sent here.
    NotifyAudioPoolChanged(pool);
    return 0;
}

}  // namespace quorvel

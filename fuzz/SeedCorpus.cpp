// Writes the seed corpus of every harness into the folder given: a few small, sound inputs of each kind,
// made with the suite's own writers where it has them, so that the fuzzers start from files the readers
// accept and mutate from there. Usage: QuorvelFuzzSeeds FOLDER

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "DiscImage.h"
#include "audio/id3v1/Id3v1Record.h"
#include "audio/lyrics3/Lyrics3Block.h"
#include "audio/wav/WavExtendedInfo.h"
#include "cd/autocddb/AutoCddbFile.h"
#include "cd/pool/AudioQueueFile.h"
#include "os/ByteReader.h"

namespace quorvel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Set by Write and CdTextAnswer and never cleared: a seed that fails does not stop the ones after
// it, but main then exits with 1.
bool failed = false;

void Write(const QString& folder, const QString& name, const QByteArray& bytes) {
    QFile file(folder + QLatin1Char('/') + name);
    // mkpath stands first because open does not create missing folders, and flush stands last
    // because QFile buffers: a full disk may not show until the bytes are pushed out.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        failed = true;
        return;
    }
    file.close();
    // Closing can fail as well and returns nothing, so the file's error state is the only sign of
    // it.
    if (file.error() != QFileDevice::NoError) failed = true;
}

void Write(const QString& folder, const QString& name, const Bytes& bytes) {
    Write(folder, name, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
}

// `bytes` must not be `to` itself: inserting a vector's own range into it is undefined.
void Append(Bytes& to, const Bytes& bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }
void AppendText(Bytes& to, std::string_view text) { to.insert(to.end(), text.begin(), text.end()); }
// RIFF and Ogg store numbers low byte first, so this and the four-byte form fix the order whatever
// the host: 44100 becomes 44 AC 00 00 in four bytes.
void AppendU16LE(Bytes& to, std::uint16_t v) {
    std::uint8_t b[2];
    PutU16LE(b, v);
    to.insert(to.end(), b, b + 2);
}
void AppendU32LE(Bytes& to, std::uint32_t v) {
    std::uint8_t b[4];
    PutU32LE(b, v);
    to.insert(to.end(), b, b + 4);
}

// A 16-bit stereo PCM file of a few samples, with tag pairs after its RIFF data.
Bytes WavWithPairs() {
    constexpr std::uint32_t kDataBytes = 64;
    Bytes wav;
    AppendText(wav, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk, 8 for the
    // data header and 64 of samples give 100. The pairs appended below are not counted.
    AppendU32LE(wav, 36 + kDataBytes);
    AppendText(wav, "WAVEfmt ");
    AppendU32LE(wav, 16);
    AppendU16LE(wav, 1);
    AppendU16LE(wav, 2);
    AppendU32LE(wav, 44100);
    // Follows from the format: two channels of two bytes make 4 bytes a frame, the block size
    // written next, so the 64 data bytes are 16 frames.
    AppendU32LE(wav, 44100 * 4);
    AppendU16LE(wav, 4);
    AppendU16LE(wav, 16);
    AppendText(wav, "data");
    AppendU32LE(wav, kDataBytes);
    for (std::uint32_t i = 0; i < kDataBytes; ++i) wav.push_back(static_cast<std::uint8_t>(i * 7));
    // The size is taken before Append grows the vector, so the builder gets 108, that is 44 header
    // bytes and 64 of samples: the offset at which its block will start.
    Append(wav, BuildWavExtendedInfo({{"VERSION", "1"}, {"SONG", "Song"}, {"ARTIST", "Artist"}},
                                     static_cast<std::int64_t>(wav.size())));
    return wav;
}

// Three MPEG-1 layer III frames (128 kbit/s, 44.1 kHz), a Lyrics3 block and an ID3v1.1 record.
Bytes Mp3WithTags() {
    constexpr std::size_t kFrameBytes = 417;
    Bytes mp3;
    for (int frame = 0; frame < 3; ++frame) {
        Bytes f(kFrameBytes, 0);
        // The header must agree with kFrameBytes, or the next sync word is not where a reader
        // looks for it: 144 * 128000 / 44100 is 417.96, and without the padding bit the frame is
        // 417 bytes.
        f[0] = 0xFF;
        f[1] = 0xFB;
        f[2] = 0x90;
        f[3] = 0x64;
        // The Xing header follows the 4 header bytes and the 32 bytes of side information of a
        // stereo MPEG-1 frame, hence 36. The length is given because the text contains zero bytes;
        // its last four bytes are the frame count, 3, as in the loop.
        if (frame == 0) std::copy_n("Xing\0\0\0\x0F\0\0\0\x03", 12, f.begin() + 36);
        Append(mp3, f);
    }
    // At 37 characters it is too long for an ID3v1 title. The Lyrics3 builder gets it whole, while
    // the record below gets it cut to kId3v1TextSize.
    const QString longTitle = QStringLiteral("A title longer than thirty characters");
    const QByteArray lyrics =
        BuildLyrics3Block(QByteArray("IND00003110"), QStringLiteral("Artist"), QStringLiteral("Album"), longTitle);
    mp3.insert(mp3.end(), lyrics.begin(), lyrics.end());
    Id3v1Fields fields;
    fields.Title = longTitle.left(kId3v1TextSize);
    fields.Artist = QStringLiteral("Artist");
    fields.Album = QStringLiteral("Album");
    fields.Year = 2026;
    fields.Track = 3;
    fields.Genre = 17;
    // Must be appended last: readers look for an ID3v1 record in the final 128 bytes of the file,
    // and for a Lyrics3 block just before it.
    const Id3v1Bytes record = BuildId3v1(fields, false);
    mp3.insert(mp3.end(), record.begin(), record.end());
    return mp3;
}

// One Ogg page holding the given packets, each under 255 bytes. Our reader does not check page CRCs.
Bytes OggPage(std::uint8_t flags, std::uint32_t sequence, const std::vector<Bytes>& packets) {
    Bytes page;
    AppendText(page, "OggS");
    page.push_back(0);
    page.push_back(flags);
    for (int i = 0; i < 8; ++i) page.push_back(0);
    AppendU32LE(page, 0x51554F52);
    AppendU32LE(page, sequence);
    AppendU32LE(page, 0);
    // The segment table has one entry for each packet. An entry below 255 ends its packet, which
    // is why longer packets cannot be passed in; the count is a single byte too, so a page takes
    // at most 255 packets.
    page.push_back(static_cast<std::uint8_t>(packets.size()));
    for (const Bytes& packet : packets) page.push_back(static_cast<std::uint8_t>(packet.size()));
    for (const Bytes& packet : packets) Append(page, packet);
    return page;
}

// Packs the three Vorbis headers, told apart by their first byte (1, 3, 5). The setup header is
// only its 7-byte signature and the last page holds 16 zero bytes, so the file serves for reading
// tags, not for decoding.
Bytes OggVorbis() {
    Bytes id{1};
    AppendText(id, "vorbis");
    AppendU32LE(id, 0);
    id.push_back(2);
    AppendU32LE(id, 44100);
    AppendU32LE(id, 0);
    AppendU32LE(id, 128000);
    AppendU32LE(id, 0);
    id.push_back(0xB8);
    id.push_back(1);
    Bytes comment{3};
    AppendText(comment, "vorbis");
    const std::string vendor = "seed";
    AppendU32LE(comment, static_cast<std::uint32_t>(vendor.size()));
    AppendText(comment, vendor);
    const std::vector<std::string> entries = {"TITLE=Song", "ARTIST=Artist", "DATE=2026-12-29", "TRACKNUMBER=3"};
    AppendU32LE(comment, static_cast<std::uint32_t>(entries.size()));
    for (const std::string& entry : entries) {
        AppendU32LE(comment, static_cast<std::uint32_t>(entry.size()));
        AppendText(comment, entry);
    }
    // The framing bit that must close a Vorbis comment header.
    comment.push_back(1);
    Bytes setup{5};
    AppendText(setup, "vorbis");
    // The identification header has the first page to itself, as Ogg Vorbis requires. Flag 2 marks
    // the first page of the stream and 4 the last, and the sequence numbers run on from 0.
    Bytes ogg = OggPage(2, 0, {id});
    Append(ogg, OggPage(0, 1, {comment, setup}));
    Append(ogg, OggPage(4, 2, {Bytes(16, 0)}));
    return ogg;
}

// READ TOC format 0 for audio tracks at the given LBAs, then the lead-out; MSF form when `msf`.
Bytes TocAnswer(const std::vector<std::uint32_t>& starts, std::uint32_t leadOut, bool msf) {
    Bytes answer(4);
    answer[2] = 1;
    answer[3] = static_cast<std::uint8_t>(starts.size());
    auto descriptor = [&](std::uint8_t track, std::uint8_t control, std::uint32_t lba) {
        std::uint8_t d[8] = {0, static_cast<std::uint8_t>(0x10 | control), track, 0, 0, 0, 0, 0};
        if (msf) {
            // MSF addresses start two seconds, 150 frames, before LBA 0. LBA 15000 becomes 15150,
            // which is 3 minutes, 22 seconds and 0 frames.
            const std::uint32_t at = lba + 150;
            d[5] = static_cast<std::uint8_t>(at / 4500);
            d[6] = static_cast<std::uint8_t>(at / 75 % 60);
            d[7] = static_cast<std::uint8_t>(at % 75);
        } else {
            PutU32BE(d + 4, lba);
        }
        answer.insert(answer.end(), d, d + 8);
    };
    // Track numbers count from 1. The second track alone gets control bit 0x02, digital copy
    // permitted, so that the control values differ.
    for (std::size_t i = 0; i < starts.size(); ++i)
        descriptor(static_cast<std::uint8_t>(i + 1), i == 1 ? 0x02 : 0, starts[i]);
    descriptor(0xAA, 0, leadOut);
    // Filled in last, when the size is known, and without the two length bytes themselves: three
    // tracks and the lead-out make 4 + 4 * 8 = 36 bytes, stored as 34.
    PutU16BE(answer.data(), static_cast<std::uint16_t>(answer.size() - 2));
    return answer;
}

Bytes Inquiry() {
    Bytes answer(36, ' ');
    answer[0] = 5;
    answer[1] = 0x80;
    answer[2] = 5;
    answer[3] = 0x32;
    // Additional length counts the bytes after this one: 36 - 5 = 31.
    answer[4] = 31;
    answer[5] = answer[6] = 0;
    answer[7] = 0x20;
    // Fixed-width fields padded with spaces: 8 for the vendor, 16 for the product and 4 for the
    // revision. These 28 characters end exactly at byte 36; a longer text would run past the
    // answer.
    const std::string ids = "SEEDCO  SEED DRIVE      1.00";
    std::copy(ids.begin(), ids.end(), answer.begin() + 8);
    return answer;
}

// MODE SENSE(10) with the capabilities page.
Bytes Capabilities() {
    Bytes answer(8 + 28, 0);
    PutU16BE(answer.data(), static_cast<std::uint16_t>(answer.size() - 2));
    std::uint8_t* page = answer.data() + 8;
    page[0] = 0x2A;
    // The page length leaves out the page's first two bytes, so 26 here goes with the 28 reserved
    // above.
    page[1] = 26;
    page[2] = 0x3F;
    page[4] = 0x71;
    page[5] = 0x7F;
    page[6] = 0x29;
    page[7] = 0x23;
    PutU16BE(page + 8, 7056);
    PutU16BE(page + 10, 256);
    PutU16BE(page + 12, 2048);
    PutU16BE(page + 14, 7056);
    return answer;
}

Bytes SubChannel() {
    // The 12 counts what follows the four-byte header; the position given is in track 2, index 1.
    Bytes answer = {0, 0x11, 0, 12, 1, 0x10, 2, 1, 0, 0, 2, 30, 0, 0, 1, 10};
    return answer;
}

// Times are minutes, seconds and frames within disc.bin, so the last track starts at sector 50 of
// the 64 that CdTextAnswer writes. PREGAP and POSTGAP are silence that is not in the file.
const char kCueSheet[] =
    "REM seed\r\nTITLE \"Seed Album\"\r\nPERFORMER \"Seed Artist\"\r\nFILE \"disc.bin\" BINARY\r\n"
    "  TRACK 01 AUDIO\r\n    TITLE \"One\"\r\n    PERFORMER \"First\"\r\n    FLAGS DCP PRE\r\n"
    "    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n    TITLE \"Two\"\r\n    PREGAP 00:00:05\r\n"
    "    INDEX 00 00:00:20\r\n    INDEX 01 00:00:30\r\n  TRACK 03 MODE1/2352\r\n    INDEX 01 00:00:50\r\n"
    "    POSTGAP 00:00:02\r\n";

// READ TOC format 5 for the seed sheet, as the image drive answers it.
Bytes CdTextAnswer() {
    // Deletes the folder on return, so the packs must be copied into the answer before that.
    QTemporaryDir folder;
    const std::string base = folder.path().toStdString();
    QFile bin(folder.path() + QStringLiteral("/disc.bin"));
    QFile cue(folder.path() + QStringLiteral("/disc.cue"));
    if (!bin.open(QIODevice::WriteOnly) || bin.write(QByteArray(64 * 2352, '\0')) != 64 * 2352 || !bin.flush() ||
        !cue.open(QIODevice::WriteOnly) || cue.write(kCueSheet) < 0 || !cue.flush()) {
        failed = true;
        return {};
    }
    // Both files are flushed and closed before the image is opened, since it reads them by path
    // and would not see bytes still in a buffer.
    bin.close();
    cue.close();
    std::string error;
    const auto disc = DiscImage::Open(base + "/disc.cue", &error);
    if (!disc) {
        std::fprintf(stderr, "seed sheet refused: %s\n", error.c_str());
        failed = true;
        return {};
    }
    Bytes answer(4);
    Append(answer, disc->CdTextPacks());
    PutU16BE(answer.data(), static_cast<std::uint16_t>(answer.size() - 2));
    return answer;
}

Bytes QueueFile() {
    // One item of each of two kinds, with a letter outside ASCII in the artist.
    AudioPool pool;
    AudioPoolItem file;
    file.Kind = kPoolCompressFile;
    file.Checked = true;
    file.TagInfo.SongTitle = QStringLiteral("Song");
    file.TagInfo.Artist = QStringLiteral("Artist \u00e9");
    file.TagInfo.Genre = QStringLiteral("Rock");
    file.WavFileInfo.Path = QStringLiteral("/music/song.wav");
    file.WavFileInfo.SampleRate = 44100;
    file.WavFileInfo.Channels = 2;
    AudioPoolItem track;
    track.Kind = kPoolRipTrack;
    track.TrackInfo.Drive = 1;
    track.TrackInfo.TrackNumber = 2;
    track.TrackInfo.StartLBA = 15000;
    track.TrackInfo.Length = 9000;
    track.TrackInfo.CDPlayerId = QStringLiteral("1A2B3C");
    track.TrackInfo.CDDBId = QStringLiteral("2a0b1c03");
    pool.Items = {file, track};
    return EncodeAudioQueue(pool);
}

QByteArray AutoCddbFile() {
    AutoCddbQueue queue;
    AutoCddbRecord record;
    record.SetId(QStringLiteral("2a0b1c03"));
    // Track starts with the 150-frame offset included, and the lead-out last: four entries for
    // three tracks.
    record.SetToc({150, 15150, 30150, 45150});
    queue.Records = {record, record};
    queue.Records[1].SetRemoved(true);
    // Set to agree with the records: two in all, one of them marked removed and so not pending.
    queue.Header.AllItems = 2;
    queue.Header.Pending = 1;
    return BuildAutoCddb(queue);
}

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
    using namespace quorvel;
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);

    const QString audio = root + QStringLiteral("/FuzzAudioFiles");
    Write(audio, QStringLiteral("wav-pairs"), WavWithPairs());
    Write(audio, QStringLiteral("mp3-tags"), Mp3WithTags());
    Write(audio, QStringLiteral("ogg-vorbis"), OggVorbis());

    const QString drive = root + QStringLiteral("/FuzzDriveAnswers");
    Write(drive, QStringLiteral("toc-lba"), TocAnswer({0, 15000, 30000}, 45000, false));
    Write(drive, QStringLiteral("toc-msf"), TocAnswer({0, 15000, 30000}, 45000, true));
    Write(drive, QStringLiteral("inquiry"), Inquiry());
    Write(drive, QStringLiteral("capabilities"), Capabilities());
    Write(drive, QStringLiteral("subchannel"), SubChannel());
    Write(drive, QStringLiteral("cdtext"), CdTextAnswer());
    Write(drive, QStringLiteral("cue"), QByteArray(kCueSheet));

    const QString replies = root + QStringLiteral("/FuzzServerReplies");
    // The first byte steers the harness as well: being odd, 3 selects the HTTP route, and it asks
    // the xmcd parser for 3 tracks. It is a literal of its own because a hex escape would swallow
    // the digits of "201".
    Write(replies, QStringLiteral("cddb-exact"),
          QByteArray("\x03"
                     "201 cddb.quorvel.example CDDBP server ready\r\n200 rock 2a0b1c03 Artist / Album\r\n"));
    Write(replies, QStringLiteral("cddb-matches"),
          QByteArray("211 close matches found\r\nrock 2a0b1c03 Artist / Album\r\nmisc 2a0b1c04 Other / One\r\n.\r\n"));
    // Repeated keys carry on a value that was split over lines. "Volt/Ampere" has a bare slash
    // beside the spaced one that parts artist from title.
    Write(replies, QStringLiteral("xmcd"),
          QByteArray("\x03# xmcd\r\nDISCID=2a0b1c03,2a0b1c04\r\nDTITLE=Volt/Ampere / Night\r\nDTITLE= Current\r\n"
                     "DYEAR=2026\r\nDGENRE=Rock\r\nTTITLE0=One\\tTwo\r\nTTITLE1=Guest / Song\r\nTTITLE2=Long\\\r\n"
                     "TTITLE2=er\\n\r\nEXTD=\r\n.\r\n"));
    // 0x5A makes the reader's first pieces 11 and then 14 bytes long, so replies are cut in
    // mid-line. "250-" announces further lines and "250 " ends the reply.
    Write(replies, QStringLiteral("smtp"),
          QByteArray("\x5a"
                     "220 mail.quorvel.example ESMTP\r\n250-mail.quorvel.example\r\n250-SIZE 1000\r\n"
                     "250 HELP\r\n354 go ahead\r\n250 2.0.0 queued\r\n221 bye\r\n"));

    const QString stored = root + QStringLiteral("/FuzzStoredFiles");
    Write(stored, QStringLiteral("queue"), QueueFile());
    Write(stored, QStringLiteral("autocddb"), AutoCddbFile());
    // The harness looks up the first section by its name and replaces FUZZ1D, so both are present.
    Write(
        stored, QStringLiteral("album"),
        QByteArray("[1A2B3C]\r\nartist=Artist\r\ntitle=Album\r\nnumtracks=2\r\n0=One\r\n1=Two\r\ncddbid=0x2a0b1c03\r\n"
                   "various=/\r\n\r\n[FUZZ1D]\r\nartist=Other\r\n"));
    // Ids 999 and 2000 lie just outside the range 1000 to 1999 that the harness checks, and the
    // texts mix UTF-8 with a lone Latin-1 byte.
    Write(stored, QStringLiteral("language"),
          QByteArray("STRINGTABLE\r\nBEGIN\r\n  999 \"skipped\"\r\n  1000 \"Espa\xc3\xb1ol\"\r\n  1001 \"File\"\r\n"
                     "1002 \"Caf\xe9\"\r\n  2000 \"end\"\r\n  1003 \"after\"\r\nEND\r\n"));
    return failed ? 1 : 0;
}

/*
 * Sends raw SCSI commands to an ImageDrive over a synthetic disc and checks the answers byte by
 * byte. The fixture builds the disc with known texts and lengths and gives the drive a clock that
 * the tests move by hand. Table of contents, CD-Text and mode pages are decoded here by hand,
 * apart from the drive's own code, and audio and data reads are compared with the BIN. Some tests
 * depend on the order of their commands, because the drive keeps state such as tray, block length,
 * volume, play position and a pending media change.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "ImageDrive.h"
#include "ScsiRun.h"
#include "SyntheticDisc.h"
#include "os/ByteReader.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// Two music tracks (the second with a stored pregap) and a data track: 3 + 2 + 2 seconds.
class ImageDriveTest : public ::testing::Test {
protected:
    // The resulting layout is used as plain numbers below: track 1 covers sectors 0 to 224, track
    // 2's pregap 225 to 254, its music 255 to 404, the data track 405 to 554, and the lead-out is
    // at 555. In MSF each address is 150 frames higher.
    void SetUp() override {
        disc_ = MakeSyntheticDisc(folder_.Path(),
                                  {{TrackKind::Music, 225, "Opening", "Alice"},
                                   {TrackKind::NearSilence, 150, "Quiet Ünïcode", "", 30},
                                   {TrackKind::Data, 150}},
                                  "Test Album", "Various");
        std::string error;
        image_ = DiscImage::Open(disc_.cuePath, &error);
        ASSERT_TRUE(image_) << error;
        drive_ = std::make_unique<ImageDrive>(image_);
        // The drive asks this lambda for the time, so adding to nowMs_ moves playback without
        // waiting.
        drive_->SetClock([this] { return nowMs_; });
    }

    // Works because the pregap is stored in the file, which makes a disc address equal to the
    // sector index in the BIN. The range must lie inside the 555 sectors; it is not checked.
    std::vector<std::uint8_t> BinBytes(std::int32_t lba, std::uint32_t sectors) const {
        const auto from = disc_.bin.begin() + static_cast<std::ptrdiff_t>(lba) * 2352;
        return {from, from + static_cast<std::ptrdiff_t>(sectors) * 2352};
    }

    TempFolder folder_;
    SyntheticDisc disc_;
    std::shared_ptr<DiscImage> image_;
    std::unique_ptr<ImageDrive> drive_;
    std::int64_t nowMs_ = 1000;
};

// The control byte holds ADR in its upper half and the track's control bits in the lower. The
// address is a sector number or packed minute, second and frame, as the command asked.
struct TocEntry {
    std::uint8_t control, track;
    std::uint32_t address;
};

// The length field does not count its own two bytes, so the answer ends at length + 2. With four
// entries the length is 2 + 32 = 34, and the last entry starts at 28 and ends at 36. The answer
// must hold the whole table, not one cut by the allocation length.
std::vector<TocEntry> DecodeToc(const Outcome& o, std::uint8_t& first, std::uint8_t& last) {
    ByteReader r(o.data.data(), o.data.size());
    const std::size_t length = r.U16BE();
    first = r.U8();
    last = r.U8();
    std::vector<TocEntry> out;
    while (r.Position() + 8 <= length + 2) {
        r.Skip(1);
        const std::uint8_t control = r.U8();
        const std::uint8_t track = r.U8();
        r.Skip(1);
        out.push_back({control, track, r.U32BE()});
    }
    EXPECT_TRUE(r.Ok());
    return out;
}

// The CD-Text CRC computed the long way, bit by bit over the message polynomial, apart from the drive's.
std::uint16_t ReferenceCrc(const std::uint8_t* pack) {
    std::uint32_t reg = 0;
    // The 16 zero bits after the 128 message bits push the message right through the register,
    // which leaves the remainder.
    for (int i = 0; i < 16 * 8 + 16; ++i) {
        const int bit = i < 128 ? (pack[i / 8] >> (7 - i % 8)) & 1 : 0;
        reg = (reg << 1) | static_cast<std::uint32_t>(bit);
        // Bit 16 is the top term of the polynomial, so the XOR also clears it and reg stays within
        // 16 bits.
        if (reg & 0x10000) reg ^= 0x11021;
    }
    // CD-Text stores the remainder inverted: sixteen zero bytes give 0xFFFF, not 0.
    return static_cast<std::uint16_t>(~reg & 0xFFFF);
}

}  // namespace

TEST_F(ImageDriveTest, TableOfContentsInLbaAndMsf) {
    std::uint8_t first = 0, last = 0;
    // 0x0324 = 804 is the largest table possible: 4 header bytes and 8 for each of 99 tracks and
    // the lead-out.
    auto toc = DecodeToc(RunIn(*drive_, {0x43, 0, 0, 0, 0, 0, 0, 0x03, 0x24, 0}, 804), first, last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 3);
    ASSERT_EQ(toc.size(), 4u);
    EXPECT_EQ(toc[0].address, 0u);
    // The address is that of INDEX 01, after the 30-sector pregap, not where the region begins at
    // 225.
    EXPECT_EQ(toc[1].address, 225u + 30);
    EXPECT_EQ(toc[2].address, 405u);
    EXPECT_EQ(toc[2].control, 0x14);  // ADR 1, data
    EXPECT_EQ(toc[3].track, 0xAA);
    EXPECT_EQ(toc[3].address, 555u);

    // Bit 0x02 in byte 1 asks for MSF addresses, and byte 6 names the first track wanted. Tracks 2
    // and 3 and the lead-out remain.
    toc = DecodeToc(RunIn(*drive_, {0x43, 0x02, 0, 0, 0, 0, 2, 0x03, 0x24, 0}, 804), first, last);
    ASSERT_EQ(toc.size(), 3u) << "starts at the asked track";
    EXPECT_EQ(toc[0].track, 2);
    EXPECT_EQ(toc[0].address, 0x0000051Eu);  // 00:05:30 = 255 + 150 frames
    EXPECT_EQ(toc[2].address, 0x0000091Eu);  // lead-out 00:09:30

    // The allocation length bounds the answer, and the length field still tells the whole.
    const auto shortAnswer = RunIn(*drive_, {0x43, 0, 0, 0, 0, 0, 0, 0, 12, 0}, 804);
    ASSERT_TRUE(shortAnswer.Ok());
    EXPECT_EQ(shortAnswer.result.residual, 804u - 12);
    EXPECT_EQ(ByteReader(shortAnswer.data.data(), 2).U16BE(), 2u + 4 * 8);

    EXPECT_EQ(RunIn(*drive_, {0x43, 0, 0, 0, 0, 0, 4, 0x03, 0x24, 0}, 804).Asc(), 0x24) << "no track 4";
}

TEST_F(ImageDriveTest, SessionAndFullToc) {
    const auto session = RunIn(*drive_, {0x43, 0, 1, 0, 0, 0, 0, 0, 12, 0}, 12);
    ASSERT_TRUE(session.Ok());
    // Length 10, first and last session 1, then one descriptor: ADR 1 with audio control, track 1,
    // address 0.
    EXPECT_EQ(session.data, (std::vector<std::uint8_t>{0, 10, 1, 1, 0, 0x10, 1, 0, 0, 0, 0, 0}));

    const auto full = RunIn(*drive_, {0x43, 0x02, 2, 0, 0, 0, 0, 0x04, 0x00, 0}, 1024);
    ASSERT_TRUE(full.Ok());
    ByteReader r(full.data.data(), full.data.size());
    const std::size_t length = r.U16BE();
    r.Skip(2);
    std::map<std::uint8_t, std::vector<std::uint8_t>> points;
    while (r.Position() + 11 <= length + 2) {
        // Each descriptor has 11 bytes. Byte 3 is the point and serves as key: tracks 1 to 3 plus
        // A0h, A1h and A2h make six. Bytes 8 to 10 hold the address of the point, except that A0h
        // and A1h put the first and last track number into byte 8.
        auto d = r.Bytes(11);
        points[d[3]] = {d.begin(), d.end()};
    }
    ASSERT_EQ(points.size(), 6u);
    EXPECT_EQ(points[0xA0][8], 1);
    EXPECT_EQ(points[0xA1][8], 3);
    EXPECT_EQ((std::vector<std::uint8_t>(points[0xA2].begin() + 8, points[0xA2].end())),
              (std::vector<std::uint8_t>{0, 9, 30}));  // lead-out 555 + 150 = 00:09:30
    EXPECT_EQ(points[3][1], 0x14);
}

TEST_F(ImageDriveTest, CdTextPacksCarryTheSheetsTexts) {
    const auto o = RunIn(*drive_, {0x43, 0, 5, 0, 0, 0, 0, 0x04, 0x00, 0}, 1024);
    ASSERT_TRUE(o.Ok());
    ByteReader r(o.data.data(), o.data.size());
    const std::size_t length = r.U16BE();
    // The length counts two reserved bytes and then whole packs of 18: 4 header bytes, 12 of
    // payload and 2 of CRC.
    ASSERT_EQ((length - 2) % 18, 0u);
    r.Skip(2);
    // Per type, the payloads laid end to end are the texts with their zeros: disc first, then track by track.
    // Each pack names the text and the character position its first byte belongs to.
    std::map<int, std::string> streams;
    std::size_t packs = 0;
    for (; r.Position() + 18 <= length + 2; ++packs) {
        auto p = r.Bytes(18);
        EXPECT_EQ((p[16] << 8) | p[17], ReferenceCrc(p.data())) << "pack " << packs;
        EXPECT_EQ(p[2], packs) << "sequence numbers run on";
        EXPECT_EQ(p[3] & 0x70, 0) << "block 0";
        // Only titles (80h) and performers (81h) are collected. The other packs have had their CRC
        // and sequence number checked by now.
        if (p[0] != 0x80 && p[0] != 0x81) continue;
        std::string& stream = streams[p[0]];
        // Each zero ends one text, so the zeros so far give the number of the text that this pack
        // begins in. "Test Album" with its zero takes 11 bytes, so the first title pack also holds
        // the "O" of "Opening", and the second must say text 1, character 1.
        const std::size_t textIndex = static_cast<std::size_t>(std::count(stream.begin(), stream.end(), '\0'));
        const std::size_t lastZero = stream.rfind('\0');
        const std::size_t textStart = lastZero == std::string::npos ? 0 : lastZero + 1;
        EXPECT_EQ(p[1], textIndex) << "pack " << packs;
        // The position field has four bits, so it stays at 15 for longer texts.
        EXPECT_EQ(p[3] & 0x0F, std::min<std::size_t>(15, stream.size() - textStart)) << "pack " << packs;
        // The length is given because the payload contains zeros, which would otherwise end the
        // string early.
        stream.append(reinterpret_cast<const char*>(p.data() + 4), 12);
    }
    std::map<std::pair<int, int>, std::string> texts;  // (type, track) -> text
    for (const auto& [type, stream] : streams) {
        int track = 0;
        // Texts are numbered as they are cut, with 0 for the disc. Zeros that fill up the last
        // pack only add empty texts under higher numbers, which nothing below looks at.
        for (std::size_t from = 0, zero; (zero = stream.find('\0', from)) != std::string::npos; from = zero + 1)
            texts[{type, track++}] = stream.substr(from, zero - from);
    }
    EXPECT_EQ(texts[std::make_pair(0x80, 0)], "Test Album");
    EXPECT_EQ(texts[std::make_pair(0x80, 1)], "Opening");
    // The literal is split because a hex escape takes every hex digit that follows, and the "c" of
    // "code" is one.
    EXPECT_EQ(texts[std::make_pair(0x80, 2)],
              "Quiet \xDCn\xEF"
              "code")
        << "Latin-1 on the disc";
    EXPECT_EQ(texts[std::make_pair(0x80, 3)], "");
    EXPECT_EQ(texts[std::make_pair(0x81, 0)], "Various");
    EXPECT_EQ(texts[std::make_pair(0x81, 1)], "Alice");
    // The last three packs carry the size information, so the first of them starts 18 * (packs -
    // 3) bytes after the 4-byte header.
    EXPECT_EQ(o.data[4 + 18 * (packs - 3)], 0x8F) << "size information closes the block";

    TempFolder plain;
    auto bare = DiscImage::Open(MakeSyntheticDisc(plain.Path(), {{TrackKind::Music, 75}}).cuePath, nullptr);
    ImageDrive noText(bare);
    // A disc without texts refuses the request instead of sending an empty block.
    EXPECT_EQ(RunIn(noText, {0x43, 0, 5, 0, 0, 0, 0, 0x04, 0x00, 0}, 1024).Asc(), 0x24);
}

TEST_F(ImageDriveTest, AudioReadsGiveTheBinBytes) {
    // The same 26 sectors through four commands. Asking for every field with 0xF8 changes nothing
    // on audio, since an audio sector is 2352 bytes of samples and has no header or check bytes.
    struct Read {
        const char* name;
        std::initializer_list<std::uint8_t> cdb;
    } const reads[] = {
        {"READ CD", {0xBE, 0, 0, 0, 0, 100, 0, 0, 26, 0x10, 0, 0}},
        {"READ CD, CD-DA type", {0xBE, 0x04, 0, 0, 0, 100, 0, 0, 26, 0xF8, 0, 0}},
        {"D4h", {0xD4, 0, 0, 0, 0, 100, 0, 0, 26, 0}},
        {"D8h", {0xD8, 0, 0, 0, 0, 100, 0, 0, 0, 26, 0, 0}},
    };
    const auto expected = BinBytes(100, 26);
    for (const auto& read : reads) {
        SCOPED_TRACE(read.name);
        const auto o = RunIn(*drive_, read.cdb, 26 * 2352);
        ASSERT_TRUE(o.Ok());
        EXPECT_EQ(o.data, expected);
    }
    // READ(10) reads audio only in 2352-byte blocks; the pregap before track 2 comes out as stored.
    EXPECT_EQ(RunIn(*drive_, {0x28, 0, 0, 0, 0, 100, 0, 0, 26, 0}, 26 * 2352).Asc(), 0x64);
    ASSERT_TRUE(SelectBlockLength(*drive_, 2352).Ok());
    EXPECT_EQ(drive_->BlockLength(), 2352u);
    // Sectors 200 to 299 run from track 1 through the pregap at 225 to 254 into track 2, so a gap
    // or a shift at either border would show.
    auto o = RunIn(*drive_, {0x28, 0, 0, 0, 0, 200, 0, 0, 100, 0}, 100 * 2352);
    ASSERT_TRUE(o.Ok());
    EXPECT_EQ(o.data, BinBytes(200, 100));
    o = RunIn(*drive_, {0xA8, 0, 0, 0, 0, 200, 0, 0, 0, 100, 0, 0}, 100 * 2352);
    EXPECT_EQ(o.data, BinBytes(200, 100));
}

TEST_F(ImageDriveTest, DataReadsAndRangeErrors) {
    auto o = RunIn(*drive_, {0x28, 0, 0, 0, 0x01, 0x95, 0, 0, 2, 0}, 2 * 2048);  // the data track, at 405
    ASSERT_TRUE(o.Ok());
    const auto raw = BinBytes(405, 2);
    // A raw sector starts with 16 bytes of sync and header. The second block must come from the
    // next raw sector, so its source lies 2352 further on although the output advances by 2048.
    EXPECT_TRUE(std::equal(o.data.begin(), o.data.begin() + 2048, raw.begin() + 16));
    EXPECT_TRUE(std::equal(o.data.begin() + 2048, o.data.end(), raw.begin() + 2352 + 16));
    // READ CD of an audio sector type on data is the wrong mode; the whole raw sector with every field is fine.
    EXPECT_EQ(RunIn(*drive_, {0xBE, 0x04, 0, 0, 0x01, 0x95, 0, 0, 1, 0x10, 0, 0}, 2352).Asc(), 0x64);
    o = RunIn(*drive_, {0xBE, 0, 0, 0, 0x01, 0x95, 0, 0, 1, 0xF8, 0, 0}, 2352);
    EXPECT_EQ(o.data, BinBytes(405, 1));

    // 0x022A is 554, the last sector, so the second block would be 555, the lead-out. The whole
    // read is refused although its first half exists.
    EXPECT_EQ(RunIn(*drive_, {0x28, 0, 0, 0, 0x02, 0x2A, 0, 0, 2, 0}, 4096).Asc(), 0x21) << "past the lead-out";
    // All address bytes at FFh are -1 as a signed number and must be refused, not taken as the
    // sector before the disc.
    EXPECT_EQ(RunIn(*drive_, {0xBE, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 1, 0x10, 0, 0}, 2352).Asc(), 0x21);
    EXPECT_EQ(RunIn(*drive_, {0xBE, 0, 0, 0, 0, 0, 0, 0, 1, 0x10, 1, 0}, 2352).Asc(), 0x24) << "no sub-channel";
    EXPECT_EQ(RunNone(*drive_, {0xEE, 0, 0, 0, 0, 0}).Asc(), 0x20);
}

TEST_F(ImageDriveTest, ShortBuffersAreNeverOverrun) {
    // The 64 bytes past the announced 3000 are a guard: any that no longer hold A5h were
    // overwritten.
    std::vector<std::uint8_t> buffer(3000 + 64, 0xA5);
    // Four sectors are 9408 bytes, but the buffer takes 3000, which ends in the middle of the
    // second sector. The command still succeeds with what fits.
    ScsiCommand c = MakeCommand({0xBE, 0, 0, 0, 0, 10, 0, 0, 4, 0x10, 0, 0});
    c.direction = ScsiDirection::In;
    c.data = buffer.data();
    c.dataLength = 3000;
    ASSERT_TRUE(drive_->Execute(c).Ok());
    const auto expected = BinBytes(10, 2);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 3000, expected.begin()));
    EXPECT_TRUE(std::all_of(buffer.begin() + 3000, buffer.end(), [](std::uint8_t b) { return b == 0xA5; }));

    c = MakeCommand({0x12, 0, 0, 0, 96, 0});
    c.direction = ScsiDirection::In;
    c.data = buffer.data();
    // The command allows 96 bytes and the buffer only 5. The smaller limit must win, so byte 5
    // keeps its fill value.
    c.dataLength = 5;
    std::fill(buffer.begin(), buffer.end(), 0xA5);
    ASSERT_TRUE(drive_->Execute(c).Ok());
    EXPECT_EQ(buffer[0], 0x05);
    EXPECT_EQ(buffer[5], 0xA5);
}

TEST_F(ImageDriveTest, TrayAndUnitAttention) {
    EXPECT_TRUE(RunNone(*drive_, {0, 0, 0, 0, 0, 0}).Ok());
    // Byte 4 set to 1 locks the medium. The eject that follows has to fail and leave the tray
    // closed until the lock is lifted.
    ASSERT_TRUE(RunNone(*drive_, {0x1E, 0, 0, 0, 1, 0}).Ok());
    EXPECT_EQ(RunNone(*drive_, {0x1B, 0, 0, 0, 0x02, 0}).Asc(), 0x53) << "removal prevented";
    EXPECT_FALSE(drive_->TrayOpen());
    ASSERT_TRUE(RunNone(*drive_, {0x1E, 0, 0, 0, 0, 0}).Ok());
    ASSERT_TRUE(RunNone(*drive_, {0x1B, 0, 0, 0, 0x02, 0}).Ok());
    EXPECT_TRUE(drive_->TrayOpen());
    auto tur = RunNone(*drive_, {0, 0, 0, 0, 0, 0});
    EXPECT_EQ(tur.Key(), kSenseNotReady);
    EXPECT_EQ(tur.Asc(), 0x3A);
    EXPECT_EQ(tur.result.Ascq(), 0x02) << "tray open";
    EXPECT_EQ(RunIn(*drive_, {0x43, 0, 0, 0, 0, 0, 0, 0x03, 0x24, 0}, 804).Key(), kSenseNotReady);

    ASSERT_TRUE(RunNone(*drive_, {0x1B, 0, 0, 0, 0x03, 0}).Ok());
    // Must come before the TEST UNIT READY below: INQUIRY succeeds while the media change is
    // pending and does not use up the notice.
    EXPECT_TRUE(RunIn(*drive_, {0x12, 0, 0, 0, 36, 0}, 36).Ok()) << "INQUIRY is not held up";
    EXPECT_TRUE(RunNone(*drive_, {0, 0, 0, 0, 0, 0}).result.MediaChanged());
    EXPECT_TRUE(RunNone(*drive_, {0, 0, 0, 0, 0, 0}).Ok()) << "told once";

    drive_->ChangeDisc(nullptr);
    // The change is reported first, even to a read. Only after that notice does the drive say that
    // there is no disc.
    EXPECT_TRUE(RunIn(*drive_, {0x28, 0, 0, 0, 0, 0, 0, 0, 1, 0}, 2048).result.MediaChanged());
    tur = RunNone(*drive_, {0, 0, 0, 0, 0, 0});
    EXPECT_EQ(tur.Asc(), 0x3A);
    EXPECT_EQ(tur.result.Ascq(), 0x01) << "no disc, tray closed";
    // Follows the failed TEST UNIT READY directly, since it returns the sense of that fault. Byte
    // 12 is the ASC in fixed format.
    const auto sense = RunIn(*drive_, {0x03, 0, 0, 0, 18, 0}, 18);
    EXPECT_EQ(sense.data[12], 0x3A) << "REQUEST SENSE tells the last fault";
}

TEST_F(ImageDriveTest, ModePagesAndSpeed) {
    auto caps = RunIn(*drive_, {0x5A, 0, 0x2A, 0, 0, 0, 0, 0, 255, 0}, 255);
    ASSERT_TRUE(caps.Ok());
    ByteReader r(caps.data.data(), caps.data.size());
    const std::size_t length = r.U16BE() + 2u;
    // Bytes 6 and 7 give the size of the block descriptors, and the page starts behind them and
    // the 8-byte header. The offset is computed so that the test holds with or without a
    // descriptor.
    r.Seek(6);
    const std::size_t descriptors = r.U16BE();
    r.Seek(8 + descriptors);
    ASSERT_EQ(r.U8() & 0x3F, 0x2A);
    EXPECT_GE(r.U8(), 20);
    r.Seek(8 + descriptors + 5);
    EXPECT_EQ(r.U8() & 0x01, 1) << "reads CD-DA";
    r.Seek(8 + descriptors + 8);
    // 1x is 176.4 KB/s, so 48x is 8467 with the fraction dropped. Offset 8 is the top speed and
    // offset 14 the current one, equal until a speed is set.
    EXPECT_EQ(r.U16BE(), 8467) << "48x";
    r.Seek(8 + descriptors + 14);
    EXPECT_EQ(r.U16BE(), 8467);
    EXPECT_LE(8 + descriptors + 22, length);

    ASSERT_TRUE(RunNone(*drive_, {0xBB, 0, 0x0D, 0xC8, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0}).Ok());  // 3528 KB/s = 20x
    caps = RunIn(*drive_, {0x1A, 0x08, 0x2A, 0, 255, 0}, 255);
    ASSERT_TRUE(caps.Ok());
    EXPECT_EQ(caps.data[3], 0) << "DBD leaves the block descriptor out";
    // The request for 20x falls between two steps and is rounded down: 16 * 176.4 gives 2822. MODE
    // SENSE(6) has a 4-byte header, and the speed is again at offset 14 of the page.
    EXPECT_EQ(ByteReader(caps.data.data() + 4 + 14, 2).U16BE(), 2822) << "the drive's 16x step";

    const auto blocks = RunIn(*drive_, {0x1A, 0, 0x01, 0, 255, 0}, 255);
    EXPECT_EQ(blocks.data[3], 8);
    // The 8-byte descriptor follows the 4-byte header, and its last three bytes, 9 to 11 of the
    // answer, are the block length.
    EXPECT_EQ(ByteReader(blocks.data.data() + 9, 3).U24BE(), 2048u);
    EXPECT_EQ(SelectBlockLength(*drive_, 2000).Asc(), 0x26);
    EXPECT_EQ(drive_->BlockLength(), 2048u) << "a refused list changes nothing";
    // The two top bits of the page byte ask for saved values.
    EXPECT_EQ(RunIn(*drive_, {0x1A, 0, 0xC0 | 0x2A, 0, 255, 0}, 255).Asc(), 0x39) << "no saved pages";
    EXPECT_EQ(RunIn(*drive_, {0x1A, 0, 0x31, 0, 255, 0}, 255).Asc(), 0x24) << "no vendor page";

    // Volume through page 0Eh.
    std::vector<std::uint8_t> volume = {0, 0, 0, 0, 0x0E, 14, 0x04, 0, 0, 0, 0, 0, 1, 0x80, 2, 0x40, 0, 0, 0, 0};
    // The list is 20 bytes: a 4-byte header, then the page code, its length and 14 bytes. The two
    // volumes are at offsets 9 and 11 of the page, in the list as in the answer read back.
    ASSERT_TRUE(RunOut(*drive_, {0x15, 0x10, 0, 0, 20, 0}, volume).Ok());
    const auto audio = RunIn(*drive_, {0x1A, 0x08, 0x0E, 0, 255, 0}, 255);
    EXPECT_EQ(audio.data[4 + 9], 0x80);
    EXPECT_EQ(audio.data[4 + 11], 0x40);
}

TEST_F(ImageDriveTest, PlayPositionAdvancesWithTheClock) {
    // Byte 1 of the answer is the audio status, 6 the track, 7 the index, and 9 to 11 the absolute
    // minute, second and frame. Asking can change the state, since a completed play is reported
    // only once.
    auto position = [&] {
        const auto o = RunIn(*drive_, {0x42, 0x02, 0x40, 0x01, 0, 0, 0, 0, 16, 0}, 16);
        EXPECT_TRUE(o.Ok());
        return o.data;
    };
    EXPECT_EQ(position()[1], 0x15) << "nothing played yet";
    EXPECT_EQ(RunNone(*drive_, {0x4B, 0, 0, 0, 0, 0, 0, 0, 0, 0}).Asc(), 0x2C) << "pause without play";

    ASSERT_TRUE(RunNone(*drive_, {0x47, 0, 0, 0, 2, 0, 0, 4, 0, 0}).Ok());  // 00:02:00 .. 00:04:00
    // One second is 75 frames, so playback moves from 00:02:00 to 00:03:00.
    nowMs_ += 1000;
    auto p = position();
    EXPECT_EQ(p[1], 0x11);
    EXPECT_EQ(p[6], 1);
    EXPECT_EQ((std::vector<std::uint8_t>(p.begin() + 9, p.begin() + 12)), (std::vector<std::uint8_t>{0, 3, 0}));

    ASSERT_TRUE(RunNone(*drive_, {0x4B, 0, 0, 0, 0, 0, 0, 0, 0, 0}).Ok());
    // Five seconds would run past the end at 00:04:00 if the pause did not hold the position.
    nowMs_ += 5000;
    p = position();
    EXPECT_EQ(p[1], 0x12);
    EXPECT_EQ(p[10], 3) << "paused: the position stays";
    ASSERT_TRUE(RunNone(*drive_, {0x4B, 0, 0, 0, 0, 0, 0, 0, 1, 0}).Ok());
    // One second was left at the resume, so two seconds carry it past the end.
    nowMs_ += 2000;
    EXPECT_EQ(position()[1], 0x13) << "completed";
    EXPECT_EQ(position()[1], 0x15) << "completion is told once";

    // 00:05:15 is 390 frames, less 150 gives sector 240, inside the pregap at 225 to 254. The
    // pregap already counts as track 2.
    ASSERT_TRUE(RunNone(*drive_, {0x47, 0, 0, 0, 5, 15, 0, 6, 0, 0}).Ok());  // into track 2's pregap
    p = position();
    EXPECT_EQ(p[6], 2);
    EXPECT_EQ(p[7], 0) << "index 0 in the pregap";
    // 00:07:30 is sector 405, the first of the data track. In the next check 00:10:00 is sector
    // 600, beyond the lead-out at 555, so a valid start does not save the command.
    EXPECT_EQ(RunNone(*drive_, {0x47, 0, 0, 0, 7, 30, 0, 7, 40, 0}).Asc(), 0x64) << "data track";
    EXPECT_EQ(RunNone(*drive_, {0x47, 0, 0, 0, 4, 0, 0, 10, 0, 0}).Asc(), 0x21) << "past the lead-out";
    ASSERT_TRUE(RunNone(*drive_, {0x4E, 0, 0, 0, 0, 0, 0, 0, 0, 0}).Ok());
    // A stop goes straight to "no status", without the completed status that a play running to its
    // end reports first.
    EXPECT_EQ(position()[1], 0x15);
}

/*
 * Checks how the text of a cue sheet becomes a disc layout and how bad sheets are reported. The
 * layout and file-fault tests write a sheet into a temporary folder and go through
 * DiscImage::Open, because track ends and the lead-out depend on the size of the BIN. The text and
 * syntax tests hand a string to ParseCueSheet and need no file. Positions are in sectors, and cue
 * times count 75 frames to the second.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DiscImage.h"
#include "SyntheticDisc.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// In the cases below regionStart is where the previous track ends, start is the sector of INDEX
// 01, and end is exclusive. The gap between the two starts is the pregap.
struct Layout {
    int number;
    TrackMode mode;
    std::int32_t regionStart, start, end;
    std::uint8_t control;
};

// binSectors is the size of the file, while leadOut also counts PREGAP and POSTGAP sectors, which
// the file does not hold.
struct GoodCase {
    const char* name;
    const char* cue;
    int binSectors;
    std::vector<Layout> tracks;
    std::int32_t leadOut;
};

// A BIN of `sectors` zero sectors beside the sheet.
std::shared_ptr<DiscImage> OpenSheet(const TempFolder& folder, const std::string& cue, int sectors,
                                     std::string* error) {
    // The BIN has to be in place before Open, which checks the indexes against its size. Its name
    // is fixed, so a sheet passed here must say image.bin.
    WriteTextFile(folder.Path() + "/image.bin", std::string(static_cast<std::size_t>(sectors) * 2352, '\0'));
    WriteTextFile(folder.Path() + "/image.cue", cue);
    return DiscImage::Open(folder.Path() + "/image.cue", error);
}

}  // namespace

TEST(CueSheet, GoodSheetsGiveTheirLayout) {
    // In the third case track 1 has 75 sectors in the file plus a 10-sector postgap and ends at
    // 85. Track 2 starts 150 later at 235, and the file's other 125 sectors take it to 360. In the
    // fourth, PRE and DCP make 0x03; the data bit 0x04 and 4CH make 0x0C, as SCMS adds no bit.
    const GoodCase cases[] = {
        {"one audio track",
         "FILE \"image.bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n",
         300,
         {{1, TrackMode::Audio, 0, 0, 300, 0}},
         300},
        {"index 00 and data track, CRLF, lower case",
         "file image.bin binary\r\ntrack 01 audio\r\nindex 01 00:00:00\r\ntrack 02 mode1/2352\r\nindex 00 00:01:00\r\n"
         "index 01 00:03:00\r\n",
         400,
         {{1, TrackMode::Audio, 0, 0, 75, 0}, {2, TrackMode::Mode1Raw, 75, 225, 400, 0x04}},
         400},
        {"pregap and postgap are not in the file",
         "FILE \"image.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nPOSTGAP 00:00:10\nTRACK 02 AUDIO\n"
         "PREGAP 00:02:00\nINDEX 01 00:01:00\n",
         200,
         {{1, TrackMode::Audio, 0, 0, 85, 0}, {2, TrackMode::Audio, 85, 235, 360, 0}},
         360},
        {"flags, mode 2 and a hidden track-one pregap",
         "REM comment\nCATALOG 0000000000000\nFILE \"image.bin\" BINARY\nTRACK 01 AUDIO\nFLAGS DCP PRE\n"
         "INDEX 01 00:00:33\nTRACK 02 MODE2/2352\nFLAGS 4CH SCMS\nINDEX 01 00:02:00\n",
         300,
         {{1, TrackMode::Audio, 0, 33, 150, 0x03}, {2, TrackMode::Mode2Raw, 150, 150, 300, 0x0C}},
         300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        std::string error;
        auto disc = OpenSheet(folder, c.cue, c.binSectors, &error);
        ASSERT_TRUE(disc) << error;
        // Fatal on a mismatch, because the loop indexes both lists by the same k.
        ASSERT_EQ(disc->Tracks().size(), c.tracks.size());
        for (std::size_t k = 0; k < c.tracks.size(); ++k) {
            const DiscTrack& t = disc->Tracks()[k];
            EXPECT_EQ(t.number, c.tracks[k].number);
            EXPECT_EQ(t.mode, c.tracks[k].mode);
            EXPECT_EQ(t.regionStart, c.tracks[k].regionStart);
            EXPECT_EQ(t.start, c.tracks[k].start);
            EXPECT_EQ(t.end, c.tracks[k].end);
            EXPECT_EQ(t.control, c.tracks[k].control);
        }
        EXPECT_EQ(disc->LeadOut(), c.leadOut);
    }
}

// A TITLE or PERFORMER ahead of the first TRACK belongs to the disc, a later one to the track
// above it. Track 1 names no performer and stays empty instead of taking over the disc's. Spaces
// inside quotes are kept, even at the end.
TEST(CueSheet, TextsAtDiscAndTrackLevel) {
    const auto parsed = ParseCueSheet(
        "TITLE \"The Album\"\nPERFORMER Solo\nFILE \"a b.bin\" BINARY\nTRACK 01 AUDIO\nTITLE \"First, \"\n"
        "INDEX 01 00:00:00\nTRACK 02 AUDIO\nPERFORMER \"Guest Artist\"\nINDEX 01 01:00:00\n");
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.sheet.binFile, "a b.bin");
    EXPECT_EQ(parsed.sheet.title, "The Album");
    EXPECT_EQ(parsed.sheet.performer, "Solo");
    EXPECT_EQ(parsed.sheet.tracks[0].title, "First, ");
    EXPECT_EQ(parsed.sheet.tracks[0].performer, "");
    EXPECT_EQ(parsed.sheet.tracks[1].performer, "Guest Artist");
    // One minute is 60 * 75 = 4500 frames, counted within the file.
    EXPECT_EQ(parsed.sheet.tracks[1].index1, 4500);
}

TEST(CueSheet, BadSheetsNameTheirLine) {
    struct BadCase {
        const char* cue;
        int line;
        const char* says;
    } const cases[] = {
        {"", 1, "no TRACK"},
        {"TRACK 01 AUDIO\nINDEX 01 00:00:00\n", 1, "before FILE"},
        {"FILE x.bin BINARY\nFILE y.bin BINARY\n", 2, "only one FILE"},
        {"FILE x.wav WAVE\n", 1, "BINARY"},
        {"FILE x.bin BINARY\nTRACK 01 MODE1/2048\n", 2, "unsupported track mode"},
        {"FILE x.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:60:00\n", 3, "bad time"},
        {"FILE x.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:75\n", 3, "bad time"},
        {"FILE x.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 03 AUDIO\n", 4, "follow"},
        {"FILE x.bin BINARY\nTRACK 01 AUDIO\n\nTRACK 02 AUDIO\nINDEX 01 00:01:00\n", 2, "no INDEX 01"},
        {"FILE x.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:05:00\nTRACK 02 AUDIO\nINDEX 01 00:04:00\n", 5, "backwards"},
        {"FILE x.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nINDEX 01 00:01:00\n", 4, "increase"},
        {"FILE \"x.bin BINARY\n", 1, "quote"},
        {"FILE x.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nFLAGS LOUD\n", 4, "unknown flag"},
        {"FILE x.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nPREGAP 00:02:00\n", 4, "PREGAP after INDEX"},
        {"FILE x.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nWOBBLE\n", 4, "unknown command"},
        {"INDEX 01 00:00:00\n", 1, "outside a TRACK"},
        {"FILE x.bin BINARY\nTRACK 100 AUDIO\n", 2, "bad track number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cue);
        const auto parsed = ParseCueSheet(c.cue);
        EXPECT_FALSE(parsed.ok);
        EXPECT_EQ(parsed.errorLine, c.line);
        // Only a telling fragment is compared, so the rest of the wording may change.
        EXPECT_NE(parsed.error.find(c.says), std::string::npos) << parsed.error;
    }
}

TEST(CueSheet, FaultsAgainstTheFileNameSheetAndLine) {
    TempFolder folder;
    std::string error;
    EXPECT_FALSE(OpenSheet(folder,
                           "FILE image.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\n"
                           "INDEX 01 00:02:00\n",
                           100, &error));
    EXPECT_EQ(error, folder.Path() + "/image.cue:5: INDEX 01 lies beyond the end of image.bin");

    WriteTextFile(folder.Path() + "/missing.cue", "REM\nFILE gone.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n");
    EXPECT_FALSE(DiscImage::Open(folder.Path() + "/missing.cue", &error));
    // rfind with position 0 tests for a prefix. The text after "cannot open" is left open, apart
    // from the next check that the message stays on one line.
    EXPECT_EQ(error.rfind(folder.Path() + "/missing.cue:2: cannot open", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

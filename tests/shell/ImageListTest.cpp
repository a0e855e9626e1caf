/*
 * Checks the standard image list by key and by place, the menu icon lookups that read it, and the
 * drawing of LCD text from such a list. The first three tests use the list from
 * StandardImageList(), whose places count from 1. The last one draws from an artificial list whose
 * colours encode each image's offset and column, so a painted pixel can be traced back to its
 * source.
 */
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "ShellFixture.h"
#include "shell/icons/ImageList.h"
#include "shell/icons/MenuIcons.h"
#include "shell/icons/StandardImages.h"
#include "shell/lcd/LcdText.h"

namespace quorvel {
namespace {

using testing::ShellTest;

class ImageListTest : public ShellTest {};

TEST_F(ImageListTest, NumberedPlacesHoldTheirImagesAndEveryImageDraws) {
    const ImageList& list = StandardImageList();
    EXPECT_EQ(list.IndexOf(QStringLiteral("stop")), kImageStop);
    EXPECT_EQ(list.Key(kImagePlay), QStringLiteral("Play"));
    EXPECT_EQ(list.Key(kImagePause), QStringLiteral("Pause"));
    EXPECT_EQ(list.Key(kImageLampLongName), QStringLiteral("LampLongName"));
    EXPECT_EQ(list.Key(kImageLampNameOk), QStringLiteral("LampNameOk"));
    EXPECT_EQ(list.Key(kImageProgram), QStringLiteral("Quorvel"));
    EXPECT_EQ(list.Key(kImageRipping), QStringLiteral("QuorvelRipping"));
    // The constant marks the first of a numbered run whose keys count from 1, so adding 3 reaches
    // number 4.
    EXPECT_EQ(list.Key(kImageCompressFirst + 3), QStringLiteral("Compress4"));
    EXPECT_EQ(list.Key(kImageNormalizeFirst + 1), QStringLiteral("Normalize2"));
    // These images are looked up by key alone, so it is enough that each has a place; places start
    // at 1.
    for (const char* key : {"CD",
                            "WAV",
                            "Music",
                            "Data",
                            "Tick",
                            "ID3Tools",
                            "AudioPool",
                            "Options",
                            "RIP",
                            "CDDB",
                            "About",
                            "Search",
                            "DeleteFile",
                            "Copy",
                            "Paste",
                            "Cut",
                            "Refresh",
                            "CopyTrackNumber",
                            "CopyTrackTitle",
                            "CopyTrackTime",
                            "Eject",
                            "NETDRIVE",
                            "CDROMDRIVE",
                            "HARDDISKDRIVE",
                            "REMOVABLEDRIVE",
                            "DISKETTEDRIVE",
                            "WAITLOGO",
                            "mnuTechSupport"})
        EXPECT_GT(list.IndexOf(QString::fromLatin1(key)), 0) << key;

    // A missing or broken artwork file gives an icon that draws nothing.
    for (int i = 1; i <= list.Count(); ++i) {
        // An empty pixmap becomes an image of width and height 0, so the loops below don't run and
        // `drawn` stays false. Otherwise one pixel that isn't fully transparent is enough.
        const QImage image = list.Icon(i).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y)
            for (int x = 0; x < image.width() && !drawn; ++x) drawn = qAlpha(image.pixel(x, y)) > 0;
        EXPECT_TRUE(drawn) << list.Key(i).toStdString();
    }
}

TEST_F(ImageListTest, LcdImagesFormOneRunInCharacterOrder) {
    const ImageList& list = StandardImageList();
    const int base = list.LcdBase();
    // The sums below mean nothing without a valid base, so the test stops here if there is none.
    ASSERT_GT(base, 0);
    EXPECT_EQ(list.Key(base + LcdCharacterOffset(QLatin1Char('0'))), QStringLiteral("LCD_CERO"));
    EXPECT_EQ(list.Key(base + LcdCharacterOffset(QLatin1Char('9'))), QStringLiteral("LCD_9"));
    EXPECT_EQ(list.Key(base + LcdCharacterOffset(QLatin1Char(':'))), QStringLiteral("LCD_COLON"));
    EXPECT_EQ(list.Key(base + LcdCharacterOffset(QLatin1Char(' '))), QStringLiteral("LCD_BLANK"));
    EXPECT_EQ(list.Key(base + LcdCharacterOffset(QLatin1Char('-'))), QStringLiteral("LCD_MINUS"));
    EXPECT_EQ(list.Key(base + LcdCharacterOffset(QLatin1Char('A'))), QStringLiteral("LCD_A"));
    EXPECT_EQ(list.Key(base + LcdCharacterOffset(QLatin1Char('Z'))), QStringLiteral("LCD_Z"));
    // The run is 39 long: ten digits, colon, blank, minus and 26 letters. It must also end the
    // list, so an image added after LCD_Z breaks this.
    EXPECT_EQ(base + 39, list.Count());
}

TEST_F(ImageListTest, MenuIconsComeFromTheItemKeyInUpperCase) {
    const ImageList& list = StandardImageList();
    // Starts at a value no place can give, so a call that leaves it untouched is noticed.
    int index = -7;
    CDMenuIconIndex(QStringLiteral("mnuCDRIP"), index);
    // The menu functions give an index counted from 0, one less than the place in the list.
    EXPECT_EQ(index, list.IndexOf(QStringLiteral("mnuCDRIP")) - 1);
    LanguagesMenuIconIndex(QStringLiteral("espa_ol"), index);
    EXPECT_EQ(index, list.IndexOf(QStringLiteral("ESPA_OL")) - 1);
    // An unknown key must leave the caller's index as it was.
    const int before = index;
    LanguagesMenuIconIndex(QStringLiteral("KLINGON"), index);
    EXPECT_EQ(index, before);
}

// A list of LCD images whose pixels tell which character and which column of its image they came from.
ImageList CodedLcdList() {
    // QPixmap needs a running QGuiApplication, so call this from inside a test, not from a static
    // initialiser.
    ImageList list;
    // Pushes the LCD run away from the start of the list, so drawing that ignored the base would
    // show the wrong image.
    list.Add(QStringLiteral("Other"), QIcon());
    for (int offset = 1; offset <= 39; ++offset) {
        QImage image(kLcdImageSize, kLcdImageSize, QImage::Format_RGB32);
        // Red carries the offset (at most 39 * 6 = 234, which fits a byte) and green the column.
        // The constant blue keeps every painted pixel distinct from black.
        for (int x = 0; x < kLcdImageSize; ++x)
            for (int y = 0; y < kLcdImageSize; ++y) image.setPixel(x, y, qRgb(offset * 6, x * 16, 255));
        // Only the first name matters. The others don't match their characters: '5' has offset 6
        // and so gets the image named LCD_6, which means drawing must go by place, not by key.
        list.Add(offset == 1 ? QStringLiteral("LCD_CERO") : QStringLiteral("LCD_%1").arg(offset),
                 QIcon(QPixmap::fromImage(image)));
    }
    return list;
}

// One sample: the image and column expected to show at `x` in the finished picture.
struct Painted {
    int x;
    int offset;  // 0: nothing painted there
    int column;  // of the character's image
};

TEST_F(ImageListTest, LcdTextPlacesCharactersAndTheNarrowColon) {
    const ImageList list = CodedLcdList();
    struct Case {
        const char* text;
        std::vector<Painted> expected;
    };
    const Case cases[] = {
        // 1 at x, 2 at x + 10, the colon at x + 20 (from 10 units into its image), 3 at x + 23, 4 at x + 33.
        {"12:34", {{2, 2, 6}, {11, 2, 15}, {12, 3, 6}, {22, 11, 10}, {24, 11, 12}, {25, 4, 6}, {35, 5, 6}, {45, 0, 0}}},
        // P, the colon, a blank image, then 5.
        {"P: 5", {{2, 29, 6}, {12, 11, 10}, {15, 12, 6}, {25, 6, 6}}},
        // A lower-case letter has no image: its place stays empty and the next character follows it.
        {"1a2", {{2, 2, 6}, {12, 0, 0}, {22, 3, 6}}},
    };
    for (const Case& c : cases) {
        QPixmap picture(60, 16);
        DrawLCDText(2, 0, QString::fromLatin1(c.text), picture, list);
        const QImage image = picture.toImage();
        for (const Painted& p : c.expected) {
            // The colours don't vary from row to row, so one row inside the images is enough.
            const QRgb pixel = image.pixel(p.x, 8);
            if (p.offset == 0) {
                EXPECT_EQ(pixel, qRgb(0, 0, 0)) << c.text << " at " << p.x;
                continue;
            }
            // In "12:34" at x = 11, '1' has offset 2, so red is 12. It starts at x = 2 with column
            // 6, so 9 pixels on comes column 15 and green is 240.
            EXPECT_EQ(qRed(pixel), p.offset * 6) << c.text << " at " << p.x;
            EXPECT_EQ(qGreen(pixel), p.column * 16) << c.text << " at " << p.x;
        }
    }
}

}  // namespace
}  // namespace quorvel

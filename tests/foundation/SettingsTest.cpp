/*
 * Checks the settings store from both sides: through its own calls and through the INI file it
 * leaves on disk. Values go in by WriteSetting, by SaveAllSettings from the process-wide
 * AppSettings, or as raw bytes; they come back by ReadSetting, by LoadAllSettings, or by
 * StoredValue, which uses Qt's reader and so does not depend on the store. The store keeps what it
 * has loaded in memory, so ForgetLoadedSettings is needed wherever a test changes the file behind
 * its back or wants proof that a value comes from disk. Steps that may block, be killed or end
 * abruptly run in a forked child.
 */
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSettings>
#include <ctime>

#include "FoundationFixture.h"
#include "foundation/ErrorReport.h"
#include "foundation/ProgramFolders.h"
#include "foundation/SettingsKeys.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// The title under which the program keeps its own settings; the store gives every title a file of
// its own.
const QString kApp = QString::fromLatin1(kProgramTitle);

class SettingsTest : public FoundationTest {};

// Values as the INI file holds them, read with Qt's own reader (which reads "[General]" as no section).
QString StoredValue(const QString& file, const QString& section, const QString& key) {
    QSettings ini(file, QSettings::IniFormat);
    // A missing key gives a null string, which callers can tell from a stored empty one. Section
    // "CD" and key "Port" are asked for as "CD/Port".
    return ini.value(section == QLatin1String("General") ? key : section + QLatin1Char('/') + key).toString();
}

}  // namespace

// The default counts only when the key is missing. Text that is present but not recognised, such
// as "yes", reads as false even where the default is true.
TEST_F(SettingsTest, BooleansReadAsTheStoreAlwaysHasReadThem) {
    struct Case {
        const char* stored;  // null: missing
        bool defaultValue;
        bool expected;
    } cases[] = {{"True", false, true}, {"1", false, true},   {"False", true, false}, {"0", true, false},
                 {"-1", true, false},   {"yes", true, false}, {nullptr, true, true},  {nullptr, false, false}};
    int n = 0;
    for (const Case& c : cases) {
        // A key for each case, k0, k1 and so on, so that a missing one is really missing and not
        // left from the case before.
        const QString key = QStringLiteral("k%1").arg(n++);
        if (c.stored) WriteSetting(kApp, QStringLiteral("S"), key, QString::fromLatin1(c.stored));
        // ReadSetting takes the type from the default: with a bool default "-1" comes back false,
        // although VariantToBool alone takes the text "-1" as true.
        EXPECT_EQ(VariantToBool(ReadSetting(kApp, QStringLiteral("S"), key, c.defaultValue)), c.expected)
            << (c.stored ? c.stored : "(missing)");
    }
    WriteSetting(kApp, QStringLiteral("S"), QStringLiteral("b"), true);
    EXPECT_EQ(StoredValue(SettingsFile(), QStringLiteral("S"), QStringLiteral("b")), QStringLiteral("1"));
}

TEST_F(SettingsTest, ListingHoldsTheFilesValuesAndThoseNotYetSaved) {
    // The file is written directly below, so nothing loaded earlier may stand in for it.
    ForgetLoadedSettings();
    Write(SettingsFile(), "[CD]\nCDRefreshTimer=750\n[Drive]\nRead Mode=2\n");
    {
        // While the batch lives, writes stay in memory. The listing must show them merged with the
        // file's values, and StoredValue must not find them in the file yet.
        SettingsBatch batch;
        WriteSetting(kApp, QStringLiteral("CD"), QStringLiteral("CD Selected"), QStringLiteral("changed"));
        WriteSetting(kApp, QStringLiteral("New"), QStringLiteral("b"), true);
        const SettingsListing listing = ListSettings(kApp);
        EXPECT_EQ(listing.keys(), (QStringList{QStringLiteral("CD"), QStringLiteral("Drive"), QStringLiteral("New")}));
        EXPECT_EQ(listing.value(QStringLiteral("Drive")).value(QStringLiteral("Read Mode")), QStringLiteral("2"));
        // Keys come sorted, and a blank sorts before a letter, so "CD Selected" precedes
        // "CDRefreshTimer".
        EXPECT_EQ(listing.value(QStringLiteral("CD")).keys(),
                  (QStringList{QStringLiteral("CD Selected"), QStringLiteral("CDRefreshTimer")}));
        EXPECT_EQ(listing.value(QStringLiteral("New")).value(QStringLiteral("b")), QStringLiteral("1"));
        EXPECT_EQ(StoredValue(SettingsFile(), QStringLiteral("New"), QStringLiteral("b")), QString());
    }
    EXPECT_TRUE(ListSettings(QStringLiteral("Never Written")).isEmpty());
}

TEST_F(SettingsTest, VariantToBoolFollowsTheValuesType) {
    EXPECT_TRUE(VariantToBool(true));
    EXPECT_TRUE(VariantToBool(-1));
    EXPECT_FALSE(VariantToBool(0));
    EXPECT_TRUE(VariantToBool(QStringLiteral("-1")));
    // Leading digits decide, so "1abc" counts as 1; text without a number and other than "true" is
    // false.
    EXPECT_TRUE(VariantToBool(QStringLiteral("1abc")));
    EXPECT_TRUE(VariantToBool(QStringLiteral("true")));
    EXPECT_FALSE(VariantToBool(QStringLiteral("abc")));
    EXPECT_FALSE(VariantToBool(QString()));
    EXPECT_FALSE(VariantToBool(QVariant()));
    EXPECT_FALSE(VariantToBool(2.5));  // not one of the types it converts
}

TEST_F(SettingsTest, OnlyTheProgramsTitleMovesToTheStoresName) {
    WriteSetting(kApp, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("a"));
    // Same section and key with another value: the titles must not share storage.
    WriteSetting(QStringLiteral("Other Title"), QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("b"));
    EXPECT_TRUE(SettingsFile().endsWith(QStringLiteral("/quorvel/Quorvel! Suite 99.ini")));
    EXPECT_EQ(StoredValue(SettingsFile(), QStringLiteral("S"), QStringLiteral("k")), QStringLiteral("a"));
    EXPECT_EQ(StoredValue(SettingsFilePath(QStringLiteral("Other Title")), QStringLiteral("S"), QStringLiteral("k")),
              QStringLiteral("b"));
    // Section and key names stay whole, whatever they hold.
    WriteSetting(kApp, QStringLiteral("HL/DT 50%"), QStringLiteral("a\\b"), QStringLiteral("c"));
    // Forces the next read to come from the file. The slash is Qt's separator between section and
    // key, and backslash and percent are its escape characters, so the names must survive being
    // written and parsed again.
    ForgetLoadedSettings();
    EXPECT_EQ(ReadSetting(kApp, QStringLiteral("HL/DT 50%"), QStringLiteral("a\\b"), QString()).toString(),
              QStringLiteral("c"));
}

TEST_F(SettingsTest, DeleteRegistryKeyRemovesOnlyAWholeAreaUnderTheUsersRoot) {
    WriteSetting(kApp, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("a"));
    // The user root alone names no area, the short form of the root is not accepted, and the third
    // lies under another root.
    for (const QString& refused : {QStringLiteral("HKEY_CURRENT_USER"), QStringLiteral("HKCU\\Quorvel! Suite 99"),
                                   QStringLiteral("HKEY_LOCAL_MACHINE\\Quorvel! Suite 99")}) {
        DeleteRegistryKey(refused);
        EXPECT_TRUE(QFile::exists(SettingsFile())) << refused.toStdString();
    }
    // The spelling of the root is compared without regard to case.
    DeleteRegistryKey(
        SettingsAreaKey(kApp).replace(QStringLiteral("HKEY_CURRENT_USER"), QStringLiteral("hkey_current_user")));
    EXPECT_FALSE(QFile::exists(SettingsFile()));
    // The copy in memory must go with the file, or the old "a" would still be served.
    EXPECT_EQ(ReadSetting(kApp, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("d")).toString(),
              QStringLiteral("d"));
}

TEST_F(SettingsTest, EmptyDamagedAndReadOnlyFilesEachGiveAWorkingProgram) {
    // A valid start, then control bytes, a NUL, broken section headers and a last key without a
    // value. Because of the NUL inside, the length is taken from sizeof, less the closing NUL; a
    // plain C string would end at "[bro".
    static const char kDamaged[] = "[CD]\nCDRefreshTimer=750\n\x01\xff\xfe[bro\0ken\n=\n[[[\nReadSecATime";
    struct Case {
        const char* name;
        QByteArray contents;
        bool readOnly;
    } cases[] = {
        {"empty", QByteArray(), false},
        {"damaged", QByteArray(kDamaged, sizeof kDamaged - 1), false},
        {"read-only", QByteArray("[CD]\nCDRefreshTimer=750\n"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForgetLoadedSettings();
        QFile::remove(SettingsFile());
        Write(SettingsFile(), c.contents);
        if (c.readOnly) {
            ASSERT_EQ(chmod(QFile::encodeName(SettingsFile()).constData(), 0444), 0);
        }
        // Clears what the previous case loaded, so the checks see only values from this load.
        AppSettings = ProgramSettings{};
        LoadAllSettings();
        EXPECT_EQ(AppSettings.CDDB.Server, QStringLiteral("gnudb.gnudb.org"));
        // The damaged file still yields the 750 that stands before the damage; only the empty one
        // falls back to 200.
        EXPECT_EQ(AppSettings.CD.CDRefreshTimer, c.contents.isEmpty() ? 200 : 750);
        AppSettings.CD.CDSelected = QStringLiteral("changed");
        SaveAllSettings();
        // The changed value serves the rest of the run in every case.
        EXPECT_EQ(ReadSetting(kApp, QStringLiteral("CD"), QStringLiteral("CD Selected"), QString()).toString(),
                  QStringLiteral("changed"));
        if (c.readOnly) {
            // The save must neither fail loudly nor touch the file: the new value lives in memory
            // only.
            EXPECT_EQ(Read(SettingsFile()), c.contents);
            chmod(QFile::encodeName(SettingsFile()).constData(), 0644);
        } else {
            EXPECT_EQ(StoredValue(SettingsFile(), QStringLiteral("CD"), QStringLiteral("CD Selected")),
                      QStringLiteral("changed"));
        }
    }
}

TEST_F(SettingsTest, ACrashWhileSavingLeavesTheOldFileWhole) {
    // A child saves over and over, each save holding one generation number in two keys, and is killed outright
    // at a point that sweeps across one save. Whatever it left must be one whole save.
    LoadAllSettings();
    const auto saveGeneration = [](int generation) {
        // The same text goes into two sections, [CD] and [CDDB], so a file mixed from two saves
        // would show two different generations.
        AppSettings.CD.CDSelected = QStringLiteral("generation %1").arg(generation);
        AppSettings.CDDB.LastMOD = AppSettings.CD.CDSelected;
        SaveAllSettings();
    };
    QElapsedTimer clock;
    clock.start();
    // Creates the file before the first child starts and measures how long one save takes.
    saveGeneration(0);
    // At least 100 microseconds, so that the kill times still spread out when the save was very
    // quick.
    const qint64 saveNs = std::max<qint64>(clock.nsecsElapsed(), 100000);
    // "generation 0" is the shortest text a save can hold here, so a whole file is never smaller
    // than this.
    const qsizetype wholeSize = Read(SettingsFile()).size();
    constexpr int kRounds = 24;
    for (int round = 0; round < kRounds; ++round) {
        // The child sends a byte just before each save, and the parent starts its delay at the
        // first one, so the time the fork takes does not shift the kill.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // With its own reading end closed, the child's write fails once the parent is gone,
            // and the endless loop ends.
            close(ready[0]);
            for (int generation = 0;; ++generation) {
                if (write(ready[1], "x", 1) != 1) _exit(1);
                saveGeneration(generation);
            }
        }
        // Otherwise the read below would wait forever if the child died before sending its byte,
        // since the parent itself would hold the pipe open.
        close(ready[1]);
        char byte;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        // The kill lands somewhere between the start of a save and a little past its end.
        const timespec delay{0, static_cast<long>(saveNs * 3 / 2 * round / kRounds)};
        // With a save of 2 ms the sweep is 3 ms long: round 0 waits 0, round 12 waits 1.5 ms and
        // round 23 waits 2.875 ms.
        nanosleep(&delay, nullptr);
        kill(child, SIGKILL);
        // Besides clearing up the child, this makes certain that nobody is writing when the file
        // is read.
        waitpid(child, nullptr, 0);
        close(ready[0]);
        const QString selected = StoredValue(SettingsFile(), QStringLiteral("CD"), QStringLiteral("CD Selected"));
        EXPECT_TRUE(selected.startsWith(QStringLiteral("generation "))) << round;
        EXPECT_EQ(StoredValue(SettingsFile(), QStringLiteral("CDDB"), QStringLiteral("LastMOD")), selected);
        // A key the child never changes has to be there as well, so a file holding only the
        // changed keys would not pass.
        EXPECT_EQ(StoredValue(SettingsFile(), QStringLiteral("VorbisDLL"), QStringLiteral("VBRLevel")),
                  QStringLiteral("5"));
        EXPECT_GE(Read(SettingsFile()).size(), wholeSize);
    }
}

TEST_F(SettingsTest, TheKeyTableRoundTrips) {
    LoadAllSettings();
    // The defaults as loaded with nothing stored; the second half of the test compares with this
    // copy.
    const ProgramSettings loaded = AppSettings;
    EXPECT_EQ(loaded.CDDB.Server, QStringLiteral("gnudb.gnudb.org"));
    EXPECT_EQ(loaded.CDDB.Port, 888);
    EXPECT_EQ(loaded.CD.CDRIPNameStyleMask, QStringLiteral("%t-%a-%s"));
    EXPECT_EQ(loaded.CD.CDRIPOutPath, GetPersonalFolder());
    EXPECT_EQ(loaded.Compression.LameDLL.HigherBitRate, 192000);
    EXPECT_EQ(loaded.Compression.MP3Enc.HQ, 5);
    EXPECT_EQ(loaded.AutoTag.ID3AutoStyle, 255);
    EXPECT_TRUE(loaded.AutoTag.ID3AutoAuto[4]);
    EXPECT_EQ(loaded.Runtime.CDPlayerIniPath, loaded.CDDB.CDPlayerINI);
    EXPECT_TRUE(loaded.CDDB.CDPlayerINI.endsWith(QStringLiteral("/quorvel/CDPlayer.INI")));
    EXPECT_EQ(loaded.Runtime.Priorities[0], 4);
    EXPECT_EQ(ActiveModule, QStringLiteral("ID3TAG"));

    AppSettings.CD.Drives = {
        DriveSettings{QStringLiteral("HL-DT-ST DVDRAM GH24NSD1 LG00"), QStringLiteral("MMC"), 1, 26, 4, 10, 0, 0, true},
        DriveSettings{QStringLiteral("A/B C"), QStringLiteral("Sony"), 2, 13, 0, 3, 1, 5, false}};
    AppSettings.CD.DrivesPresent = 2;
    SaveAllSettings();
    // Every key the saver owns is in the file, under its exact name.
    for (const SettingKey& key : ProgramKeys()) {
        // Keys with any other use are not the saver's to write, so they are not demanded here.
        if (key.use != KeyUse::LoadAndSave && key.use != KeyUse::SaveOnly) continue;
        // isNull and not isEmpty: a setting may be stored as empty text, but its key must be
        // there.
        EXPECT_FALSE(StoredValue(SettingsFile(), key.section, key.key).isNull()) << key.key.toStdString();
    }
    EXPECT_EQ(StoredValue(SettingsFile(), QStringLiteral("CD"), QStringLiteral("Drives Present")), QStringLiteral("2"));
    // Keys that are only loaded must not appear in the file merely because the program saved.
    for (const SettingKey& key : ProgramKeys())
        if (key.use == KeyUse::LoadOnly) {
            EXPECT_TRUE(StoredValue(SettingsFile(), key.section, key.key).isNull());
        }

    ForgetLoadedSettings();
    // AppSettings is replaced just below, and the drives are needed later as the expected result.
    const auto drives = AppSettings.CD.Drives;
    AppSettings = ProgramSettings{};
    AppSettings.General = loaded.General;  // start-up's log fields, which are never stored
    // Set to the opposite of the stored value, so that equality further down proves the load
    // brought it back.
    AppSettings.General.ViewStatusBar = !loaded.General.ViewStatusBar;
    LoadAllSettings();
    // LoadAllSettings does not fill in drives, even though the file now says that two are present;
    // each is loaded separately by LoadDriveSettings.
    EXPECT_EQ(AppSettings.CD, [&] {
        auto cd = loaded.CD;
        cd.Drives.clear();
        cd.DrivesPresent = 0;
        return cd;
    }());
    EXPECT_EQ(AppSettings.General, loaded.General);
    EXPECT_EQ(AppSettings.Compression, loaded.Compression);
    EXPECT_EQ(AppSettings.AutoTag, loaded.AutoTag);
    EXPECT_EQ(AppSettings.CDDB, loaded.CDDB);
    EXPECT_EQ(AppSettings.DSP, loaded.DSP);
    EXPECT_EQ(AppSettings.CompressAudio, loaded.CompressAudio);

    // Only the names are right here, and they lead to the sections in the file. The "kept" given
    // for the first drive must yield to the stored "MMC".
    AppSettings.CD.Drives = {DriveSettings{drives[0].Name, QStringLiteral("kept")}, DriveSettings{drives[1].Name}};
    LoadDriveSettings(1);
    LoadDriveSettings(2);
    EXPECT_EQ(AppSettings.CD.Drives, drives);
    // Drives are numbered from 1, so with two in the list 3 is out of range and is reported by an
    // exception.
    EXPECT_THROW(LoadDriveSettings(3), ProgramError);
}

// Every bad value is replaced on its own, so one of them does not cost the user the settings
// around it.
TEST_F(SettingsTest, StoredValuesThatCannotWorkFallBackToTheirDefaults) {
    struct Case {
        const char* section;
        const char* key;
        // Stored as text, as a hand-edited file would hold it, so numbers that cannot be read are
        // covered along with those out of range.
        const char* stored;
    } stored[] = {{"CD", "CDRIP Name Style Index", "99"},
                  {"CD", "CDRefreshTimer", "0"},
                  {"DSP", "NormalizePercent", "0"},
                  {"CDDB", "Port", "abc"},
                  {"MP3Enc", "HQ", "300"},
                  {"CDDB", "Server", "www.gnudb.org"},
                  {"Compression", "Using Software", "BladeDLL"},
                  {"Drive X", "ReadSecATime", "0"},
                  {"Drive X", "UseItLike", ""},
                  {"Settings", "Language", "7"}};
    for (const Case& c : stored)
        WriteSetting(kApp, QLatin1String(c.section), QLatin1String(c.key), QLatin1String(c.stored));
    LoadAllSettings();
    EXPECT_EQ(AppSettings.CD.CDRIPNameStyleIndex, 0);
    EXPECT_EQ(AppSettings.CD.CDRefreshTimer, 200);
    EXPECT_EQ(AppSettings.DSP.NormalizePercent, 99);
    EXPECT_EQ(AppSettings.CDDB.Port, 888);
    EXPECT_EQ(AppSettings.Compression.MP3Enc.HQ, 5);
    EXPECT_EQ(AppSettings.CDDB.Server, QStringLiteral("gnudb.gnudb.org"));
    // The encoder library is kept only when it is there.
    const bool blade = QFile::exists(ProgramLibraryFolder() + QStringLiteral("/bladeenc.so"));
    EXPECT_EQ(AppSettings.Compression.UsingSoftware, blade ? QStringLiteral("BladeDLL") : QStringLiteral("LameDLL"));
    EXPECT_TRUE(AppSettings.CD.PeakAnalysis);
    AppSettings.CD.Drives = {DriveSettings{QStringLiteral("Drive X"), QStringLiteral("Plextor")}};
    LoadDriveSettings(1);
    EXPECT_EQ(AppSettings.CD.Drives[0].ReadSecATime, 26);
    // An empty stored value leaves what the drive list already held, where a stored name would
    // replace it.
    EXPECT_EQ(AppSettings.CD.Drives[0].UseItLike, QStringLiteral("Plextor"));
    EXPECT_EQ(ReadLanguageIndex(3), 1);  // that language file is gone: English
    // Written as a floating-point number, the index must still be read as the whole number 2.
    WriteSetting(kApp, QStringLiteral("Settings"), QStringLiteral("Language"), 2.0);
    EXPECT_EQ(ReadLanguageIndex(3), 2);
}

// A pipe where the settings file should be gives a program with its defaults, at once, and is left as it is.
TEST_F(SettingsTest, APipeInPlaceOfTheFileNeitherHoldsTheStartNorIsReplaced) {
    QDir().mkpath(QFileInfo(SettingsFile()).absolutePath());
    const QByteArray native = QFile::encodeName(SettingsFile());
    ASSERT_EQ(mkfifo(native.constData(), 0644), 0);
    // Opening a pipe to read waits until someone opens it to write, which nobody does here. In a
    // child such a wait can be ended without hanging the test program.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool fallsBack =
            ReadSetting(kApp, QStringLiteral("CD"), QStringLiteral("k"), QStringLiteral("d")) == QStringLiteral("d");
        WriteSetting(kApp, QStringLiteral("CD"), QStringLiteral("k"), QStringLiteral("v"));
        // The write has nowhere to go on disk, yet the value must be served from memory for the
        // rest of the run.
        const bool served =
            ReadSetting(kApp, QStringLiteral("CD"), QStringLiteral("k"), QString()) == QStringLiteral("v");
        // _exit leaves the fixture's clean-up and the test framework to the parent; the result
        // travels in the exit status.
        _exit(fallsBack && served ? 0 : 1);
    }
    int status = -1;
    bool ended = false;
    // Looks every 10 ms, at most 1000 times, so a stuck child is given about ten seconds.
    for (int i = 0; i < 1000 && !ended; ++i) {
        ended = waitpid(child, &status, WNOHANG) == child;
        if (!ended) usleep(10000);
    }
    // Must come before the ASSERT, which leaves the test at once and would leave the stuck child
    // behind.
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    ASSERT_TRUE(ended) << "reading the settings waited on the pipe";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    struct stat info {};
    // lstat looks at the path itself, so a link put in the pipe's place would be noticed too.
    ASSERT_EQ(lstat(native.constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// "[General]" written by hand is read, and kept by the next save the way it was written; a file saved before
// with Qt's "[%General]" still reads.
TEST_F(SettingsTest, AHandWrittenGeneralSectionIsReadAndKept) {
    for (const char* header : {"[General]", "[%General]"}) {
        SCOPED_TRACE(header);
        ForgetLoadedSettings();
        Write(SettingsFile(), QByteArray(header) + "\nLog Level=4\n[CD]\nCDRefreshTimer=750\n");
        EXPECT_EQ(ReadSetting(kApp, QStringLiteral("General"), QStringLiteral("Log Level"), QString()).toString(),
                  QStringLiteral("4"));
        // A write to another section makes the store save the file again, which shows what becomes
        // of a section nobody touched.
        WriteSetting(kApp, QStringLiteral("CD"), QStringLiteral("CD Selected"), QStringLiteral("x"));
        const QByteArray saved = Read(SettingsFile());
        // Holds for both headers: the escaped form is read, but the save writes the plain one.
        EXPECT_TRUE(saved.startsWith("[General]\n")) << saved.constData();
        EXPECT_FALSE(saved.contains("%General"));
        EXPECT_EQ(StoredValue(SettingsFile(), QStringLiteral("General"), QStringLiteral("Log Level")),
                  QStringLiteral("4"));
        EXPECT_EQ(StoredValue(SettingsFile(), QStringLiteral("CD"), QStringLiteral("CDRefreshTimer")),
                  QStringLiteral("750"));
    }
}

// Replacing the file keeps a link in place and the mode the user gave the file (it holds an e-mail address).
// Nothing of the store stays in the temporary folder, even when the run ends without tidying up.
TEST_F(SettingsTest, SavingKeepsTheLinkAndTheModeAndLeavesNoScratch) {
    const QString real = Path(QStringLiteral("kept/real.ini"));
    Write(real, "[CD]\nCDRefreshTimer=750\n");
    // Readable by the owner only, so a save that made a new file with the usual mode would be
    // noticed.
    ASSERT_EQ(chmod(QFile::encodeName(real).constData(), 0600), 0);
    QDir().mkpath(QFileInfo(SettingsFile()).absolutePath());
    ASSERT_TRUE(QFile::link(real, SettingsFile()));
    const QString temporary = Path(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(temporary));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Set in the child only, so the parent's environment needs no restoring.
        qputenv("TMPDIR", QFile::encodeName(temporary));
        // The fork copied whatever the parent had loaded; the child has to start from the linked
        // file.
        ForgetLoadedSettings();
        WriteSetting(kApp, QStringLiteral("CDDB"), QStringLiteral("E-Mail"), QStringLiteral("me@quorvel.example"));
        // Ends without destructors or exit handlers, so a scratch file left for them to remove
        // would still be there.
        _exit(0);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A rename onto the settings path itself would have put a plain file where the link was.
    EXPECT_TRUE(QFileInfo(SettingsFile()).isSymLink());
    EXPECT_EQ(StoredValue(real, QStringLiteral("CDDB"), QStringLiteral("E-Mail")),
              QStringLiteral("me@quorvel.example"));
    struct stat info {};
    // stat follows links and the path is the real file's, so this is the mode of the file that was
    // replaced.
    ASSERT_EQ(stat(QFile::encodeName(real).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Hidden entries are listed as well, since a scratch file whose name begins with a dot would
    // otherwise go unseen.
    EXPECT_EQ(QDir(temporary).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

/*
 * Exercises the file helpers on real files: splitting and joining paths, checks and changes on
 * single files, folder listings, the tree search, and the making of file names from titles. Apart
 * from the path test, the cases work below the fixture's home folder through its Path, Write and
 * Read, so each one builds the files it needs first. Some cases change PATH or AppSettings, which
 * the whole process shares, and put them back before they end.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>

#include "FoundationFixture.h"
#include "foundation/FileChecks.h"
#include "foundation/FileListing.h"
#include "foundation/FileNames.h"
#include "foundation/FileSearch.h"
#include "foundation/Paths.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

class FilesTest : public FoundationTest {};

// Records the folders that a search reports and plays a user who cancels after a set number of
// polls.
class CountingMonitor final : public FileSearchMonitor {
public:
    int cancelAfter = -1;  // polls before the user cancels; -1 never
    QStringList shown;
    void ShowFolder(const QString& folder) override { shown << folder; }
    // With cancelAfter 2 the polls see 0, 1 and 2, so the third one cancels. With -1 the first
    // condition fails and nothing is counted.
    bool Cancelled() override { return cancelAfter >= 0 && polls_++ >= cancelAfter; }

private:
    int polls_ = 0;
};

}  // namespace

TEST(Paths, JoinAndSplit) {
    // However many slashes the two parts bring to the joint, one remains; an empty folder adds
    // none.
    EXPECT_EQ(JoinPath(QStringLiteral("/music"), QStringLiteral("x")), QStringLiteral("/music/x"));
    EXPECT_EQ(JoinPath(QStringLiteral("/music/"), QStringLiteral("/x")), QStringLiteral("/music/x"));
    EXPECT_EQ(JoinPath(QString(), QStringLiteral("/x")), QStringLiteral("/x"));

    // Quotes and outer blanks are stripped and ".." is resolved before the split. A trailing slash
    // means that there is no name, and in ".hidden" the whole name counts as extension. The root
    // folder is stored as an empty string, so "/song.wav" has folder "", name "song" and extension
    // ".wav".
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* extension;
    } cases[] = {{"/music/a.b/song.mp3", "/music/a.b", "song", ".mp3"},
                 {"/", "", "", ""},
                 {"/music/album/", "/music/album", "", ""},
                 {"  \"/music/.hidden\" ", "/music", "", ".hidden"},
                 {"/music/../x/README", "/x", "README", ""},
                 {"/song.wav", "", "song", ".wav"}};
    for (const Case& c : cases) {
        const PathParts parts = SplitPath(QLatin1String(c.path));
        EXPECT_EQ(parts,
                  (PathParts{QString(), QLatin1String(c.folder), QLatin1String(c.name), QLatin1String(c.extension)}))
            << c.path;
    }
    // A relative name is made full against the current folder.
    EXPECT_EQ(SplitPath(QStringLiteral("\"song.wav\"")).Path, QDir::currentPath());
    // The folder part is empty here, so the join itself has to supply the leading slash.
    EXPECT_EQ(JoinPathParts(SplitPath(QStringLiteral("/song.wav"))), QStringLiteral("/song.wav"));
    PathParts none;
    EXPECT_FALSE(TrySplitPath(QString(), none));
}

TEST_F(FilesTest, FileChecksDoWhatTheySayAndWriteNothing) {
    const QString file = Path(QStringLiteral("a.wav"));
    Write(file, "RIFF");
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(home_.path()));  // a folder is no file, hidden or not
    ASSERT_TRUE(QDir().mkdir(Path(QStringLiteral(".hidden"))));
    EXPECT_FALSE(FileExists(Path(QStringLiteral(".hidden"))));
    EXPECT_TRUE(FolderExists(Path(QStringLiteral(".hidden"))));

    const QDateTime old = QDateTime::fromSecsSinceEpoch(1000000000);
    // An old date makes any write noticeable: if the two checks below modified the file, its date
    // would jump to the present.
    SetFileDate(file, old);
    EXPECT_EQ(GetFileDate(file), old);
    EXPECT_TRUE(IsFileAccessible(file));
    EXPECT_TRUE(IsFileWritable(file));
    EXPECT_EQ(GetFileDate(file), old);  // looked at, not touched
    EXPECT_EQ(Read(file), "RIFF");
    EXPECT_TRUE(ChangeFileAttributes(file, kAttrReadOnly));
    EXPECT_FALSE(IsFileWritable(file));
    // Clearing the attribute also matters further down, as an ordinary user cannot truncate a
    // read-only file.
    EXPECT_TRUE(ChangeFileAttributes(file, 0));
    EXPECT_TRUE(IsFileWritable(file));
    EXPECT_FALSE(IsFileAccessible(Path(QStringLiteral("missing"))));
    EXPECT_FALSE(GetFileDate(Path(QStringLiteral("missing"))).isValid());

    // The four bytes "RIFF" are cut to "RI". A missing file gives false.
    EXPECT_TRUE(SetFileLength(file, 2));
    EXPECT_EQ(Read(file), "RI");
    EXPECT_FALSE(SetFileLength(Path(QStringLiteral("missing")), 2));

    // CreatePath refuses a relative path but makes every missing level of a full one. EnsureFolder
    // accepts a folder that exists and fails when the parents are missing.
    EXPECT_FALSE(CreatePath(QStringLiteral("relative/out")));
    EXPECT_TRUE(CreatePath(Path(QStringLiteral("out/Album/CD 1"))));
    EXPECT_TRUE(FolderExists(Path(QStringLiteral("out/Album/CD 1"))));
    EXPECT_TRUE(EnsureFolder(Path(QStringLiteral("out/Album"))));
    EXPECT_FALSE(EnsureFolder(Path(QStringLiteral("no/such/parent"))));

    EXPECT_FALSE(DeleteFileChecked(Path(QStringLiteral("missing"))));
    EXPECT_FALSE(DeleteFileChecked(Path(QStringLiteral("out"))));
}

TEST_F(FilesTest, RenameReplacesAnExistingFileOnlyWhenAsked) {
    const QString from = Path(QStringLiteral("temp.mp3"));
    const QString to = Path(QStringLiteral("song.mp3"));
    Write(from, "new");
    Write(to, "old");
    // The refused rename must leave both files alone, because the next attempt uses the same pair.
    EXPECT_FALSE(RenameFile(from, to));
    EXPECT_EQ(Read(to), "old");
    EXPECT_TRUE(RenameFile(from, to, true));
    EXPECT_EQ(Read(to), "new");
    EXPECT_FALSE(QFile::exists(from));
    EXPECT_TRUE(RenameFile(to, Path(QStringLiteral("moved.mp3"))));
    EXPECT_EQ(Read(Path(QStringLiteral("moved.mp3"))), "new");
}

TEST_F(FilesTest, ListingsGoOneEntryAtATime) {
    Write(Path(QStringLiteral("l/One.WAV")), "1");
    Write(Path(QStringLiteral("l/two.wav")), "22");
    Write(Path(QStringLiteral("l/notes.txt")), "");
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("l/sub"))));
    DirEntry entry;
    QStringList names;
    // A pattern starts a listing and an empty one asks for its next entry, until an empty name
    // ends it. Matching ignores case, so "*.wav" also finds One.WAV.
    for (QString n = FindFileStep(Path(QStringLiteral("l/*.wav")), entry); !n.isEmpty(); n = FindFileStep({}, entry)) {
        names << n;
        EXPECT_EQ(entry.Attributes & kAttrArchive, kAttrArchive);
        EXPECT_EQ(entry.Size, n == QLatin1String("One.WAV") ? 1 : 2);
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("One.WAV"), QStringLiteral("two.wav")}));
    names.clear();
    for (QString n = FindFileMatching(Path(QStringLiteral("l/*")), kAttrFolder, entry); !n.isEmpty();
         n = FindFileMatching({}, kAttrFolder, entry))
        names << n;
    // The folder listing includes "." and "..", so a caller that descends into the results has to
    // skip them.
    EXPECT_EQ(names, (QStringList{QStringLiteral("."), QStringLiteral(".."), QStringLiteral("sub")}));
    EXPECT_TRUE(FindFileStep({}, entry).isEmpty());  // the listing ended and closed
}

TEST_F(FilesTest, TheSearchFindsNestedFilesFollowsNoLinksAndStopsWhenCancelled) {
    const QString root = Path(QStringLiteral("tree"));
    Write(root + QStringLiteral("/a/b/c/encoder-x"), "#!");
    // By name 0-loop sorts before a, so a walk in that order meets the link before it reaches the
    // file.
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/0-loop")));
    // A link back to the top: followed, it would never end.
    ASSERT_EQ(symlink(QFile::encodeName(root).constData(),
                      QFile::encodeName(root + QStringLiteral("/0-loop/up")).constData()),
              0);
    CountingMonitor monitor;
    EXPECT_EQ(SearchFileInTree(QStringLiteral("encoder-x"), root, monitor), root + QStringLiteral("/a/b/c/encoder-x"));
    EXPECT_FALSE(monitor.shown.contains(root + QStringLiteral("/0-loop/up/")));
    EXPECT_TRUE(monitor.shown.contains(root + QStringLiteral("/a/b/")));

    CountingMonitor cancelling;
    // The third poll cancels, and the result is empty although the file exists.
    cancelling.cancelAfter = 2;
    EXPECT_TRUE(SearchFileInTree(QStringLiteral("encoder-x"), root, cancelling).isEmpty());

    // The suite's own folder and the PATH come before any tree walk.
    const QByteArray path = qgetenv("PATH");
    // PATH is narrowed to the one folder holding the file. The empty list of shown folders then
    // proves that the file was found without a walk.
    qputenv("PATH", QFile::encodeName(root + QStringLiteral("/a/b/c")));
    CountingMonitor quick;
    EXPECT_EQ(LocateFileOnDrives(QStringLiteral("encoder-x"), quick), root + QStringLiteral("/a/b/c/encoder-x"));
    EXPECT_TRUE(quick.shown.isEmpty());
    EXPECT_EQ(FindInSearchPath(QStringLiteral("encoder-x")), root + QStringLiteral("/a/b/c/encoder-x"));
    // A failed EXPECT does not leave the test, so the old PATH is restored even then.
    qputenv("PATH", path);
    EXPECT_TRUE(FindInSearchPath(QStringLiteral("no-such-program-here")).isEmpty());
}

TEST_F(FilesTest, TitlesBecomeOneHarmlessNameInsideTheChosenFolder) {
    const QString japanese = QString(300, QChar(0x97F3));  // 音, three bytes each
    // Forbidden characters are mostly replaced one for one: in "AC/DC: Live?" the slash becomes
    // "_" and the colon ".", while the question mark at the end is dropped. A leading dot becomes
    // "_" so that the file is not hidden. In the last case the "e" alone would just fit, but its
    // two-byte accent would not, so both go.
    struct Case {
        QString title;
        QString expected;  // empty: only the general rules are checked
    } cases[] = {
        {QStringLiteral("AC/DC: Live?"), QStringLiteral("AC_DC. Live")},
        {QStringLiteral("../../x"), QStringLiteral("_._.._x")},
        {QStringLiteral("...And Justice"), QStringLiteral("_..And Justice")},
        {QStringLiteral("$(touch x)"), QStringLiteral("$(touch x)")},
        {QStringLiteral("-rf"), QStringLiteral("-rf")},
        {QStringLiteral("line one\nline two\r"), QStringLiteral("line one_line two_")},
        {QStringLiteral("back\\slash\t\x7f"), QStringLiteral("back_slash__")},
        {QStringLiteral("*\"<a>|;"), QStringLiteral("_'(a)_,")},
        {QStringLiteral("."), QStringLiteral("_")},
        {QStringLiteral(".."), QStringLiteral("__")},
        {QStringLiteral("?"), QStringLiteral("_")},
        {japanese, QString(kMaxSanitizedNameBytes / 3, QChar(0x97F3))},
        // A cut never splits a letter from its accent.
        {QString(kMaxSanitizedNameBytes - 1, QLatin1Char('a')) + QStringLiteral("e\u0301"),
         QString(kMaxSanitizedNameBytes - 1, QLatin1Char('a'))},
    };
    const QString folder = Path(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const Case& c : cases) {
        const QString name = SanitizeFileName(c.title);
        SCOPED_TRACE(name.toStdString());
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(name, c.expected);
        }
        EXPECT_FALSE(name.contains(QLatin1Char('/')));
        EXPECT_LE(name.toUtf8().size(), kMaxSanitizedNameBytes);
        // A cut inside a multi-byte character would leave a replacement character after this round
        // trip.
        EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name);
        const QString file = JoinPath(folder, name + QStringLiteral(".wav"));
        // The file has to exist before the checks below, since canonicalFilePath returns an empty
        // string for a missing one.
        Write(file, "x");
        EXPECT_EQ(QFileInfo(file).absolutePath(), folder);
        // Links are resolved on both sides, as the folder itself may be reached through one.
        EXPECT_EQ(QFileInfo(QFileInfo(file).canonicalFilePath()).absolutePath(), QFileInfo(folder).canonicalFilePath());
    }
    AppSettings.General.ReplaceSpace = true;
    EXPECT_EQ(SanitizeFileName(QStringLiteral("AC/DC: Live?")), QStringLiteral("AC_DC._Live"));
    AppSettings.General.ReplaceSpace = false;

    // A stem and its extension: only the stem is cut or unhidden, the extension always stays.
    const QString longStem = QString(300, QLatin1Char('A'));
    // The byte limit applies to the stem alone, so the whole name is four bytes longer than the
    // limit.
    EXPECT_EQ(SanitizeFileName(longStem, QStringLiteral(".wav")),
              QString(kMaxSanitizedNameBytes, QLatin1Char('A')) + QStringLiteral(".wav"));
    // The ".rip" belongs to the stem and stays; the given extension is added after it.
    EXPECT_EQ(SanitizeFileName(QStringLiteral(".Art/Two.rip"), QStringLiteral(".wav")),
              QStringLiteral("_Art_Two.rip.wav"));
    // With a separate extension an empty stem stays empty, whereas "?" alone gives "_".
    EXPECT_EQ(SanitizeFileName(QStringLiteral("?"), QStringLiteral(".wav")), QStringLiteral(".wav"));
    EXPECT_EQ(SanitizeTypedFileName(longStem + QStringLiteral(".mp3")),
              QString(kMaxSanitizedNameBytes, QLatin1Char('A')) + QStringLiteral(".mp3"));
    // A typed name that is only a dot and letters is treated as a stem, not as an extension.
    EXPECT_EQ(SanitizeTypedFileName(QStringLiteral(".hidden")), QStringLiteral("_hidden"));
    EXPECT_EQ(SanitizeTypedFileName(QStringLiteral("?.mp3")), QStringLiteral("_.mp3"));
    // Names made from an existing file keep every character and fit with their counter and extension.
    const QString fitted = FitFileName(QString(100, QChar(0x97F3)), QStringLiteral(" (2).mp3"));
    // 82 characters of three bytes and the eight-byte ending make 254 bytes; one more character
    // would make 257.
    EXPECT_EQ(fitted, QString(82, QChar(0x97F3)) + QStringLiteral(" (2).mp3"));
    EXPECT_LE(fitted.toUtf8().size(), kMaxFileNameBytes);
    // The colon stays, where SanitizeFileName would turn it into a dot; only the leading dot is
    // replaced.
    EXPECT_EQ(FitFileName(QStringLiteral(".x:y"), QStringLiteral(".mp3")), QStringLiteral("_x:y.mp3"));
}

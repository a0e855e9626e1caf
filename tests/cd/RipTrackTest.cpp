// Ripping tracks into WAV files over test drives: the data of every read mode equals the image, names never
// clash within a run, and a rip that fails (bad sector, disc taken out or swapped, disk full) says why and
// leaves nothing that looks finished.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>

#include "RipFixture.h"
#include "audio/wav/WavExtendedInfo.h"
#include "cd/pool/PoolRunner.h"
#include "cd/rip/RipErrorText.h"
#include "cd/rip/RipWindow.h"
#include "foundation/Texts.h"

namespace quorvel {
namespace {

using testing::FaultPlan;
using testing::FaultyDrive;
using testing::kAlwaysBad;
using testing::MakeSyntheticDisc;
using testing::TrackKind;

QString Pair(const QString& wav, const QString& key) {
    AttachInfo pairs;
    if (!ReadWavExtendedInfo(wav, pairs)) return {};
    for (const auto& p : pairs)
        if (p.Key == key) return p.Value;
    return {};
}

int PeakOf(const std::vector<std::uint8_t>& pcm) {
    int peak = 0;
    for (std::size_t i = 0; i + 1 < pcm.size(); i += 2)
        peak = std::max(peak, std::abs(static_cast<int>(static_cast<std::int16_t>(pcm[i] | pcm[i + 1] << 8))));
    return peak;
}

class RipTrackTest : public testing::RipTest {
protected:
    // The tracks' files of one Extract put together.
    static std::vector<std::uint8_t> JoinedTracks(const QString& folder, const std::vector<std::string>& titles) {
        std::vector<std::uint8_t> joined;
        for (std::size_t k = 0; k < titles.size(); ++k) {
            const auto pcm = WavData(folder + QStringLiteral("/%1 %2.wav")
                                                  .arg(k + 1, 2, 10, QLatin1Char('0'))
                                                  .arg(QString::fromStdString(titles[k])));
            joined.insert(joined.end(), pcm.begin(), pcm.end());
        }
        return joined;
    }
};

TEST_F(RipTrackTest, EveryReadModeGivesTheImageData) {
    const auto disc = UseImageDisc(testing::LateFirstTrackDisc());
    struct Case {
        int mode;
        int buffers;
        bool threaded;
    };
    for (const Case c : {Case{0, 0, false}, Case{1, 0, true}, Case{2, 0, false}, Case{1, 4, false}, Case{3, 3, true},
                         Case{2, 0, true}}) {
        SCOPED_TRACE(::testing::Message()
                     << "mode " << c.mode << " buffers " << c.buffers << " threaded " << c.threaded);
        Select(c.mode, c.buffers);
        AppSettings.CD.ThreadAppart = c.threaded;
        ASSERT_GT(CurrentDisc.Tracks[1].StartLBA, 0u);
        ASSERT_EQ(CurrentDisc.TrackCount, 4);
        for (int n = 1; n <= 3; ++n) {
            ASSERT_EQ(RipTrack(n), kRipDone) << n;
            const QString wav =
                music_ + QStringLiteral("/%1 %2.wav")
                             .arg(n, 2, 10, QLatin1Char('0'))
                             .arg(QString::fromStdString(std::vector<std::string>{"First", "Second", "Third"}[n - 1]));
            const auto pcm = TrackPcm(disc, n);
            EXPECT_TRUE(WavData(wav) == pcm) << wav.toStdString();
            // The peak of the whole track, not of the last block.
            EXPECT_EQ(Pair(wav, QStringLiteral("PEAKVALUE")).toInt(), PeakOf(pcm)) << n;
            EXPECT_EQ(Pair(wav, QStringLiteral("SONG")), CurrentDisc.Tracks[static_cast<std::size_t>(n)].Title);
        }
        EXPECT_TRUE(questions_.shown.empty()) << questions_.shown.front().toStdString();
        // Nothing but the three finished files.
        EXPECT_EQ(Entries(music_).size(), 3);
    }
}

TEST_F(RipTrackTest, ExtractOfEveryTrackIsExactInEveryMode) {
    const auto disc = UseImageDisc(testing::LateFirstTrackDisc());
    mainForm_.selected = {1, 2, 3};
    struct Case {
        int mode;
        int buffers;
        bool threaded;
    };
    for (const Case c : {Case{0, 0, false}, Case{1, 0, true}, Case{2, 0, false}, Case{2, 0, true}, Case{3, 3, false}}) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " threaded " << c.threaded);
        for (const QString& f : Entries(music_)) QFile::remove(music_ + QLatin1Char('/') + f);
        ForgetClaimedTrackPaths();
        Select(c.mode, c.buffers);
        AppSettings.CD.ThreadAppart = c.threaded;
        AppSettings.Runtime.StopRip = false;
        RIPTracks();
        EXPECT_TRUE(questions_.shown.empty()) << questions_.shown.front().toStdString();
        auto whole = TrackPcm(disc, 1);
        for (int n : {2, 3}) {
            const auto pcm = TrackPcm(disc, n);
            whole.insert(whole.end(), pcm.begin(), pcm.end());
        }
        EXPECT_TRUE(JoinedTracks(music_, {"First", "Second", "Third"}) == whole);
    }
}

// Extract of every track from a drive that displaces every read, the first of each track too: the files put
// together are the disc moved by one displacement, so that a gapless album plays on without a click at a join.
// Tracks of one disc ripped one after the other from a drive that displaces every read, the first of each track
// too: the files put together are the disc moved by one displacement, so that a gapless album plays on without
// a click at a join.
class JitteryRunTest : public RipTrackTest {
protected:
    static constexpr int kJitter = 600;

    // A fresh drive of five tracks for each seed, in jitter-corrected mode, and an empty music folder.
    testing::SyntheticDisc UseJitteryDisc(std::uint32_t seed) {
        Fresh();
        ForgetClaimedTrackPaths();
        for (const QString& f : Entries(music_)) QFile::remove(music_ + QLatin1Char('/') + f);
        const auto disc = UsePassThroughDisc(
            {{TrackKind::Music, 70, "T1"},
             {TrackKind::NearSilence, 41, "T2"},
             {TrackKind::Music, 58, "T3"},
             {TrackKind::NearSilence, 33, "T4"},
             {TrackKind::Music, 64, "T5"}},
            [seed](std::shared_ptr<ImageDrive> d) {
                FaultPlan plan;
                plan.jitterFrames = kJitter;
                plan.seed = seed;
                return std::make_shared<FaultyDrive>(d, plan);
            },
            "Album", seed);
        Select(CDDA_MODE_JITTER);
        AppSettings.Runtime.StopRip = false;
        return disc;
    }

    void ExpectTheDiscMovedByOneDisplacement(const testing::SyntheticDisc& disc) {
        ASSERT_TRUE(questions_.shown.empty()) << questions_.shown.front().toStdString();
        const auto joined = JoinedTracks(music_, {"T1", "T2", "T3", "T4", "T5"});
        const std::int64_t from = CurrentDisc.Tracks[1].StartLBA;
        ASSERT_EQ(joined.size(), disc.bin.size() - static_cast<std::size_t>(from) * 2352);
        // The disc moved by `shift` frames, silence off the disc.
        const auto moved = [&](int shift, std::size_t frames) {
            std::vector<std::uint8_t> out(frames * 4, 0);
            for (std::size_t i = 0; i < frames; ++i) {
                const std::int64_t at = (from * 588 + static_cast<std::int64_t>(i) + shift) * 4;
                if (at >= 0 && at + 4 <= static_cast<std::int64_t>(disc.bin.size()))
                    std::memcpy(&out[i * 4], &disc.bin[static_cast<std::size_t>(at)], 4);
            }
            return out;
        };
        int shift = -kJitter;
        const std::vector<std::uint8_t> head(joined.begin(), joined.begin() + 4096 * 4);
        while (shift <= kJitter && moved(shift, 4096) != head) ++shift;
        ASSERT_LE(shift, kJitter) << "the start matches no displacement";
        EXPECT_TRUE(moved(shift, joined.size() / 4) == joined) << "shift " << shift;
        EXPECT_FALSE(LogText().contains(QStringLiteral("not anchored")));
    }
};

class JitteryExtractTest : public JitteryRunTest, public ::testing::WithParamInterface<bool> {};

TEST_P(JitteryExtractTest, JoinsTheTracks) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        const auto disc = UseJitteryDisc(seed);
        AppSettings.CD.ThreadAppart = GetParam();
        RIPTracks();
        ExpectTheDiscMovedByOneDisplacement(disc);
    }
}

INSTANTIATE_TEST_SUITE_P(DirectAndThreaded, JitteryExtractTest, ::testing::Bool(),
                         [](const auto& p) { return std::string(p.param ? "Threaded" : "Direct"); });

// The audio pool's jobs for the tracks of one disc, queued in disc order, join the same way.
TEST_F(JitteryRunTest, PoolJobsInDiscOrderJoinTheTracks) {
    ActiveModule = QStringLiteral("AUDIOPOOL");
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        const auto disc = UseJitteryDisc(seed);
        AppSettings.CD.ThreadAppart = seed % 2 == 0;
        for (int n = 1; n <= CurrentDisc.TrackCount; ++n) AudioPoolAdd(LiveAudioPool(), MakeTrackItem(n));
        ProcessAudioPool(LiveAudioPool());
        EXPECT_TRUE(LiveAudioPool().Items.empty());
        ExpectTheDiscMovedByOneDisplacement(disc);
    }
}

TEST_F(RipTrackTest, RangeOfTheWholeDiscIsOneFileTitledWithTheAlbum) {
    const auto disc = UseImageDisc({{TrackKind::Music, 60, "A", {}, 30}, {TrackKind::Music, 45, "B"}});
    Select();
    RIPTracksTogether(1, 2);
    EXPECT_TRUE(questions_.shown.empty()) << questions_.shown.front().toStdString();
    const QString wav = music_ + QStringLiteral("/Album.wav");
    ASSERT_EQ(Entries(music_), QStringList{QStringLiteral("Album.wav")});
    auto both = TrackPcm(disc, 1);
    const auto second = TrackPcm(disc, 2);
    both.insert(both.end(), second.begin(), second.end());
    EXPECT_TRUE(WavData(wav) == both);
    EXPECT_EQ(Pair(wav, QStringLiteral("SONG")), QStringLiteral("Album"));
}

TEST_F(RipTrackTest, TracksOfOneRunNeverShareAName) {
    UseImageDisc({{TrackKind::Music, 40}, {TrackKind::Music, 40}, {TrackKind::Music, 40}}, "", "Artist");
    Select();
    // The default mask on a disc with an artist and no titles names every track alike.
    AppSettings.CD.CDRIPNameStyleMask = QStringLiteral("%a - %s");
    for (int n = 1; n <= 3; ++n) ASSERT_EQ(RipTrack(n), kRipDone);
    // The same track again keeps its own name.
    ASSERT_EQ(RipTrack(2), kRipDone);
    EXPECT_EQ(Entries(music_), QStringList({QStringLiteral("Artist -  (2).wav"), QStringLiteral("Artist -  (3).wav"),
                                            QStringLiteral("Artist - .wav")}))
        << Entries(music_).join(QLatin1Char('|')).toStdString();
}

// Titles from a hostile CDDB reply: a title that is another track's working name, titles that would hide the
// file, one far too long for a name, one that is a wildcard pattern. Every track gets a file of its own, with
// its extension, visible, and the compressed files after them too; the clean-up of stale files finds nothing
// to complain about.
TEST_F(RipTrackTest, HostileTitlesGiveDistinctVisibleNames) {
    std::vector<testing::SyntheticTrack> tracks(6, {TrackKind::Music, 30});
    const auto disc = UseImageDisc(tracks);
    Select();
    AppSettings.CompressAudio = true;
    const QString cjk(100, QChar(0x97F3));  // three bytes each: 300 bytes
    const QStringList titles = {QStringLiteral(".Art/Two.rip"),   QStringLiteral("Art/Two"),
                                QStringLiteral("...And Justice"), QStringLiteral("../").repeated(1700),
                                QStringLiteral("[Live ") + cjk,   QStringLiteral("[Live ") + cjk};
    QStringList warnings;
    static QStringList* seen = nullptr;
    seen = &warnings;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type != QtDebugMsg && type != QtInfoMsg && seen) *seen << text;
        });
    for (const char* mask : {"%s", "%a-%s"}) {
        SCOPED_TRACE(mask);
        QDir(music_).removeRecursively();
        QDir(encoded_).removeRecursively();
        QDir().mkpath(music_);
        QDir().mkpath(encoded_);
        ForgetClaimedTrackPaths();
        AppSettings.CD.CDRIPNameStyleMask = QLatin1String(mask);
        // With the artist first, a 300-character artist fills every name alike.
        CurrentDisc.Artist = std::string(mask) == "%s" ? QStringLiteral("Artist") : QString(300, QLatin1Char('A'));
        for (int n = 1; n <= 6; ++n) CurrentDisc.Tracks[static_cast<std::size_t>(n)].Title = titles[n - 1];
        RIPTracks();
        EXPECT_TRUE(questions_.shown.empty()) << questions_.shown.front().toStdString();
        for (const auto& [folder, extension] : {std::pair{music_, ".wav"}, std::pair{encoded_, ".mp3"}}) {
            const QStringList names = Entries(folder);
            EXPECT_EQ(names.size(), 6) << names.join(QLatin1Char('|')).toStdString();
            for (const QString& name : names) {
                SCOPED_TRACE(name.toStdString());
                EXPECT_FALSE(name.startsWith(QLatin1Char('.')));
                EXPECT_TRUE(name.endsWith(QLatin1String(extension)));
                EXPECT_LE(name.toUtf8().size(), 255);
                EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name) << "a character was cut in two";
            }
        }
        // Each file holds its own track.
        QStringList wavs = Entries(music_);
        std::vector<std::vector<std::uint8_t>> ripped;
        for (const QString& name : wavs) ripped.push_back(WavData(music_ + QLatin1Char('/') + name));
        for (int n = 1; n <= 6; ++n)
            EXPECT_EQ(std::count(ripped.begin(), ripped.end(), TrackPcm(disc, n)), 1) << "track " << n;
    }
    qInstallMessageHandler(previous);
    seen = nullptr;
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('|')).toStdString();
}

TEST_F(RipTrackTest, SimulationWritesDeletesAndCreatesNothing) {
    UseImageDisc(testing::LateFirstTrackDisc());
    Select();
    AppSettings.CD.SimulateRIP = true;
    AppSettings.CD.NewDirAlbum = true;
    testing::WriteTextFile((music_ + QStringLiteral("/01 First.wav")).toStdString(), "older");
    ASSERT_EQ(RipTrack(1), kRipDone);
    EXPECT_EQ(Entries(music_), QStringList{QStringLiteral("01 First.wav")});
    EXPECT_EQ(testing::ReadFileBytes((music_ + QStringLiteral("/01 First.wav")).toStdString()).size(), 5u);
    EXPECT_TRUE(LiveAudioPool().Items.empty());
}

// What each failure leaves: its message, the older file of the name untouched, and no other file.
TEST_F(RipTrackTest, FailedRipsSayWhyAndLeaveNothingThatLooksFinished) {
    const auto other =
        MakeSyntheticDisc(Folder(), {{TrackKind::Music, 500}, {TrackKind::Music, 100}}, "Other", "", 9, "other");
    const auto otherImage = OpenImage(other.cuePath);
    const std::vector<std::pair<const char*, std::function<std::shared_ptr<ScsiDevice>(std::shared_ptr<ImageDrive>)>>>
        drives = {
            {"bad sector",
             [](std::shared_ptr<ImageDrive> d) {
                 FaultPlan plan;
                 plan.badSectors[150] = kAlwaysBad;
                 return std::make_shared<FaultyDrive>(d, plan);
             }},
            {"disc removed",
             [](std::shared_ptr<ImageDrive> d) {
                 return std::make_shared<testing::ReadCounter>(d, 3, [d] { d->ChangeDisc(nullptr); });
             }},
            {"disc swapped",
             [otherImage](std::shared_ptr<ImageDrive> d) {
                 return std::make_shared<testing::ReadCounter>(d, 3, [d, otherImage] { d->ChangeDisc(otherImage); });
             }},
        };
    for (const auto& [name, wrap] : drives) {
        for (const int mode : {0, 2}) {
            SCOPED_TRACE(std::string(name) + " mode " + std::to_string(mode));
            Fresh();
            questions_.shown.clear();
            AppSettings.Runtime.StopRip = false;
            ForgetClaimedTrackPaths();
            UsePassThroughDisc({{TrackKind::Music, 400, "Long"}, {TrackKind::Music, 50}}, wrap);
            Select(mode);
            AppSettings.CD.CDRIPOutPath = music_;
            const QString wav = music_ + QStringLiteral("/01 Long.wav");
            testing::WriteTextFile(wav.toStdString(), "older");
            EXPECT_EQ(RipTrack(1), kRipStopBatch);
            ASSERT_EQ(questions_.shown.size(), 1u);
            const QString& shown = questions_.shown.front();
            if (std::string(name) == "disc swapped")
                EXPECT_TRUE(shown.contains(QStringLiteral("Quorvel! need this CD to continue"))) << shown.toStdString();
            else
                EXPECT_EQ(shown, RipErrorText(CDDA_READ_FAILED)) << shown.toStdString();
            EXPECT_EQ(Entries(music_), QStringList{QStringLiteral("01 Long.wav")});
            EXPECT_EQ(testing::ReadFileBytes(wav.toStdString()).size(), 5u);
        }
    }
}

TEST_F(RipTrackTest, FullDiskIsReportedAndLeavesNothing) {
    std::atomic<bool> read{false};
    UsePassThroughDisc({{TrackKind::Music, 300, "Long"}}, [&read](std::shared_ptr<ImageDrive> d) {
        return std::make_shared<testing::ReadCounter>(d, 1, [&read] { read = true; });
    });
    Select();
    // The file size limit stands in for a full disk: writes past it fail as they would on one.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    for (const bool preAllocate : {false, true}) {
        SCOPED_TRACE(preAllocate ? "pre-allocated" : "written");
        questions_.shown.clear();
        read = false;
        AppSettings.Runtime.StopRip = false;
        AppSettings.CD.PreAllocateDiskSpace = preAllocate;
        struct rlimit small = saved;
        small.rlim_cur = 100 * 2352;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const std::int16_t r = RipTrack(1);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
        EXPECT_EQ(r, kRipStopBatch);
        ASSERT_EQ(questions_.shown.size(), 1u);
        EXPECT_EQ(questions_.shown.front(), GetText(1539));
        EXPECT_TRUE(Entries(music_).isEmpty()) << Entries(music_).join(QLatin1Char('|')).toStdString();
        // The reservation tells of the full disk before the drive is asked for a single sector.
        if (preAllocate) {
            EXPECT_FALSE(read);
        }
    }
    std::signal(SIGXFSZ, previous);
}

// The file the reader fills is the one reserved: its blocks are all there from the first reads on.
TEST_F(RipTrackTest, PreAllocatedRipIsWrittenIntoItsReservation) {
    constexpr std::int64_t kWavBytes = 44 + 400 * 2352;
    const std::string workingPath = (music_ + QStringLiteral("/.01 Long.rip.wav")).toStdString();
    for (const bool threaded : {false, true}) {
        SCOPED_TRACE(threaded ? "threaded" : "direct");
        Fresh();
        struct stat working {};
        const auto disc = UsePassThroughDisc({{TrackKind::Music, 400, "Long"}}, [&](std::shared_ptr<ImageDrive> d) {
            return std::make_shared<testing::ReadCounter>(d, 2, [&] { stat(workingPath.c_str(), &working); });
        });
        Select(threaded ? 1 : 0);
        AppSettings.CD.ThreadAppart = threaded;
        AppSettings.CD.PreAllocateDiskSpace = true;
        ASSERT_EQ(RipTrack(1), kRipDone);
        EXPECT_GE(static_cast<std::int64_t>(working.st_blocks) * 512, kWavBytes);
        EXPECT_TRUE(WavData(music_ + QStringLiteral("/01 Long.wav")) == TrackPcm(disc, 1));
        EXPECT_EQ(Entries(music_), QStringList{QStringLiteral("01 Long.wav")});
    }
}

// A disk that other programs fill during the read: a reserved rip finishes, an unreserved one fails with the
// full disk's message. Needs a small file system of its own, so it runs where a private tmpfs can be mounted.
TEST_F(RipTrackTest, ReservedRipSurvivesTheDiskFillingUp) {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        GTEST_SKIP() << "no private mount namespace here";
    // Room for the track and its tag pairs, and not much more.
    if (mount("tmpfs", music_.toUtf8().constData(), "tmpfs", 0, "size=1200k") != 0)
        GTEST_SKIP() << "tmpfs cannot be mounted here";
    struct Unmount {
        QString at;
        ~Unmount() { umount2(at.toUtf8().constData(), MNT_DETACH); }
    } unmount{music_};
    const std::string filler = (music_ + QStringLiteral("/filler")).toStdString();
    const auto fill = [filler] {
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) return;
        const std::vector<char> page(4096, 'f');
        while (::write(fd, page.data(), page.size()) > 0) {
        }
        ::close(fd);
    };
    const auto disc = UsePassThroughDisc({{TrackKind::Music, 400, "Long"}}, [&](std::shared_ptr<ImageDrive> d) {
        // The disk fills at the second read and is freed again at the last of the 16 reads.
        auto freeing = std::make_shared<testing::ReadCounter>(d, 16, [filler] { ::unlink(filler.c_str()); });
        return std::make_shared<testing::ReadCounter>(freeing, 2, fill);
    });
    Select();
    AppSettings.CD.PreAllocateDiskSpace = true;
    EXPECT_EQ(RipTrack(1), kRipDone);
    EXPECT_TRUE(questions_.shown.empty()) << questions_.shown.front().toStdString();
    EXPECT_TRUE(WavData(music_ + QStringLiteral("/01 Long.wav")) == TrackPcm(disc, 1));
    EXPECT_EQ(Entries(music_), QStringList{QStringLiteral("01 Long.wav")});

    ASSERT_EQ(::unlink((music_ + QStringLiteral("/01 Long.wav")).toUtf8().constData()), 0);
    Fresh();
    UsePassThroughDisc({{TrackKind::Music, 400, "Long"}}, [&](std::shared_ptr<ImageDrive> d) {
        return std::make_shared<testing::ReadCounter>(d, 2, fill);
    });
    Select();
    AppSettings.CD.PreAllocateDiskSpace = false;
    AppSettings.Runtime.StopRip = false;
    EXPECT_EQ(RipTrack(1), kRipStopBatch);
    ASSERT_EQ(questions_.shown.size(), 1u);
    EXPECT_EQ(questions_.shown.front(), GetText(1539));
    EXPECT_EQ(Entries(music_), QStringList{QStringLiteral("filler")});
}

TEST_F(RipTrackTest, WrongDiscOutsideThePoolIsReported) {
    UseImageDisc(testing::LateFirstTrackDisc());
    Select();
    AudioPoolItem item = MakeTrackItem(1);
    item.TrackInfo.CDDBId = QStringLiteral("0badd15c");
    EXPECT_EQ(RIPAudioItem(item), kRipStopBatch);
    ASSERT_EQ(questions_.shown.size(), 1u);
    EXPECT_TRUE(questions_.shown[0].contains(QStringLiteral("Quorvel! need this CD to continue")));
    EXPECT_TRUE(Entries(music_).isEmpty());
}

// A Cancel given while the retry notice counts down ends the track; the next attempt is not made.
class CancellingWindow : public SilentRipWindow {
public:
    void CountdownNotice(const QString&, int) override {
        ++countdowns;
        AppSettings.Runtime.StopRip = true;
    }
    int countdowns = 0;
};

// A drive that brings other audio on every read: no read matches the one before, so synchronisation is lost.
class EverChangingDrive : public ScsiDevice {
public:
    explicit EverChangingDrive(std::shared_ptr<ScsiDevice> inner) : inner_(std::move(inner)) {}
    ScsiResult Execute(const ScsiCommand& c) override {
        ScsiResult r = inner_->Execute(c);
        if (c.cdb[0] == 0xBE && c.data && r.Ok()) {
            ++reads_;
            for (std::uint32_t i = 0; i < c.dataLength; ++i) c.data[i] ^= static_cast<std::uint8_t>(reads_ * 37 + i);
        }
        return r;
    }

private:
    std::shared_ptr<ScsiDevice> inner_;
    int reads_ = 0;
};

TEST_F(RipTrackTest, CancelDuringTheSyncRetryIsNotForgotten) {
    UsePassThroughDisc({{TrackKind::Music, 200, "Shaky"}},
                       [](std::shared_ptr<ImageDrive> d) { return std::make_shared<EverChangingDrive>(d); });
    Select(CDDA_MODE_JITTER);
    CancellingWindow window;
    SetRipWindow(&window);
    const std::int16_t r = RipTrack(1);
    SetRipWindow(nullptr);
    EXPECT_EQ(r, kRipStopBatch);
    EXPECT_EQ(window.countdowns, 1);
    ASSERT_EQ(questions_.shown.size(), 1u);
    EXPECT_EQ(questions_.shown[0], RipErrorText(CDDA_ABORTED));
    EXPECT_TRUE(Entries(music_).isEmpty());
}

// Cancel pressed in the rip window while the drive has stopped answering in the middle of a burst read.
class CancelWhenStuckWindow : public SilentRipWindow {
public:
    void ShowProgress(const RipProgressTexts&) override {
        if (drive && drive->Held() > 0 && !AppSettings.Runtime.StopRip) {
            pressedAt = std::chrono::steady_clock::now();
            AppSettings.Runtime.StopRip = true;
        }
    }
    FaultyDrive* drive = nullptr;
    std::chrono::steady_clock::time_point pressedAt;
};

TEST_F(RipTrackTest, CancelReachesAStuckDrive) {
    for (const bool threaded : {false, true}) {
        SCOPED_TRACE(threaded ? "threaded" : "direct");
        Fresh();
        ForgetClaimedTrackPaths();
        questions_.shown.clear();
        std::shared_ptr<FaultyDrive> faulty;
        UsePassThroughDisc({{TrackKind::Music, 600, "Long"}}, [&faulty](std::shared_ptr<ImageDrive> d) {
            FaultPlan plan;
            plan.answeredReads = 4;
            faulty = std::make_shared<FaultyDrive>(d, plan);
            return faulty;
        });
        Select(CDDA_MODE_BURST, 8);
        AppSettings.CD.ThreadAppart = threaded;
        AppSettings.Runtime.StopRip = false;
        CancelWhenStuckWindow window;
        window.drive = faulty.get();
        SetRipWindow(&window);
        const std::int16_t r = RipTrack(1);
        const auto ended = std::chrono::steady_clock::now();
        SetRipWindow(nullptr);
        faulty->Resume();
        EXPECT_EQ(r, kRipStopBatch);
        // Each command the drive holds would fail only after the kernel's 20 s.
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(ended - window.pressedAt).count(), 5000);
        ASSERT_EQ(questions_.shown.size(), 1u);
        EXPECT_EQ(questions_.shown[0], RipErrorText(CDDA_ABORTED));
        EXPECT_TRUE(Entries(music_).isEmpty()) << Entries(music_).join(QLatin1Char('|')).toStdString();
    }
}

}  // namespace
}  // namespace quorvel

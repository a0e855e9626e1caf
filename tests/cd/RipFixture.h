#pragma once
// Ripping over test drives: the image drives of QUORVEL_DISC_IMAGES, or a drive behind the stand-in for SG_IO
// (with faults, or with its disc taken out or swapped part way), a private music folder, the rip settings
// the tests start from, and questions that are answered by script.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DiscImage.h"
#include "DriveFixture.h"
#include "FakeSgIo.h"
#include "FaultyDrive.h"
#include "ImageDrive.h"
#include "SyntheticDisc.h"
#include "audio/naming/NamePatterns.h"
#include "cd/pool/AudioPool.h"
#include "cd/pool/QueueJournal.h"
#include "cd/rip/ReadTrack.h"
#include "cd/rip/RipDriver.h"
#include "cd/rip/TrackFileName.h"
#include "foundation/MainFormLink.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"

namespace quorvel::testing {

// Answers questions from a list (Cancel once it is used up) and keeps every text shown.
class ScriptedQuestions : public UserQuestions {
public:
    Answer Ask(const QString&, const QString& text, Buttons, MessageIcon) override {
        asked.push_back(text);
        if (answers.empty()) return Answer::Cancel;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    void ShowMessage(const QString&, const QString& text, MessageIcon) override { shown.push_back(text); }
    std::deque<Answer> answers;
    std::vector<QString> asked;
    std::vector<QString> shown;
};

class FakeMainForm : public MainFormLink {
public:
    QString MainWindowCaption() const override { return QStringLiteral("Quorvel!"); }
    void SetCaption(const QString& c) override { caption = c; }
    bool IsTrackSelected(int track) const override {
        return selected.empty() || std::find(selected.begin(), selected.end(), track) != selected.end();
    }
    void RefreshListAudioPool() override {}
    void RefreshAudioPoolStatusBar() override {}
    QString caption;
    std::vector<int> selected;  // empty: every track
};

// Calls `action` once, after `reads` audio reads went through to the drive.
class ReadCounter : public ScsiDevice {
public:
    ReadCounter(std::shared_ptr<ScsiDevice> inner, int reads, std::function<void()> action)
        : inner_(std::move(inner)), left_(reads), action_(std::move(action)) {}
    ScsiResult Execute(const ScsiCommand& c) override {
        const std::uint8_t op = c.cdb[0];
        const bool audioRead = op == 0xBE || op == 0x28 || op == 0xA8 || op == 0xD8 || op == 0xD4;
        if (audioRead && left_.fetch_sub(1) == 1 && action_) action_();
        return inner_->Execute(c);
    }

private:
    std::shared_ptr<ScsiDevice> inner_;
    std::atomic<int> left_;
    std::function<void()> action_;
};

// Between the audio and the data session of a disc with a trailing data track lie 11400 frames that the
// table of contents takes off the last audio track.
inline constexpr int kSessionGapSectors = 11400;

// The disc most tests rip: the first track starts late (a stored pregap), a short near-silent track, and a
// data track at the end.
inline std::vector<SyntheticTrack> LateFirstTrackDisc() {
    return {{TrackKind::Music, 160, "First", {}, 75},
            {TrackKind::NearSilence, 90, "Second"},
            {TrackKind::Music, 120, "Third"},
            {TrackKind::Data, 150, {}, {}, kSessionGapSectors}};
}

class RipTest : public DriveTest {
protected:
    void SetUp() override {
        DriveTest::SetUp();
        music_ = QString::fromStdString(Folder()) + QStringLiteral("/music");
        encoded_ = QString::fromStdString(Folder()) + QStringLiteral("/encoded");
        QDir().mkpath(music_);
        QDir().mkpath(encoded_);
        InitNamePatterns();
        CDRipperSettings& cd = AppSettings.CD;
        cd.CDRIPOutPath = music_;
        cd.CDRIPNameUseCustom = true;
        cd.CDRIPNameStyleMask = QStringLiteral("%t %s");
        AppSettings.Compression.DestinationPath = encoded_;
        AppSettings.Compression.UsingSoftware = QStringLiteral("LameDLL");
        AppSettings.Compression.LameDLL.BitRate = 128000;
        AppSettings.Compression.LameDLL.Pan = QStringLiteral("Joint Stereo");
        AppSettings.AutoTag.AutoTAG = true;
        AppSettings.AutoTag.ID3AutoAuto.fill(true);  // every tag field from the disc
        AppSettings.AutoTag.ID3AutoStyle = 255;
        ActiveModule = QStringLiteral("CDRIPPER");
        SetLanguageBase(1000);
        SetUserQuestions(&questions_);
        SetMainForm(&mainForm_);
        LiveAudioPool().Items.clear();
        ClearJobInWork();
        ForgetClaimedTrackPaths();
        ForgetSpinUpForTesting();
    }
    void TearDown() override {
        LiveAudioPool().Items.clear();
        ClearJobInWork();
        SetUserQuestions(nullptr);
        SetMainForm(nullptr);
        DriveTest::TearDown();
    }

    // The image drive companion with this disc.
    SyntheticDisc UseImageDisc(const std::vector<SyntheticTrack>& tracks, const std::string& title = "Album",
                               const std::string& performer = "Artist", std::uint32_t seed = 1,
                               const std::string& name = "disc") {
        SyntheticDisc disc = MakeSyntheticDisc(Folder(), tracks, title, performer, seed, name);
        UseImages(disc.cuePath);
        return disc;
    }

    // A drive behind the SG_IO stand-in; `wrap` may put faults in front of it.
    SyntheticDisc UsePassThroughDisc(
        const std::vector<SyntheticTrack>& tracks,
        const std::function<std::shared_ptr<ScsiDevice>(std::shared_ptr<ImageDrive>)>& wrap = {},
        const std::string& title = "Album", std::uint32_t seed = 1, const std::string& name = "disc") {
        SyntheticDisc disc = MakeSyntheticDisc(Folder(), tracks, title, "Artist", seed, name);
        image_ = std::make_shared<ImageDrive>(OpenImage(disc.cuePath));
        std::shared_ptr<ScsiDevice> device = wrap ? wrap(image_) : image_;
        sg_.reset();
        sg_ = std::make_unique<ScopedSgDevice>(kFakeFd, device);
        SgIoSystem system;
        system.open = [](const char* path, int) {
            if (std::string(path) == "/dev/sr0") return kFakeFd;
            errno = ENOENT;
            return -1;
        };
        system.close = [](int) { return 0; };
        system.ioctl = [](int fd, unsigned long request, void* arg) { return FakeSgIoctl(fd, request, arg); };
        CdDrive drive;
        drive.name = "sr0";
        drive.path = "/dev/sr0";
        const CdDriveLister lister = [drive] { return std::vector<CdDrive>{drive}; };
        korvane::SetPassThroughForTesting(lister, system);
        SetDriveEnvironmentForTesting({lister, system, spi_.path().toStdString()});
        return disc;
    }
    static std::shared_ptr<const DiscImage> OpenImage(const std::string& cue) {
        std::string error;
        auto disc = DiscImage::Open(cue, &error);
        EXPECT_TRUE(disc) << error;
        return disc;
    }

    // Selects drive 1 and reads its disc, with the read mode given to the drive.
    void Select(int readMode = 0, int buffers = 0) {
        ASSERT_TRUE(ASPIInitialize());
        AppSettings.CD.DrivesPresent = ASPIGetDriveCount();
        ReadCurrentDisc(1, true, true);
        ASSERT_EQ(AppSettings.CD.CurrentDrive, 1);
        ASSERT_GT(CurrentDisc.TrackCount, 0);
        // Every rip selects the drive again with its stored options.
        DriveSettings& stored = AppSettings.CD.Drives.at(0);
        stored.ReadMode = readMode;
        stored.BiturboBufferSize = buffers;
        stored.ReadCDText = true;
        ReadCurrentDisc(1, true, true);
    }

    // The PCM of track n (1-based) as the image holds it.
    std::vector<std::uint8_t> TrackPcm(const SyntheticDisc& disc, int n) const {
        const auto& t = CurrentDisc.Tracks[static_cast<std::size_t>(n)];
        const auto begin = disc.bin.begin() + static_cast<std::ptrdiff_t>(t.StartLBA) * 2352;
        return std::vector<std::uint8_t>(begin, begin + static_cast<std::ptrdiff_t>(t.Length) * 2352);
    }

    // The data chunk of a WAV file.
    static std::vector<std::uint8_t> WavData(const QString& path) {
        const auto bytes = ReadFileBytes(path.toStdString());
        std::size_t at = 12;
        while (at + 8 <= bytes.size()) {
            const std::string id(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                 bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
            const std::uint32_t size = bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 |
                                       static_cast<std::uint32_t>(bytes[at + 7]) << 24;
            if (id == "data") {
                const std::size_t end = std::min(bytes.size(), at + 8 + size);
                return std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(at + 8),
                                                 bytes.begin() + static_cast<std::ptrdiff_t>(end));
            }
            at += 8 + size + (size & 1);
        }
        return {};
    }

    // Every name in a folder, hidden ones included.
    static QStringList Entries(const QString& folder) {
        QStringList all;
        QDir dir(folder);
        for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::Dirs)) {
            if (f.isDir())
                for (const QString& inner : Entries(f.filePath())) all << f.fileName() + QLatin1Char('/') + inner;
            else
                all << f.fileName();
        }
        all.sort();
        return all;
    }

    std::int16_t RipTrack(int n) {
        AudioPoolItem item = MakeTrackItem(n);
        return RIPAudioItem(item);
    }

    static constexpr int kFakeFd = 77;
    QString music_;
    QString encoded_;
    ScriptedQuestions questions_;
    FakeMainForm mainForm_;
    std::shared_ptr<ImageDrive> image_;
    std::unique_ptr<ScopedSgDevice> sg_;
    QTemporaryDir spi_;
};

}  // namespace quorvel::testing

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "os/AtomicFile.h"

namespace fs = std::filesystem;
using quorvel::AtomicFile;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quorvel-atomic-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::size_t EntryCount() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {})); }

    fs::path dir_;
};

}  // namespace

TEST_F(AtomicFileTest, OldFileStaysUntilCommit) {
    const auto target = dir_ / "song.wav";
    ASSERT_TRUE(quorvel::WriteFileAtomically(target, "old", 3));
    AtomicFile file(target);
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.Write("new data", 8));
    ASSERT_TRUE(file.WriteAt(0, "N", 1));
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(EntryCount(), 2u);
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(Read(target), "New data");
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(AtomicFileTest, DiscardedWriterLeavesNoTrace) {
    const auto target = dir_ / "a.txt";
    ASSERT_TRUE(quorvel::WriteFileAtomically(target, "keep", 4));
    {
        AtomicFile file(target);
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Write("lost", 4));
    }
    EXPECT_EQ(Read(target), "keep");
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(AtomicFileTest, FailuresAreReportedAndStick) {
    AtomicFile missing(dir_ / "no-such-folder" / "x");
    EXPECT_FALSE(missing.Open());
    EXPECT_NE(missing.Error(), 0);
    EXPECT_FALSE(missing.Write("x", 1));
    EXPECT_FALSE(missing.Commit());

    AtomicFile full("/dev/full-is-not-a-folder/x");
    EXPECT_FALSE(full.Open());
}

TEST_F(AtomicFileTest, FinishedFileHasOrdinaryPermissions) {
    // The mode a newly created file gets under the process's umask.
    for (const auto& [mask, mode] : {std::pair<mode_t, mode_t>{022, 0644}, {077, 0600}, {002, 0664}}) {
        const auto target = dir_ / ("p" + std::to_string(mask));
        const mode_t old = umask(mask);
        const bool written = quorvel::WriteFileAtomically(target, "x", 1);
        umask(old);
        ASSERT_TRUE(written);
        struct stat st {};
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, mode) << std::oct << mask;
    }
}

// The umask belongs to the whole process: a writer that set it, even for a moment, would give a file that
// another thread creates meanwhile a mode anyone may write.
TEST_F(AtomicFileTest, OpeningLeavesTheUmaskAlone) {
    const auto readUmask = [] {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("Umask:", 0) == 0) return std::stoi(line.substr(6), nullptr, 8);
        return -1;
    };
    const mode_t old = umask(022);
    if (readUmask() != 022) {
        umask(old);
        GTEST_SKIP() << "the kernel does not show the umask";
    }
    std::atomic<bool> done{false};
    std::atomic<int> changed{0};
    std::thread watcher([&] {
        while (!done.load())
            if (readUmask() != 022) ++changed;
    });
    for (int i = 0; i < 2000; ++i) {
        AtomicFile file((dir_ / "u").string());
        ASSERT_TRUE(file.Open());
        file.Discard();
    }
    done = true;
    watcher.join();
    umask(old);
    EXPECT_EQ(changed.load(), 0);
}

TEST_F(AtomicFileTest, DevicesAreWrittenInPlace) {
    AtomicFile full("/dev/full");
    ASSERT_TRUE(full.Open());
    EXPECT_FALSE(full.Write("x", 1));
    EXPECT_EQ(full.Error(), ENOSPC);
    EXPECT_FALSE(full.Commit());

    AtomicFile null("/dev/null");
    ASSERT_TRUE(null.Open());
    ASSERT_TRUE(null.Write("x", 1));
    ASSERT_TRUE(null.Commit());
    struct stat st {};
    ASSERT_EQ(stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device node was not replaced";
    EXPECT_FALSE(AtomicFile(dir_.string()).Open()) << "a folder is never a file";
}

// What the user set on a file survives its replacement: a link keeps pointing where it did and the file it
// points to gets the new bytes; the mode and owner stay; a file nobody may write is refused, not replaced.
TEST_F(AtomicFileTest, ReplacingKeepsTheLinkTheModeAndTheOwner) {
    const auto real = dir_ / "real.ini";
    const auto link = dir_ / "settings.ini";
    ASSERT_TRUE(quorvel::WriteFileAtomically(real, "old", 3));
    ASSERT_EQ(chmod(real.c_str(), 0600), 0);
    fs::create_symlink("real.ini", link);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(real.c_str(), 65534, 65534), 0);
    }

    ASSERT_TRUE(quorvel::WriteFileAtomically(link, "new", 3));
    EXPECT_TRUE(fs::is_symlink(link)) << "the link was replaced by a file";
    EXPECT_EQ(Read(real), "new");
    struct stat st {};
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    if (root) {
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
    }
    EXPECT_EQ(EntryCount(), 2u) << "a temporary was left behind";

    // A link whose target does not exist yet makes the target.
    const auto dangling = dir_ / "later.ini";
    fs::create_symlink("sub/made.ini", dangling);
    fs::create_directory(dir_ / "sub");
    ASSERT_TRUE(quorvel::WriteFileAtomically(dangling, "x", 1));
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(Read(dir_ / "sub" / "made.ini"), "x");

    // Read-only: refused with the old bytes kept, for root too.
    ASSERT_EQ(chmod(real.c_str(), 0444), 0);
    AtomicFile refused(link.string());
    EXPECT_FALSE(refused.Open() && refused.Write("gone", 4) && refused.Commit());
    EXPECT_EQ(refused.Error(), EACCES);
    EXPECT_EQ(Read(real), "new");
    EXPECT_EQ(EntryCount(), 4u);
}

// A pipe nobody reads would hold the writer for ever; it is refused at once instead.
TEST_F(AtomicFileTest, APipeWithoutAReaderNeverBlocks) {
    const auto pipe = dir_ / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    std::atomic<bool> opened{false};
    std::atomic<bool> finished{false};
    std::thread writer([&] {
        AtomicFile file(pipe.string());
        opened = file.Open();
        finished = true;
    });
    for (int i = 0; i < 200 && !finished; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool blocked = !finished;
    if (blocked) {
        // Lets the stuck writer go, so that the test ends.
        const int fd = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        writer.join();
        close(fd);
    } else {
        writer.join();
    }
    EXPECT_FALSE(blocked) << "opening a pipe without a reader blocked";
    EXPECT_FALSE(opened);
    EXPECT_TRUE(fs::is_fifo(pipe));
}

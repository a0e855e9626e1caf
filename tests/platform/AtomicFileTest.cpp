#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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
    const auto target = dir_ / "p";
    const mode_t old = umask(022);
    ASSERT_TRUE(quorvel::WriteFileAtomically(target, "x", 1));
    umask(old);
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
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

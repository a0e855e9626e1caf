// The program's temporary names and the removal of a dead run's leftovers: only names of the program's own
// pattern, only regular files, and never one whose writer is alive.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "os/AtomicFile.h"
#include "os/TempNames.h"

namespace fs = std::filesystem;

namespace quorvel {
namespace {

// The pid of a process that has ended.
long DeadPid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

class TempNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quorvel-temps-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    void Touch(const std::string& name) { std::ofstream(dir_ / name) << "x"; }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
        return names;
    }
    fs::path dir_;
};

TEST_F(TempNamesTest, OnlyTheProgramsNamesOfEndedWritersAreStale) {
    const std::string dead = std::to_string(DeadPid());
    const std::string alive = std::to_string(getpid());
    struct Case {
        std::string name;
        bool stale;
    };
    const Case cases[] = {
        {".quorvel-" + dead + "-Ab3dEf.mp3", true},                                 // a compression's output
        {".01 One.wav.quorvel-" + dead + "-Ab3dEf", true},                          // a file writer's temporary
        {"..quorvel-" + dead + "-Ab3dEf.mp3.quorvel-" + dead + "-x9Y8z7", true},    // the encoder's, inside it
        {".quorvel-" + alive + "-Ab3dEf.mp3", false},                               // its writer runs
        {"..quorvel-" + dead + "-Ab3dEf.mp3.quorvel-" + alive + "-x9Y8z7", false},  // one writer still runs
        {".quorvel-1-Ab3dEf.mp3", false},                                           // init never ends
        {"quorvel-" + dead + "-Ab3dEf.mp3", false},                                 // not hidden: a user's file
        {".01 One.wav.Ab3dEf", false},                                              // another program's pattern
        {".quorvel-" + dead + "-Ab3dE.mp3", false},                                 // five letters
        {".quorvel-" + dead + "-Ab3dEfG", false},                                   // seven letters
        {".quorvel--Ab3dEf", false},                                                // no pid
        {".xquorvel-" + dead + "-Ab3dEf", false},                                   // no dot before the token
        {".quorvel-12345678901-Ab3dEf", false},                                     // no pid is that long
    };
    for (const Case& c : cases) EXPECT_EQ(IsStaleTemporaryName(c.name), c.stale) << c.name;
}

TEST_F(TempNamesTest, RemovalTakesOnlyStalePlainFiles) {
    const std::string dead = std::to_string(DeadPid());
    Touch(".quorvel-" + dead + "-Ab3dEf.mp3");
    Touch(".quorvel-" + std::to_string(getpid()) + "-Ab3dEf.mp3");
    Touch("01 One.mp3");
    fs::create_directory(dir_ / (".quorvel-" + dead + "-Folder"));
    fs::create_symlink(dir_ / "01 One.mp3", dir_ / (".quorvel-" + dead + "-Linked.mp3"));
    // A writer of this process, open and unfinished, keeps its temporary.
    AtomicFile writer((dir_ / "kept.que").string());
    ASSERT_TRUE(writer.Open());
    EXPECT_NE(writer.TempPath().find(".kept.que.quorvel-" + std::to_string(getpid()) + "-"), std::string::npos);

    EXPECT_EQ(RemoveStaleTemporaries(dir_.string()), 1);
    EXPECT_EQ(Names().size(), 5u);
    EXPECT_FALSE(fs::exists(dir_ / (".quorvel-" + dead + "-Ab3dEf.mp3")));
    EXPECT_TRUE(fs::exists(writer.TempPath()));
    EXPECT_EQ(RemoveStaleTemporaries((dir_ / "missing").string()), 0);
}

TEST_F(TempNamesTest, TokensNameThisProcessAndDiffer) {
    const std::string prefix = "quorvel-" + std::to_string(getpid()) + "-";
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string token = TempNameToken();
        ASSERT_EQ(token.rfind(prefix, 0), 0u) << token;
        EXPECT_EQ(token.size(), prefix.size() + 6);
        seen.insert(token);
    }
    EXPECT_EQ(seen.size(), 100u);
}

}  // namespace
}  // namespace quorvel

// Where the program finds its libraries: beside the file that really holds it, whatever name started it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "os/Module.h"

namespace {

// Run again as the child of the test below, the program prints its installation root and ends.
const bool kPrintsRoot = [] {
    if (!std::getenv("QUORVEL_PRINT_INSTALL_ROOT")) return false;
    std::printf("%s\n", quorvel::InstallRoot().c_str());
    std::exit(0);
}();

TEST(Module, AProgramStartedThroughASymbolicLinkFindsItsOwnInstallation) {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = '\0';
    char folder[] = "/tmp/quorvel-link-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string link = std::string(folder) + "/Quorvel";
    ASSERT_EQ(symlink(self, link.c_str()), 0);

    const std::string command = "QUORVEL_PRINT_INSTALL_ROOT=1 '" + link + "' --gtest_filter=none";
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    char line[PATH_MAX + 2] = {};
    const bool read = std::fgets(line, sizeof line, child) != nullptr;
    EXPECT_EQ(pclose(child), 0);
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(read);
    EXPECT_EQ(std::string(line), quorvel::InstallRoot() + "\n");
    EXPECT_FALSE(kPrintsRoot);
}

}  // namespace

// The GOGO pass-through: a missing or incomplete library is reported and refused without ending the
// program; a complete one gets every call with its arguments and answers its results.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "EncoderJudge.h"
#include "KorvaneACM.h"

namespace {

std::string Double(const char* name) { return encoderjudge::BuildDir() + "/tests/doubles/" + name; }

TEST(GogoPassThrough, MissingAndIncompleteLibrariesAreRefused) {
    unsetenv("QUORVEL_GOGO_LIBRARY");
    testing::internal::CaptureStderr();
    EXPECT_EQ(MPGE_initializeWork(), KORVANE_GOGO_NOT_LOADED);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Failed to read gogo.dll."), std::string::npos);
    EXPECT_EQ(MPGE_processFrame(), KORVANE_GOGO_NOT_LOADED);

    setenv("QUORVEL_GOGO_LIBRARY", Double("gogo_incomplete.so").c_str(), 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MPGE_initializeWork(), KORVANE_GOGO_NOT_LOADED);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "fail to read gogo.dll normally.\n");
    EXPECT_EQ(MPGE_endCoder(), KORVANE_GOGO_NOT_LOADED);
    unsetenv("QUORVEL_GOGO_LIBRARY");
}

TEST(GogoPassThrough, CallsPassThroughAndEndUnloads) {
    setenv("QUORVEL_GOGO_LIBRARY", Double("gogo.so").c_str(), 1);
    ASSERT_EQ(MPGE_initializeWork(), 0u);
    EXPECT_EQ(MPGE_setConfigure(7, 11, 13), 1007u);
    uint32_t mode = 0;
    EXPECT_EQ(MPGE_getConfigure(42, &mode), 0u);
    EXPECT_EQ(mode, 42u);
    EXPECT_EQ(MPGE_processFrame(), 2u);
    uint32_t version = 0;
    char text[64] = {};
    EXPECT_EQ(MPGE_getVersion(&version, text), 0u);
    EXPECT_EQ(version, 299u);
    EXPECT_STREQ(text, "test double");
    uint32_t units = 0;
    EXPECT_EQ(MPGE_getUnitStates(&units), 0u);
    EXPECT_EQ(units, 7u);
    EXPECT_EQ(MPGE_endCoder(), 0u);
    EXPECT_EQ(MPGE_processFrame(), KORVANE_GOGO_NOT_LOADED);  // unloaded after a successful end
    unsetenv("QUORVEL_GOGO_LIBRARY");
}

}  // namespace

/*
 * Checks that a relative home folder taken from the environment comes back absolute, normalized
 * and based on the working folder.
 */
#include "platform/foundation/FileLocations.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace platform;
namespace fs = std::filesystem;

TEST(FileLocations, ARelativeHomeIsReadAsAFullPathFromTheWorkingFolder) {
    const char* before = std::getenv("VARNELLO_HOME");
    // Copied before setenv runs, because that call may invalidate the pointer getenv returned.
    const std::string saved = before ? before : "";
    ::setenv("VARNELLO_HOME", "some/../relative/home", 1);
    const fs::path root = FileLocations::rootFromEnvironment();
    if (before)
        ::setenv("VARNELLO_HOME", saved.c_str(), 1);
    else
        ::unsetenv("VARNELLO_HOME");
    EXPECT_TRUE(root.is_absolute());
    EXPECT_EQ(root, (fs::current_path() / "relative/home").lexically_normal());
}

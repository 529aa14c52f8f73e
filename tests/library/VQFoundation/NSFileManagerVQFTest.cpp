/*
 * Fills a small folder with two files and a subfolder, then removes items by name and checks what
 * is left on disk. Removal has two stages, a move into the temporary folder and a deletion in the
 * background, so a test must drain the queue before it looks at the trash.
 */
#include "library/VQFoundation/NSFileManager+VQF.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

class NSFileManagerVQFTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = env.dataRoot() / "store";
        fs::create_directories(folder / "blobs");
        std::ofstream(folder / "first") << "1";
        std::ofstream(folder / "blobs" / "inner") << "2";
        std::ofstream(folder / "kept") << "3";
    }

    // The background deletion runs on the global queue; draining it leaves the trash empty.
    std::size_t itemsInTemporaryDirectory() {
        // EXPECT is used because ASSERT returns without a value and would not compile in a
        // function that returns one.
        EXPECT_TRUE(env.drain());
        const fs::path temporary = platform::FileLocations::temporaryDirectory();
        return std::distance(fs::directory_iterator(temporary), fs::directory_iterator());
    }

    platform::TestEnvironment env;
    fs::path folder;
};

TEST_F(NSFileManagerVQFTest, RemovesFilesAndFoldersThroughTheTemporaryFolder) {
    ASSERT_TRUE(removeItemsWithNames_vqf({"first", "blobs"}, folder, false));
    EXPECT_FALSE(fs::exists(folder / "first"));
    EXPECT_FALSE(fs::exists(folder / "blobs"));
    EXPECT_TRUE(fs::exists(folder / "kept"));
    EXPECT_EQ(itemsInTemporaryDirectory(), 0u);

    // An empty list is a success, not an error.
    EXPECT_TRUE(removeItemsWithNames_vqf({}, folder, false));
}

TEST_F(NSFileManagerVQFTest, MissingFileFailsUnlessIgnored) {
    // Names are handled in order, so "first" is already gone when "missing" stops the call.
    const auto failed = removeItemsWithNames_vqf({"first", "missing"}, folder, false);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().code, ENOENT);
    EXPECT_EQ(failed.error().userInfo.at("NSFilePath").string(), (folder / "missing").string());
    EXPECT_FALSE(fs::exists(folder / "first")); // moved before the failure

    EXPECT_TRUE(removeItemsWithNames_vqf({"missing", "kept"}, folder, true));
    EXPECT_FALSE(fs::exists(folder / "kept"));
}

TEST_F(NSFileManagerVQFTest, RefusesNamesThatLeaveTheFolder) {
    const fs::path outside = env.dataRoot() / "outside";
    std::ofstream(outside) << "keep me";
    // Joining "/etc/passwd" to the folder would replace the folder altogether, and "" or "." would
    // mean the folder itself. The flag that ignores missing files does not excuse such names, and
    // they are checked before the first move.
    for (const char* name : {"../outside", "blobs/inner", "..", ".", "", "/etc/passwd"}) {
        const auto result = removeItemsWithNames_vqf({"kept", name}, folder, true);
        ASSERT_FALSE(result) << name;
        EXPECT_EQ(result.error().code, EINVAL) << name;
    }
    // Nothing moved, not even the valid name before the bad one.
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_TRUE(fs::exists(folder / "blobs" / "inner"));
    EXPECT_TRUE(fs::exists(folder / "kept"));
}

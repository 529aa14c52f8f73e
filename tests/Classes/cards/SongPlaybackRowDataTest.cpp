/*
 * Checks that a playback row's data keeps the values it was built with, and that a
 * default-constructed row has no title, no image and no switch.
 */
#include "Classes/cards/VQFSongPlaybackRowData.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

TEST(SongPlaybackRowDataTest, KeepsItsOwnCopiesAndAbsentValues) {
    platform::TestEnvironment env;
    std::string title = "Video service";
    auto image = platform::Image::imageNamed("CardSystemButtonChevron");
    VQFSongPlaybackRowData row(title, std::nullopt, "Play on the video service", image, true);
    // Changing the source string after construction shows that the row doesn't refer to it.
    title = "changed";
    EXPECT_EQ(row.title(), "Video service");
    EXPECT_EQ(row.subtitle(), std::nullopt);
    EXPECT_EQ(row.image(), image);
    EXPECT_TRUE(row.showSwitch());

    VQFSongPlaybackRowData plain;
    EXPECT_FALSE(plain.showSwitch());
    EXPECT_FALSE(plain.title());
    EXPECT_FALSE(plain.image());
}

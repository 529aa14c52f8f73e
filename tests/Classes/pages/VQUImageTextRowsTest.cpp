/*
 * Exercises rows that show a picture beside a short text, by filling each row from a model object
 * and reading back what it would display. The album row is driven through a table of picture
 * addresses, the user row through a recording without any details, and the ticker row through a
 * track plus a popularity value. Expectations cover the address a row would request, its fallback
 * picture and which decorations stay hidden.
 */
#include "Classes/pages/VQUAlbumImageTextTableCell.h"
#include "Classes/pages/VQUTrackTickerTableCell.h"
#include "Classes/pages/VQUUserImageTextTableCell.h"

#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoRecording.h"
#include "Classes/Model/PeravoTrack.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Color.h"
#include "tests/support/FakePlayButton.h"

#include <gtest/gtest.h>

namespace {

// The artist is attached only when a picture address is given, so passing no artist picture yields
// a track without an artist list, not an artist lacking a picture. The album address is passed on
// as it is, which lets a case use an empty string as well as no value.
std::shared_ptr<PeravoTrack> albumTrack(std::optional<std::string> albumImage, std::optional<std::string> artistImage) {
    auto track = PeravoTrack::initWithTrackId(std::string("1"), std::string("Song"), std::string("Mira Vale"), std::nullopt,
                                              std::nullopt, std::nullopt, std::nullopt);
    track->setAlbumImageUrl(std::move(albumImage));
    if (artistImage) {
        auto artist = PeravoArtist::initWithId(std::string("A"), std::string("Mira Vale"), artistImage, std::nullopt);
        track->setArtists(PeravoTrack::Artists{artist});
    }
    return track;
}

} // namespace

TEST(VQUImageTextRowsTest, AnAlbumRowShowsTheCoverElseTheArtistElseItsOwnPicture) {
    platform::TestEnvironment env;
    // An empty album address must count as missing: the second case expects the artist's address,
    // just like the third, which has no album address at all.
    struct Case {
        std::optional<std::string> album, artist, expected;
    } cases[] = {
        {"http://host/album.png", "http://host/artist.png", "http://host/album.png"},
        {"", "http://host/artist.png", "http://host/artist.png"},
        {std::nullopt, "http://host/artist.png", "http://host/artist.png"},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        auto row = VQUAlbumImageTextTableCell::initWithItemListHost({});
        row->setTrack(*albumTrack(c.album, c.artist));
        // Both sides are optionals, so in the last case two missing values compare equal.
        EXPECT_EQ(row->imageRequestURLString(), c.expected) << c.album.value_or("(none)");
        EXPECT_EQ(row->label()->text(), "View Song");
        EXPECT_FALSE(row->isDisclosureImageHidden());
        // Reached only by the last case. The default picture is checked to exist first, because
        // two null pointers would also compare equal.
        if (!c.expected) {
            ASSERT_TRUE(row->cellImage());
            EXPECT_EQ(row->cellImage(), row->defaultImage()) << "the empty-album picture shows";
        }
    }
}

TEST(VQUImageTextRowsTest, AUserRowShowsTheSingersPhotoOrTheEmptyUserPicture) {
    platform::TestEnvironment env;
    auto row = VQUUserImageTextTableCell::initWithItemListHost({});
    EXPECT_EQ(row->reuseIdentifier(), "VQUUserImageTextTableCell");
    auto nameless = PeravoRecording::initWithRecordingID("R0", std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(nameless);
    row->setRecording(*nameless);
    EXPECT_EQ(row->label()->text(), "View User");
    EXPECT_FALSE(row->imageRequestURLString());
    ASSERT_TRUE(row->cellImage());
    EXPECT_EQ(row->cellImage(), row->defaultImage());
    EXPECT_FALSE(row->isDisclosureImageHidden());
}

TEST(VQUImageTextRowsTest, ATickerRowIsBlackWithoutStoreButtonBarsOrArrow) {
    platform::TestEnvironment env;
    // Installed before the row is created, so that a play button made during its setup already
    // comes from the fake.
    VQDPlayerPlayPauseButtonInterface::installMaker(
        [](long style) { return std::make_shared<testsupport::FakePlayButton>(style); });
    auto row = VQUTrackTickerTableCell::initWithItemListHost({});
    auto track = albumTrack(std::string("http://host/album.png"), std::nullopt);
    row->setItem(track);
    // A non-zero popularity makes a plain row show its bars, so the value 4 is what gives the
    // hidden check below its meaning.
    row->setPopularity(4);
    EXPECT_EQ(row->buyButton(), nullptr);
    // Either having no bars view or having a hidden one satisfies the rule.
    EXPECT_TRUE(!row->popularityView() || row->popularityView()->isHidden());
    EXPECT_TRUE(row->isDisclosureImageHidden());
    ASSERT_TRUE(row->backgroundColor());
    // Compares the colours themselves, not the pointers, hence the check for a missing background
    // just before.
    EXPECT_TRUE(*row->backgroundColor() == *platform::Color::blackColor());
    EXPECT_DOUBLE_EQ(row->preferredHeight(), 72);
    EXPECT_EQ(row->imageWidth(), 250u);
}

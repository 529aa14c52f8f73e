/*
 * Tests the row that shows a track within its album, using an album and its three tracks parsed
 * from a fixture. The row derives the track number from the track's place in the album's list and
 * shows the artist only when it differs from the album's. Each test starts with a fresh row; the
 * later ones fill it more than once, because values left from an earlier track are the main thing
 * to guard against.
 */
#include "Classes/pages/VQUTrackAlbumTableCell.h"

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDPeravoData.h"

#include "platform/foundation/FileManager.h"
#include "platform/foundation/TestEnvironment.h"
#include "tests/support/FakePlayButton.h"

#include <gtest/gtest.h>

namespace {

// The album of the fixture, with its three tracks: by the album's artist, by a guest, by the
// album's artist.
std::shared_ptr<PeravoAlbum> fixtureAlbum() {
    // Each step gives null on failure: an unreadable file, a list that does not parse or is empty,
    // or a first item that is not an album. SetUp() turns that into one clear failure.
    auto bytes = platform::FileManager::contentsOfFile(std::string(VARNELLO_SOURCE_DIR) + "/tests/fixtures/xml/album-tracks.xml");
    auto list = bytes ? VQDPeravoData::peravoListFromXmlData(*bytes) : nullptr;
    return list && list->count() > 0 ? std::dynamic_pointer_cast<PeravoAlbum>(list->objectAtIndex(0)) : nullptr;
}

std::shared_ptr<PeravoTrack> trackAt(const PeravoAlbum& album, std::size_t index) {
    // Gives null when the item at that place is not a track; the index counts from 0.
    return std::dynamic_pointer_cast<PeravoTrack>(album.tracks()->objectAtIndex(index));
}

class VQUTrackAlbumTableCellTest : public ::testing::Test {
protected:
    void SetUp() override {
        VQDPlayerPlayPauseButtonInterface::installMaker(
            [](long style) { return std::make_shared<testsupport::FakePlayButton>(style); });
        album = fixtureAlbum();
        // A failed assertion here ends SetUp() and keeps the test body from running, so the tests
        // may use the album and its three tracks unchecked.
        ASSERT_TRUE(album && album->tracks() && album->tracks()->count() == 3);
        row = VQUTrackAlbumTableCell::initWithItemListHost({});
        row->setFrame({0, 0, 375, VQUTrackAlbumTableCell::kRowHeight});
    }
    void layOut() {
        // A row that keeps its size skips its subview layout, so it must be marked first or new
        // contents would be measured in old positions.
        row->setNeedsSubviewLayout();
        row->layoutSubviews();
    }

    // Declared first, so it is constructed before the album and the row and destroyed after them.
    platform::TestEnvironment env;
    std::shared_ptr<PeravoAlbum> album;
    std::shared_ptr<VQUTrackAlbumTableCell> row;
};

} // namespace

TEST_F(VQUTrackAlbumTableCellTest, NumbersTheTrackByItsPlaceAndReadsTheNumberWithTheTitle) {
    // Index 2 is the third place, hence number 3 and the label "3.".
    row->setItem(trackAt(*album, 2), album);
    EXPECT_EQ(row->trackNumber(), 3u);
    EXPECT_EQ(row->trackNumLabel()->text(), "3.");
    EXPECT_EQ(row->titleLabel()->text(), "Harbour Wall") << "with a number label the title stays the title";
    EXPECT_EQ(row->titleLabel()->accessibilityLabel(), "3. Harbour Wall");
    // The title already reads out the number, so the number label stays silent to avoid saying it
    // twice.
    EXPECT_TRUE(row->trackNumLabel()->accessibilityLabel().empty());
    // A refresh of the shown track keeps the number in what is read out.
    row->updateDisplay();
    EXPECT_EQ(row->titleLabel()->accessibilityLabel(), "3. Harbour Wall");
}

TEST_F(VQUTrackAlbumTableCellTest, ATrackTheAlbumDoesNotHoldHasNoNumber) {
    // Filling the row with a numbered track first makes the check meaningful: the stranger must
    // erase "1.", not merely leave an empty label empty.
    row->setItem(trackAt(*album, 0), album);
    auto stranger = PeravoTrack::initWithTrackId(std::string("999"), std::string("Elsewhere"), std::string("The Lanterns"),
                                                 std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    row->setItem(stranger, album);
    EXPECT_EQ(row->trackNumber(), 0u);
    EXPECT_EQ(row->trackNumLabel()->text(), "") << "the old row's number is gone";
    EXPECT_EQ(row->titleLabel()->accessibilityLabel(), "Elsewhere");
    // Without an album there is no list to be in either.
    row->setItem(trackAt(*album, 1), nullptr);
    // 0 stands for having no number, as places start at 1.
    EXPECT_EQ(row->trackNumber(), 0u);
}

TEST_F(VQUTrackAlbumTableCellTest, TheAlbumArtistsOwnTrackShowsNoArtistAndSitsEightPointsLower) {
    row->setItem(trackAt(*album, 1), album);
    layOut();
    EXPECT_FALSE(row->artistLabel()->isHidden()) << "a guest's name shows";
    EXPECT_EQ(row->artistLabel()->text(), "Mira Vale");
    // Remembered from the row with an artist, to be compared with the same row once the artist
    // line is gone.
    const double withArtist = row->titleLabel()->frame().y();
    EXPECT_DOUBLE_EQ(row->artistLabel()->frame().y(), row->titleLabel()->frame().maxY());
    EXPECT_DOUBLE_EQ(row->artistLabel()->frame().x(), row->titleLabel()->frame().x() + 1);

    row->setItem(trackAt(*album, 0), album);
    layOut();
    EXPECT_TRUE(row->artistLabel()->isHidden());
    // Without the artist line the title moves down by 8 points.
    EXPECT_DOUBLE_EQ(row->titleLabel()->frame().y() - withArtist, 8);
    // The number sits on the row's centre line, left of the title; the row shows no picture.
    EXPECT_DOUBLE_EQ(row->trackNumLabel()->frame().y(), 28);
    EXPECT_LT(row->trackNumLabel()->frame().maxX(), row->titleLabel()->frame().x());
    EXPECT_FALSE(row->imageRequestURLString());
    EXPECT_EQ(row->mainImageView()->image(), nullptr);
}

TEST_F(VQUTrackAlbumTableCellTest, TheSameTrackAgainChangesNothing) {
    auto track = trackAt(*album, 2);
    row->setItem(track, album);
    // 7 is a marker that the track's place would never give. Had the second setItem() done its
    // work again, the number would be back at 3.
    row->setTrackNumber(7);
    row->setItem(track, album);
    EXPECT_EQ(row->trackNumber(), 7u);
    EXPECT_EQ(row->trackNumLabel()->text(), "7.");
}

/*
 * Checks the list of map markers from a single row up to the whole list screen. A row is made
 * through the general cell factory, is given a marker and shows its title, artist and art, with a
 * play button that works from the marker's track id. A tap on a row hands the marker's address to
 * the link routes, which the cases replace with recorders. The play button maker and the row kind
 * must be installed before a row is made, and the fixture does both.
 */
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoMapMarker.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/app/VQDExternalLinkBrowserLinkRequest.h"
#include "Classes/app/VQDExternalLinkRoutes.h"
#include "Classes/mapscreens/VQUMapAnnotationListViewController.h"
#include "Classes/mapscreens/VQUMapMarkerTableCell.h"
#include "Classes/pages/GroupedFlatTable.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/system/Device.h"
#include "platform/ui/Label.h"
#include "tests/support/FakePlayButton.h"

#include <gtest/gtest.h>

namespace {

// Sets up what a row needs before it can be made, and keeps the fake play buttons it hands out.
// The maker captures this object, so a fixture must outlive the rows built through it.
struct MarkerListFixture {
    platform::TestEnvironment env;
    std::vector<std::shared_ptr<testsupport::FakePlayButton>> buttons;
    MarkerListFixture() {
        VQDPlayerPlayPauseButtonInterface::installMaker([this](long style) {
            buttons.push_back(std::make_shared<testsupport::FakePlayButton>(style));
            return buttons.back();
        });
        // Without this the cell factory does not know the row kind for markers, and row() would
        // have nothing to return.
        VQUMapMarkerTableCell::registerRowKind();
    }
    // One case switches the device to a tablet; the reset keeps that from reaching the next case.
    ~MarkerListFixture() { platform::Device::resetForTesting(); }
    // Derives each text from the id, so an expected value can be read off it: "a" gives track
    // "T-a", "Song a", "Artist a" and the image a.jpg. Only the link and the preview are free,
    // since they decide what a tap or the button does.
    static std::shared_ptr<PeravoMapMarker> marker(const std::string& id, std::optional<std::string> url,
                                                   std::optional<std::string> preview = std::nullopt) {
        return PeravoMapMarker::initWithMarkerID(id, "T-" + id, "Song " + id, "Artist " + id, {40.4, -3.7}, std::move(url),
                                                 "https://img.example/" + id + ".jpg", std::move(preview), false);
    }
    // Returns null when the factory makes another kind of cell, which callers assert on. The frame
    // is set before the item and the layout, so the art is laid out for a row of 375 by 83.
    std::shared_ptr<VQUMapMarkerTableCell> row(const std::shared_ptr<PeravoMapMarker>& shown) {
        auto made = std::dynamic_pointer_cast<VQUMapMarkerTableCell>(VQUPeravoTableCell::makeCellForItem(*shown, {}));
        if (!made) return nullptr;
        made->setFrame({0, 0, 375, 83});
        made->setItem(shown);
        made->layoutIfNeeded();
        return made;
    }
};

} // namespace

TEST(MapMarkerListTest, ARowShowsItsMarkerWithArtAcrossTheRowAndItsOwnPlayButton) {
    MarkerListFixture f;
    auto shown = MarkerListFixture::marker("a", "https://web.example/a");
    auto row = f.row(shown);
    ASSERT_TRUE(row) << "the row kind of map markers";
    EXPECT_EQ(row->marker(), shown);
    EXPECT_FALSE(row->item()) << "a marker is not the row's track";
    EXPECT_EQ(row->titleLabel()->text(), "Song a");
    EXPECT_EQ(row->artistLabel()->text(), "Artist a");
    EXPECT_EQ(row->imageRequestURLString(), "https://img.example/a.jpg");

    // The base row's preview button is hidden; the row's own takes its place and plays the
    // marker's song by id, even without a preview address (the button decides what it can play).
    ASSERT_TRUE(row->streamPlayButton());
    ASSERT_TRUE(row->previewPlayButton());
    EXPECT_EQ(row->streamPlayButton()->style(), 2);
    EXPECT_TRUE(row->previewPlayButton()->view()->isHidden());
    EXPECT_FALSE(row->streamPlayButton()->view()->isHidden());
    EXPECT_EQ(row->streamPlayButton()->view()->frame(), row->previewPlayButton()->view()->frame());
    auto stream = std::static_pointer_cast<testsupport::FakePlayButton>(row->streamPlayButton());
    // The track is made from the marker's id alone: with no preview address given, it carries
    // neither title nor preview.
    auto track = std::dynamic_pointer_cast<PeravoTrack>(stream->item_);
    ASSERT_TRUE(track);
    EXPECT_EQ(track->itemId(), "T-a");
    EXPECT_FALSE(track->title());
    EXPECT_FALSE(track->previewUrl());

    // On a phone the art spans the row behind the text, inset 1 and 2 points.
    EXPECT_EQ(row->artworkWidth(), 375u);
    // The insets count on both sides: 375 less 2 times 1 is 373, and 83 less 2 times 2 is 79.
    EXPECT_EQ(row->mainImageView()->frame(), platform::Rect(1, 2, 373, 79));
    EXPECT_EQ(row->contentView()->subviews().front(), row->mainImageView());
    // Until its art comes the row keeps its own colour: the placeholder disc stretched across it
    // would read as a smear behind the text.
    EXPECT_FALSE(row->mainImageView()->image());

    // The same marker again changes nothing; another one is shown with its preview.
    row->setItem(shown);
    // Comparing the pointer shows that the button kept its track and was not given an equal new
    // one, which could disturb a song being played.
    EXPECT_EQ(stream->item_, track);
    row->setItem(MarkerListFixture::marker("b", std::nullopt, "https://img.example/b.mp3"));
    EXPECT_EQ(row->titleLabel()->text(), "Song b");
    auto second = std::dynamic_pointer_cast<PeravoTrack>(stream->item_);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->previewUrl(), "https://img.example/b.mp3");

    platform::Device::setUserInterfaceIdiom(platform::UserInterfaceIdiom::Pad);
    EXPECT_EQ(row->artworkWidth(), 320u);
    EXPECT_EQ(row->imageWidth(), 320u);
}

TEST(MapMarkerListTest, ATapOpensAnOwnLinkInsideAndOtherWebLinksInTheTitledBrowser) {
    MarkerListFixture f;
    std::vector<std::string> opened;
    VQDExternalLinkRoutes::setRoute("marker_song_page", [&](VQDExternalLinkRequest&) -> std::optional<std::string> {
        opened.push_back("inside");
        return "shown";
    });
    VQDExternalLinkRoutes::setRoute("browser", [&](VQDExternalLinkRequest& request) -> std::optional<std::string> {
        auto browser = dynamic_cast<VQDExternalLinkBrowserLinkRequest*>(&request);
        opened.push_back("browser " + (browser ? browser->title() : std::string("?")) + " " + request.urlStr());
        return "shown";
    });
    // One address per outcome: the application's own scheme goes to its page, https to the browser
    // with the song as title, and a file address or none at all reaches neither route.
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {"varnello://x?page=marker_song_page", "inside"},
        {"https://web.example/a", "browser Song a https://web.example/a"},
        {"file:///etc/passwd", ""},
        {std::nullopt, ""},
    };
    for (const auto& [url, expected] : cases) {
        opened.clear();
        auto row = f.row(MarkerListFixture::marker("a", url));
        ASSERT_TRUE(row);
        row->pressedCell({0, 0});
        f.env.drain();
        EXPECT_EQ(opened, expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected})
            << url.value_or("(none)");
    }
    // The routes are kept statically and their handlers refer to the local vector, so they must be
    // cleared before it goes out of scope.
    VQDExternalLinkRoutes::setRoute("marker_song_page", {});
    VQDExternalLinkRoutes::setRoute("browser", {});
}

TEST(MapMarkerListTest, TheListScreenShowsNoBannerAndRowsOfMarkers) {
    MarkerListFixture f;
    auto list = PeravoItemList::initWithArray({MarkerListFixture::marker("a", {}), MarkerListFixture::marker("b", {})});
    auto screen = VQUMapAnnotationListViewController::initWithItemList(list, false, false);
    EXPECT_FALSE(screen->adEnabled());
    EXPECT_EQ(screen->itemList(), list);
    EXPECT_FALSE(screen->isDeferred());
    // Asking for the view loads it, and with it the table that is fetched next.
    screen->view();
    auto table = screen->groupedFlatTable();
    // 1000 points leave room for both rows, so the second one exists when it is asked for.
    table->setFrame({0, 0, 375, 1000});
    table->layoutIfNeeded();
    EXPECT_EQ(screen->numberOfRowsInSection(*table->innerTable(), 0), 2);
    auto row = std::dynamic_pointer_cast<VQUMapMarkerTableCell>(table->gftCellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->titleLabel()->text(), "Song b");
}

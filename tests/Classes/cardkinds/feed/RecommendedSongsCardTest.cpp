/*
 * Runs the recommended-songs card controller on a small page parsed from XML, with no window and
 * no service. The helper parses the page, optionally shares a track or an artist on it, and only
 * then builds the controller from the card's data source. The tests call the controller's table
 * callbacks directly, handing it a bare table, and read back the row count, the configuration or
 * the prepared row. UI events go through a sink into the fixture's list of strings, which is how
 * the preview logging is counted.
 */
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/cardkinds/feed/VQUFeedCardKinds.h"
#include "Classes/cardkinds/feed/VQURecommendedSongSmallIconCardRow.h"
#include "Classes/cardkinds/feed/VQURecommendedSongsCardController.h"
#include "Classes/cardkinds/item/VQUItemCardKinds.h"
#include "Classes/cards/VQFPageContentDataSource.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUUiEventRecorder.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Label.h"
#include "support/TextBytes.h"

#include <gtest/gtest.h>

#include <future>

namespace {

// Each song covers a different case. R1 has an album picture and a preview, R2 has only its
// artist's picture, a tag and no preview, and R3 and R4 bring the count to four, above the default
// of three rows. The tests compare picture URLs as strings, so no picture has to arrive.
const char* const kSongs = R"(<data_object name="songs"><track_list><tracks>
  <track track_id="R1" track_name="One" artist_display_name="A" album_primary_image="http://127.0.0.1:9/one.png" audio_preview_url="http://127.0.0.1:9/p1"/>
  <track track_id="R2" track_name="Two" artist_display_name="B"><artist artist_id="A2" artist_name="B" artist_primary_image="http://127.0.0.1:9/b.png"/><tag text="NEW"/></track>
  <track track_id="R3" track_name="Three" artist_display_name="C"/>
  <track track_id="R4" track_name="Four" artist_display_name="D"/>
</tracks></track_list></data_object>)";

// The card on a page that shares this item under its key ("track" or "artist"), if any.
std::shared_ptr<VQURecommendedSongsCardController> songsCard(const std::string& attributes, const std::string& sharedKey = "",
                                                             std::shared_ptr<PeravoItem> shared = nullptr) {
    // Both registrations run on each call, four times in the row-count test alone, so registering
    // the same kinds again has to stay harmless.
    VQUFeedCardKinds::registerKinds();
    VQUItemCardKinds::registerKinds();
    const std::string xml = "<page><card type=\"recommended_songs\" name=\"r\" title=\"More\" " + attributes + "><data_objects>" +
                            kSongs + "</data_objects></card></page>";
    auto page = VQFPageContentDataSource::initWithXMLData(testsupport::bytes(xml));
    auto queue = platform::DispatchQueue::create("test.recommended");
    std::promise<bool> done;
    // The handler is given a queue of its own and may run on another thread. It writes to a
    // promise on this stack frame, so the wait on the next line has to come before the function
    // returns.
    page->parsePageWithCompletionHandler([&](bool ok, const std::optional<platform::Error>&) { done.set_value(ok); }, queue);
    EXPECT_TRUE(done.get_future().get());
    // Shared before the controller exists, so the item is already in context whenever the
    // controller looks for it.
    if (shared) page->setSharedObject(std::static_pointer_cast<platform::Archivable>(shared), sharedKey);
    return std::make_shared<VQURecommendedSongsCardController>(page->cardSpecifiers().at(0)->contentDataSource);
}

class RecommendedSongsCard : public ::testing::Test {
protected:
    RecommendedSongsCard() {
        // An event becomes impression, element and item ID joined by single spaces, with an absent
        // field left empty. A preview shown for R1 reads "display preview R1".
        VQUUiEventRecorder::setSink([this](const VQUUiEvent& e) {
            events_.push_back(e.impression.value_or("") + " " + e.uiElement.value_or("") + " " + e.itemID.value_or(""));
        });
    }
    // Declared first, so the environment is up before the table is built and goes away after it.
    platform::TestEnvironment env_;
    std::shared_ptr<VQUCardTableView> table_ = VQUCardTableView::initWithFrame({0, 0, 320, 480});
    std::vector<std::string> events_;
};

} // namespace

TEST_F(RecommendedSongsCard, ShowsThreeSongsUnlessTheServerNamesAnotherNumber) {
    // A count of 0 is treated like no count and gives three rows, while 9 is cut to the four songs
    // there are.
    const std::pair<std::string, long> cases[] = {
        {"", 3}, {"num_items_to_display=\"0\"", 3}, {"num_items_to_display=\"2\"", 2}, {"num_items_to_display=\"9\"", 4}};
    for (const auto& [attributes, rows] : cases) {
        SCOPED_TRACE(attributes);
        EXPECT_EQ(songsCard(attributes)->cardTableViewNumberOfRowsInSection(*table_, 0, std::nullopt, nullptr), rows);
    }
}

TEST_F(RecommendedSongsCard, TheFullListFollowsTheTrackOrElseTheArtistInContext) {
    const auto onTrack =
        songsCard("", "track",
                  PeravoTrack::initWithTrackId("T9", "X", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(onTrack->configuration().fullListPageManagerPageName, "recommended_track_list_page");
    EXPECT_EQ(onTrack->configuration().fullListPageManagerPageParameters,
              (platform::Dictionary{{"track_id", platform::Value("T9")}}));
    auto artist = std::make_shared<PeravoArtist>();
    artist->setArtistId("A9");
    const auto onArtist = songsCard("", "artist", artist);
    EXPECT_EQ(onArtist->configuration().fullListPageManagerPageParameters,
              (platform::Dictionary{{"artist_id", platform::Value("A9")}}));
    // With neither a track nor an artist shared, the parameters are empty rather than holding a
    // blank ID.
    EXPECT_TRUE(songsCard("")->configuration().fullListPageManagerPageParameters.empty());
}

TEST_F(RecommendedSongsCard, RowsShowThePictureTheyHaveAndATaggedSongsTagOnAThirdLine) {
    auto card = songsCard("");
    auto row = VQUCardRow::create<VQURecommendedSongSmallIconCardRow>("song");
    // Row 1 is R2, the song that has a tag but no album picture.
    card->cardTableViewPrepareCardRow(*table_, *row, 0, 1, nullptr, nullptr);
    EXPECT_EQ(row->titleLabel()->text(), "Two");
    EXPECT_EQ(row->imageView()->imageURL(), "http://127.0.0.1:9/b.png"); // no album picture: the artist's
    ASSERT_TRUE(row->otherLabelAtIndex(0));
    EXPECT_EQ(row->otherLabelAtIndex(0)->text(), "NEW");
    // Fonts are compared by what they are: the font cache may hand out another object for the same one.
    EXPECT_EQ(row->subtitleAttributes()->labelFont()->description(),
              VQUIAppearanceFactory::cardSystemFontListRowTitle()->description());

    // The same row reused for an untagged song drops the tag line and takes its own picture.
    card->cardTableViewPrepareCardRow(*table_, *row, 0, 0, nullptr, nullptr);
    EXPECT_FALSE(row->otherLabelAtIndex(0));
    EXPECT_EQ(row->imageView()->imageURL(), "http://127.0.0.1:9/one.png");
    // The tagged song switched the subtitle to the list-row title font. Without this reset the
    // larger style would stay on the reused row for the next song.
    EXPECT_EQ(row->subtitleAttributes(), VQURecommendedSongSmallIconCardRow::classSubtitleAttributes());
}

TEST_F(RecommendedSongsCard, APreviewIsLoggedOncePerSongWithAPreview) {
    auto card = songsCard("");
    // Row 0 is displayed twice, as when the user scrolls away and back, so the controller has to
    // remember which songs it has logged. R2 has no preview URL and must log nothing.
    for (long row : {0L, 1L, 0L}) card->cardTableViewWillDisplayCardRowInSection(*table_, 0, row, nullptr, nullptr);
    EXPECT_EQ(std::count(events_.begin(), events_.end(), "display preview R1"), 1);
    EXPECT_EQ(
        std::count_if(events_.begin(), events_.end(), [](const std::string& e) { return e.starts_with("display preview R2"); }),
        0);
}

/*
 * Covers the top songs card and the multiple artist card: how many rows a list is cut to, which
 * full-list page is named, when tracks count as playable and how rows are filled. Page tests open
 * XML and read rows, while the others make a controller from attributes or parsed contents and
 * look at its configuration. In the page tests a card's items keep the whole list and the row
 * count stops at the cap. The music folder test works through an environment variable and
 * process-wide caches, so it has to put these back when it ends.
 */
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDMediaCache.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/cardkinds/item/VQFArtistTopSongsCardContentDataSource.h"
#include "Classes/cardkinds/item/VQFMultipleArtistCardContentDataSource.h"
#include "Classes/cardkinds/item/VQUArtistTopSongsCardController.h"
#include "Classes/cardkinds/item/VQUMultipleArtistCardController.h"
#include "Classes/cardkinds/item/VQUTitleSubtitleLeftImageCardRow.h"
#include "Classes/cardkinds/item/VQUTrackWithPreviewCardRow.h"
#include "Classes/cards/ParsedCards.h"
#include "Classes/cards/ServiceCardPage.h"
#include "Classes/cards/VQUCardTableView.h"
#include "platform/media/MediaLibrary.h"
#include "platform/ui/Label.h"
#include "support/AudioFixtures.h"

#include <cstdlib>

namespace artist_list_cards_test {

class ArtistListCards : public ServiceCardPage {
protected:
    // Takes the base controller type, so the same question can be put to both kinds of card.
    long rows(VQUCardController& card) {
        return card.cardTableViewNumberOfRowsInSection(*page_->pageController()->cardTableView(), 0, std::nullopt,
                                                       card.cardIdentifier());
    }
};

TEST_F(ArtistListCards, TopSongsShowFiveOfSixTracksWithTheirPreviewButtons) {
    open("artist_cards_page");
    auto top = card<VQUArtistTopSongsCardController>("top_songs");
    ASSERT_TRUE(top);
    // All 6 tracks stay in the card although 5 rows are shown. The cap limits the table, not the
    // data behind it.
    EXPECT_EQ(top->items().size(), 6u);
    EXPECT_EQ(rows(*top), 5);
    EXPECT_TRUE(top->previewsExist());
    EXPECT_EQ(top->playlistItems().size(), 6u); // past the cap too
    EXPECT_EQ(top->configuration().fullListPageManagerPageName, "top_track_list_page");
    // Index 1 is the second row. Its index label counts from one and so reads "2".
    auto row = std::dynamic_pointer_cast<VQUTrackWithPreviewCardRow>(top->visibleCardRowForIndexPath({0, 1}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->style(), 1u);
    EXPECT_EQ(row->titleLabel()->text(), "Night Ferry");
    EXPECT_EQ(row->indexLabel()->text(), "2");
    // Each shown row's display, and once more the display of each of the three with a preview.
    EXPECT_EQ(std::count(events_.begin(), events_.end(), "display topSongsTrack -"), 5 + 3);
}

TEST(ArtistTopSongsCardTest, CapsAndStyleWithoutPreviews) {
    platform::TestEnvironment env;
    struct Case {
        std::optional<const char*> cap;
        std::uint32_t shown;
    };
    // Without the attribute the cap is 3. A cap of "0" is a real value that shows nothing and does
    // not fall back to the default, which is why the case keeps an absent cap apart from a zero
    // one.
    for (const auto& c : std::vector<Case>{{std::nullopt, 3}, {"10", 10}, {"0", 0}}) {
        auto content = std::make_shared<VQFArtistTopSongsCardContentDataSource>();
        platform::Dictionary attributes{{"type", platform::Value("artist_top_songs")}, {"name", platform::Value("top")}};
        if (c.cap) attributes["num_items_to_display"] = platform::Value(*c.cap);
        content->initWithXMLAttributes(attributes);
        VQUArtistTopSongsCardController top(content);
        EXPECT_EQ(top.itemToDisplay(), c.shown);
        EXPECT_EQ(top.configuration().maximumVisibleItems, c.shown);
        EXPECT_FALSE(top.previewsExist()); // no tracks
    }
}

// A top songs card without its own tracks takes the page's "top_songs" list only when it holds tracks.
TEST(ArtistTopSongsCardTest, ThePagesTopSongsServeOnlyWhenTheyAreTracks) {
    const auto parsed = parsedCardContents(R"(<?xml version="1.0" encoding="UTF-8"?>
<corvane><page type="generic" page_title="Songs"/><card type="artist_top_songs" name="top" title="Top songs"/></corvane>)");
    auto content = parsed.card<VQFArtistTopSongsCardContentDataSource>("top");
    ASSERT_TRUE(content);
    platform::Dictionary attributes{{"track_id", platform::Value("T1")}, {"artist_name", platform::Value("Okra")}};
    // Both objects are built from the same attributes, so their type is the one thing that can
    // make the card accept the track and turn down the artist.
    const std::shared_ptr<platform::Archivable> track = PeravoTrack::initWithAttributes(attributes, std::nullopt, nullptr);
    const std::shared_ptr<platform::Archivable> artist = PeravoArtist::initWithAttributes(attributes, std::nullopt, nullptr);
    for (const auto& [object, shown] :
         std::vector<std::pair<std::shared_ptr<platform::Archivable>, std::size_t>>{{track, 1}, {artist, 0}}) {
        parsed.page->setSharedObject(VQFDataObjectList::initWithArray({object}),
                                     VQUArtistTopSongsCardController::kSharedTopSongsKey);
        // A new controller is made in each round, after the shared list has been replaced, so the
        // second round cannot keep the first round's track.
        VQUArtistTopSongsCardController top(content);
        EXPECT_EQ(top.items().size(), shown);
    }
}

// Top songs without previews: text rows until the device's music folder holds a song by the
// artist, then the card reloads with play buttons.
TEST_F(ArtistListCards, TopSongsWithoutPreviewsTurnPlayableOnceTheMusicFolderHasTheArtist) {
    // The folder lies under the test environment's data root, so the library looks at files this
    // test wrote and not at the machine's own music.
    const auto folder = env_.dataRoot() / "Songs";
    std::filesystem::create_directories(folder);
    ::setenv(platform::MediaLibrary::kFolderEnvironmentKey, folder.c_str(), 1);
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<corvane><page type="generic" page_title="The Lanterns"/>
  <card type="artist_top_songs" name="top_songs" title="Top songs"><data_objects>
    <data_object name="artist"><artist artist_id="A1" artist_name="The Lanterns"/></data_object>
    <data_object name="tracks"><track_list total_count="2"><tracks>
      <track track_id="T1" track_name="Harbour Lights" artist_display_name="The Lanterns"/>
      <track track_id="T2" track_name="Night Ferry" artist_display_name="The Lanterns"/>
    </tracks></track_list></data_object>
  </data_objects></card>
</corvane>)";
    // Gives -1 when the card or its row is not there, so that case cannot pass for style 0. The
    // card is looked up on each call because every round opens the page anew.
    auto rowStyle = [this] {
        auto top = card<VQUArtistTopSongsCardController>("top_songs");
        auto row = top ? std::dynamic_pointer_cast<VQUTrackWithPreviewCardRow>(top->visibleCardRowForIndexPath({0, 0})) : nullptr;
        return row ? long(row->style()) : -1L;
    };
    // Two rounds over the same XML: first with an empty folder, then with one song by The
    // Lanterns. The expected style goes from 0 to 1 although the tracks in the XML still have no
    // preview.
    for (const bool hasSong : {false, true}) {
        if (hasSong) testsupport::writeSongWav(folder / "1.wav", {"Harbour Lights", "The Lanterns", "Harbour", 1}, 0.2);
        // Both resets come after the song is written and before the page opens. Otherwise the
        // second round could be answered from what the first one found in the empty folder.
        platform::MediaLibrary::resetForTesting();
        VQDMediaCache::resetForTesting();
        open("artist_cards_page", xml);
        EXPECT_EQ(card<VQUArtistTopSongsCardController>("top_songs")->previewsExist(), hasSong) << hasSong;
        EXPECT_EQ(rowStyle(), hasSong ? 1 : 0) << hasSong;
    }
    ::unsetenv(platform::MediaLibrary::kFolderEnvironmentKey);
    // With the variable gone, both caches are dropped again, so later tests do not find this
    // folder's song.
    platform::MediaLibrary::resetForTesting();
    VQDMediaCache::resetForTesting();
}

TEST_F(ArtistListCards, SimilarArtistsShowThreeRoundPicturesAndOpenTheSimilarList) {
    open("artist_cards_page");
    auto similar = card<VQUMultipleArtistCardController>("similar_artists");
    ASSERT_TRUE(similar);
    // The number tells the card's two uses apart: 1 here and 0 for the "members" card in the next
    // test. The card name and the full-list page in the configuration differ along with it.
    EXPECT_EQ(similar->cardName(), 1);
    EXPECT_EQ(similar->items().size(), 4u);
    EXPECT_EQ(rows(*similar), 3);
    const auto& configuration = similar->configuration();
    EXPECT_EQ(configuration.cardName, "artistSimilarArtists");
    EXPECT_EQ(configuration.fullListPageManagerPageName, "similar_artist_list_page");
    // The height of 83 is 18 more than the 65 of the picture checked below.
    EXPECT_EQ(configuration.rowHeight, 83);

    auto row = VQUCardRow::create<VQUTitleSubtitleLeftImageCardRow>("r");
    similar->cardTableViewPrepareCardRow(*page_->pageController()->cardTableView(), *row, 0, 1, nullptr,
                                         similar->cardIdentifier());
    EXPECT_EQ(row->titleLabel()->text(), "Mira Vale");
    EXPECT_EQ(row->subtitleLabel()->text(), "NEW ALBUM");
    EXPECT_EQ(row->imageViewSize(), (platform::Size{65, 65}));
    EXPECT_EQ(row->horizontalSpacing(), (VQUImageTitleSubtitleAccessoryViewCardRow::Spacing{9, 9, 9}));
}

TEST(MultipleArtistCardTest, OtherCardsOpenTheArtistsListUnderItsTitle) {
    platform::TestEnvironment env;
    auto content = std::make_shared<VQFMultipleArtistCardContentDataSource>();
    content->initWithXMLAttributes({{"type", platform::Value("multiple_artist")}, {"name", platform::Value("members")}});
    VQUMultipleArtistCardController artists(content);
    EXPECT_EQ(artists.cardName(), 0);
    EXPECT_EQ(artists.configuration().cardName, "multipleArtist");
    EXPECT_EQ(artists.configuration().fullListPageManagerPageName, "multiple_artist_list_page");
    // Checks that a title is handed on to the full list, whatever its text is.
    EXPECT_TRUE(artists.configuration().dataForFullListPage.count("page_title"));
    // This card was given attributes but no artists, so there is nothing to present.
    EXPECT_FALSE(artists.canBePresented());
}

} // namespace artist_list_cards_test

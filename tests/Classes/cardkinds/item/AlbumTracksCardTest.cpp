/*
 * Exercises an album's track-list card on an opened page, once with previews and once without.
 * Both tests open the same XML, pick their card by name and call its table methods directly, so
 * rows can be checked without scrolling. The row's style number is the visible result: 1 when the
 * album counts as playable, 0 while its rows are text. The card without previews also runs a
 * library lookup that has to finish before its final state can be read.
 */
#include "Classes/Model/AlbumMediaRepresentative.h"
#include "Classes/cardkinds/item/VQUAlbumTracksCardController.h"
#include "Classes/cardkinds/item/VQUTrackWithPreviewCardRow.h"
#include "Classes/cards/ServiceCardPage.h"
#include "Classes/cards/VQUCardTableView.h"
#include "platform/ui/Label.h"

namespace album_tracks_card_test {

// Two albums' track lists: one with previews, one without (and not in the device library).
constexpr const char* kAlbumsXML = R"(<corvane><page type="generic"/>
  <card type="album_tracks" name="previews"><data_objects><data_object name="album">
    <album album_id="AL1" album_name="Harbour Lights" artist_name="The Lanterns"><tracks>
      <track track_id="T1" track_name="Harbour Lights" audio_preview_url="http://127.0.0.1:9/1.m4a"/>
      <track track_id="T2" track_name="Night Ferry"/>
      <track track_id="T3" track_name="Copper Rain"/>
      <track track_id="T4" track_name="Slow Tide" audio_preview_url="http://127.0.0.1:9/4.m4a"/>
    </tracks></album></data_object></data_objects></card>
  <card type="album_tracks" name="silent"><data_objects><data_object name="album">
    <album album_id="AL9" album_name="Unheard" artist_name="Nobody Here"><tracks>
      <track track_id="U1" track_name="First"/>
      <track track_id="U2" track_name="Second"/>
    </tracks></album></data_object></data_objects></card>
</corvane>)";

class AlbumTracksCard : public ServiceCardPage {
protected:
    // Fills a row of its own rather than one from the table, so the result does not depend on
    // which rows are on screen.
    std::shared_ptr<VQUTrackWithPreviewCardRow> preparedRow(VQUAlbumTracksCardController& card, long index) {
        auto row = VQUCardRow::create<VQUTrackWithPreviewCardRow>("r");
        row->setFrame({0, 0, 320, 55});
        card.cardTableViewPrepareCardRow(*page_->pageController()->cardTableView(), *row, 0, index, nullptr,
                                         card.cardIdentifier());
        return row;
    }
};

TEST_F(AlbumTracksCard, ListsEveryTrackPlayableWhenAnyHasAPreview) {
    open("item_cards_page", kAlbumsXML);
    auto album = card<VQUAlbumTracksCardController>("previews");
    ASSERT_TRUE(album);
    auto& table = *page_->pageController()->cardTableView();
    EXPECT_EQ(album->cardTableViewNumberOfRowsInSection(table, 0, std::nullopt, album->cardIdentifier()), 4);
    EXPECT_TRUE(album->previewsExist());
    EXPECT_FALSE(album->mediaRepresentative()); // nothing to look up
    EXPECT_EQ(album->playlistItems().size(), 4u);
    // Index 1 is a track without a preview address. It still gets style 1, because T1 and T4 have
    // one and the style is decided for the whole album.
    auto row = preparedRow(*album, 1);
    EXPECT_EQ(row->style(), 1u);
    EXPECT_EQ(row->titleLabel()->text(), "Night Ferry");

    // Each display of a row with a preview logs it, every time.
    events_.clear();
    for (long index : {0L, 1L, 3L, 0L})
        album->cardTableViewWillDisplayCardRowInSection(table, 0, index, nullptr, album->cardIdentifier());
    // Displays of 0, 3 and 0 again are counted and index 1 adds nothing, which makes 3 from four
    // calls.
    EXPECT_EQ(std::count(events_.begin(), events_.end(), "display preview -"), 3);
}

TEST_F(AlbumTracksCard, WithoutPreviewsStaysTextUntilTheLibraryHoldsTheAlbum) {
    open("item_cards_page", kAlbumsXML);
    auto silent = card<VQUAlbumTracksCardController>("silent");
    ASSERT_TRUE(silent);
    EXPECT_FALSE(silent->previewsExist());
    ASSERT_TRUE(silent->mediaRepresentative()); // asked the library at its start
    // The lookup ends asynchronously. Checking before it finishes would prove nothing, as the card
    // is text at that point anyway.
    ASSERT_TRUE(env_.runUntil([&] { return silent->mediaRepresentative()->state() == MediaRepresentative::kStateFinished; }));
    settle();
    EXPECT_FALSE(silent->previewsExist());
    EXPECT_EQ(preparedRow(*silent, 0)->style(), 0u);
}

} // namespace album_tracks_card_test

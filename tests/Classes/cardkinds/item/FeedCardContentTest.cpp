/*
 * Feeds small XML pages through the real page reader and checks what each card's content source
 * took from them. Tests get the sources by card name from cardsOf and cast them to the class
 * expected for the card type, so a wrong or absent kind shows up as a null pointer. Several tests
 * then archive and restore a source, or update it from a newer one, to pin down which parts
 * survive. The XML is written inline, so names and counts in the checks can be traced to the text
 * just above them.
 */
#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/Model/VQFTag.h"
#include "Classes/cardkinds/feed/VQFBroadcastCardContentDataSource.h"
#include "Classes/cardkinds/feed/VQFFeedHistoryCardContentDataSource.h"
#include "Classes/cardkinds/feed/VQFFeedPeravoItemCardContentDataSource.h"
#include "Classes/cardkinds/feed/VQUFeedCardKinds.h"
#include "Classes/cardkinds/item/VQFAlbumHeaderCardContentDataSource.h"
#include "Classes/cardkinds/item/VQFArtistHeaderCardContentDataSource.h"
#include "Classes/cardkinds/item/VQFArtistTopSongsCardContentDataSource.h"
#include "Classes/cardkinds/item/VQFMultipleArtistCardContentDataSource.h"
#include "Classes/cardkinds/item/VQFSocialFeedCardContentDataSource.h"
#include "Classes/cardkinds/sidescrolling/VQFPremiumRowsContentDataSource.h"
#include "Classes/cards/VQFPageContentDataSource.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/ui/Color.h"
#include "support/TextBytes.h"

#include <gtest/gtest.h>

#include <future>

namespace {

// The cards of a page read as the page reader reads them, by card name.
std::map<std::string, std::shared_ptr<VQFCardContentDataSource>> cardsOf(std::string_view xml) {
    // Kinds are registered before parsing so that the reader can find a content class for each
    // card type. This runs again on every call, so registering must stand being repeated.
    VQUFeedCardKinds::registerKinds();
    auto page = VQFPageContentDataSource::initWithXMLData(testsupport::bytes(xml));
    auto queue = platform::DispatchQueue::create("test.feed.content");
    // The handler holds this promise by reference and runs for the queue, so the function must not
    // return before it has run. Waiting on the future below ensures that. The handler may run only
    // once, because a second set_value would throw.
    std::promise<bool> done;
    page->parsePageWithCompletionHandler([&](bool ok, const std::optional<platform::Error>&) { done.set_value(ok); }, queue);
    EXPECT_TRUE(done.get_future().get());
    std::map<std::string, std::shared_ptr<VQFCardContentDataSource>> cards;
    // Cards without a name share the empty key, and for equal names the last one wins. Tests
    // therefore give every card its own name.
    for (const auto& card : page->cardSpecifiers())
        cards[card->contentDataSource->cardName().value_or("")] = card->contentDataSource;
    return cards;
}

// Writes the content to an archive and reads it back as the same class. The names passed to the
// unarchiver are the classes the archive may hold, so content that starts to archive a new kind of
// object needs its class added here. The result is null if decoding fails or yields another class.
template <typename T>
std::shared_ptr<T> roundTrip(const std::shared_ptr<T>& content) {
    auto data = platform::KeyedArchiver::archivedData(platform::ArchiveNode(content));
    auto object = platform::KeyedUnarchiver::unarchiveObject(data, {T::kClassName, PeravoExternalLink::kClassName, "PeravoTrack",
                                                                    "PeravoArtist", "PeravoItem", "VQFCardAppearanceDataSource"});
    EXPECT_TRUE(object);
    return object ? std::dynamic_pointer_cast<T>(object.value()) : nullptr;
}

// Counts only a list held as a plain array. A null list and a list held in another form both give
// 0, so a 0 does not by itself prove that a list is empty.
std::uint64_t countOf(const std::shared_ptr<VQFDataObjectList>& list) {
    if (!list) return 0;
    const auto* array = std::get_if<std::vector<std::shared_ptr<platform::Archivable>>>(&list->dataObjects());
    return array ? array->size() : 0;
}

} // namespace

// One link and an array of links both end up as a vector of rows. The single or group form comes
// from the card type, not from the number of rows.
TEST(FeedCardContent, PremiumRowsComeFromOneLinkOrAnArrayAndRestoreAtGroupSize) {
    auto cards = cardsOf(R"(<page>
      <card type="premium_row_single" name="one"><data_objects><data_object name="l">
        <external_link id="P1" title="Loving Varnello?" url="https://rate.example"/></data_object></data_objects></card>
      <card type="premium_row_group" name="many"><data_objects><data_object name="l"><external_links>
        <external_link id="A" title="Berlin" subtitle="Berlin - 12 May"/><external_link id="B" title="Paris"/>
      </external_links></data_object></data_objects></card>
    </page>)");
    auto one = std::dynamic_pointer_cast<VQFPremiumRowsContentDataSource>(cards["one"]);
    auto many = std::dynamic_pointer_cast<VQFPremiumRowsContentDataSource>(cards["many"]);
    ASSERT_TRUE(one && many);
    EXPECT_TRUE(one->singlePremiumRowCardDataSource());
    ASSERT_EQ(one->premiumRows().size(), 1u);
    EXPECT_EQ(one->premiumRows()[0]->ID(), "P1");
    EXPECT_FALSE(many->singlePremiumRowCardDataSource());
    ASSERT_EQ(many->premiumRows().size(), 2u);
    EXPECT_EQ(many->premiumRows()[1]->ID(), "B");

    auto restored = roundTrip(one);
    ASSERT_TRUE(restored);
    // The form is not carried by the archive: this card was single before and reads as group
    // afterwards, while its one row comes back whole.
    EXPECT_FALSE(restored->singlePremiumRowCardDataSource());
    ASSERT_EQ(restored->premiumRows().size(), 1u);
    EXPECT_EQ(restored->premiumRows()[0]->title(), "Loving Varnello?");

    // A refresh without links keeps the rows shown.
    one->updateWithDataSourceObject(std::make_shared<VQFPremiumRowsContentDataSource>());
    EXPECT_EQ(one->premiumRows().size(), 1u);
    // The newer rows replace the old ones and are not appended: one row becomes two, where
    // appending would give three.
    one->updateWithDataSourceObject(many);
    EXPECT_EQ(one->premiumRows().size(), 2u);
}

// Links are sorted out by the name of their data object, not by their order. The link named
// "other" is there to show that it ends up in neither destination.
TEST(FeedCardContent, FeedItemTakesItsTintPictureItemAndNamedLinks) {
    auto cards = cardsOf(R"(<page>
      <card type="feed_album_card" name="album" blur_color="#3366CC" image="  http://127.0.0.1:9/card.png  "><data_objects>
        <data_object name="a"><album album_id="AL1" album_name="Night Ferry" artist_name="The Lanterns" album_primary_image="http://127.0.0.1:9/own.png"/></data_object>
        <data_object name="tap_destination"><external_link url="https://tap"/></data_object>
        <data_object name="buy_destination"><external_link url="https://buy"/></data_object>
        <data_object name="other"><external_link url="https://other"/></data_object>
      </data_objects></card>
      <card type="feed_artist_card" name="plain" image="   "/>
    </page>)");
    auto album = std::dynamic_pointer_cast<VQFFeedPeravoItemCardContentDataSource>(cards["album"]);
    ASSERT_TRUE(album);
    ASSERT_TRUE(album->blurColor());
    double red = 0, green = 0, blue = 0, alpha = 0;
    ASSERT_TRUE(album->blurColor()->getRed(&red, &green, &blue, &alpha));
    // Blue is the last pair of #3366CC: 0xCC is 204, and 204 / 255 is 0.8.
    EXPECT_NEAR(blue, 0xCC / 255.0, 1e-6);
    // The card's own image attribute wins over the album's picture, own.png, and the spaces around
    // the address are cut off.
    EXPECT_EQ(album->imageURL(), "http://127.0.0.1:9/card.png");
    ASSERT_TRUE(std::dynamic_pointer_cast<PeravoAlbum>(album->item()));
    ASSERT_TRUE(album->tapDestination() && album->buyDestination());
    EXPECT_EQ(album->tapDestination()->actionURLString(), "https://tap");
    EXPECT_EQ(album->buyDestination()->actionURLString(), "https://buy");
    auto plain = std::dynamic_pointer_cast<VQFFeedPeravoItemCardContentDataSource>(cards["plain"]);
    ASSERT_TRUE(plain);
    // Three spaces trim down to nothing, which counts as no image at all rather than as an empty
    // address.
    EXPECT_FALSE(plain->imageURL());
    EXPECT_FALSE(plain->blurColor());
}

// The number to display has two special readings: -1 when the attribute is absent and 0 when the
// page says "0". Code that uses the number has to tell these apart.
TEST(FeedCardContent, TopSongsListKeepsItsTracksThroughRefreshesAndArchives) {
    auto cards = cardsOf(R"(<page>
      <card type="artist_top_songs" name="top"><data_objects><data_object name="tracks"><track_list total_count="2"><tracks>
        <track track_id="T1" title="One"/><track track_id="T2" title="Two"/></tracks></track_list></data_object></data_objects></card>
      <card type="artist_top_songs" name="shown" num_items_to_display="0"/>
    </page>)");
    auto top = std::dynamic_pointer_cast<VQFArtistTopSongsCardContentDataSource>(cards["top"]);
    auto shown = std::dynamic_pointer_cast<VQFArtistTopSongsCardContentDataSource>(cards["shown"]);
    ASSERT_TRUE(top && shown);
    EXPECT_EQ(top->numberOfItemsToDisplay(), -1);
    EXPECT_EQ(shown->numberOfItemsToDisplay(), 0);
    ASSERT_TRUE(top->tracks());
    EXPECT_EQ(top->tracks()->totalCount(), 2u);

    auto restored = roundTrip(top);
    ASSERT_TRUE(restored && restored->tracks());
    EXPECT_EQ(countOf(restored->tracks()), 2u);
    // The number is not archived. It was -1 before and reads 0 now, so a restored card looks like
    // one whose page asked for 0.
    EXPECT_EQ(restored->numberOfItemsToDisplay(), 0);

    // An empty newer list keeps the old one.
    top->updateWithDataSourceObject(shown);
    // The newer source has no track list at all, so the old list with its total of 2 stays.
    EXPECT_EQ(top->tracks()->totalCount(), 2u);
}

// Covers two rules: a header card holds a single tag, and an artist list is read only from an
// array of artists.
TEST(FeedCardContent, HeaderTagsAndArtistListsFollowTheirOwnRules) {
    auto cards = cardsOf(R"(<page>
      <card type="artist_header" name="artist"><data_objects>
        <data_object name="t1"><tag text="NEW"/></data_object><data_object name="t2"><tag text="HOT"/></data_object>
      </data_objects></card>
      <card type="album_header" name="album"><data_objects><data_object name="t"><tag text="LIVE"/></data_object></data_objects></card>
      <card type="multiple_artist" name="many" title="Artists"><data_objects><data_object name="a"><artists>
        <artist artist_id="A1" artist_name="One"/><artist artist_id="A2" artist_name="Two"/></artists></data_object></data_objects></card>
      <card type="multiple_artist" name="single"><data_objects><data_object name="a">
        <artist artist_id="A3" artist_name="Three"/></data_object></data_objects></card>
    </page>)");
    auto artist = std::dynamic_pointer_cast<VQFArtistHeaderCardContentDataSource>(cards["artist"]);
    auto album = std::dynamic_pointer_cast<VQFAlbumHeaderCardContentDataSource>(cards["album"]);
    ASSERT_TRUE(artist && album && artist->headerTag() && album->headerTag());
    // Both tags are offered in page order and the later one overwrites the earlier: NEW is set
    // first, then HOT replaces it.
    EXPECT_EQ(artist->headerTag()->text(), "HOT");
    // A tag the header has taken must not also appear among the local objects, and that goes for
    // the overwritten one too.
    EXPECT_TRUE(artist->localObjectsKeys().empty());
    EXPECT_EQ(album->headerTag()->text(), "LIVE");

    auto many = std::dynamic_pointer_cast<VQFMultipleArtistCardContentDataSource>(cards["many"]);
    auto single = std::dynamic_pointer_cast<VQFMultipleArtistCardContentDataSource>(cards["single"]);
    ASSERT_TRUE(many && single);
    EXPECT_EQ(countOf(many->artists()), 2u);
    // A lone artist element is not turned into a list of one. It is dropped, and the next check
    // shows that it is not kept under a local key either.
    EXPECT_FALSE(single->artists());
    EXPECT_TRUE(single->localObjectsKeys().empty());
    EXPECT_EQ(countOf(roundTrip(many)->artists()), 2u);
    // A copy without a title keeps the artists shown; one with a title brings its own, even none.
    many->updateWithDataSourceObject(single);
    EXPECT_EQ(countOf(many->artists()), 2u);
    // Only the title changes here; the source still has no artists. The same update that kept two
    // artists above now clears them, so the title alone decides.
    single->setTitle("Now");
    many->updateWithDataSourceObject(single);
    EXPECT_FALSE(many->artists());
}

// Reads three small card kinds, then follows the social card's channels through updates and an
// archive.
TEST(FeedCardContent, HistoryStationAndSocialCardsReadTheirParts) {
    auto cards = cardsOf(R"(<page>
      <card type="feed_history_card" name="history" history_length="30" num_of_items="3"/>
      <card type="feed_history_card" name="bare"/>
      <card type="broadcast" name="radio"><data_objects><data_object name="s">
        <station station_id="S1" title="Harbour FM" image_url="http://127.0.0.1:9/r.png"/></data_object></data_objects></card>
      <card type="feed_social_card" name="social"><data_objects><data_object name="l">
        <external_link url="https://social"/></data_object></data_objects></card>
    </page>)");
    auto history = std::dynamic_pointer_cast<VQFFeedHistoryCardContentDataSource>(cards["history"]);
    auto bare = std::dynamic_pointer_cast<VQFFeedHistoryCardContentDataSource>(cards["bare"]);
    ASSERT_TRUE(history && bare);
    EXPECT_EQ(history->historyLength(), 30);
    EXPECT_EQ(history->maximumItems(), 3);
    // A missing number reads 0 here, unlike the top songs card, where a missing count reads -1.
    EXPECT_EQ(bare->historyLength(), 0);
    EXPECT_EQ(bare->maximumItems(), 0);
    // Reading the page leaves the queries unset, even with a length and an item limit given.
    EXPECT_FALSE(history->queries());

    auto radio = std::dynamic_pointer_cast<VQFBroadcastCardContentDataSource>(cards["radio"]);
    ASSERT_TRUE(radio && radio->station());
    EXPECT_EQ(radio->station()->title(), "Harbour FM");

    auto social = std::dynamic_pointer_cast<VQFSocialFeedCardContentDataSource>(cards["social"]);
    ASSERT_TRUE(social && social->externalLink());
    EXPECT_EQ(social->externalLink()->actionURLString(), "https://social");
    // Channels from a newer content replace these; a newer one without keeps them.
    auto newer = std::make_shared<VQFSocialFeedCardContentDataSource>();
    // The link inside is blank because only the number of channels is checked. Channels are set by
    // hand here, as this page supplies none.
    newer->setSocialChannels(VQFSocialFeedCardContentDataSource::Channels{std::make_shared<PeravoExternalLink>()});
    social->updateWithDataSourceObject(newer);
    ASSERT_TRUE(social->socialChannels());
    social->updateWithDataSourceObject(std::make_shared<VQFSocialFeedCardContentDataSource>());
    EXPECT_EQ(social->socialChannels()->size(), 1u);
    // The one channel comes back from the archive, while the restored card has no external link.
    EXPECT_EQ(roundTrip(social)->socialChannels()->size(), 1u);
    EXPECT_FALSE(roundTrip(social)->externalLink());
}

/*
 * Checks albums built from two sources, a streamed XML element and a VQDDataElement tree, and then
 * what archiving and merging keep. The streamed album reads its own children from the parser,
 * while the tree album finds them already in memory, and the two differ in date format and in how
 * they treat artists without a name. The track count ties the tests together, since it can come
 * from an attribute or from the listed tracks and has to stay right through parsing, decoding and
 * merging.
 */
#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/net/VQDDataElement.h"
#include "library/VQFoundation/NSString+VQF.h"

#include "ItemKindFixtures.h"

#include <gtest/gtest.h>

using namespace itemfixtures;

namespace {

// Albums made here carry the search token "tok", and the factory gets the running parser so that
// the album can read its own children.
std::shared_ptr<Outer<PeravoAlbum>> parseAlbums(std::string_view xml) {
    return parse<PeravoAlbum>(xml, "album", [](const platform::XMLAttributes& a, platform::XMLParser& p) {
        return PeravoAlbum::initWithAttributes(a.dictionary(), "tok", &p);
    });
}

// A count of 0 still gives a tracks element, only an empty one, which the count test needs to tell
// apart from no element.
std::string tracks(int count) {
    std::string xml = "<tracks>";
    for (int i = 0; i < count; ++i) xml += "<track track_id='" + std::to_string(i) + "'/>";
    return xml + "</tracks>";
}

} // namespace

TEST(PeravoAlbum, LegacyElementAndItsChildren) {
    auto outer = parseAlbums(R"(<r><album album_id=" 3 " album_name="Al" artist_id="a" date="2009-03-10" tracks_count="4"
        popularity_score="6" purchase_url="s">
          <artist artist_id="x"><external_link section="1" url="http://inner/"/><tag text="inner"/></artist>
          <artist artist_id="y" artist_name="First" artist_primary_image="fi"/>
          <artist artist_id="z" artist_name="Second" artist_primary_image="si"/>
          <external_link section="2" url="http://x/"/><toolbar_player_option title="p"/>
          <tracks><track track_id="1"/><track track_id="2"/></tracks>
        </album><after/></r>)");
    ASSERT_EQ(outer->items.size(), 1u);
    EXPECT_EQ(outer->seen, (std::vector<std::string>{"r", "after"}));
    const auto& album = *outer->items[0];
    // The album trims its identifier, whereas a streamed artist keeps " 7 " as it came.
    EXPECT_EQ(album.albumId(), "3");
    EXPECT_EQ(album.releaseDate(), stringByLongFormattingDateString_vqf("2009-03-10"));
    EXPECT_EQ(album.artistImageUrl(), "fi"); // the first artist child's, not the second's
    ASSERT_TRUE(album.artists());
    ASSERT_EQ(album.artists()->size(), 2u); // the nameless one is dropped ...
    EXPECT_EQ((*album.artists())[0]->name(), "First");
    ASSERT_TRUE(album.externalLinks());
    EXPECT_EQ(album.externalLinks()->size(), 2u); // ... and its link becomes the album's
    // The only tag in the document sits inside the nameless artist, so a tag on the album shows
    // that it is passed up like the link.
    EXPECT_TRUE(album.tag());
    ASSERT_TRUE(album.tracks());
    EXPECT_EQ(album.tracks()->count(), 2u);
    EXPECT_EQ(album.tracks()->recordsPerPage(), 100u);
    // The attribute says 4, but the two tracks actually listed win.
    EXPECT_EQ(album.albumTracksCount(), 2u);
    EXPECT_EQ(album.searchToken(), "tok");
    EXPECT_EQ(album.itemType(), 3u);
    EXPECT_EQ(album.GALoggerItemString(), "album_3");
    // With a null parser the album is made from its attributes alone, and without an identifier
    // the string ends in "unknown".
    EXPECT_EQ(PeravoAlbum::initWithAttributes({}, std::nullopt, nullptr)->GALoggerItemString(), "album_unknown");
}

TEST(PeravoAlbum, TrackCountAndDates) {
    // The attribute is 4 throughout, and -1 stands for no tracks element. Twelve listed tracks
    // override it, while one, none or no element leave it at 4. Two are enough to override, as the
    // test above shows.
    struct Case {
        int listed;
        std::uint64_t count;
    } cases[] = {{12, 12}, {1, 4}, {0, 4}, {-1, 4}};
    for (const auto& c : cases) {
        std::string xml = "<album tracks_count='4'>" + (c.listed >= 0 ? tracks(c.listed) : std::string()) + "</album>";
        EXPECT_EQ(parseAlbums(xml)->items[0]->albumTracksCount(), c.count) << c.listed;
    }
    // The two expected columns are the streamed and the tree result. Full and year-month dates
    // come out in long format from the first and medium from the second, and a bare year passes
    // unchanged through both. An empty date still goes through the long formatter when streamed
    // but gives no date from the tree.
    struct DateCase {
        const char* text;
        std::optional<std::string> legacy, tree;
    } dates[] = {
        {"2009-03-10", stringByLongFormattingDateString_vqf("2009-03-10"), stringByMediumFormattingDateString_vqf("2009-03-10")},
        {"2009-03", stringByLongFormattingDateString_vqf("2009-03"), stringByMediumFormattingDateString_vqf("2009-03")},
        {"2009", "2009", "2009"},
        {"", stringByLongFormattingDateString_vqf(""), std::nullopt}};
    for (const auto& d : dates) {
        EXPECT_EQ(PeravoAlbum::initWithAttributes({{"date", d.text}}, std::nullopt, nullptr)->releaseDate(), d.legacy) << d.text;
        // The tree builder looks for release_date where the streamed one reads date.
        auto element =
            VQDDataElement::dataElementWithName("album", platform::Dictionary{{"album_id", "1"}, {"release_date", d.text}});
        EXPECT_EQ(PeravoAlbum::initWithSyncDataElement(*element, std::nullopt, false)->releaseDate(), d.tree) << d.text;
    }
}

TEST(PeravoAlbum, HistoryRecordElement) {
    // The element names an artist in its own attributes and also holds an artists list. The last
    // argument of the builder decides between them: with true the first listed artist replaces the
    // pair, giving "A" and "Ann"; with false "old" stays.
    auto element = VQDDataElement::dataElementWithName(
        "album", platform::Dictionary{{"album_id", "9"}, {"album_name", " N "}, {"artist_id", "old"}, {"artist_name", "Old"}});
    auto artists = VQDDataElement::dataElementWithName("artists");
    artists->addElement(
        VQDDataElement::dataElementWithName("artist", platform::Dictionary{{"artist_id", "A"}, {"artist_name", "Ann"}}));
    artists->addElement(VQDDataElement::dataElementWithName("artist", platform::Dictionary{{"artist_id", "B"}}));
    element->addElement(artists);
    auto album = PeravoAlbum::initWithSyncDataElement(*element, "t", true);
    ASSERT_TRUE(album);
    EXPECT_EQ(album->name(), "N");
    // Artist B has no name and is kept all the same, unlike a nameless artist in a streamed album.
    ASSERT_EQ(album->artists()->size(), 2u);
    EXPECT_EQ(album->artistId(), "A");
    EXPECT_EQ(album->artistName(), "Ann");
    EXPECT_FALSE(album->artistImageUrl());
    EXPECT_EQ(album->searchToken(), "t");
    EXPECT_EQ(PeravoAlbum::initWithSyncDataElement(*element, std::nullopt, false)->artistId(), "old");
    // An element without attributes makes no album, so callers have to expect null.
    EXPECT_FALSE(PeravoAlbum::initWithSyncDataElement(*VQDDataElement::dataElementWithName("album"), std::nullopt, true));
}

TEST(PeravoAlbum, ArchiveAndMerge) {
    // Three tracks are listed against an attribute of 4, so the album already counts 3 before it
    // is archived.
    auto album = parseAlbums(R"(<album album_id="3" album_name="Al" artist_name="A" review="r" review_short_links="rs"
        tracks_count="4" popularity_score="6"><artist artist_id="y" artist_name="First"/>
        <external_link section="2" url="http://x/"/><tag text="t"/>)" +
                             tracks(3) + "</album>")
                     ->items[0];
    album->setCloudUID("c");
    platform::Data archive;
    // The raw archive is kept next to the decoded copy so that its entries can be checked by name.
    auto copy = roundTrip(album, &archive);
    ASSERT_TRUE(copy);
    auto root = rootEntry(archive);
    EXPECT_EQ(root.className, "PeravoAlbum");
    // The whole key set is compared, so adding, renaming or dropping an archived field has to be
    // done here too. There is no entry for the tag, which is why the copy comes back without one.
    EXPECT_EQ(root.keys,
              (std::set<std::string>{"albumId", "name", "albumImageUrl", "artistId", "artistName", "artistImageUrl",
                                     "releaseDate", "review", "review_short_links", "popularity", "albumTracksCount", "tracks",
                                     "artists", "itmsUrl", "externalLinks", "externalPlayerLinks", "cloudUID", "searchToken"}));
    EXPECT_EQ(copy->tracks()->count(), 3u);
    EXPECT_EQ(copy->albumTracksCount(), 3u);
    EXPECT_EQ(copy->artists()->size(), 1u);
    EXPECT_EQ(copy->externalLinks()->size(), 1u);
    EXPECT_EQ(copy->reviewShortLinks(), "rs");
    EXPECT_EQ(copy->popularity(), 6u);
    EXPECT_EQ(copy->cloudUID(), "c");
    EXPECT_FALSE(copy->tag());

    // The other album has no name, store link or tag. Merging clears the name but keeps the link
    // and the tag, and popularity stays at 6 although the other has 9.
    auto other = parseAlbums("<album album_id='4' popularity_score='9'>" + tracks(8) + "</album>")->items[0];
    album->setItmsUrl("store");
    album->mergeWithItem(*other);
    EXPECT_EQ(album->albumId(), "4");
    EXPECT_FALSE(album->name());
    EXPECT_EQ(album->itmsUrl(), "store");
    EXPECT_EQ(album->popularity(), 6u);
    EXPECT_TRUE(album->tag());
    // An album made from an identifier brings no tracks, so the merge drops the list and the count
    // falls to 0 with it.
    album->mergeWithItem(*PeravoAlbum::initWithId("5", "n", "a", "i", std::nullopt));
    EXPECT_FALSE(album->tracks());
    EXPECT_EQ(album->albumTracksCount(), 0u);
    // The incoming album lists eight tracks under an attribute of 2, and the merged count follows
    // the list.
    other->mergeWithItem(*parseAlbums("<album album_id='6' tracks_count='2'>" + tracks(8) + "</album>")->items[0]);
    EXPECT_EQ(other->albumTracksCount(), 8u);
}

/*
 * Checks how a card's content is read from XML attributes, how parsed data objects are filed on
 * it, and what survives an archive round trip. Small builders make attribute dictionaries, cards
 * and data objects, so a test can pair a type, a name and an object freely, even when they do not
 * match. A card also looks through to the page that owns it for shared objects, which works while
 * the page lives. The round trips hand the decoder an explicit set of class names, which has to
 * cover nested objects as well.
 */
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/VQFAdTracking.h"
#include "Classes/Model/VQFImageLink.h"
#include "Classes/cards/PeravoBrowserContent.h"
#include "Classes/cards/VQFCardAppearanceDataSource.h"
#include "Classes/cards/VQFCardContentDataSource.h"
#include "Classes/cards/VQFDataObject.h"
#include "Classes/cards/VQFPageContentDataSource.h"
#include "Classes/cards/VQFSponsor.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Builds a dictionary of string values as an XML parser would deliver them. A key given twice
// keeps its last value.
platform::Dictionary attrs(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    platform::Dictionary d;
    for (auto [k, v] : pairs) d[k] = platform::Value(v);
    return d;
}

// The object is made first and then reads its attributes, so an empty dictionary gives a card with
// its defaults.
std::shared_ptr<VQFCardContentDataSource> card(const platform::Dictionary& a) {
    auto content = std::make_shared<VQFCardContentDataSource>();
    content->initWithXMLAttributes(a);
    return content;
}

// A null name leaves the name attribute out altogether, which differs from an empty name. Type and
// object are set separately, so a test can file an artist under another type on purpose.
std::shared_ptr<VQFDataObject> dataObject(const char* name, VQFDataObjectDataType type, VQFPageObject object) {
    auto d = VQFDataObject::initWithXMLAttributes(name ? attrs({{"name", name}}) : platform::Dictionary{});
    d->setParsedDataType(type);
    d->setParsedDataObject(std::move(object));
    return d;
}

// Archives the object and decodes it again, permitting the given classes. A failed decode or a
// result of another type comes back as null, and a failed decode is also recorded as a test
// failure, so callers that read several fields assert the copy first.
template <typename T>
std::shared_ptr<T> roundTrip(const std::shared_ptr<T>& object, const platform::KeyedUnarchiver::ClassSet& classes) {
    auto decoded =
        platform::KeyedUnarchiver::unarchiveObject(platform::KeyedArchiver::archivedData(platform::ArchiveNode(object)), classes);
    EXPECT_TRUE(decoded.ok());
    return decoded ? std::dynamic_pointer_cast<T>(*decoded) : nullptr;
}

std::shared_ptr<platform::Archivable> artist(const char* id) {
    return PeravoArtist::initWithAttributes(attrs({{"artist_id", id}, {"artist_name", id}}), std::nullopt, nullptr);
}

} // namespace

TEST(CardContentDataSourceTest, CardAttributesFollowTheirRules) {
    auto bare = card({});
    EXPECT_FALSE(bare->title());
    EXPECT_FALSE(bare->subtitle());
    EXPECT_TRUE(bare->showTitleArrow());
    EXPECT_EQ(bare->minSubtitleLines(), 0u);
    EXPECT_EQ(bare->maxSubtitleLines(), 1u);
    EXPECT_EQ(bare->headerHeight(), 0u);
    EXPECT_EQ(bare->cardType(), 0u);
    EXPECT_FALSE(bare->cardName());
    EXPECT_EQ(bare->cardTypeVariant(), 0u);
    ASSERT_TRUE(bare->appearanceDataSource());
    EXPECT_FALSE(bare->appearanceDataSource()->cardBackgroundColorHexString());
    EXPECT_EQ(bare->appearanceDataSource()->borderStyle(), VQFCardBorderStyleDefault);

    // Shows which fields are cleaned and how. The title is trimmed, an empty subtitle stays an
    // empty text, and a blank name or an empty variant reads as absent. The content title keeps
    // its spaces although the category loses them. A number is read up to the first character that
    // is no digit, so "3x" gives 3.
    auto full = card(attrs({{"title", "  Top \n"},
                            {"subtitle", ""},
                            {"name", "   "},
                            {"type_variant", ""},
                            {"type", "videos"},
                            {"category", " c "},
                            {"content_title", " ct "},
                            {"subtitle_min_lines", "2"},
                            {"subtitle_max_lines", "3x"},
                            {"header_height", "40"}}));
    EXPECT_EQ(full->title(), "Top");
    EXPECT_EQ(full->subtitle(), "");
    EXPECT_FALSE(full->cardName());
    EXPECT_FALSE(full->cardTypeVariantString());
    EXPECT_EQ(full->cardType(), 7u);
    EXPECT_EQ(full->category(), "c");
    EXPECT_EQ(full->contentTitle(), " ct ");
    EXPECT_EQ(full->minSubtitleLines(), 2u);
    EXPECT_EQ(full->maxSubtitleLines(), 3u);
    EXPECT_EQ(full->headerHeight(), 40u);
}

TEST(CardContentDataSourceTest, TruthAndNegativeCountsReadSafely) {
    // A text is true when, after leading space, a sign and zeros, it goes on with a letter such as
    // y or t or with a digit other than 0. " +007" reaches the 7 and "-0y" reaches the y, while
    // "0" has nothing left.
    const std::pair<const char*, bool> arrows[] = {{"no", false}, {"0", false}, {"", false},     {"true", true},
                                                   {"yes", true}, {"1", true},  {" +007", true}, {"-0y", true}};
    // The arrow shows by default, so the empty text does not act like a missing attribute: it is
    // read as false and hides the arrow.
    for (auto [text, expected] : arrows) EXPECT_EQ(card(attrs({{"show_title_arrow", text}}))->showTitleArrow(), expected) << text;
    // A negative count would become a huge unsigned one: it reads as absent.
    auto negative = card(attrs({{"subtitle_min_lines", "-1"}, {"subtitle_max_lines", "-5"}, {"header_height", "-20"}}));
    // The fallbacks are the defaults of a bare card, which is 1 for the maximum number of lines
    // and not 0.
    EXPECT_EQ(negative->minSubtitleLines(), 0u);
    EXPECT_EQ(negative->maxSubtitleLines(), 1u);
    EXPECT_EQ(negative->headerHeight(), 0u);
}

TEST(CardContentDataSourceTest, AppearanceReadsItsAttributesAndRoundTrips) {
    auto content = card(attrs({{"bg_color", "#FFFFFF"},
                               {"title_bg_color", "AA00BB"},
                               {"title_text_color", "#0A0B0C"},
                               {"subtitle_text_color", "x#12"},
                               {"bumbper_bg_color", "#123456"},
                               {"bumper_bg_color", "#999999"},
                               {"bumper_text_color", "#ABCDEF"},
                               {"border", " TO_EDGE "}}));
    auto a = content->appearanceDataSource();
    EXPECT_EQ(a->cardBackgroundColorHexString(), "ffffff");
    EXPECT_EQ(a->titleBackgroundColorHexString(), "aa00bb");
    EXPECT_EQ(a->titleForegroundColorHexString(), "0a0b0c");
    // What stands before the hash is dropped along with it, so "x#12" leaves "12". The text is
    // stored even though it is too short for a full colour.
    EXPECT_EQ(a->subtitleForegroundColorHexString(), "12");
    EXPECT_EQ(a->sponsorBackgroundColorHexString(), "123456");
    EXPECT_EQ(a->sponsorForegroundColorHexString(), "abcdef");
    // The border word is matched after trimming and without regard to case.
    EXPECT_EQ(a->borderStyle(), VQFCardBorderStyleToEdge);
    EXPECT_TRUE(a->cardBackgroundColor());
    EXPECT_FALSE(card({})->appearanceDataSource()->cardBackgroundColor());

    // The appearance holds no other archived objects, so its own class name is enough for the
    // decoder.
    auto copy = roundTrip(a, {VQFCardAppearanceDataSource::kClassName});
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->cardBackgroundColorHexString(), "ffffff");
    EXPECT_EQ(copy->sponsorBackgroundColorHexString(), "123456");
    EXPECT_EQ(copy->borderStyle(), VQFCardBorderStyleToEdge);
}

TEST(CardContentDataSourceTest, DataObjectsAreFiledByTheFirstRuleThatMatches) {
    auto content = card({});
    auto sponsor = VQFSponsor::initWithXMLAttributes(attrs({{"title", "S"}}), nullptr);
    auto ad = VQFAdTracking::initWithXMLAttributes(attrs({{"id", "ad"}}), nullptr);
    content->setParsedDataObject(
        dataObject("sponsor", VQFDataObjectDataTypeSponsor, std::shared_ptr<platform::Archivable>(sponsor)));
    content->setParsedDataObject(dataObject(nullptr, VQFDataObjectDataTypeArtists, artist("a1")));
    // The type decides before the name does: the ad goes to the card's ad slot, and no object is
    // filed under "x", as the key list at the end shows.
    content->setParsedDataObject(dataObject("x", VQFDataObjectDataTypeAdTracking, std::shared_ptr<platform::Archivable>(ad)));
    // An artist filed as an album type goes by its name, or is dropped without one.
    content->setParsedDataObject(dataObject("named", VQFDataObjectDataTypeAlbums, artist("a2")));
    // The type promises an album but the object is an artist, so the album slot stays empty. With
    // no name to fall back on, the object is dropped.
    content->setParsedDataObject(dataObject(nullptr, VQFDataObjectDataTypeAlbums, artist("a3")));
    content->setParsedDataObject(dataObject("dup", VQFDataObjectDataTypeImages, artist("first")));
    // A second object under the same name replaces the first.
    content->setParsedDataObject(dataObject("dup", VQFDataObjectDataTypeImages, artist("second")));

    EXPECT_EQ(content->sponsor(), sponsor);
    EXPECT_EQ(content->cardAd(), ad);
    // An artist without a name lands in the card's artist slot, which is also reachable as a local
    // object under the key "artist".
    EXPECT_EQ(VQFPageObjectAs<PeravoArtist>(content->localArtist())->artistId(), "a1");
    EXPECT_FALSE(content->localAlbum().has_value());
    EXPECT_EQ(VQFPageObjectAs<PeravoArtist>(content->localObjectForKey("named"))->artistId(), "a2");
    EXPECT_EQ(VQFPageObjectAs<PeravoArtist>(content->localObjectForKey("dup"))->artistId(), "second");
    auto keys = content->localObjectsKeys();
    // Sorted so that the comparison does not depend on the order in which the keys are handed out.
    // Sponsor and ad have places of their own and are not among them.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"artist", "dup", "named"}));
}

TEST(CardContentDataSourceTest, ContextPrefersTheLocalItemAndSharedReadsEndWithThePage) {
    auto page = VQFPageContentDataSource::initWithXMLData({});
    auto content = card({});
    content->setOwnerPageContentDataSource(page);
    page->setSharedObject(artist("shared"), "artist");
    // Starts as true so that the false expected below must have been written by the call.
    bool local = true;
    EXPECT_EQ(std::dynamic_pointer_cast<PeravoArtist>(content->artistInContext(&local))->artistId(), "shared");
    EXPECT_FALSE(local);
    content->setParsedDataObject(dataObject(nullptr, VQFDataObjectDataTypeArtists, artist("mine")));
    EXPECT_EQ(std::dynamic_pointer_cast<PeravoArtist>(content->artistInContext(&local))->artistId(), "mine");
    EXPECT_TRUE(local);
    EXPECT_FALSE(content->trackInContext(&local));
    // The flag was true after the previous call, so it is also written when no item is found at
    // all.
    EXPECT_FALSE(local);
    // A shared object of another kind is no artist.
    page->setSharedObject(artist("not an album"), "album");
    EXPECT_FALSE(content->sharedAlbum());
    // Drops the test's reference to the page. The card does not keep its page alive, so shared
    // lookups must answer none from here on and not reach a page that is gone.
    page.reset();
    EXPECT_FALSE(content->sharedArtist());
    EXPECT_FALSE(content->sharedObjectForKey("artist").has_value());
}

TEST(CardContentDataSourceTest, ArchiveKeepsTitlesTypeNameAndColoursOnly) {
    auto content = card(attrs({{"title", "T"},
                               {"subtitle", "S"},
                               {"type", "lyrics"},
                               {"name", "n"},
                               {"type_variant", "icon_artist"},
                               {"category", "c"},
                               {"bg_color", "#010203"}}));
    content->setParsedDataObject(dataObject("k", VQFDataObjectDataTypeImages, artist("x")));
    // Both class names are needed, because the card archives its appearance as a nested object.
    auto copy = roundTrip(content, {VQFCardContentDataSource::kClassName, VQFCardAppearanceDataSource::kClassName});
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->title(), "T");
    EXPECT_EQ(copy->subtitle(), "S");
    EXPECT_EQ(copy->cardType(), 16u);
    EXPECT_EQ(copy->cardName(), "n");
    EXPECT_EQ(copy->appearanceDataSource()->cardBackgroundColorHexString(), "010203");
    // Variant, category and filed objects are not archived and read as they do on a bare card, so
    // code that decodes a card must not count on them.
    EXPECT_EQ(copy->cardTypeVariant(), 0u);
    EXPECT_FALSE(copy->category());
    EXPECT_TRUE(copy->localObjectsKeys().empty());
}

TEST(CardContentDataSourceTest, RecordsRoundTripWithTheirKeysAndDefaults) {
    auto link = VQFImageLink::initWithXMLAttributes(
        attrs({{"title", " t "}, {"subtitle", ""}, {"image", "i"}, {"url", "u"}, {"text", "x"}, {"url_browser", "twitter_api"}}));
    EXPECT_EQ(link->title(), "t");
    // An empty subtitle reads as absent on a link, whereas a card keeps it as an empty text.
    EXPECT_FALSE(link->subtitle());
    EXPECT_EQ(link->description(), "u");
    auto copy = roundTrip(link, {VQFImageLink::kClassName});
    EXPECT_EQ(copy->browserType(), VQFURLBrowserTypeTwitterAPI);
    EXPECT_EQ(copy->imageURL(), "i");
    // A blank browser name counts as none given and falls back to the internal browser.
    EXPECT_EQ(VQFImageLink::initWithXMLAttributes(attrs({{"url_browser", "  "}}))->browserType(), VQFURLBrowserTypeInternal);

    auto content = PeravoBrowserContent::initWithAttributes(attrs({{"url", " u "}, {"html", "<b>"}}));
    auto contentCopy = roundTrip(content, {PeravoBrowserContent::kClassName});
    // Browser content keeps its URL exactly as given, spaces included, unlike the trimmed link
    // title above.
    EXPECT_EQ(contentCopy->urlStr(), " u ");
    EXPECT_EQ(contentCopy->html(), "<b>");

    auto sponsor = VQFSponsor::initWithXMLAttributes(attrs({{"title", "Sp"}, {"image", "img"}}), nullptr);
    EXPECT_EQ(sponsor->imageURL(), "img");
    // The set of classes an item list needs is extended by the sponsor's own class and the
    // external link, so that the decoder accepts all of them.
    auto classes = PeravoItemList::archivableClasses();
    classes.insert(VQFSponsor::kClassName);
    classes.insert("PeravoExternalLink");
    auto sponsorCopy = roundTrip(sponsor, classes);
    ASSERT_TRUE(sponsorCopy);
    EXPECT_EQ(sponsorCopy->text(), "Sp");
}

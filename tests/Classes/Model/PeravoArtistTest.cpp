/*
 * Checks artists read from streamed XML and from a VQDDataElement tree, the texts and age worked
 * out from their dates, and what archiving and merging keep. A streamed artist keeps its
 * identifier and name as they came and formats its dates, while one from the tree trims the name
 * and leaves the date alone. Several lists tell absent from empty, and the age is worked out once
 * and then kept. The age test replaces the global clock and has to take its own out again before
 * it ends.
 */
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/VQFTag.h"
#include "Classes/net/VQDDataElement.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "support/TextBytes.h"

#include <gtest/gtest.h>

namespace {

using testsupport::bytes;

// Hands each "artist" element to an artist; records what the outer delegate still sees.
class ArtistOuter : public platform::XMLParserDelegate {
public:
    // The artist takes the parser for its subtree, so only names outside artist elements are
    // recorded here.
    void parserDidStartElement(platform::XMLParser& parser, const std::string& name, const std::optional<std::string>&,
                               const std::optional<std::string>&, const platform::XMLAttributes& attributes) override {
        if (name == "artist")
            artists.push_back(PeravoArtist::initWithAttributes(attributes.dictionary(), "tok", &parser));
        else
            seen.push_back(name);
    }
    std::vector<std::shared_ptr<PeravoArtist>> artists;
    std::vector<std::string> seen;
};

std::shared_ptr<ArtistOuter> parseArtist(std::string_view xml) {
    auto outer = std::make_shared<ArtistOuter>();
    platform::XMLParser parser(bytes(xml));
    parser.setDelegate(outer);
    EXPECT_TRUE(parser.parse());
    return outer;
}

// The archiver is given a shared pointer, so the artist is first copied into a new object and the
// caller's stays as it is. The class list names the artist and the nested kinds that the round
// trip below fills: links, the list of members and the tag. A failed decode gives null, which the
// caller must check.
std::shared_ptr<PeravoArtist> roundTrip(const PeravoArtist& artist) {
    auto copy = std::make_shared<PeravoArtist>();
    *copy = artist;
    auto data = platform::KeyedArchiver::archivedData(platform::ArchiveNode(copy));
    auto decoded = platform::KeyedUnarchiver::unarchiveObject(
        data, {PeravoArtist::kClassName, PeravoExternalLink::kClassName, PeravoItemList::kClassName, VQFTag::kClassName});
    EXPECT_TRUE(decoded.ok());
    return decoded.ok() ? std::dynamic_pointer_cast<PeravoArtist>(*decoded) : nullptr;
}

} // namespace

TEST(PeravoArtist, LegacyElementWithChildren) {
    // The children are arranged around their order. Styles and social channels count only after
    // the empty styles or artistSocialChannels element has been met, so the "early" entries are
    // lost although they are well formed.
    auto outer = parseArtist(R"(<r><artist artist_id=" 7 " artist_name=" Nova " artist_type="G" artist_primary_image="A"
        birth_date="1946-12-05" birth_place=" P " album_count="12" popularity_score="-1" has_facebook_social="yes">
          <image url="B"/><image url=" A "/><image url="  "/><style name="early"/><styles/><style name=" rock "/>
          <external_link section="1" url="http://x/"><title/></external_link><toolbar_player_option title="p"/>
          <artistSocialChannel type="early"/><artistSocialChannels/>
          <artistSocialChannel type="twitter" handle="a"/><artistSocialChannel type="twitter" handle="b"/>
          <unknown><image url="D"/></unknown>
        </artist><after/></r>)");
    ASSERT_EQ(outer->artists.size(), 1u);
    const auto& artist = *outer->artists[0];
    EXPECT_EQ(outer->seen, (std::vector<std::string>{"r", "after"}));
    EXPECT_EQ(artist.artistId(), " 7 "); // raw
    EXPECT_EQ(artist.name(), " Nova ");
    EXPECT_TRUE(artist.isaGroup());
    // The primary image comes first. " A " is trimmed and then dropped as a repeat, the blank one
    // is skipped, and D counts although it sits inside an unknown element.
    EXPECT_EQ(artist.artistImages(), (std::vector<std::string>{"A", "B", "D"}));
    EXPECT_EQ(artist.styles(), std::vector<std::string>{"rock"});
    ASSERT_TRUE(artist.externalLinks());
    EXPECT_EQ(artist.externalLinks()->size(), 1u);
    EXPECT_EQ(artist.externalPlayerLinks()->size(), 1u);
    ASSERT_TRUE(artist.socialChannels());
    // Channels are keyed by type, so the second twitter entry replaces the first and the handle is
    // "b".
    EXPECT_EQ(artist.socialChannels()->size(), 1u);
    EXPECT_EQ(attributeText(artist.socialChannels()->at("twitter"), "handle"), "b");
    EXPECT_EQ(artist.startDateRaw(), "1946-12-05");
    EXPECT_EQ(artist.startDate(), stringByLongFormattingDateString_vqf("1946-12-05"));
    // Date and place are joined with " - ", and the place is trimmed for it. Neither a death date
    // nor a place was given, so there is no closing line.
    EXPECT_EQ(artist.startInfo(), *artist.startDate() + " - P");
    EXPECT_FALSE(artist.endInfo());
    EXPECT_EQ(artist.albumCount(), 12u);
    EXPECT_TRUE(artist.hasFacebookData());
    // Without a social time in the element the streamed artist gets the epoch, not an absent date.
    EXPECT_EQ(artist.socialTime(), platform::Date::fromTimeIntervalSince1970(0));
    EXPECT_EQ(artist.searchToken(), "tok");
    EXPECT_EQ(artist.itemType(), 2u);
    EXPECT_EQ(artist.GALoggerItemString(), "artist_ 7 ");
}

TEST(PeravoArtist, GroupTypeAndSummaryLines) {
    // Only a capital "G" on its own means a group; a small letter or the full word does not.
    struct Case {
        const char* type;
        bool group;
    } types[] = {{"G", true}, {"g", false}, {"Group", false}, {"", false}};
    for (const auto& c : types)
        EXPECT_EQ(PeravoArtist::initWithAttributes({{"artist_type", c.type}}, std::nullopt, nullptr)->isaGroup(), c.group)
            << c.type;

    // With just one of date and place the line is that part alone, without the separator. A death
    // date that is present but empty still counts as alive.
    auto dateOnly = PeravoArtist::initWithAttributes({{"death_date", "1999"}}, std::nullopt, nullptr);
    EXPECT_EQ(dateOnly->endInfo(), "1999");
    EXPECT_FALSE(dateOnly->isAlive());
    auto placeOnly = PeravoArtist::initWithAttributes({{"birth_place", "P"}, {"death_date", ""}}, std::nullopt, nullptr);
    EXPECT_EQ(placeOnly->startInfo(), "P");
    EXPECT_TRUE(placeOnly->isAlive());
    // No children leave the image list absent, while a single child that is not an image is enough
    // to make it present and empty.
    EXPECT_FALSE(parseArtist("<artist/>")->artists[0]->artistImages());
    auto tagged = parseArtist("<artist><tag text='x'/></artist>")->artists[0];
    ASSERT_TRUE(tagged->artistImages());
    EXPECT_TRUE(tagged->artistImages()->empty());
    EXPECT_TRUE(tagged->tag());
}

TEST(PeravoArtist, AgeCountsWholeYearsAndIsKept) {
    // 2009 minus 1950 is 59, and nothing is taken off because 25 June is past the birthday on 15
    // June.
    auto artist =
        PeravoArtist::initWithAttributes({{"birth_date", "1950-06-15"}, {"death_date", "2009-06-25"}}, std::nullopt, nullptr);
    EXPECT_EQ(artist->age(), 59);
    // The new date would give another age, so 59 shows that the first answer is kept.
    artist->setStartDateRaw("1900");
    EXPECT_EQ(artist->age(), 59); // cached

    // Without a death date the age is measured against the current clock. On 14 June 2020 the 70th
    // birthday is one day off, so the result is 69.
    auto clock = std::make_shared<platform::ManualClock>();
    platform::Clock::setCurrent(clock);
    clock->setNow(*PeravoArtist::dateFromStringDate("2020-06-14"));
    auto living = PeravoArtist::initWithAttributes({{"birth_date", "1950 06 15"}}, std::nullopt, nullptr);
    EXPECT_EQ(living->age(), 69);
    // The clock is shared by the whole process, so the manual one must go before other tests run.
    platform::Clock::setCurrent(nullptr);

    // An age of -1 means that there is no birth date to count from.
    EXPECT_EQ(PeravoArtist::initWithAttributes({{"birth_date", ""}}, std::nullopt, nullptr)->age(), -1);
    // Dashes and spaces both separate the parts, and a missing day counts as the first of the
    // month.
    EXPECT_EQ(PeravoArtist::dateFromStringDate("1946-12"), PeravoArtist::dateFromStringDate("1946 12 01"));
    EXPECT_FALSE(PeravoArtist::dateFromStringDate(std::nullopt));
}

TEST(PeravoArtist, ArchiveRoundTripLeavesSocialDataOut) {
    // The empty styles and artistSocialChannels elements have to stand before their entries, or
    // there would be no style to find again and no channel whose loss could be shown.
    auto artist = parseArtist(R"(<artist artist_id="7" artist_name="N" birth_date="1950-06-15" death_date="2009-06-25"
        biography_short="mini" social_text="hi" fans_count="3" purchase_url="s" has_twitter_social="1">
        <image url="I"/><styles/><style name="jazz"/><external_link section="2" url="http://x/"/>
        <artistSocialChannels/><artistSocialChannel type="facebook"/><tag text="t"/></artist>)")
                      ->artists[0];
    artist->setCloudUID("cloud");
    artist->setMembers(PeravoItemList::initWithArray({PeravoArtist::initWithId("8", "M", std::nullopt, std::nullopt)}));
    auto copy = roundTrip(*artist);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->className(), "PeravoArtist");
    EXPECT_EQ(copy->artistId(), "7");
    EXPECT_EQ(copy->name(), "N");
    // Compared with the source artist rather than a fixed text, since the line depends on the date
    // formatter.
    EXPECT_EQ(copy->startInfo(), artist->startInfo());
    EXPECT_EQ(copy->endDateRaw(), "2009-06-25");
    EXPECT_EQ(copy->fanCount(), 3u);
    EXPECT_EQ(copy->itmsUrl(), "s");
    EXPECT_TRUE(copy->hasTwitterData());
    EXPECT_EQ(copy->artistImages(), std::vector<std::string>{"I"});
    EXPECT_EQ(copy->styles(), std::vector<std::string>{"jazz"});
    ASSERT_TRUE(copy->externalLinks());
    EXPECT_EQ((*copy->externalLinks())[0]->section(), 2u);
    EXPECT_TRUE(copy->tag());
    EXPECT_EQ(copy->cloudUID(), "cloud");
    EXPECT_EQ(copy->searchToken(), "tok");
    ASSERT_TRUE(copy->members());
    EXPECT_EQ(copy->age(), 59);
    // Short biography, social text and channels were all present before archiving. The social time
    // comes back absent, not as the epoch that parsing gives.
    EXPECT_FALSE(copy->miniBiography());
    EXPECT_FALSE(copy->socialText());
    EXPECT_FALSE(copy->socialTime());
    EXPECT_FALSE(copy->socialChannels());
}

TEST(PeravoArtist, MergeTakesTheOthersFieldsExceptAbsentStoreLinkAndTag) {
    auto artist = parseArtist(R"(<artist artist_id="1" artist_name="Old" biography="bio" purchase_url="store" popularity_score="5"
        biography_short="mini"><tag text="t"/></artist>)")
                      ->artists[0];
    auto other = PeravoArtist::initWithAttributes({{"artist_id", "2"}, {"artist_name", "New"}, {"popularity_score", "9"}},
                                                  "fresh", nullptr);
    // The other artist has no biography, store link or tag. The biography is overwritten with
    // nothing, while the link and the tag are kept. Popularity stays at 5 against the other's 9,
    // and the short biography is left alone.
    artist->mergeWithItem(*other);
    EXPECT_EQ(artist->artistId(), "2");
    EXPECT_EQ(artist->name(), "New");
    EXPECT_FALSE(artist->biography());
    EXPECT_EQ(artist->itmsUrl(), "store");
    EXPECT_TRUE(artist->tag());
    EXPECT_EQ(artist->popularity(), 5u);
    EXPECT_EQ(artist->miniBiography(), "mini");
    EXPECT_EQ(artist->searchToken(), "fresh");
}

TEST(PeravoArtist, TreeElementsAndTheirList) {
    auto holder = VQDDataElement::dataElementWithName("track");
    // Without an artists child the result is absent rather than an empty list.
    EXPECT_FALSE(peravoArtistsFromArtistsElementWithSearchToken(*holder, std::nullopt));
    auto list = VQDDataElement::dataElementWithName("artists");
    list->addElement(VQDDataElement::dataElementWithName(
        "artist", platform::Dictionary{{"artist_id", "A"}, {"artist_name", " N "}, {"birth_date", "1946-12-05"}}));
    // Of the four children two survive: this one has an empty identifier, and the next is not an
    // artist element although it has one.
    list->addElement(VQDDataElement::dataElementWithName("artist", platform::Dictionary{{"artist_id", ""}}));
    list->addElement(VQDDataElement::dataElementWithName("other", platform::Dictionary{{"artist_id", "X"}}));
    list->addElement(VQDDataElement::dataElementWithName("artist", platform::Dictionary{{"artist_id", "B"}}));
    holder->addElement(list);
    auto artists = peravoArtistsFromArtistsElementWithSearchToken(*holder, "t");
    ASSERT_TRUE(artists);
    ASSERT_EQ(artists->size(), 2u);
    // The tree trims the name and leaves the date as written, where the streamed artist does the
    // opposite.
    EXPECT_EQ((*artists)[0]->name(), "N");
    EXPECT_EQ((*artists)[0]->startDate(), "1946-12-05");
    EXPECT_EQ((*artists)[1]->artistId(), "B");
    EXPECT_EQ((*artists)[1]->searchToken(), "t");
}

TEST(PeravoArtist, TreeElementReadsBackTheImageHistoryRecordsWrite) {
    // artist_primary_image is preferred and image_url is the fallback. The chosen text is trimmed,
    // and a blank one counts as no image.
    struct Case {
        platform::Dictionary attributes;
        std::optional<std::string> image;
    } cases[] = {
        {{{"artist_id", "A"}, {"image_url", " http://i/a "}}, "http://i/a"},
        {{{"artist_id", "A"}, {"artist_primary_image", "http://p"}, {"image_url", "http://i"}}, "http://p"},
        {{{"artist_id", "A"}, {"image_url", "  "}}, std::nullopt},
    };
    for (const auto& c : cases) {
        auto artist =
            PeravoArtist::initWithSyncDataElement(*VQDDataElement::dataElementWithName("artist", c.attributes), std::nullopt);
        ASSERT_TRUE(artist);
        EXPECT_EQ(artist->primaryImage(), c.image);
    }
}

/*
 * Covers records that read themselves out of an XML page and the requests that fetch lists of such
 * records. In the parser tests an Owner delegate passes the running parser to a record's factory
 * at its start tag. The record then takes in its subtree and hands the parser back, so the Owner's
 * list of seen names shows where the handover began and ended. The request tests compare URLs as
 * text, and the video test feeds answer bytes straight into the operation.
 */
#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/VQDDataObjectListGrabberOperation.h"
#include "Classes/Model/VQFAdTracking.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/Model/VQFTag.h"
#include "Classes/cardkinds/sidescrolling/VQDVideoListGrabberOperation.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "support/TextBytes.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using testsupport::bytes;

// Stands for the reader that meets an element first and lets a record read the subtree.
class Owner : public platform::XMLParserDelegate {
public:
    std::shared_ptr<VQFTag> tag;
    std::shared_ptr<VQFDataObjectList> list;
    std::vector<std::string> seen;
    void parserDidStartElement(platform::XMLParser& parser, const std::string& name, const std::optional<std::string>&,
                               const std::optional<std::string>&, const platform::XMLAttributes& a) override {
        // The name is noted before a factory gets the parser, so a handed-over element is in the
        // list itself while its descendants are not.
        seen.push_back(name);
        if (name == "tag") tag = VQFTag::initWithXMLAttributes(a.dictionary(), &parser);
        if (name == "track_list") list = VQFDataObjectList::initWithAttributes(a.dictionary(), parser, name);
    }
};

} // namespace

TEST(PageRecordsTest, TagReadsItsAdAndHandsTheParserBack) {
    // The padding around position is there to be trimmed, and the first click_url has no url, so
    // it must add nothing to the click list.
    platform::XMLParser parser(bytes("<r><tag text='New' color='#f00' text_style='italic'><ad_tracking id='a' "
                                     "position=' 2 '><impression_url url='i1'/><click_url/><impression_url url='i2'/>"
                                     "<click_url url='c1'/></ad_tracking></tag><after/></r>"));
    auto owner = std::make_shared<Owner>();
    parser.setDelegate(owner);
    ASSERT_TRUE(parser.parse());
    // No ad_tracking or impression_url appears here: the tag kept the parser for its whole
    // subtree, and "after" proves that the Owner got it back.
    EXPECT_EQ(owner->seen, (std::vector<std::string>{"r", "tag", "after"}));
    ASSERT_TRUE(owner->tag && owner->tag->ad());
    EXPECT_EQ(owner->tag->textStyle(), VQFTag::Italic);
    EXPECT_EQ(owner->tag->ad()->position(), "2");
    EXPECT_EQ(owner->tag->ad()->impressionURLStrings(), (std::vector<std::string>{"i1", "i2"}));
    EXPECT_EQ(owner->tag->ad()->clickURLStrings(), (std::vector<std::string>{"c1"}));

    platform::Data archive = platform::KeyedArchiver::archivedData(platform::ArchiveNode(owner->tag));
    // Decoding with the item list's own class names also checks that they cover a tag and the ad
    // nested in it.
    auto decoded = platform::KeyedUnarchiver::unarchiveObject(archive, PeravoItemList::archivableClasses());
    ASSERT_TRUE(decoded.ok());
    auto copy = std::dynamic_pointer_cast<VQFTag>(*decoded);
    EXPECT_EQ(copy->text(), "New");
    EXPECT_EQ(copy->color(), "#f00");
    EXPECT_EQ(copy->textStyle(), VQFTag::CondensedBold); // the style is not archived
    EXPECT_EQ(copy->ad()->adId(), "a");
    EXPECT_EQ(copy->ad()->impressionURLStrings().size(), 2u);
}

// The URLs an ad read become its lists when first asked for: from two threads at once, both
// get the whole lists, each URL once.
TEST(PageRecordsTest, AdURLsAskedForFromTwoThreadsAreListedOnce) {
    std::string xml = "<r><tag><ad_tracking>";
    std::vector<std::string> impressions, clicks;
    // The two kinds alternate in the document, so each URL has to reach its own list with the
    // order kept: entry 7 of either list ends in n=7.
    for (int i = 0; i < 50; ++i) {
        impressions.push_back("https://ads.example.test/i?n=" + std::to_string(i));
        clicks.push_back("https://ads.example.test/c?n=" + std::to_string(i));
        xml += "<impression_url url='" + impressions.back() + "'/><click_url url='" + clicks.back() + "'/>";
    }
    xml += "</ad_tracking></tag></r>";
    platform::XMLParser parser(bytes(xml));
    auto owner = std::make_shared<Owner>();
    parser.setDelegate(owner);
    ASSERT_TRUE(parser.parse());
    ASSERT_TRUE(owner->tag && owner->tag->ad());
    // Both threads hold the ad as const, yet the first call of an accessor still has to build a
    // list, which is what the test puts under load.
    std::shared_ptr<const VQFAdTracking> ad = owner->tag->ad();
    std::vector<std::string> seenElsewhere;
    // One thread asks for the clicks while this one asks for the impressions. The result is
    // written only by the other thread and read only after join(), so the test adds no shared
    // access of its own.
    std::thread other([&] { seenElsewhere = ad->clickURLStrings(); });
    const std::vector<std::string> seenHere = ad->impressionURLStrings();
    other.join();
    EXPECT_EQ(seenHere, impressions);
    EXPECT_EQ(seenElsewhere, clicks);
    // Asking again must give the same 50 entries, not a list that has grown to 100.
    EXPECT_EQ(ad->clickURLStrings(), clicks);
}

TEST(PageRecordsTest, DataObjectListTakesItsCountAndArray) {
    platform::XMLParser parser(bytes("<r><track_list total_count='25'><tracks><track id='1'><artist/></track>"
                                     "<artist/></tracks></track_list><after/></r>"));
    auto owner = std::make_shared<Owner>();
    parser.setDelegate(owner);
    ASSERT_TRUE(parser.parse());
    EXPECT_EQ(owner->seen.back(), "after");
    ASSERT_TRUE(owner->list);
    // The total is what the attribute announces, not the number of objects read: 25 here, with two
    // in the array.
    EXPECT_EQ(owner->list->totalCount(), 25u);
    EXPECT_EQ(owner->list->dataType(), VQFDataObjectDataTypeTracks);
    // The objects are a variant. get_if gives null when the other alternative is held, so the
    // assertion has to come before the pointer is used. Tracks arrive as a plain vector, the
    // videos below as a PeravoItemList.
    auto* objects = std::get_if<std::vector<std::shared_ptr<platform::Archivable>>>(&owner->list->dataObjects());
    ASSERT_TRUE(objects);
    EXPECT_EQ(objects->size(), 2u); // a track (its artist child read with it) and an artist

    // A count of -3 must read as 0 and not wrap round to a huge unsigned number. The two videos
    // are still taken.
    platform::XMLParser videos(bytes("<r><track_list total_count='-3'><videos><video/><video/></videos></track_list></r>"));
    auto second = std::make_shared<Owner>();
    videos.setDelegate(second);
    ASSERT_TRUE(videos.parse());
    EXPECT_EQ(second->list->totalCount(), 0u);
    auto* items = std::get_if<std::shared_ptr<PeravoItemList>>(&second->list->dataObjects());
    ASSERT_TRUE(items && *items);
    EXPECT_EQ((*items)->contentType(), PeravoDataTypeVideo);
    EXPECT_EQ((*items)->count(), 2u);
}

TEST(PageRecordsTest, ListSliceRequestNamesTheItemByItsKind) {
    // The identifier contains & and =. Unencoded, it would end album_id at "A1" and add a
    // parameter x=1; as %26 and %3D it stays one value.
    struct Album : PeravoItem {
        std::optional<std::string> itemId() const override { return "A1&x=1"; }
        std::uint64_t itemType() const override { return PeravoDataTypeAlbum; }
    } albumItem;
    auto operation = VQDDataObjectListGrabberOperation::initWithMethodName("getAlbumList", albumItem, 20, 10);
    ASSERT_TRUE(operation);
    EXPECT_EQ(operation->URLString(),
              "https://api.varnello.net:443/v2/?method=getAlbumList&album_id=A1%26x%3D1&position=20&length=10");
    // This item states a kind but overrides no identifier, and the factory answers with null
    // instead of an operation.
    struct Video : PeravoItem {
        std::uint64_t itemType() const override { return PeravoDataTypeVideo; }
    } video;
    EXPECT_FALSE(VQDDataObjectListGrabberOperation::initWithMethodName("getImages", video, 0, 10));
}

TEST(PageRecordsTest, VideoListRequestEncodesItsIdentifierAndReadsTheVideos) {
    // The same rule for a track identifier, where the space becomes %20 and the text after &
    // cannot turn into an artist_id parameter.
    auto byTrack = VQDVideoListGrabberOperation::initWithTrackID("T 1&artist_id=x");
    EXPECT_EQ(byTrack->URLString(), "https://api.varnello.net:443/v2/?method=getVideos&track_id=T%201%26artist_id%3Dx");
    EXPECT_EQ(VQDVideoListGrabberOperation::initWithArtistID("A1")->URLString(),
              "https://api.varnello.net:443/v2/?method=getVideos&artist_id=A1");

    // A count of -1 marks an answer that must leave no list at all: no bytes, a document cut off
    // in the middle, and a root without videos. The good answer comes first on purpose of order:
    // the same operation is used throughout, so the empty answer after it also shows that the
    // earlier list does not survive a failure.
    const std::pair<const char*, int> answers[] = {
        {R"(<corvane><videos><video id="1" title="a"/><video id="2" title="b"/></videos></corvane>)", 2},
        {"", -1},
        {"<corvane><videos><video id='1'/>", -1},
        {"<corvane/>", -1},
    };
    for (auto [answer, count] : answers) {
        byTrack->processResponseDataForTesting(bytes(answer));
        if (count < 0) {
            EXPECT_FALSE(byTrack->videos()) << answer;
        } else {
            ASSERT_TRUE(byTrack->videos());
            EXPECT_EQ(static_cast<int>(byTrack->videos()->count()), count);
        }
    }
}

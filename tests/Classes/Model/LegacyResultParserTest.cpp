/*
 * Feeds XML result documents to the parser and checks the lists and items that come out. dump
 * turns a result into indented text, so a whole tree can be compared with one string. topItem and
 * topList go through the entry point that takes complete data, while the first test also streams
 * the same bytes in pieces. Later tests take lists on through paging, keyed archives, comparison
 * and merging. The tests share no state; the two that read files need the service folder below
 * VARNELLO_SOURCE_DIR.
 */
#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoMapMarker.h"
#include "Classes/Model/PeravoPlaceholderItem.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoUser.h"
#include "Classes/Model/VQDPeravoData.h"
#include "Classes/Model/VQDPeravoServerMessage.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "support/TextBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace {

using testsupport::bytes;

// Binary mode keeps the bytes as they are. A file that can't be opened reads as empty data, which
// shows up as a failed ASSERT on the parse result in the caller.
platform::Data readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return platform::Data(std::istreambuf_iterator<char>(in), {});
}

// The whole result as text: lists with their fields, items by kind and element.
std::string dump(const std::shared_ptr<PeravoItem>& item, int depth = 0) {
    std::string pad(std::size_t(depth) * 2, ' ');
    // Null has its own line, so two missing results compare as equal and a missing one differs
    // from an empty list.
    if (!item) return pad + "null\n";
    if (auto list = std::dynamic_pointer_cast<PeravoItemList>(item)) {
        // The three numbers after "pages=" are records per page, current page and total pages:
        // "20/1/3" is the first of three pages with 20 records each. Absent texts print as "-".
        std::string out = pad + "list type=" + std::to_string(list->contentType()) + " id=" + list->searchId().value_or("-") +
                          " token=" + list->searchToken().value_or("-") + " title=" + list->title().value_or("-") +
                          " pages=" + std::to_string(list->recordsPerPage()) + "/" + std::to_string(list->currentPage()) + "/" +
                          std::to_string(list->totalPages()) + " headers=" + std::to_string(list->showListHeaders()) +
                          " grouped=" + std::to_string(list->grouped()) + "\n";
        for (const auto& element : *list) out += dump(element, depth + 1);
        return out;
    }
    if (auto marker = std::dynamic_pointer_cast<PeravoMapMarker>(item))
        return pad + "marker " + marker->markerId().value_or("-") + "\n";
    // Tracks print a fixed choice of fields and leave out absent ones, so a bare "track" line is a
    // track with none of them.
    if (auto track = std::dynamic_pointer_cast<PeravoTrack>(item)) {
        std::string out = pad + "track";
        auto field = [&](const char* key, const std::optional<std::string>& value) {
            if (value) out += std::string(" ") + key + "=" + *value;
        };
        field("album_id", track->albumId());
        field("album_name", track->albumName());
        field("artist_display_name", track->artistDisplayName());
        field("play_time", track->playTime());
        // A popularity of 0 is not printed, so it looks the same as a missing one.
        if (track->popularity()) field("popularity_score", std::to_string(track->popularity()));
        field("track_id", track->trackId());
        field("track_name", track->title());
        return out + "\n";
    }
    if (auto album = std::dynamic_pointer_cast<PeravoAlbum>(item))
        return pad + "album" + (album->albumId() ? " album_id=" + *album->albumId() : "") + "\n";
    if (std::dynamic_pointer_cast<PeravoUser>(item)) return pad + "user\n";
    // Placeholder items not caught above print their element name and attributes. Other kinds fall
    // through to the class name alone, so a search term with q='a' is just "PeravoSearchTerm" and
    // its text is not checked by dump.
    if (auto base = std::dynamic_pointer_cast<PeravoPlaceholderItem>(item)) {
        std::string out = pad + base->elementName();
        for (const auto& [key, value] : base->attributes()) out += " " + key + "=" + value.string();
        return out + "\n";
    }
    return pad + item->className() + "\n";
}

// A parse can give nothing, a string or an item. Nothing and a string both come back as null here.
std::shared_ptr<PeravoItem> topItem(const std::string& xml) {
    auto object = VQDPeravoData::peravoObjectFromXmlData(bytes(xml));
    if (!object) return nullptr;
    auto* item = std::get_if<std::shared_ptr<PeravoItem>>(&*object);
    return item ? *item : nullptr;
}

// Also null when the document holds one single item, since that is returned without a list around
// it.
std::shared_ptr<PeravoItemList> topList(const std::string& xml) {
    return std::dynamic_pointer_cast<PeravoItemList>(topItem(xml));
}

} // namespace

TEST(LegacyResultParserTest, EveryServiceFixtureParsesAndTheSameAtAnyChunkSize) {
    std::filesystem::path folder = std::filesystem::path(VARNELLO_SOURCE_DIR) / "resources" / "service";
    // The fixed seed gives the same piece lengths on each run over the same files in the same
    // order, so a failure can be repeated.
    std::mt19937 random(18);
    int files = 0;
    // The answers of the result methods; pages/ holds page XML, read by the page model instead.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Other documents of the service (the session document) are not search results.
        if (entry.path().extension() != ".xml" || entry.path().filename().string().rfind("recognition-", 0) != 0) continue;
        // Counted so that an empty folder or a changed file name prefix fails at the end instead
        // of passing with nothing tested.
        ++files;
        SCOPED_TRACE(entry.path().string());
        platform::Data xml = readFile(entry.path());
        auto whole = VQDPeravoData::peravoObjectFromXmlData(xml);
        ASSERT_TRUE(whole);
        std::string expected = std::holds_alternative<std::string>(*whole) ? std::get<std::string>(*whole)
                                                                           : dump(std::get<std::shared_ptr<PeravoItem>>(*whole));
        auto wholeList = VQDPeravoData::peravoListFromXmlData(xml);
        // The limits run from single bytes, which split each tag and each multi-byte character, up
        // to pieces that can hold a small document whole.
        for (std::size_t maximum : {1, 2, 3, 7, 16, 100, 4096}) {
            std::size_t next = 0;
            auto list = VQDPeravoData::peravoListFromXmlStream([&]() -> platform::Data {
                // Takes 1 to maximum bytes, but no more than are left: with a limit of 7 and 3
                // bytes to go, at most 3. Once everything is handed out the cap is 0 and the piece
                // is empty, which tells the reader that the data has ended. next lives outside the
                // lambda to keep the position between calls.
                std::size_t length = std::min<std::size_t>(1 + random() % maximum, xml.size() - next);
                platform::Data piece(xml.begin() + long(next), xml.begin() + long(next + length));
                next += length;
                return piece;
            });
            // If the document gives no list, both sides dump as "null" and still have to agree.
            EXPECT_EQ(dump(list), dump(wholeList)) << "pieces of at most " << maximum;
        }
        EXPECT_FALSE(expected.empty());
    }
    EXPECT_GT(files, 0);
}

TEST(LegacyResultParserTest, RecognitionFixtureGivesItsTrackList) {
    auto list = VQDPeravoData::peravoListFromXmlData(
        readFile(std::filesystem::path(VARNELLO_SOURCE_DIR) / "resources/service/recognition-several-tracks.xml"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->contentType(), PeravoDataTypeTrack);
    // The number belongs to the content type "omr" in the table of ContentTypesAreExactSpellings.
    // It is separate from the list's own contentType, which describes the items.
    EXPECT_EQ(list->format3QueryType(), 1u);
    EXPECT_EQ(list->searchId(), "6f1c2a90-0002");
    EXPECT_EQ(list->searchToken(), "tok-several-tracks");
    EXPECT_EQ(list->title(), "Results");
    // Each track reads past its own "artist" child: three items, not six.
    ASSERT_EQ(list->count(), 3u);
    EXPECT_EQ(dump(list->objectAtIndex(2)), "track album_id=300013 album_name=Covers, Vol. 2 "
                                            "artist_display_name=Quartet Ostra play_time=201 popularity_score=22 "
                                            "track_id=200013 track_name=Paper Moon Waltz\n");
    // The token stands on the document, yet it can be read from the item as well.
    EXPECT_EQ(list->objectAtIndex(0)->searchToken(), "tok-several-tracks");
    // An index equal to the count gives null and does not throw.
    EXPECT_FALSE(list->objectAtIndex(3));
}

TEST(LegacyResultParserTest, ContentTypesAreExactSpellings) {
    struct Case {
        std::optional<std::string> text;
        std::uint64_t type;
    } cases[] = {{"omr", 1},  {"omr+osr", 2}, {"sing", 3}, {"say", 4},  {"text", 5}, {"station", 6},
                 {"site", 7}, {"OMR", 0},     {" omr", 0}, {"omr ", 0}, {"", 0},     {std::nullopt, 0}};
    // Another letter case or a space at either end is enough for 0, the same answer that empty and
    // absent text get.
    for (const Case& c : cases) EXPECT_EQ(VQDPeravoXMLParser::contentTypeForString(c.text), c.type) << c.text.value_or("none");
}

// In the paging case the document says 20 records, page 1 of 3, and both lists say 10 records. The
// track list uses its own 10 and takes the rest from the document, giving 10/1/3; the album list
// ignores its 10 and gives 20/1/3. In the headers case 'true' on the root is read as a number and
// turns the first track list's headers off, while 'true' on the second track list is a truth value
// and turns them on.
TEST(LegacyResultParserTest, DocumentShapes) {
    // In the grouping case a group starts at "artist_name_group" and only its first track is kept:
    // tracks 1, 2 and 3 form one group and 4 the next, so 1 and 4 remain and the list is marked as
    // grouped. Lists around several sub-lists have type 9; when just one sub-list has items, it is
    // returned itself without that outer list.
    struct Case {
        const char* name;
        const char* xml;
        const char* list; // peravoListFromXmlData, "" for none
    } cases[] = {
        {"one list is the list itself",
         "<corvane search_id='S' content_type='omr+osr'><tracks name='N'><track track_id='1'/></tracks></corvane>",
         "list type=1 id=S token=- title=N pages=0/0/0 headers=1 grouped=0\n  track track_id=1\n"},
        {"empty sub-lists go and a single one remains",
         "<corvane><tracks><track track_id='1'/></tracks><artists name='A'/></corvane>",
         "list type=1 id=- token=- title=- pages=0/0/0 headers=1 grouped=0\n  track track_id=1\n"},
        {"two lists make a list of lists",
         "<corvane search_id='S' records_per_page='5'><tracks><track/></tracks><albums><album/></albums></corvane>",
         "list type=9 id=S token=- title=- pages=5/0/0 headers=1 grouped=0\n"
         "  list type=1 id=S token=- title=- pages=5/0/0 headers=1 grouped=0\n    track\n"
         "  list type=3 id=S token=- title=- pages=5/0/0 headers=1 grouped=0\n    album\n"},
        {"a single item is no list", "<corvane><track track_id='1'/></corvane>", ""},
        {"E lists page by their own attributes, D lists by the document's",
         "<corvane records_per_page='20' current_page='1' total_pages='3'><tracks records_per_page='10'><track/></tracks>"
         "<albums records_per_page='10'><album/></albums></corvane>",
         "list type=9 id=- token=- title=- pages=20/1/3 headers=1 grouped=0\n"
         "  list type=1 id=- token=- title=- pages=10/1/3 headers=1 grouped=0\n    track\n"
         "  list type=3 id=- token=- title=- pages=20/1/3 headers=1 grouped=0\n    album\n"},
        {"root headers read as a number, track-list headers as a truth value",
         "<corvane show_list_headers='true'><tracks><track/></tracks><tracks show_list_headers='true'><track/></tracks>"
         "<users><user/></users></corvane>",
         "list type=9 id=- token=- title=- pages=0/0/0 headers=1 grouped=0\n"
         "  list type=1 id=- token=- title=- pages=0/0/0 headers=0 grouped=0\n    track\n"
         "  list type=1 id=- token=- title=- pages=0/0/0 headers=1 grouped=0\n    track\n"
         "  list type=4 id=- token=- title=- pages=0/0/0 headers=1 grouped=0\n    user\n"},
        {"untitled lists ignore their name",
         "<corvane><videos name='V'><video/></videos><search_terms name='S'><search_term/></search_terms>"
         "<charts name='C'><chart/></charts></corvane>",
         "list type=9 id=- token=- title=- pages=0/0/0 headers=1 grouped=0\n"
         "  list type=5 id=- token=- title=- pages=0/0/0 headers=1 grouped=0\n    PeravoVideo\n"
         "  list type=8 id=- token=- title=- pages=0/0/0 headers=1 grouped=0\n    PeravoSearchTerm\n"
         "  list type=11 id=- token=- title=- pages=0/0/0 headers=1 grouped=0\n    PeravoChart\n"},
        {"search term and chart lists give the parser back: later tracks form their own list",
         "<corvane><search_terms><search_term q='a'/></search_terms><tracks><track/></tracks>"
         "<charts><chart/></charts><tracks><track/></tracks></corvane>",
         "list type=9 id=- token=- title=- pages=0/0/0 headers=1 grouped=0\n"
         "  list type=8 id=- token=- title=- pages=0/0/0 headers=1 grouped=0\n    PeravoSearchTerm\n"
         "  list type=1 id=- token=- title=- pages=0/0/0 headers=1 grouped=0\n    track\n"
         "  list type=11 id=- token=- title=- pages=0/0/0 headers=1 grouped=0\n    PeravoChart\n"
         "  list type=1 id=- token=- title=- pages=0/0/0 headers=1 grouped=0\n    track\n"},
        {"a group of three tracks keeps its first",
         "<corvane><tracks_grouped><tracks><artist_name_group/><track track_id='1'/><track track_id='2'/>"
         "<track track_id='3'/></tracks><artist_name_group/><track track_id='4'/></tracks_grouped></corvane>",
         "list type=1 id=- token=- title=- pages=0/0/0 headers=1 grouped=1\n  track track_id=1\n  track track_id=4\n"},
        {"unknown wrappers are read through and messages skipped",
         "<corvane><message type='error'/><wrapper><tracks><other><track/></other></tracks></wrapper></corvane>",
         "list type=1 id=- token=- title=- pages=0/0/0 headers=1 grouped=0\n  track\n"},
        {"map markers and social posts carry presentation and their items",
         "<corvane><map_markers><map_marker marker_id='m1' lat='1.5'/></map_markers></corvane>",
         "list type=17 id=- token=- title=- pages=0/0/0 headers=1 grouped=0\n  marker m1\n"},
        {"a broken document gives nothing", "<corvane><tracks><track/></corvane>", ""},
        {"no bytes give nothing", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = VQDPeravoData::peravoListFromXmlData(bytes(c.xml));
        // The missing list is tested for first because dump would print it as "null". A real list
        // gives at least its own line, so an empty string can only mean that there was no list.
        EXPECT_EQ(list ? dump(list) : "", c.list);
    }
}

TEST(LegacyResultParserTest, SingleItemsLinksAndListsOfLists) {
    // The artist is a child of the track and is read by it, so the document still has a single
    // item and gives the track itself.
    auto track = topItem("<corvane search_token='T'><track track_id='1'><artist/></track></corvane>");
    ASSERT_TRUE(track);
    EXPECT_EQ(dump(track), "track track_id=1\n");
    EXPECT_EQ(track->searchToken(), "T");

    // Both the exact link type and an address are needed; the next two lines leave out one of them
    // at a time.
    EXPECT_EQ(VQDPeravoData::youTubeUrlFromXmlData(bytes("<corvane><link type='youtube_video' url='U'/></corvane>")), "U");
    EXPECT_FALSE(VQDPeravoData::youTubeUrlFromXmlData(bytes("<corvane><link type='other' url='U'/></corvane>")));
    EXPECT_FALSE(VQDPeravoData::youTubeUrlFromXmlData(bytes("<corvane><link type='youtube_video'/></corvane>")));

    // Several loose items without list elements around them are gathered under one list, which
    // takes the document's search ID.
    auto lists = topList("<corvane search_id='S'><track/><artist/><album/></corvane>");
    ASSERT_TRUE(lists);
    EXPECT_EQ(lists->contentType(), PeravoDataTypeList);
    EXPECT_EQ(lists->count(), 3u);
    EXPECT_EQ(lists->searchId(), "S");
}

TEST(LegacyResultParserTest, PagingURLAndMoreAvailable) {
    // The total comes before the current page in the arguments: 3 pages in all, now on page 1, so
    // the next address asks for page 2.
    auto list = PeravoItemList::initWithTypeGrouped(1, false, "S", 20, 3, 1, std::nullopt, nullptr);
    list->setBaseUrl("http://h/?method=search");
    EXPECT_EQ(list->nextPageURLString(), "http://h/?method=search&pageNumber=2&search_id=S&recordsPerPage=20");
    list->setBaseUrl("http://h/?recordsPerPage=5");
    // A parameter already in the base address is not added again, and its value stays: 5 records
    // per page here, although the list itself says 20.
    EXPECT_EQ(list->nextPageURLString(), "http://h/?recordsPerPage=5&pageNumber=2&search_id=S");
    // With neither a base address nor any pages there is no next address.
    EXPECT_FALSE(PeravoItemList::initWithTypeGrouped(1, false, "S", 20, 0, 1, {}, nullptr)->nextPageURLString());

    struct Case {
        std::optional<std::string> baseUrl, searchId;
        std::uint64_t current, total;
        bool more;
    } cases[] = {
        {"http://h/?a", "S", 2, 2, false},          {"http://h/?search_id=X", std::nullopt, 1, 2, false},
        {"http://h/?search_id=X", "S", 1, 2, true}, {"http://h/?a", std::nullopt, 1, 2, true},
        {std::nullopt, "S", 1, 2, false},           {"http://h/?a", "S", 0, 2, false},
    };
    // More is available only with a base address and a current page between 1 and one below the
    // total, so 2 of 2 and 0 of 2 are both false. When the base address carries a search ID the
    // list needs one too, but the two don't have to be equal: "X" in the address and "S" in the
    // list give true.
    for (const Case& c : cases) {
        auto l = PeravoItemList::initWithTypeGrouped(1, false, c.searchId, 20, c.total, c.current, {}, nullptr);
        l->setBaseUrl(c.baseUrl);
        EXPECT_EQ(l->moreAvailable(), c.more) << c.baseUrl.value_or("none") << " " << c.current << "/" << c.total;
    }
}

TEST(LegacyResultParserTest, AddingPages) {
    // Ten entries that all point to one item are enough, since only the counts matter here.
    PeravoItemList::Items ten(10, std::make_shared<PeravoItem>());
    auto list = PeravoItemList::initWithArrayContentType(ten, 1);
    // A page without items is refused and leaves the list as it was, including the current page,
    // although the document names page 2.
    EXPECT_FALSE(list->addPageFromData(bytes("<corvane current_page='2'><tracks/></corvane>")));
    EXPECT_EQ(list->currentPage(), 0u);
    EXPECT_TRUE(list->addPageFromData(bytes("<corvane current_page='2'><tracks><track/><track/><track/></tracks></corvane>")));
    // The three new tracks are appended to the ten old ones, and the current page becomes the one
    // named by the document.
    EXPECT_EQ(list->count(), 13u);
    EXPECT_EQ(list->currentPage(), 2u);
    EXPECT_FALSE(list->addPageFromData(bytes("not xml")));

    auto lists = topList("<corvane><tracks><track/></tracks><artists><artist/></artists></corvane>");
    ASSERT_TRUE(lists);
    // In a list of lists the page goes to the sub-list of its own kind: one artist plus two makes
    // three, and page 3 is recorded on that sub-list.
    EXPECT_TRUE(lists->addPageFromData(bytes("<corvane current_page='3'><artists><artist/><artist/></artists></corvane>")));
    auto artists = std::dynamic_pointer_cast<PeravoItemList>(lists->objectAtIndex(1));
    EXPECT_EQ(artists->count(), 3u);
    EXPECT_EQ(artists->currentPage(), 3u);
    // There is no album list to extend, so the page is refused and no new sub-list is made for it.
    EXPECT_FALSE(lists->addPageFromData(bytes("<corvane><albums><album/></albums></corvane>")));
}

TEST(LegacyResultParserTest, ListArchiveKeepsItsKeysAndDropsWhatIsNotArchived) {
    // The values differ from what an untouched list has, so a lost one shows. In order they are
    // type, grouped, headers, search ID, 7 records per page, 2 pages in total, page 1 and the
    // token.
    auto list = PeravoItemList::initWithTypeGroupedShowListHeaders(1, true, true, "S", 7, 2, 1, "T", nullptr);
    list->setBaseUrl("http://h/?a");
    list->setTitle("title");
    list->setFormat3QueryType(3);
    list->setMsg(VQDPeravoServerMessage::initWithText("hello", 4, 1, 42));
    list->setArray({std::make_shared<PeravoItem>()});
    platform::Data archive = platform::KeyedArchiver::archivedData(platform::ArchiveNode(list));
    auto decoded = platform::KeyedUnarchiver::unarchiveObject(archive, PeravoItemList::archivableClasses());
    ASSERT_TRUE(decoded.ok()) << decoded.error().description;
    auto copy = std::dynamic_pointer_cast<PeravoItemList>(*decoded);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->contentType(), 1u);
    EXPECT_EQ(copy->count(), 1u);
    EXPECT_EQ(copy->searchId(), "S");
    EXPECT_EQ(copy->baseUrl(), "http://h/?a");
    EXPECT_EQ(copy->recordsPerPage(), 7u);
    EXPECT_EQ(copy->totalPages(), 2u);
    EXPECT_EQ(copy->currentPage(), 1u);
    EXPECT_EQ(copy->searchToken(), "T");
    EXPECT_TRUE(copy->showListHeaders());
    ASSERT_TRUE(copy->msg());
    EXPECT_EQ(copy->msg()->text(), "hello");
    EXPECT_EQ(copy->msg()->mid(), 42);
    // The title, grouping and query type were set above to "title", true and 3. Their coming back
    // as absent, false and 0 shows that they are not part of the archive, so code that reads
    // stored lists can't rely on them.
    EXPECT_FALSE(copy->title());
    EXPECT_FALSE(copy->grouped());
    EXPECT_EQ(copy->format3QueryType(), 0u);
    // No presentation was set on the original, yet a decoded list must have one.
    EXPECT_TRUE(copy->itemPresentation());
}

// Stored results are read back with the list's class set: every kind a result holds must be in it.
// (Grouping is not archived, so these lists are not grouped.)
TEST(LegacyResultParserTest, EveryKindOfItemSurvivesTheListArchive) {
    // The tag with its tracking address and the markers' coordinates don't appear in dump, but
    // they are here because the classes behind nested content have to be decodable as well.
    const char* documents[] = {
        "<corvane content_type='omr+osr'><search_terms><search_term/></search_terms><tracks><track track_id='1'>"
        "<tag text='x'><ad_tracking><impression_url url='u'/></ad_tracking></tag></track><track/></tracks>"
        "<map_markers social_posts_lines='2'><map_marker marker_id='m1' lat='1' lon='2'/></map_markers><charts><chart/>"
        "</charts></corvane>",
        "<corvane><map_markers><map_marker marker_id='m1' lat='1.5'/><map_marker marker_id='m2'/></map_markers></corvane>",
        "<corvane><users><user/></users><artists><artist/></artists><albums><album album_id='A'/></albums><videos><video/>"
        "</videos><lyric_matches><lyric_match/></lyric_matches><sites><site/></sites><stations><station/></stations>"
        "<socialPosts><socialPost/></socialPosts></corvane>",
    };
    for (const char* xml : documents) {
        SCOPED_TRACE(xml);
        auto list = VQDPeravoData::peravoListFromXmlData(bytes(xml));
        ASSERT_TRUE(list);
        platform::Data archive = platform::KeyedArchiver::archivedData(platform::ArchiveNode(list));
        auto decoded = platform::KeyedUnarchiver::unarchiveObject(archive, PeravoItemList::archivableClasses());
        ASSERT_TRUE(decoded.ok()) << decoded.error().description;
        // dump covers the structure, the kinds and a few fields, so equal text does not mean that
        // each attribute was kept. A decoded object that is no item would print as "null" and
        // fail.
        EXPECT_EQ(dump(std::dynamic_pointer_cast<PeravoItem>(*decoded)), dump(list));
    }
}

TEST(LegacyResultParserTest, ItemFragmentsAndSameness) {
    // The attributes arrive as text: the coordinates are turned into numbers and "yes" counts as
    // true for the exact flag.
    auto marker = PeravoMapMarker::initWithAttributes({{"track_id", "9"}, {"lat", "1.5"}, {"lon", "-2"}, {"exact", "yes"}});
    EXPECT_EQ(marker->coordinate(), (PeravoMapMarker::Coordinate{1.5, -2}));
    EXPECT_TRUE(marker->isExact());
    // The marker was given a track ID, but that does not provide a log ID.
    EXPECT_EQ(VQDPeravoData::logIdOfItem(marker.get()), "");
    auto list = PeravoItemList::initWithTypeSearchTokenSearchId(1, std::nullopt, "S");
    EXPECT_EQ(VQDPeravoData::shortLogIdOfItem(list.get()), "");
    EXPECT_FALSE(VQDPeravoData::getPeravoUrlForItem(list.get()));
    // Lists are matched by their search ID, not their type: types 1 and 5 with "S" are the same.
    // Two lists without an ID are not the same, even though both are empty.
    EXPECT_TRUE(
        VQDPeravoData::peravoItemIsSameAsItem(list.get(), PeravoItemList::initWithTypeSearchTokenSearchId(5, {}, "S").get()));
    EXPECT_FALSE(VQDPeravoData::peravoItemIsSameAsItem(list.get(), marker.get()));
    EXPECT_FALSE(
        VQDPeravoData::peravoItemIsSameAsItem(PeravoItemList::initWithArray({}).get(), PeravoItemList::initWithArray({}).get()));
    // With nothing to add, the very same list object comes back, not a copy wrapped in another
    // list.
    EXPECT_EQ(VQDPeravoData::combineListWithList(list, nullptr), list);
    // The token "T" comes from the second list, as the first has none. The first list's search ID
    // "S" is not passed on to the combined list.
    auto both = VQDPeravoData::combineListWithList(list, PeravoItemList::initWithTypeSearchTokenSearchId(2, "T", {}));
    EXPECT_EQ(both->contentType(), PeravoDataTypeList);
    EXPECT_EQ(both->count(), 2u);
    EXPECT_EQ(both->searchToken(), "T");
    EXPECT_FALSE(both->searchId());
}

TEST(LegacyResultParserTest, ItemDataTypeNames) {
    EXPECT_EQ(PeravoItem::stringFromPeravoType(18), "Not a Peravo data type");
    EXPECT_EQ(PeravoItem::stringFromPeravoType(12), "Peravo data type Lyrics Match");
    // Search terms, type 8, have no ID type, so the answer is absent instead of a default text.
    EXPECT_FALSE(PeravoItem::itemIDTypeForPeravoDataType(8));
    EXPECT_EQ(PeravoItem::itemIDTypeForPeravoDataType(4), "peravoUser");
    EXPECT_EQ(PeravoItem::itemIDTypeForPeravoDataType(15), "site");
    PeravoItem base;
    EXPECT_EQ(PeravoItem::GALoggerStringForItem(&base), "unspecified");
    PeravoItem older, fresher;
    older.setGotMoreInfo(true);
    older.setSearchToken("old");
    // Merging does not erase: the fresher item has neither a token nor the more-info mark, and the
    // older one keeps both. Once the fresher item has a token, as below, it replaces the old one.
    older.mergeWithItem(fresher);
    EXPECT_TRUE(older.gotMoreInfo());
    EXPECT_EQ(older.searchToken(), "old");
    fresher.setSearchToken("new");
    older.mergeWithItem(fresher);
    EXPECT_EQ(older.searchToken(), "new");
}

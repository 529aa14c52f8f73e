/*
 * Fills a search history store and checks that two ways of reading it row by row agree with the
 * searches built as whole objects. The history command's text and JSON are compared with what
 * VQSearchListing makes of VQDSearchHistoryRecords' queries, and the feed's list source is
 * compared with those queries row by row. Each test inserts its entries into the shared context
 * and has to save it before any reader runs. The stores are filled with damaged, undated and oddly
 * shaped entries, because those are where two readers are most likely to differ.
 */
#include "Classes/Model/ModelItems.h"
#include "Classes/Model/SearchHistoryStackTest.h"

#include "Classes/Model/NSPersistentStoreCoordinator+VQ.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/VQDListedSearch.h"
#include "Classes/Model/VQDSearchHistoryRecords.h"
#include "Classes/app/VQCommandIO.h"
#include "Classes/app/VQHistoryCommand.h"
#include "Classes/app/VQSearchListing.h"
#include "Classes/cardkinds/feed/VQUFeedHistoryListSource.h"
#include "platform/foundation/JSONSerialization.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The command reads the store row by row; the searches it prints must be the ones the object
// reader builds, in the same order.
class HistoryListingTest : public SearchHistoryStackTest {
protected:
    // Inserts a search under the history root without saving, so the caller can go on setting its
    // fields and blob. Without a date the field is left unset rather than set to zero.
    std::shared_ptr<VQDQuery> add(const std::string& syncID, std::int32_t type, std::optional<double> when) {
        auto entry = VQDQuery::insertInManagedObjectContext(*context);
        root->addSearchhistoryQueriesObject(entry);
        entry->setSyncID(syncID);
        entry->setQueryTypeValue(type);
        if (when) entry->setQueryPerformedDate(platform::Date(*when));
        return entry;
    }
    // Found, pending, unmatched, one whose list is gone and one without a date, saved out of order.
    void fillMixedStore() {
        auto found = add("700000300.000000A", VQDQueryTypeOMR, 700000300);
        found->setQueryLocationString(std::string("Porto"));
        ASSERT_TRUE(found->setBlobItem(std::shared_ptr<platform::Archivable>(trackList(2, "S-found")), false));
        // Three raw bytes are no recording, so the listing has to print this search as "recording
        // unreadable" instead of dropping it.
        ASSERT_TRUE(add("700000500.000000B", VQDQueryTypePending, 700000500)->setBlobItem(platform::Data{1, 2, 3}, false));
        auto unmatched = add("700000100.000000C", VQDQueryTypeNoResult, 700000100);
        // The blob of this search cannot be decoded, so its server search id is stored in a field
        // of its own. The JSON of the pending searches must still show it.
        unmatched->setListSearchID(std::string("S-none"));
        ASSERT_TRUE(unmatched->setBlobItem(platform::Data{4, 5}, false));
        add("700000400.000000D", VQDQueryTypeSing, 700000400); // its result list was never written
        // The sync ID looks like a time, but the entry has no performed date. Both readers must
        // place such an entry at the same position.
        auto undated = add("700000200.000000E", VQDQueryTypeOMR, std::nullopt);
        ASSERT_TRUE(undated->setBlobItem(std::shared_ptr<platform::Archivable>(trackList(1, "S-undated")), false));
        ASSERT_TRUE(context->save());
    }
    // Result lists of every shape a listing reads, one search each, a minute apart.
    void fillVariedLists() {
        auto artist = [](std::string name) { return PeravoArtist::initWithId("a-" + name, name, std::nullopt, std::nullopt); };
        auto site = [](std::string title) {
            return PeravoWebSite::initWithAttributes(
                {{"site_id", platform::Value("s-" + title)}, {"title", platform::Value(title)}}, std::nullopt);
        };
        auto lyrics = std::make_shared<PeravoLyricsMatch>();
        lyrics->setTitle(std::string("Sung"));
        // Of several artists the first is printed, so this item reads "Sung - Singer".
        lyrics->setArtists(PeravoTrack::Artists{artist("Singer"), artist("Second")});
        // An absent title and an empty artist list leave just the separator, " - ", in the printed
        // line. This item stands fourth in its list, so it is the last one shown. The nameless
        // track and "Late" after it are cut off.
        auto untitled = makeTrack("t-u", "", "");
        untitled->setTitle(std::nullopt);
        untitled->setArtists(PeravoTrack::Artists{});
        auto nameless = makeTrack("t-n", "Nameless", "");
        nameless->setArtists(std::nullopt);
        auto album = PeravoAlbum::initWithId("al", "Album", "Artist", std::nullopt, std::nullopt);
        const std::vector<std::shared_ptr<PeravoItemList>> lists{
            // Mixed kinds, more than are shown.
            listOf(PeravoDataTypeTrack, {artist("Band"), site("Radio"), lyrics, untitled, nameless, makeTrack("t5", "Late", "X")},
                   std::string("S-mixed")),
            // A list of lists: the inner lists' items are shown.
            listOf(PeravoDataTypeList, {trackList(3, "S-in1"), artist("Outer"), trackList(3, "S-in2")}, std::string("S-outer")),
            listOf(PeravoDataTypeTrack, {}, std::string("S-empty")),
            listOf(PeravoDataTypeAlbum, {album}, std::string("S-album")),
            listOf(PeravoDataTypeTrack, {album, makeTrack("t-after", "After", "Them")}),
        };
        // The date doubles as the sync ID: std::to_string writes a double with six decimals, so
        // the first entry is "700001000.000000" and the next, 60 seconds later,
        // "700001060.000000". The expected lines and the table in the test rely on this form.
        double when = 700001000;
        for (const auto& list : lists) {
            auto entry = add(std::to_string(when), VQDQueryTypeOMR, when);
            ASSERT_TRUE(entry->setBlobItem(std::shared_ptr<platform::Archivable>(list), false));
            when += 60;
        }
        // A found search whose list is not an archive.
        ASSERT_TRUE(add(std::to_string(when), VQDQueryTypeOMR, when)->setBlobItem(platform::Data{1, 2, 3}, false));
        ASSERT_TRUE(context->save());
    }
    struct Listed {
        int code;
        std::string out, err;
    };
    // Runs the command with string streams in place of the terminal and returns its exit code with
    // both outputs. The last member of the io is left empty, so the command has to finish its
    // output before run returns.
    static Listed list(bool pendingOnly, bool json) {
        std::ostringstream out, err;
        VQCommandIO io{out, err, {}};
        const int code = VQHistoryCommand::run(pendingOnly, json, io);
        return {code, out.str(), err.str()};
    }
    // The reference text: the same printing code, fed with the searches read as objects.
    static std::string printed(const std::vector<std::shared_ptr<PeravoQuery>>& queries) {
        std::ostringstream out;
        VQSearchListing::print(queries, out);
        return out.str();
    }
};

} // namespace

TEST_F(HistoryListingTest, TheStreamedListingMatchesTheSearchesReadAsObjects) {
    fillMixedStore();
    auto all = VQDSearchHistoryRecords::allQueries();
    auto pending = VQDSearchHistoryRecords::pendingQueries();
    ASSERT_TRUE(all && pending);
    ASSERT_EQ(all->size(), 5u);
    // The unsent search and the unmatched one both count as pending.
    ASSERT_EQ(pending->size(), 2u);

    const Listed lines = list(false, false);
    EXPECT_EQ(lines.code, 0);
    EXPECT_EQ(lines.out, printed(*all));
    EXPECT_NE(lines.out.find("pending  Unsent Search (recording unreadable)  [700000500.000000B]"), std::string::npos)
        << lines.out;
    EXPECT_NE(lines.out.find("(result unreadable)  [700000400.000000D]"), std::string::npos) << lines.out;
    EXPECT_NE(lines.out.find("  @ Porto  [700000300.000000A]"), std::string::npos) << lines.out;
    EXPECT_LT(lines.out.find("700000500.000000B"), lines.out.find("700000400.000000D")); // newest first
    EXPECT_EQ(list(true, false).out, printed(*pending));

    // The JSON array holds the same elements as the objects give, in the same order.
    for (const bool pendingOnly : {false, true}) {
        const Listed json = list(pendingOnly, true);
        EXPECT_EQ(json.code, 0);
        ASSERT_FALSE(json.out.empty());
        // The array ends with a newline, like the lines of the text form.
        EXPECT_EQ(json.out.back(), '\n');
        auto parsed = platform::JSONSerialization::JSONObjectWithData(platform::Data(json.out.begin(), json.out.end()));
        ASSERT_TRUE(parsed) << json.out;
        platform::Array expected;
        for (const auto& query : pendingOnly ? *pending : *all)
            expected.push_back(VQSearchListing::json(VQDListedSearch::of(*query)));
        // Comparing parsed values leaves the spacing of the JSON text out of the test, while the
        // order of the elements still counts.
        EXPECT_EQ(*parsed, platform::Value(expected)) << json.out;
    }
    EXPECT_NE(list(true, true).out.find("\"serverSearchId\":\"S-none\""), std::string::npos);
}

TEST_F(HistoryListingTest, ListsOfEveryShapeAreListedAsTheirObjectsGiveThem) {
    fillVariedLists();
    // Lists of tracks, artists, sites and lists of them are read in place, the others whole
    // (before the objects are read: those keep their decoded lists).
    const auto blobFolder = blobFolderURL(*context->persistentStoreCoordinator());
    // Without the folder of the blobs the in-place reader has nothing to open, so the test stops
    // here.
    ASSERT_TRUE(blobFolder);
    // An empty result means the list cannot be read in place. This holds for the album list at
    // 700001180 and for the three stray bytes at 700001300. The empty track list at 700001120 does
    // give a result, one without items.
    for (const auto& [syncID, inPlace] : std::vector<std::pair<std::string, bool>>{{"700001000.000000", true},
                                                                                   {"700001060.000000", true},
                                                                                   {"700001120.000000", true},
                                                                                   {"700001180.000000", false},
                                                                                   {"700001300.000000", false}})
        EXPECT_EQ(VQDQuery::listedResultsForSyncID(*blobFolder, syncID, VQDQueryTypeOMR).has_value(), inPlace) << syncID;
    const Listed lines = list(false, false);
    const Listed json = list(false, true);

    auto all = VQDSearchHistoryRecords::allQueries();
    ASSERT_TRUE(all);
    // Five result lists and the search whose list is not an archive.
    ASSERT_EQ(all->size(), 6u);
    EXPECT_EQ(lines.out, printed(*all));
    // At most four items are printed. The list of lists gives three titles from its first inner
    // list and one from the second, and the artist "Outer" between them is passed over. In the
    // track list that begins with an album, the album prints nothing and the line starts with
    // "After - Them".
    for (const char* shown : {"found    Band; Radio; Sung - Singer;  -   [700001000.000000]",
                              "found    Title0 - Artist; Title1 - Artist; Title2 - Artist; Title0 - Artist  [700001060.000000]",
                              "found      [700001120.000000]", "found    After - Them  [700001240.000000]",
                              "found    (result unreadable)  [700001300.000000]"})
        EXPECT_NE(lines.out.find(shown), std::string::npos) << shown << '\n' << lines.out;

    auto parsed = platform::JSONSerialization::JSONObjectWithData(platform::Data(json.out.begin(), json.out.end()));
    ASSERT_TRUE(parsed) << json.out;
    platform::Array expected;
    for (const auto& query : *all) expected.push_back(VQSearchListing::json(VQDListedSearch::of(*query)));
    EXPECT_EQ(*parsed, platform::Value(expected)) << json.out;
    // The server search id comes from the result list, so it must be found for a list without
    // items and for the album list that is read whole.
    for (const char* id : {"S-mixed", "S-outer", "S-empty", "S-album"})
        EXPECT_NE(json.out.find(std::string("\"serverSearchId\":\"") + id + '"'), std::string::npos) << id;
}

TEST_F(HistoryListingTest, AnEmptyHistorySaysSoAndListsAnEmptyArray) {
    ASSERT_TRUE(context->save());
    const Listed lines = list(false, false);
    EXPECT_EQ(lines.code, 0);
    EXPECT_EQ(lines.out, "");
    // The notice goes to the error stream, which keeps the output empty for a program that reads
    // it. The JSON form prints an empty array instead, so its output can still be parsed.
    EXPECT_EQ(lines.err, "No searches.\n");
    EXPECT_EQ(list(true, false).err, "No pending searches.\n");
    EXPECT_EQ(list(false, true).out, "[]\n");
}

TEST_F(HistoryListingTest, TheFeedListReadsItsRowsAWindowAtATimeInTheStoresOrder) {
    // Two full windows and a short last one, so that the reads below cross window borders and end
    // in a window that is not full.
    const long count = 2 * static_cast<long>(VQUFeedHistoryListSource::kFetchBatchSize) + 7;
    for (long i = 0; i < count; ++i) {
        // Saved in no order of their dates.
        const double when = 700000000 + static_cast<double>((i * 37) % count) * 60;
        auto entry = add(std::to_string(i), VQDQueryTypeOMR, when);
        ASSERT_TRUE(entry->setBlobItem(std::shared_ptr<platform::Archivable>(trackList(1)), false));
    }
    ASSERT_TRUE(context->save());
    auto all = VQDSearchHistoryRecords::allQueries();
    ASSERT_TRUE(all);
    ASSERT_EQ(static_cast<long>(all->size()), count);

    auto source = VQUFeedHistoryListSource::make();
    bool loaded = false;
    source->reloadDataSourceWithCallbackBlock([&](bool success, const auto&) { loaded = success; });
    // The callback may come from the run loop, so it is drained before the flag is read.
    ASSERT_TRUE(env.drain());
    ASSERT_TRUE(loaded);
    ASSERT_EQ(source->numberOfRowsInSection(0), count);
    // Forwards, backwards and across windows, each row is the search the whole read has there.
    for (long row : {0L, 49L, 50L, 51L, count - 1, 3L, 99L, 100L}) {
        auto query = source->dataObjectForRowAtIndexPath(0, row);
        ASSERT_TRUE(query) << row;
        EXPECT_EQ(query->syncID(), (*all)[static_cast<std::size_t>(row)]->syncID()) << row;
        // The sync ID shows that the right row was found, the top results that its list was
        // decoded as well.
        EXPECT_EQ(query->topResults(), (*all)[static_cast<std::size_t>(row)]->topResults()) << row;
    }
    // A row past the end, a section other than the first and a negative row each give null instead
    // of reading outside the window.
    EXPECT_FALSE(source->dataObjectForRowAtIndexPath(0, count));
    EXPECT_FALSE(source->dataObjectForRowAtIndexPath(1, 0));
    EXPECT_FALSE(source->dataObjectForRowAtIndexPath(0, -1));
}

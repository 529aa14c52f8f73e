/*
 * Follows a query record from an unsent search with just a date, through its results and the lines
 * shown for them, to the forms in which it is kept: files, a keyed archive and the search history
 * store. The date ties these together, because the item id and both file names are made from it,
 * and saving results gives the record a new date and moves its audio along. A result count of -1
 * means that no results are known, which differs from 0. The fixture's environment supplies the
 * data root in which the files are written.
 */
#include "Classes/Model/ModelItems.h"
#include "Classes/Model/PeravoVideo.h"

#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/VQDQuery.h"
#include "Classes/Model/VQDSearchHistory.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/system/Bundle.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using platform::Date;

namespace {

class PeravoQueryTest : public ::testing::Test {
protected:
    // Turns missing lines into an empty vector, so a failing comparison prints a difference
    // instead of reading an absent value.
    static std::vector<std::string> lines(const PeravoQuery& query) {
        return query.topResults().value_or(std::vector<std::string>{});
    }
    // Puts an album first and an artist last around tracks and a lyrics match, so that each kind
    // meets the rules for lines and ids in one list.
    static std::shared_ptr<PeravoItemList> mixed() {
        auto match = PeravoLyricsMatch::initWithAttributes(
            {{"track_id", platform::Value("l1")}, {"track_name", platform::Value("Two")}}, std::nullopt, nullptr);
        // The attributes give the match only an id and a name; without this artist its line could
        // not read "Two - B".
        match->setArtists(
            PeravoTrack::Artists{PeravoArtist::initWithId(std::nullopt, std::string("B"), std::nullopt, std::nullopt)});
        return listOf(PeravoDataTypeTrack,
                      {PeravoAlbum::initWithId(std::string("al"), std::string("Album"), std::nullopt, std::nullopt, std::nullopt),
                       makeTrack("t1", "One", "A"), match, makeTrack("t3", "Three", "C"),
                       PeravoArtist::initWithId(std::string("ar"), std::string("Artist"), std::nullopt, std::nullopt)});
    }

    platform::TestEnvironment env;
};

} // namespace

TEST_F(PeravoQueryTest, ANewRecordIsAnUnsentSearch) {
    auto query = PeravoQuery::initWithDate(Date(1234.5));
    EXPECT_EQ(query->numResults(), -1);
    EXPECT_EQ(query->pendingSearchTypeName(), "Unsent Search");
    EXPECT_FALSE(query->pendingSearchSearchId());
    // The id is the date with six decimals, and the same text names both files, so two records
    // with equal dates would share an id and paths.
    EXPECT_EQ(query->itemId(), "1234.500000");
    EXPECT_EQ(PeravoQuery::queryAudioPathForDate(Date(1234.5)), env.dataRoot() / "Library" / "query_audio" / "1234.500000.audio");
    EXPECT_EQ(PeravoQuery::resultsAudioPathForDate(Date(1234.5)).filename(), "1234.500000.xml");

    query->setPendingSearchTypeName(std::string(PeravoQuery::kUnmatchedSearchName));
    query->setPendingSearchSearchId(std::string("S1"));
    EXPECT_EQ(query->pendingSearchTypeName(), "Unmatched Search");
    EXPECT_EQ(query->pendingSearchSearchId(), "S1");
    // Setting no name does not clear the old one, so the record still counts as unmatched
    // afterwards.
    query->setPendingSearchTypeName(std::nullopt);
    EXPECT_EQ(query->pendingSearchTypeName(), "Unmatched Search");

    // The display lines follow from setting the results; no separate call is needed.
    query->setResults(trackList(2));
    EXPECT_EQ(lines(*query), (std::vector<std::string>{"Title0 - Artist", "Title1 - Artist"}));
}

TEST_F(PeravoQueryTest, TopResultsTakeFourLinesAndEveryIdLookedAt) {
    auto query = PeravoQuery::initWithDate(Date(1));
    query->setResults(trackList(6));
    EXPECT_EQ(lines(*query).size(), 4u);
    EXPECT_EQ(lines(*query).front(), "Title0 - Artist");
    EXPECT_EQ(query->topResultIds()->size(), 4u);

    auto second = PeravoQuery::initWithDate(Date(2));
    second->setResults(mixed());
    // The album gives no line but its id is noted, so it takes five ids to fill four lines.
    EXPECT_EQ(lines(*second), (std::vector<std::string>{"One - A", "Two - B", "Three - C", "Artist"}));
    EXPECT_EQ(second->topResultIds()->size(), 5u);

    // The two inner lists hold seven tracks, yet lines and ids both stop at four: the limit
    // applies to the whole answer and not to each inner list.
    auto lists = listOf(PeravoDataTypeList, {trackList(5), trackList(2)});
    auto third = PeravoQuery::initWithDate(Date(3));
    third->setResults(lists);
    EXPECT_EQ(lines(*third).size(), 4u);
    EXPECT_EQ(third->topResultIds()->size(), 4u);

    // A video gives no line, so the localized "no results" label stands in for the lines, while
    // the video still leaves one entry in the ids.
    auto videos = listOf(PeravoDataTypeVideo, {PeravoVideo::initWithAttributes({{"title", platform::Value("Video")}}, nullptr)});
    auto fourth = PeravoQuery::initWithDate(Date(4));
    fourth->setResults(videos);
    EXPECT_EQ(lines(*fourth),
              (std::vector<std::string>{platform::Bundle::mainBundle()->localizedString("generalNoResultsLabelStringKey")}));
    EXPECT_EQ(*fourth->topResultIds(), (std::vector<std::string>{""}));
}

TEST_F(PeravoQueryTest, SavingResultsMovesTheAudioToTheMomentOfSaving) {
    auto query = PeravoQuery::initWithDate(Date(10));
    int posted = 0;
    // Listens to this query object only. The scoped wrapper ends the registration with the test,
    // which matters because the callback refers to a local counter.
    platform::ScopedObserver observer(
        platform::NotificationCenter::defaultCenter(),
        platform::NotificationCenter::defaultCenter().addObserver(kPeravoQueryDidFinishUpdatingNotification, query.get(),
                                                                  [&](const auto&) { ++posted; }));
    query->writeAudioData(platform::Data{1, 2, 3});
    EXPECT_EQ(posted, 1);
    EXPECT_TRUE(fs::exists(PeravoQuery::queryAudioPathForDate(Date(10))));

    // An empty list must not move the record to 20, or the audio would no longer be found under
    // its date.
    query->writeResults(listOf(PeravoDataTypeTrack, {}), Date(20)); // empty: nothing changes
    EXPECT_EQ(query->when(), Date(10));

    query->writeResults(trackList(3), Date(20));
    EXPECT_EQ(query->when(), Date(20));
    EXPECT_EQ(query->numResults(), 3);
    // Saving renames the audio from the old date to the new one, so no copy stays at 10.
    EXPECT_FALSE(fs::exists(PeravoQuery::queryAudioPathForDate(Date(10))));
    EXPECT_TRUE(fs::exists(PeravoQuery::resultsAudioPathForDate(Date(20))));

    // A new record with just the same date finds both files, as their names depend on nothing
    // else.
    auto reread = PeravoQuery::initWithDate(Date(20));
    EXPECT_EQ(reread->readAudioData(), (platform::Data{1, 2, 3}));
    ASSERT_TRUE(reread->readResults());
    EXPECT_EQ(reread->numResults(), 3);
    EXPECT_EQ(lines(*reread).size(), 3u);

    auto missing = PeravoQuery::initWithDate(Date(30));
    EXPECT_FALSE(missing->readResults());
    EXPECT_EQ(missing->numResults(), -1);
    EXPECT_FALSE(missing->readAudioData());
    // Nine bytes that are not a results document. Reading fails as it did for the missing file,
    // but the count goes from -1 to 0, so a file that exists and yields nothing can be told from
    // no file.
    ASSERT_TRUE(platform::FileManager::writeAtomically(PeravoQuery::resultsAudioPathForDate(Date(30)), platform::Data(9, 'x')));
    EXPECT_FALSE(missing->readResults());
    EXPECT_EQ(missing->numResults(), 0);
}

TEST_F(PeravoQueryTest, ArchivesKeepTheirKeysAndLeaveTheFilesAside) {
    auto query = PeravoQuery::initWithDate(Date(40));
    // Moves the record from 40 to 50, so the archive must carry the new date for the results file
    // to be found on decoding.
    query->writeResults(trackList(2), Date(50));
    // This type and the sync id below are set to values that differ from the defaults, so finding
    // 0 and none after decoding proves they are not archived.
    query->setFormat3QueryType(1);
    query->setSyncID(std::string("x"));
    query->setLocation({1.5, 2.5});
    query->setLocationString(std::string("here"));
    query->setCloudUID(std::string("uid"));
    query->setPrebufferDuration(1.25f);
    // Clearing the lines leaves decoding with two results and nothing to show, the condition under
    // which it turns to the results file.
    query->setTopResults(std::nullopt);

    auto archive = platform::KeyedArchiver::archivedData(platform::ArchiveNode(query));
    // The query's own class is added to those of the item lists, since the decoder accepts only
    // the classes named here.
    auto classes = PeravoItemList::archivableClasses();
    classes.insert("PeravoQuery");
    auto decoded = platform::KeyedUnarchiver::unarchiveObject(archive, classes);
    ASSERT_TRUE(decoded);
    auto back = std::dynamic_pointer_cast<PeravoQuery>(*decoded);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->when(), Date(50));
    EXPECT_EQ(back->format3QueryType(), 0u);
    EXPECT_FALSE(back->syncID());
    EXPECT_EQ(back->location(), (std::pair<double, double>{1.5, 2.5}));
    EXPECT_EQ(back->locationString(), "here");
    EXPECT_EQ(back->cloudUID(), "uid");
    EXPECT_FLOAT_EQ(back->prebufferDuration(), 1.25f);
    EXPECT_EQ(back->numResults(), 2);
    EXPECT_TRUE(back->results()); // more than one result and no lines: the file was read
    EXPECT_EQ(back->topResults()->size(), 2u);

    // The same archive without its file ends up at -1 although a count of 2 was seen before: on
    // this path the file has the last word.
    fs::remove(PeravoQuery::resultsAudioPathForDate(Date(50)));
    decoded = platform::KeyedUnarchiver::unarchiveObject(archive, classes);
    EXPECT_EQ(std::dynamic_pointer_cast<PeravoQuery>(*decoded)->numResults(), -1);
}

// A failed recognition keeps its audio as a pending entry, listed first as an unsent search.
TEST_F(PeravoQueryTest, AFailedSearchIsStoredAsPendingAndComesBackUnsent) {
    auto stack = VQDSearchHistory::standardStack();
    ASSERT_TRUE(stack->setUpModel());
    auto context = stack->modelMOC();

    auto record = PeravoQuery::initWithDate(Date::now());
    record->writeAudioData(platform::Data{5, 6});
    // Has to be set before the entry copies the record below, as this is the type expected when
    // the stored entry is read back.
    record->setFormat3QueryType(VQDQueryTypePending);
    auto root = VQDSearchHistory::insertInManagedObjectContext(*context);
    auto entry = VQDQuery::insertInManagedObjectContext(*context);
    root->addSearchhistoryQueriesObject(entry);
    entry->setFromPeravoQuery(*record);
    // The audio is handed over in a call of its own, after the other fields were copied from the
    // record.
    ASSERT_TRUE(entry->setBlobItem(*record->readAudioData(), false));
    ASSERT_TRUE(context->save());
    // Closing the stack and opening a new one makes the fetch below read what was saved instead of
    // objects still held in memory.
    stack->setDownModel();

    stack = VQDSearchHistory::standardStack();
    ASSERT_TRUE(stack->setUpModel());
    // Pending entries are filed under the distant future as their display date, which is how this
    // search finds them and why they come ahead of any real date.
    platform::FetchRequest pending(VQDQuery::kEntityName);
    pending.predicate = *platform::Predicate::predicateWithFormat("queryPerformedDateDisplayGroup == %@",
                                                                  {platform::Value(Date::distantFuture())});
    auto found = stack->modelMOC()->executeFetchRequest(pending);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1u);
    auto stored = std::dynamic_pointer_cast<VQDQuery>(found->front());
    EXPECT_EQ(stored->querySearchHistory()->searchhistoryQueries().size(), 1u);
    auto shown = PeravoQuery::initFromVQDQuery(*stored);
    EXPECT_EQ(shown->pendingSearchTypeName(), "Unsent Search");
    EXPECT_EQ(shown->audioData(), (platform::Data{5, 6}));
    // The stored audio comes back but no results do, so the count is again that of a search not
    // yet sent.
    EXPECT_EQ(shown->numResults(), -1);
    EXPECT_EQ(shown->format3QueryType(), static_cast<unsigned long>(VQDQueryTypePending));
    stack->setDownModel();
}

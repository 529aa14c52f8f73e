/*
 * Checks the asynchronous history source against seeded stores: how records fall into sections,
 * what it answers while loading, and how saves and deletions elsewhere reach it. A test makes a
 * source for one type, starts a reload and drains the environment before it reads rows. After
 * that, saves through other contexts of the same store are merged without a new fetch, and a
 * delegate recorder logs the changes. The last test compares the sections with a plain row-by-row
 * read of the store.
 */
#include "HistorySeed.h"

#include "Classes/history/PeravoBookmark.h"
#include "Classes/history/VQUPUSAsyncCoreDataDataSource.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/system/TimeZone.h"

#include <gtest/gtest.h>

using platform::IndexPath;

namespace {

// Writes each callback as a short string, so one comparison checks kind, number and order. A
// change with a source path in section 1 reads "object 2 from 1"; one without a source path reads
// "object 1".
class AsyncSourceChangeRecorder : public VQUAsyncTableViewDataSourceDelegateProtocol {
public:
    void asyncTableViewDataSourceWillChangeContent(VQUPUSAsyncCoreDataDataSource&) override { log.push_back("will"); }
    void asyncTableViewDataSourceDidChangeObject(VQUPUSAsyncCoreDataDataSource&, std::optional<IndexPath> from, unsigned type,
                                                 std::optional<IndexPath>) override {
        log.push_back("object " + std::to_string(type) + (from ? " from " + std::to_string(from->section) : std::string()));
    }
    void asyncTableViewDataSourceDidChangeContent(VQUPUSAsyncCoreDataDataSource&) override { log.push_back("did"); }
    std::vector<std::string> log;
};

class VQUPUSAsyncCoreDataDataSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Searches are grouped by day, so the zone is fixed before seeding; otherwise the
        // machine's own zone could move a search to another day.
        platform::TimeZone::setLocal("UTC");
        seedHistoryAndBookmarks(env);
    }
    // Returns a source whose first load has ended. The callback captures a local by reference, so
    // the drain has to run it before this returns. The flag takes the success value, so a failed
    // load fails the check just as a missing callback does.
    std::shared_ptr<VQUPUSAsyncCoreDataDataSource> loaded(std::uint64_t type, std::int64_t limit = -1) {
        auto source = VQUPUSAsyncCoreDataDataSource::initWithDataSourceType(type, limit);
        bool called = false;
        EXPECT_TRUE(source->reloadDataSourceWithCallbackBlock([&](bool success, const auto&) { called = success; }));
        EXPECT_TRUE(env.drain());
        EXPECT_TRUE(called);
        return source;
    }
    // Each section as "title: rows", a row being the first result's title, the top result of a
    // pending search, or the bookmarked item's ID.
    static std::vector<std::string> shape(VQUPUSAsyncCoreDataDataSource& source) {
        std::vector<std::string> out;
        for (long s = 0; s < source.numberOfSections(); ++s) {
            // A missing title prints as "<nil>", which keeps it apart from an empty one.
            std::string line = source.titleForHeaderInSection(s).value_or("<nil>") + ":";
            for (long r = 0; r < source.numberOfRowsInSection(s); ++r) {
                auto object = source.dataObjectForRowAtIndexPath({s, r});
                if (auto* query = std::get_if<std::shared_ptr<PeravoQuery>>(&object)) {
                    // A negative result count marks a search still waiting for its answer; it is
                    // tested first, before the results are looked at.
                    if ((*query)->numResults() < 0)
                        line += " pending";
                    else if (!(*query)->results()) // a search without a type keeps no readable result
                        line += " (no type)";
                    else
                        line +=
                            " " +
                            std::dynamic_pointer_cast<PeravoTrack>((*query)->results()->objectAtIndex(0))->title().value_or("");
                } else if (auto* bookmark = std::get_if<std::shared_ptr<PeravoBookmark>>(&object)) {
                    line += " " + (*bookmark)->itemID().value_or("");
                }
            }
            out.push_back(line);
        }
        return out;
    }

    platform::TestEnvironment env;
    HistoryStoresForTest stores;
};

} // namespace

TEST_F(VQUPUSAsyncCoreDataDataSourceTest, EachTypeListsItsRecordsInSectionsOfTheirOwn) {
    // The three pending searches collapse into one row here, while numberOfPendingSearches still
    // gives 3.
    auto grouped = loaded(VQUPUSAsyncCoreDataDataSourceTypeSearchHistoryGroupingPending);
    ASSERT_EQ(grouped->numberOfSections(), 4);
    EXPECT_EQ(grouped->numberOfRowsInSection(0), 1);
    EXPECT_EQ(grouped->numberOfPendingSearches(), 3);
    EXPECT_TRUE(grouped->isSectionWithIndexAPendingSearchesSection(0));
    EXPECT_FALSE(grouped->isSectionWithIndexAPendingSearchesSection(1));
    // Indexes out of range are answered, not refused: no rows, an empty title and an empty
    // variant.
    EXPECT_EQ(grouped->numberOfRowsInSection(7), 0);
    EXPECT_EQ(grouped->titleForHeaderInSection(9), "");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(grouped->dataObjectForRowAtIndexPath({1, 5})));

    auto all = loaded(VQUPUSAsyncCoreDataDataSourceTypeSearchHistory);
    auto sections = shape(*all);
    ASSERT_EQ(sections.size(), 4u);
    // Only the part from the colon on is compared, since the titles are not what is checked here.
    // The same three searches that were one row above are now three rows.
    EXPECT_EQ(sections[0].substr(sections[0].find(':')), ": pending pending pending");
    EXPECT_EQ(sections[1].substr(sections[1].find(':')), ": Second First");
    EXPECT_EQ(sections[2].substr(sections[2].find(':')), ": Third");
    EXPECT_EQ(sections[3].substr(sections[3].find(':')), ": (no type)"); // no type sorts last
    // Two days must not share a title, or a reader could not tell their sections apart.
    EXPECT_NE(sections[1].substr(0, sections[1].find(':')), sections[2].substr(0, sections[2].find(':')));

    auto pending = loaded(VQUPUSAsyncCoreDataDataSourceTypePendingSearches);
    ASSERT_EQ(pending->numberOfSections(), 1);
    EXPECT_EQ(pending->numberOfRowsInSection(0), 3);

    // Bookmarks are split by kind, and a kind's rows run from newest to oldest.
    auto bookmarks = loaded(VQUPUSAsyncCoreDataDataSourceTypeBookmarks);
    auto bookmarkSections = shape(*bookmarks);
    ASSERT_EQ(bookmarkSections.size(), 4u);
    EXPECT_EQ(bookmarkSections[0].substr(bookmarkSections[0].find(':')), ": T2 T1"); // newest first
    EXPECT_EQ(bookmarkSections[1].substr(bookmarkSections[1].find(':')), ": A1");
    EXPECT_EQ(bookmarkSections[2].substr(bookmarkSections[2].find(':')), ": L1");
    EXPECT_EQ(bookmarkSections[3].substr(bookmarkSections[3].find(':')), ": R1");
    EXPECT_EQ(bookmarks->numberOfPendingSearches(), 0);

    // The limit counts searches, not sections: of four, three are pending and one is the newest
    // found search, which makes two sections.
    auto top = loaded(VQUPUSAsyncCoreDataDataSourceTypeSearchHistory, 4);
    EXPECT_EQ(shape(*top).size(), 2u);
}

TEST_F(VQUPUSAsyncCoreDataDataSourceTest, LoadingAnswersEmptyAndALoadedSourceDoesNotFetchAgain) {
    auto source = VQUPUSAsyncCoreDataDataSource::initWithDataSourceType(VQUPUSAsyncCoreDataDataSourceTypeSearchHistory);
    EXPECT_TRUE(source->shouldReload());
    // The load is held back until the answers while loading are read: on a busy machine it
    // could otherwise end first.
    source->executionQueue()->suspend();
    // A null callback is accepted; the reload still starts and returns true.
    ASSERT_TRUE(source->reloadDataSourceWithCallbackBlock(nullptr));
    EXPECT_TRUE(source->isLoading());
    EXPECT_EQ(source->numberOfSections(), 0);
    // While loading the title is absent, whereas a loaded source gives an empty string for an
    // index out of range.
    EXPECT_EQ(source->titleForHeaderInSection(0), std::nullopt);
    EXPECT_EQ(source->numberOfPendingSearches(), 0);
    source->executionQueue()->resume();
    ASSERT_TRUE(env.drain());
    EXPECT_FALSE(source->shouldReload());
    EXPECT_EQ(source->numberOfSections(), 4);

    // A new search lands through another context and is merged; the unforced reload answers at
    // once without fetching, so the count stays what the merge made it.
    auto recorder = std::make_shared<AsyncSourceChangeRecorder>();
    // Set after the first load, so the log holds only what the merge below causes.
    source->setDelegate(recorder);
    seedFoundSearch(historySeedDay(0, 13), {historySeedTrack("T5", "Fifth")});
    ASSERT_TRUE(env.drain());
    // An insertion has no source path, so the entry has no "from" part. The will and did calls
    // enclose the change.
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"will", "object 1", "did"}));
    bool answered = false;
    ASSERT_TRUE(
        source->reloadDataSourceWithCallbackBlock([&](bool success, const auto& error) { answered = success && !error; }));
    // Read straight after the call and before any drain: an unforced reload of a loaded source
    // never enters the loading state.
    EXPECT_FALSE(source->isLoading());
    ASSERT_TRUE(env.drain());
    EXPECT_TRUE(answered);
    // Two rows from the load plus the merged search make three.
    EXPECT_EQ(source->numberOfRowsInSection(1), 3);

    // Makes a loaded source due for a fetch again, so the next reload does not take the short way
    // tested above.
    source->setForceReload();
    EXPECT_TRUE(source->shouldReload());
}

TEST_F(VQUPUSAsyncCoreDataDataSourceTest, ASaveOnAnotherCoordinatorIsNotMerged) {
    auto source = loaded(VQUPUSAsyncCoreDataDataSourceTypeSearchHistory);
    auto recorder = std::make_shared<AsyncSourceChangeRecorder>();
    source->setDelegate(recorder);
    // Same model but a separate coordinator and file: the save has the same entity and differs
    // only in the store it belongs to.
    auto otherCoordinator = std::make_shared<platform::PersistentStoreCoordinator>(VQDSearchHistory::makeModel());
    ASSERT_TRUE(
        otherCoordinator->addPersistentStore(platform::PersistentStore::kSQLiteStoreType, env.dataRoot() / "Other.sqlite", {}));
    auto other = platform::ManagedObjectContext::create(platform::ManagedObjectContext::ConcurrencyType::Confinement);
    other->setPersistentStoreCoordinator(otherCoordinator);
    auto entry = VQDQuery::insertInManagedObjectContext(*other);
    entry->setQueryType(1);
    // Dated on the first seeded day, whose section held two rows, so a wrongly merged entry could
    // show there as a third.
    entry->setQueryPerformedDate(historySeedDay(0));
    ASSERT_TRUE(other->save());
    ASSERT_TRUE(env.drain());
    // Neither a callback nor a changed row count: the foreign save is left out altogether.
    EXPECT_TRUE(recorder->log.empty());
    EXPECT_EQ(source->numberOfRowsInSection(1), 2);
}

TEST_F(VQUPUSAsyncCoreDataDataSourceTest, DeletingGoesThroughTheSyncLayerAndAnnouncesARemovedTrack) {
    auto source = loaded(VQUPUSAsyncCoreDataDataSourceTypeSearchHistory);
    // Declared before the observer, so it is destroyed after it; the observer's block writes into
    // this vector by reference.
    std::vector<platform::Dictionary> announced;
    platform::ScopedObserver observer(
        platform::NotificationCenter::defaultCenter(),
        platform::NotificationCenter::defaultCenter().addObserver(
            VQDSearchHistorySyncRepresentativeDidModifyOMRNotification, nullptr, [&](const auto& n) {
                // Stored searches announce themselves as added.
                if (!n.userInfo.at(VQDSearchHistorySyncRepresentativeOMRAddedKey).boolValue()) announced.push_back(n.userInfo);
            }));
    source->deleteItemAtIndexPath({1, 0}); // "Second", track T2
    ASSERT_TRUE(env.drain());
    // Deleting one found search gives one removal notice with its track ID, and the section
    // shrinks from two rows to one through the merge.
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_FALSE(announced[0].at(VQDSearchHistorySyncRepresentativeOMRAddedKey).boolValue());
    EXPECT_EQ(announced[0].at(VQDSearchHistorySyncRepresentativeOMRTrackIdKey).string(), "T2");
    EXPECT_EQ(source->numberOfRowsInSection(1), 1);

    source->deleteItemAtIndexPath({0, 0}); // a pending search: no results, nothing announced
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(announced.size(), 1u);
    EXPECT_EQ(source->numberOfRowsInSection(0), 2);

    // A track without an ID is announced without the key.
    seedFoundSearch(historySeedDay(0, 14), {historySeedTrack(std::nullopt, "Nameless")});
    ASSERT_TRUE(env.drain());
    // Row 0 is now the nameless search: it is newer than "First", the one row left in this
    // section.
    source->deleteItemAtIndexPath({1, 0});
    ASSERT_TRUE(env.drain());
    ASSERT_EQ(announced.size(), 2u);
    // The key is missing altogether, not present with an empty value, so a listener must look for
    // it before reading it.
    EXPECT_EQ(announced[1].count(VQDSearchHistorySyncRepresentativeOMRTrackIdKey), 0u);

    auto bookmarks = loaded(VQUPUSAsyncCoreDataDataSourceTypeBookmarks);
    // The artist section holds A1 alone, so removing that row removes the section: four become
    // three.
    bookmarks->deleteItemAtIndexPath({1, 0});
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(shape(*bookmarks).size(), 3u);
}

TEST_F(VQUPUSAsyncCoreDataDataSourceTest, ASetDownStoreReturnsTheSourceToItsCreatedState) {
    auto source = loaded(VQUPUSAsyncCoreDataDataSourceTypeSearchHistory);
    auto recorder = std::make_shared<AsyncSourceChangeRecorder>();
    source->setDelegate(recorder);
    VQDSearchHistory::standardStack()->setDownModel();
    // Nothing is drained between the call and these checks, so the source has to reset itself
    // before setDownModel returns.
    EXPECT_TRUE(source->shouldReload());
    // The delegate is dropped as well; an owner that wants changes after this has to set itself
    // again.
    EXPECT_EQ(source->delegate(), nullptr);
    EXPECT_EQ(source->numberOfSections(), 0);
}

namespace {

// Each section as "title: rows", as the store's rows name and count them read one by one.
std::vector<std::string> sectionsReadRowByRow() {
    platform::FetchRequest request(VQDQuery::entityName());
    // Both keys sort downwards. The loop below compares a row only with the section before it, so
    // rows of one section must lie next to each other.
    request.sortDescriptors = {{"queryPerformedDateDisplayGroup", false}, {"queryPerformedDate", false}};
    auto rows = VQDSearchHistory::standardStack()->modelMOC()->executeFetchRequest(request);
    EXPECT_TRUE(rows);
    std::vector<std::pair<std::string, long>> sections;
    // A failed fetch is recorded by the check above and then read as an empty list, so the helper
    // still returns.
    for (const auto& row : rows ? *rows : std::vector<std::shared_ptr<platform::ManagedObject>>{}) {
        const std::string title = std::dynamic_pointer_cast<VQDQuery>(row)->searchHistorySectionName();
        // A changed title opens a section with a count of 0, and the next line counts the row.
        // Titles A, A, B give "A: 2" and "B: 1".
        if (sections.empty() || sections.back().first != title) sections.push_back({title, 0});
        ++sections.back().second;
    }
    std::vector<std::string> out;
    for (const auto& [title, count] : sections) out.push_back(title + ": " + std::to_string(count));
    return out;
}

// Puts the source in the same form as the row-by-row read. A grouped source shows one row for its
// pending section, so that section takes the number of pending searches instead; this lets both
// source types be compared with one list.
std::vector<std::string> sectionsOf(VQUPUSAsyncCoreDataDataSource& source) {
    std::vector<std::string> out;
    for (long s = 0; s < source.numberOfSections(); ++s)
        out.push_back(source.titleForHeaderInSection(s).value_or("<nil>") + ": " +
                      std::to_string(s == 0 && source.isSectionWithIndexAPendingSearchesSection(0)
                                         ? source.numberOfPendingSearches()
                                         : source.numberOfRowsInSection(s)));
    return out;
}

} // namespace

// A long history: every day's title and count as the rows read one by one give them, before and
// after saves elsewhere add a day, empty another and move a search between days.
TEST_F(VQUPUSAsyncCoreDataDataSourceTest, ALongHistoryShowsEachDayWithItsTitleAndCount) {
    auto context = VQDSearchHistory::standardStack()->modelMOC();
    auto root = VQDSearchHistory::insertInManagedObjectContext(*context);
    std::vector<std::shared_ptr<VQDQuery>> added;
    // Every 97th entry from the fourth on is pending (3, 100, 197 and so on), 31 in all. The date
    // depends on the index alone, so each run builds the same history: entry 2 gets day 3 + 4 = 7
    // and second argument 1 + 2 = 3.
    for (int i = 0; i < 3000; ++i) {
        auto entry = VQDQuery::insertInManagedObjectContext(*context);
        root->addSearchhistoryQueriesObject(entry);
        entry->setSyncID("long-" + std::to_string(i));
        entry->setQueryTypeValue(i % 97 == 3 ? VQDQueryTypePending : VQDQueryTypeOMR);
        // Uneven days: some hold one search, some over a hundred.
        entry->setQueryPerformedDate(historySeedDay(3 + (i * i) % 41, 1 + (i % 22)));
        added.push_back(entry);
    }
    // Saved before the sources load, so the entries are part of their first fetch and not of a
    // merge.
    ASSERT_TRUE(context->save());

    auto grouped = loaded(VQUPUSAsyncCoreDataDataSourceTypeSearchHistoryGroupingPending);
    auto all = loaded(VQUPUSAsyncCoreDataDataSourceTypeSearchHistory);
    const auto expected = sectionsReadRowByRow();
    // Guards the comparisons below: two short or empty lists could agree without testing a long
    // history.
    ASSERT_GT(expected.size(), 20u);
    EXPECT_EQ(sectionsOf(*grouped), expected);
    EXPECT_EQ(sectionsOf(*all), expected);
    // The two types differ in row count only for the pending section, which is why the comparison
    // above goes through the pending count.
    EXPECT_EQ(grouped->numberOfRowsInSection(0), 1);
    EXPECT_GT(all->numberOfRowsInSection(0), 1);

    // A new day, a day emptied and a search moved to another day.
    seedFoundSearch(historySeedDay(60), {historySeedTrack("T9", "Ninth")});
    // Deletes the found searches within twelve hours of the chosen point on day 4, such as entries
    // 1, 40 and 42, whose squares leave 1 when divided by 41. Pending ones stay, since they belong
    // to the pending section and not to that day.
    for (const auto& entry : added)
        if (entry->queryPerformedDate() && entry->queryTypeValue() == VQDQueryTypeOMR &&
            std::abs(entry->queryPerformedDate()->timeIntervalSince(historySeedDay(3 + 1, 12))) < 12 * 3600)
            context->deleteObject(entry);
    // Entry 2 is a found search on day 7, so the loop above has not deleted it. The move is saved
    // together with the deletions, and one merge must handle both.
    added[2]->setQueryPerformedDate(historySeedDay(50));
    ASSERT_TRUE(context->save());
    ASSERT_TRUE(env.drain());
    const auto changed = sectionsReadRowByRow();
    // Makes sure the edits altered the outline; otherwise sources that merged nothing would also
    // pass.
    ASSERT_NE(changed, expected);
    EXPECT_EQ(sectionsOf(*grouped), changed);
    EXPECT_EQ(sectionsOf(*all), changed);
}

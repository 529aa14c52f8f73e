/*
 * Plays several devices in one process against one local service, to check how bookmarks and
 * searches are stored, queued, pushed, pulled and merged. A device is a data root of its own with
 * fresh stores and a fresh sync centre; switching devices sets the stacks down and resets the
 * centre first. Some tests run whole sync cycles between two devices. Others hand a change set
 * straight to a store listener, which first adjusts it for duplicates and then applies it. The
 * stacks, the centre, the service override and the data root are shared by the process, so the
 * tear-down puts them back.
 */
#include "Classes/Model/NSManagedObjectContext+VQF.h"
#include "Classes/Model/NSPersistentStoreCoordinator+VQ.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoSearchTerm.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/Model/VQDBook.h"
#include "Classes/Model/VQDBookContent.h"
#include "Classes/Model/VQDQuery.h"
#include "Classes/Model/VQDSearchHistory.h"
#include "Classes/Model/VQDSearchHistoryRecords.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/sync/VQDBookSyncRepresentative.h"
#include "Classes/sync/VQDSearchHistorySyncListener.h"
#include "Classes/sync/VQDSearchHistorySyncRepresentative.h"
#include "Classes/sync/VQDSyncCenter.h"
#include "Classes/sync/VQDSyncChannel.h"
#include "Classes/sync/VQDSyncClientStorage.h"
#include "Classes/sync/VQDSyncStoreListener.h"
#include "Classes/ui/LoggingManager.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/ServiceSession.h"
#include "tools/service/VarnelloService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace {

std::shared_ptr<PeravoTrack> track(const std::string& id) {
    return PeravoTrack::initWithAttributes({{"track_id", platform::Value(id)}, {"track_name", platform::Value("Song " + id)}},
                                           std::nullopt, nullptr);
}

// Gives the item a sync ID chosen by the test, under which its bookmark is then stored, so that ID
// order and file names can be predicted.
std::shared_ptr<PeravoTrack> track(const std::string& id, const std::string& syncID) {
    auto item = track(id);
    item->setCloudUID(syncID);
    return item;
}

// A search's files are named by its date: searches made together need dates of their own.
std::shared_ptr<PeravoQuery> recognition(const std::string& trackID, platform::Date when = platform::Date::now()) {
    auto query = PeravoQuery::initWithDate(when);
    query->setFormat3QueryType(VQDQueryTypeOMR);
    auto results = PeravoItemList::initWithTypeSearchTokenSearchId(PeravoDataTypeTrack, "token", "search-" + trackID);
    results->setArray({track(trackID)});
    query->writeResults(results, query->when());
    return query;
}

// Counts the posts of one notification (from one object, when given) while it lives.
struct PostCounter {
    // The observer holds this object's address. The count is declared before the token, so it is
    // initialised by the time the first post can arrive.
    explicit PostCounter(const char* name, const void* object = nullptr)
        : token(platform::NotificationCenter::defaultCenter().addObserver(name, object, [this](const auto&) { ++posts; })) {}
    ~PostCounter() { platform::NotificationCenter::defaultCenter().removeObserver(token); }
    // A copy would carry the same token and remove the observer a second time, while the callback
    // would go on counting in the first object.
    PostCounter(const PostCounter&) = delete;
    PostCounter& operator=(const PostCounter&) = delete;
    // Atomic, because a notification may be posted from a thread other than the test's.
    std::atomic<int> posts = 0;
    platform::ObserverToken token;
};

// The real bookmark representative, noting the sync IDs it builds blobs for, in order.
struct BlobOrderRepresentative : VQDBookSyncRepresentative {
    std::vector<std::string> built;
    // The ID is noted before the blob is built, so the list shows the order of the requests even
    // if a blob cannot be made.
    std::optional<platform::Data> syncBlob(platform::ManagedObject& record) override {
        built.push_back(record.valueForKey("syncID").string());
        return VQDBookSyncRepresentative::syncBlob(record);
    }
};

struct BookmarkWatcher : VQDBookSyncRepresentativeDelegate {
    int changes = 0;
    void bookSyncRepresentativeDidChangeRepresentedBookmark(VQDBookSyncRepresentative&) override { ++changes; }
};

// Devices share one local service; each has its own data root, stores and sync centre.
class VQDSyncStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Port 0 lets the service pick a free port, which then goes into the host override.
        // Sign-in follows the override, because it has to reach this service.
        auto port = service.start(0);
        ASSERT_TRUE(port);
        ASSERT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(*port)));
        ASSERT_TRUE(testsupport::signInToService(service)); // every device is one user's
    }
    void TearDown() override {
        // The observer set by a test refers to that test's locals. If an assertion ends the test
        // early, it is still in place and has to go before the set-downs below can log a line.
        LoggingManager::setObserverForTesting(nullptr);
        leaveDevice();
        VQServerHosts::resetForTesting();
        platform::FileLocations::setDataRootForTesting(env.dataRoot());
    }
    void leaveDevice() {
        // Both stacks go down before the centre is reset, while the data root is still the one
        // they were opened under.
        VQDBook::standardStack()->setDownModel();
        VQDSearchHistory::standardStack()->setDownModel();
        VQDSyncCenter::resetForTesting();
    }
    void useDevice(const std::string& name, bool connected = true) {
        // The old device is left before the root changes, and the listener maker is set before the
        // shared centre is asked for, so that the new centre's listeners work on the new device's
        // stores. With connected false, changes are stored but not queued.
        leaveDevice();
        platform::FileLocations::setDataRootForTesting(env.dataRoot() / name);
        VQDSyncCenter::setListenerMaker(&VQDSyncStoreListener::listenerForDocumentType);
        auto center = VQDSyncCenter::sharedVQDSyncCenter();
        center->bookController().setConnected(connected);
        center->searchHistoryController().setConnected(connected);
    }
    // Runs cycles until nothing is left to push.
    void sync(VQDSyncController& controller) {
        auto syncer = controller.blobSyncer();
        syncer->setConnected(true);
        syncer->setEnabled(true);
        // One cycle may leave items behind, so cycles repeat until the three counts add up to 0,
        // five times at most. The syncer is then switched off, so no cycle starts while a test
        // looks at the stores.
        for (int cycle = 0; cycle < 5; ++cycle) {
            syncer->startSync();
            ASSERT_TRUE(env.runUntil([&] { return syncer->state() == VQDBlobSyncer::Waiting; }));
            if (syncer->addCount() + syncer->deleteCount() + syncer->updateCount() == 0) break;
        }
        syncer->setEnabled(false);
    }
    void waitFor(bool& done) {
        ASSERT_TRUE(env.runUntil([&] { return done; }));
    }
    template <class Record>
    std::vector<std::shared_ptr<Record>> records(const std::shared_ptr<VQDCoreDataStack>& stack) {
        // Setting the model up here lets a test read a store that useDevice() has just set down.
        EXPECT_TRUE(stack->setUpModel());
        std::vector<std::shared_ptr<Record>> found;
        if (auto objects = fetchObjectsForEntityName(*stack->modelMOC(), Record::kEntityName))
            for (const auto& object : *objects) found.push_back(std::dynamic_pointer_cast<Record>(object));
        return found;
    }
    std::vector<std::shared_ptr<VQDBookContent>> bookmarks() { return records<VQDBookContent>(VQDBook::standardStack()); }
    std::vector<std::shared_ptr<VQDQuery>> queries() { return records<VQDQuery>(VQDSearchHistory::standardStack()); }
    // What the server sends of a record: its document, archived.
    template <class Record>
    platform::Data pulledBlob(Record& record) {
        // A failed build is reported here and yields empty data, so the caller goes on without
        // touching an empty optional.
        auto blob = VQDSyncRepresentative::syncBlobForDocument(record.syncDataDocumentRepresentation());
        EXPECT_TRUE(blob);
        return blob.value_or(platform::Data());
    }
    // Both listener steps the blob syncer runs on a pulled change set.
    void pull(VQDSyncListener& listener, VQDSyncChanges& changes) {
        // The order matters: the first step edits the change set, taking out records already
        // stored or adding deletions, and the second applies what it left. Each is waited for,
        // since both finish through a callback.
        bool checked = false;
        listener.modifyChangesForDuplicates(changes, [&] { checked = true; });
        waitFor(checked);
        bool applied = false;
        listener.applyChanges(changes, [&](auto error) {
            EXPECT_FALSE(error);
            applied = true;
        });
        waitFor(applied);
    }

    platform::TestEnvironment env;
    service::VarnelloService service;
};

} // namespace

TEST_F(VQDSyncStoreTest, ABookmarkReachesAnotherDeviceAndReplacesItsLocalBookmarkOfTheItem) {
    useDevice("a");
    bool queued = false;
    auto added = VQDBookSyncRepresentative().addBookmark(track("T1"), [&](auto error) {
        EXPECT_FALSE(error);
        queued = true;
    });
    // The outcome is known as soon as the call returns, while the completion tells that the action
    // has been queued. Syncing before that could find an empty queue.
    ASSERT_EQ(added.value(), VQDBookSyncRepresentative::AddOutcome::Added);
    waitFor(queued);
    EXPECT_EQ(VQDBookSyncRepresentative().addBookmark(track("T1")).value(),
              VQDBookSyncRepresentative::AddOutcome::AlreadyBookmarked);
    // The refused second add must not have raised the counter, so it stands at 1 and not at 2.
    EXPECT_EQ(VQDSyncClientStorage::currentValueFor("num_bookmarks_tr"), "1");
    // Copied as a string before device A is left, because its stack is set down by the next
    // useDevice().
    const auto fromA = *bookmarks().at(0)->syncID();
    sync(VQDSyncCenter::sharedVQDSyncCenter()->bookController());

    // B bookmarked the same item while offline, and another one.
    useDevice("b", false);
    ASSERT_TRUE(VQDBookSyncRepresentative().addBookmark(track("T1")));
    ASSERT_TRUE(VQDBookSyncRepresentative().addBookmark(track("T2")));
    const auto own = bookmarks();
    ASSERT_EQ(own.size(), 2u);
    std::string localT1;
    for (const auto& bookmark : own)
        if (bookmark->itemID() == "T1") localT1 = *bookmark->syncID();
    // Blob files are found by sync ID. The path is worked out now, because the record of the local
    // T1 will be gone after the pull.
    const auto localFile = blobFileURL(*VQDBook::standardStack()->modelPSC(), localT1);
    ASSERT_TRUE(localFile && std::filesystem::exists(*localFile));
    // Screens showing T1 and T2 follow their items' bookmarks.
    BookmarkWatcher watchingT1, watchingT2;
    VQDBookSyncRepresentative followingT1, followingT2;
    followingT1.setDelegate(&watchingT1);
    followingT1.setRepresentedBookmarkItemID("T1");
    followingT2.setDelegate(&watchingT2);
    followingT2.setRepresentedBookmarkItemID("T2");
    EXPECT_TRUE(followingT1.representedBookmarkExists());
    // The two bookmarks were stored while B was not connected, so the first cycles have to merge
    // them with the one that A pushed.
    VQDSyncCenter::sharedVQDSyncCenter()->bookController().setConnected(true);
    sync(VQDSyncCenter::sharedVQDSyncCenter()->bookController());
    // Changes are told to followers through the run loop, so it is drained before the watchers'
    // counts are read. The same goes for the removal and the new add below.
    ASSERT_TRUE(env.drain());
    EXPECT_GE(watchingT1.changes, 1) << "the pulled bookmark replaced the local one";
    EXPECT_EQ(watchingT2.changes, 0) << "T2 was only marked as sent";
    EXPECT_TRUE(followingT1.representedBookmarkExists());

    // Removing T2 is told to T2's follower only; an unfollowed item is told nothing.
    watchingT1.changes = 0;
    // Without an item ID the representative follows nothing, so the removal below must leave its
    // watcher at 0.
    followingT1.setRepresentedBookmarkItemID(std::nullopt);
    ASSERT_TRUE(VQDBookSyncRepresentative().removeBookmarkForItemID("T2"));
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(watchingT2.changes, 1);
    EXPECT_EQ(watchingT1.changes, 0);
    EXPECT_FALSE(followingT2.representedBookmarkExists());
    ASSERT_TRUE(VQDBookSyncRepresentative().addBookmark(track("T2")));
    ASSERT_TRUE(env.drain());
    // One change for the removal and one for the new add; the count was not set back in between.
    EXPECT_EQ(watchingT2.changes, 2);

    auto after = bookmarks();
    ASSERT_EQ(after.size(), 2u);
    for (const auto& bookmark : after) {
        if (bookmark->itemID() != "T1") continue;
        // The kept T1 carries device A's sync ID, which shows that the pulled record took the
        // place of the local one and was not merged into it.
        EXPECT_EQ(bookmark->syncID(), fromA);
        EXPECT_TRUE(bookmark->syncOnServerValue());
        EXPECT_TRUE(bookmark->blobItem());
    }
    EXPECT_FALSE(std::filesystem::exists(*localFile));
}

TEST_F(VQDSyncStoreTest, RemovalsQueueDeletionsAndKeepTheCounterAtZero) {
    useDevice("a", false); // stored, never queued
    ASSERT_TRUE(VQDBookSyncRepresentative().addBookmark(track("T1")));
    VQDSyncCenter::sharedVQDSyncCenter()->bookController().setConnected(true);
    // The counter is forced to 0 while one bookmark is stored, so removing that bookmark would
    // bring it to -1. The value must stay "0" and the event must be logged exactly once.
    VQDSyncClientStorage::updateWithKeyValuePairs({{"num_bookmarks_tr", "0"}});
    std::mutex logMutex; // lines may come from any thread
    std::vector<std::string> logged;
    LoggingManager::setObserverForTesting([&](const std::string& line) {
        std::lock_guard lock(logMutex);
        // Other log lines are let through unrecorded, so the comparison below sees only those
        // about the counter.
        if (line.find("below 0") != std::string::npos) logged.push_back(line);
    });
    bool done = false;
    auto removed = VQDBookSyncRepresentative().removeAllBookmarks([&](auto error) {
        EXPECT_FALSE(error);
        done = true;
    });
    EXPECT_EQ(removed.value(), 1u);
    waitFor(done);
    // The observer refers to the locals of this test, so it is taken away before they are read
    // without the lock.
    LoggingManager::setObserverForTesting(nullptr);
    EXPECT_EQ(VQDSyncClientStorage::currentValueFor("num_bookmarks_tr"), "0");
    EXPECT_EQ(logged, std::vector<std::string>{"numTrackBookmarks value went below 0 for some reason! Resetting it to 0."});
    EXPECT_TRUE(bookmarks().empty());
    auto pusher = VQDSyncCenter::sharedVQDSyncCenter()->bookController().blobSyncer()->pusher();
    pusher->invalidateActionCounts();
    EXPECT_EQ(pusher->addActionCount(), 0u);
    // The bookmark was stored while not connected and so never queued as an add. Removing it while
    // connected still queues a deletion.
    EXPECT_EQ(pusher->deleteActionCount(), 1u);
}

TEST_F(VQDSyncStoreTest, ARecognitionStoredOnOneDeviceIsListedOnAnotherAndAnnouncesItsTrack) {
    useDevice("a");
    auto query = PeravoQuery::initWithDate(platform::Date::now());
    query->setFormat3QueryType(VQDQueryTypeOMR);
    auto results = PeravoItemList::initWithTypeSearchTokenSearchId(PeravoDataTypeTrack, "token", "search-1");
    results->setArray({track("T9")});
    query->writeResults(results, query->when());
    bool queued = false;
    auto syncID = VQDSearchHistorySyncRepresentative().addSearchQuery(*query, [&](auto) { queued = true; });
    ASSERT_TRUE(syncID);
    waitFor(queued);
    EXPECT_FALSE(VQDSyncClientStorage::currentValueFor("last_search").empty());
    sync(VQDSyncCenter::sharedVQDSyncCenter()->searchHistoryController());

    useDevice("b");
    std::vector<std::string> announced;
    // The observer stands before the sync, because the announcement is made while the pulled
    // changes are applied.
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        kTracksAddedAfterSynchingNotification, nullptr, [&](const platform::Notification& note) {
            for (const auto& id : note.userInfo.at(kTracksAddedAfterSynchingKey).array())
                announced.push_back(id.stringValue().value_or(""));
        });
    sync(VQDSyncCenter::sharedVQDSyncCenter()->searchHistoryController());
    platform::NotificationCenter::defaultCenter().removeObserver(token);

    auto listed = VQDSearchHistoryRecords::allQueries();
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 1u);
    // The record keeps the sync ID it got on device A, which is how the later removal there finds
    // it on B.
    EXPECT_EQ(listed->front()->syncID(), *syncID);
    // The announcement carries the track's ID from the search results, not the sync ID of the
    // search.
    EXPECT_EQ(announced, std::vector<std::string>{"T9"});

    // A pulled deletion takes the record and its blob file along.
    useDevice("a");
    bool removed = false;
    ASSERT_TRUE(VQDSearchHistorySyncRepresentative().removeSearchWithSyncID(*syncID, [&](auto) { removed = true; }));
    waitFor(removed);
    sync(VQDSyncCenter::sharedVQDSyncCenter()->searchHistoryController());
    useDevice("b");
    // The path comes from the store's coordinator, which exists only once the model is set up;
    // useDevice() has just set it down. The stack is opened inside the lambda for that reason.
    const auto file = blobFileURL(
        *[] {
            auto stack = VQDSearchHistory::standardStack();
            (void)stack->setUpModel();
            return stack->modelPSC();
        }(),
        *syncID);
    // The file must still be there before the sync, otherwise its absence afterwards would say
    // nothing about the pulled deletion.
    ASSERT_TRUE(file && std::filesystem::exists(*file));
    sync(VQDSyncCenter::sharedVQDSyncCenter()->searchHistoryController());
    EXPECT_TRUE(VQDSearchHistoryRecords::allQueries()->empty());
    EXPECT_FALSE(std::filesystem::exists(*file));
}

TEST_F(VQDSyncStoreTest, OnlyRecognitionsSetTheLastSearchAndOnlySyncableSearchesAreQueued) {
    useDevice("a");
    auto pending = PeravoQuery::initWithDate(platform::Date::fromTimeIntervalSince1970(1600000000));
    pending->setFormat3QueryType(VQDQueryTypePending);
    pending->writeAudioData(platform::Data(32, 1));
    bool queued = false;
    auto pendingID = VQDSearchHistorySyncRepresentative().addSearchQuery(*pending, [&](auto) { queued = true; });
    ASSERT_TRUE(pendingID);
    waitFor(queued);
    // A pending search is stored and gets a sync ID, but it is no recognition and leaves the value
    // empty.
    EXPECT_EQ(VQDSyncClientStorage::currentValueFor("last_search"), "");

    // The value is the search's own date, not the time it was stored.
    auto found = PeravoQuery::initWithDate(platform::Date::fromTimeIntervalSince1970(1700000000.5));
    found->setFormat3QueryType(VQDQueryTypeOMR);
    auto results = PeravoItemList::initWithTypeSearchTokenSearchId(PeravoDataTypeTrack, "token", "S-2");
    results->setArray({track("T2")});
    found->writeResults(results, found->when());
    queued = false;
    ASSERT_TRUE(VQDSearchHistorySyncRepresentative().addSearchQuery(*found, [&](auto) { queued = true; }));
    waitFor(queued);
    // The date is written in seconds with six decimals, so 1700000000.5 becomes
    // "1700000000.500000".
    EXPECT_EQ(VQDSyncClientStorage::currentValueFor("last_search"), "1700000000.500000");

    auto pusher = VQDSyncCenter::sharedVQDSyncCenter()->searchHistoryController().blobSyncer()->pusher();
    pusher->invalidateActionCounts();
    // Two searches are stored but one add is queued: the pending one is left out.
    EXPECT_EQ(pusher->addActionCount(), 1u);
    bool removed = false;
    // The removal takes one record out of the store, yet queues nothing, because the server was
    // never to hear of a pending search. Removing the recognition further down does queue a
    // deletion.
    ASSERT_EQ(VQDSearchHistorySyncRepresentative().removeSearchWithSyncID(*pendingID, [&](auto) { removed = true; }).value(), 1u);
    waitFor(removed);
    pusher->invalidateActionCounts();
    EXPECT_EQ(pusher->deleteActionCount(), 0u);
    removed = false;
    ASSERT_EQ(VQDSearchHistorySyncRepresentative().removeAllSearches([&](auto) { removed = true; }).value(), 1u);
    waitFor(removed);
    pusher->invalidateActionCounts();
    EXPECT_EQ(pusher->deleteActionCount(), 1u);
}

TEST_F(VQDSyncStoreTest, AListenerOpensItsStoreOnceAndSetsDownOnlyTheStackItOpened) {
    // Each channel is paired with the function that gives its stack, so one loop body covers both
    // listeners.
    struct Channel {
        unsigned long type;
        std::shared_ptr<VQDCoreDataStack> (*stack)();
    };
    for (const auto& channel : {Channel{VQDSyncChannel::Searches, &VQDSearchHistory::standardStack},
                                Channel{VQDSyncChannel::Bookmarks, &VQDBook::standardStack}}) {
        SCOPED_TRACE(channel.type);
        useDevice("a", false);
        // Made after useDevice(), whose own set-downs would otherwise be counted.
        PostCounter setDowns(kVQDCoreDataStackDidSetDown);
        auto listener = VQDSyncStoreListener::listenerForDocumentType(channel.type);
        listener->setEnabled(false);
        EXPECT_EQ(setDowns.posts, 0) << "never switched on";
        listener->setEnabled(true);
        EXPECT_TRUE(channel.stack()->isModelSetUp());
        channel.stack()->setDownModel(); // by another holder
        // The listener already counts as switched on, so this call has nothing to do and must
        // leave the stack down.
        listener->setEnabled(true);
        EXPECT_FALSE(channel.stack()->isModelSetUp()) << "a second switch-on opened the store again";
        // The store opened again by someone else is not the listener's to set down.
        ASSERT_TRUE(channel.stack()->setUpModel());
        // The set-down by the other holder was counted, so the count starts again before the
        // listener is switched off.
        setDowns.posts = 0;
        listener->setEnabled(false);
        EXPECT_EQ(setDowns.posts, 0);
        EXPECT_TRUE(channel.stack()->isModelSetUp());
    }
}

TEST_F(VQDSyncStoreTest, MarkingAndResettingTouchOnlyWhatTheServerHolds) {
    useDevice("a", false);
    ASSERT_TRUE(VQDBookSyncRepresentative().addBookmark(track("T1")));
    const auto id = *bookmarks().at(0)->syncID();
    // The path is taken while the record exists; after the second reset there is no bookmark left
    // to ask for its ID.
    const auto file = *blobFileURL(*VQDBook::standardStack()->modelPSC(), id);
    auto listener = VQDSyncStoreListener::listenerForDocumentType(VQDSyncChannel::Bookmarks);
    auto reset = [&] {
        bool done = false;
        listener->resetDatabaseWithCompletion([&](auto error) {
            EXPECT_FALSE(error);
            done = true;
        });
        waitFor(done);
    };
    reset(); // nothing is on the server: nothing goes, and it still completes
    ASSERT_EQ(bookmarks().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(file));

    struct Case {
        std::set<std::string> sent;
        int saves;
    };
    // An empty set and an unknown ID change nothing and must not save. The known ID saves once;
    // given again it is already marked, so there is no second save.
    for (const auto& [sent, saves] : std::vector<Case>{{{}, 0}, {{"unknown"}, 0}, {{id}, 1}, {{id}, 0}}) {
        SCOPED_TRACE(sent.empty() ? "none" : *sent.begin());
        // Bound to this store's context, so saves elsewhere are not counted. It is made anew in
        // each round and starts at 0.
        PostCounter saved(platform::NSManagedObjectContextDidSaveNotification, VQDBook::standardStack()->modelMOC().get());
        listener->markItemsSent(sent);
        EXPECT_EQ(saved.posts, saves);
    }
    EXPECT_TRUE(bookmarks().at(0)->syncOnServerValue());
    // The bookmark is now marked as held by the server, so the same call that spared it above
    // removes both record and file.
    reset();
    EXPECT_TRUE(bookmarks().empty());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(VQDSyncStoreTest, TheWholeStoreIsQueuedOddEndingsFirstAndOnlyWhenConnected) {
    useDevice("a", false);
    auto& controller = VQDSyncCenter::sharedVQDSyncCenter()->bookController();
    auto pusher = controller.blobSyncer()->pusher();
    auto wholeStore = [&](BlobOrderRepresentative& representative) {
        int completions = 0;
        representative.addCurrentModelAsAddActions([&](auto error) {
            EXPECT_FALSE(error);
            ++completions;
        });
        // Draining runs what is still pending, so a completion that came twice would show in the
        // count.
        ASSERT_TRUE(env.drain());
        EXPECT_EQ(completions, 1);
    };
    controller.setConnected(true);
    // With an empty store the call has no blob to build, but its completion must run all the same.
    BlobOrderRepresentative empty;
    wholeStore(empty);
    EXPECT_TRUE(empty.built.empty());

    // Stored while not connected: the completion hears no error and nothing is queued.
    controller.setConnected(false);
    for (const auto& [item, syncID] : std::vector<std::pair<std::string, std::string>>{
             {"T1", "S-0002"}, {"T2", "S-000A"}, {"T3", "S-0007"}, {"T4", "S-000z"}, {"T5", "S-0001"}}) {
        bool queued = false;
        ASSERT_TRUE(VQDBookSyncRepresentative().addBookmark(track(item, syncID), [&](auto error) {
            EXPECT_FALSE(error);
            queued = true;
        }));
        waitFor(queued);
    }
    BlobOrderRepresentative offline;
    wholeStore(offline);
    // Not connected, the call ends before it builds any blob, although five bookmarks are stored.
    EXPECT_TRUE(offline.built.empty());
    pusher->invalidateActionCounts();
    EXPECT_EQ(pusher->addActionCount(), 0u);

    controller.setConnected(true);
    BlobOrderRepresentative online;
    wholeStore(online);
    ASSERT_EQ(online.built.size(), 5u);
    // The first two blobs and the last three are compared as sets, because the order within a pass
    // is left open.
    const std::set<std::string> firstPass(online.built.begin(), online.built.begin() + 2);
    const std::set<std::string> secondPass(online.built.begin() + 2, online.built.end());
    // Odd means a decimal digit 1, 3, 5, 7 or 9 at the end. S-000A belongs to the second pass
    // although the character code of A, 65, is odd: a letter goes with the even digits.
    EXPECT_EQ(firstPass, (std::set<std::string>{"S-0001", "S-0007"}));
    EXPECT_EQ(secondPass, (std::set<std::string>{"S-0002", "S-000A", "S-000z"}));
    pusher->invalidateActionCounts();
    EXPECT_EQ(pusher->addActionCount(), 5u);
}

TEST_F(VQDSyncStoreTest, APulledSearchAlreadyStoredIsOnlyMarkedAndLeavesTheChanges) {
    useDevice("a", false);
    auto stored = VQDSearchHistorySyncRepresentative().addSearchQuery(*recognition("T9"));
    ASSERT_TRUE(stored);
    // One blob serves both additions of the change set below, so they differ in their sync IDs
    // alone and the known one can be told only by its ID.
    const auto blob = pulledBlob(*queries().at(0));
    // The record must start unmarked, or the mark found at the end would prove nothing.
    ASSERT_FALSE(queries().at(0)->syncOnServerValue());

    std::vector<std::string> announced;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        kTracksAddedAfterSynchingNotification, nullptr, [&](const platform::Notification& note) {
            for (const auto& id : note.userInfo.at(kTracksAddedAfterSynchingKey).array())
                announced.push_back(id.stringValue().value_or(""));
        });
    VQDSyncChanges changes;
    changes.addSyncIDs = {"S-NEW", *stored};
    changes.addBlobs = {blob, blob};
    auto listener = VQDSyncStoreListener::listenerForDocumentType(VQDSyncChannel::Searches);
    pull(*listener, changes);
    platform::NotificationCenter::defaultCenter().removeObserver(token);

    // The search that was already stored leaves the caller's list together with its blob, so the
    // two lists keep the same length.
    EXPECT_EQ(changes.addSyncIDs, std::vector<std::string>{"S-NEW"});
    EXPECT_EQ(changes.addBlobs.size(), 1u);
    EXPECT_EQ(announced, std::vector<std::string>{"T9"}) << "only the new search is announced";
    const auto after = queries();
    ASSERT_EQ(after.size(), 2u);
    for (const auto& query : after) EXPECT_TRUE(query->syncOnServerValue()) << *query->syncID();
}

TEST_F(VQDSyncStoreTest, TwoPulledBookmarksOfOneItemWithNoneLocalAreBothKept) {
    useDevice("elsewhere", false);
    ASSERT_TRUE(VQDBookSyncRepresentative().addBookmark(track("T5")));
    const auto blob = pulledBlob(*bookmarks().at(0));

    useDevice("a", false);
    ASSERT_TRUE(VQDBookSyncRepresentative().addBookmark(track("T6"))); // another item
    VQDSyncChanges changes;
    // Both additions carry the same T5 bookmark. There is no local T5 to give way, and the pulled
    // ones are not weighed against each other, so no deletion is added.
    changes.addSyncIDs = {"S-0001", "S-0002"};
    changes.addBlobs = {blob, blob};
    auto listener = VQDSyncStoreListener::listenerForDocumentType(VQDSyncChannel::Bookmarks);
    pull(*listener, changes);

    EXPECT_TRUE(changes.deleteSyncIDs.empty());
    std::multiset<std::string> items;
    for (const auto& bookmark : bookmarks()) {
        items.insert(bookmark->itemID().value_or(""));
        // T6 is left out of this check: it was stored while not connected and the server has not
        // heard of it.
        if (bookmark->itemID() == "T5") {
            EXPECT_TRUE(bookmark->syncOnServerValue());
        }
    }
    // A multiset, because the two T5 bookmarks would fall together in a plain set.
    EXPECT_EQ(items, (std::multiset<std::string>{"T5", "T5", "T6"}));
}

TEST_F(VQDSyncStoreTest, AStoredTextSearchKeepsItsTermAndAnUnansweredSearchItsRecording) {
    useDevice("a", false);
    auto text = recognition("T3", platform::Date::fromTimeIntervalSince1970(1600000001));
    // The query still holds a track result from recognition(); retyped as a text search, it must
    // be stored with its search term and not with that track.
    text->setFormat3QueryType(VQDQueryTypeText);
    auto pending = PeravoQuery::initWithDate(platform::Date::fromTimeIntervalSince1970(1600000002));
    pending->setFormat3QueryType(VQDQueryTypePending);
    pending->writeAudioData(platform::Data(32, 7));
    const auto textID = VQDSearchHistorySyncRepresentative().addSearchQuery(*text);
    const auto pendingID = VQDSearchHistorySyncRepresentative().addSearchQuery(*pending);
    ASSERT_TRUE(textID && pendingID);
    for (const auto& record : queries()) {
        auto blob = record->blobItem();
        if (record->syncID() == *textID) { // a list of type 8 holding the one term
            // get_if gives null when the variant holds another kind, so the assertion checks first
            // the kind and then the list itself.
            auto* list = std::get_if<std::shared_ptr<PeravoItemList>>(&blob);
            ASSERT_TRUE(list && *list);
            EXPECT_EQ((*list)->contentType(), 8u);
            ASSERT_EQ((*list)->count(), 1u);
            EXPECT_TRUE(std::dynamic_pointer_cast<PeravoSearchTerm>((*list)->array().front()));
        } else {
            auto* recording = std::get_if<platform::Data>(&blob);
            ASSERT_TRUE(recording);
            // The recording has to come back byte for byte, here 32 bytes of value 7.
            EXPECT_EQ(*recording, platform::Data(32, 7));
        }
    }
}

TEST_F(VQDSyncStoreTest, OnlyPulledRecognitionsAreAnnouncedAndDeletionsFollowInsertions) {
    useDevice("elsewhere", false);
    ASSERT_TRUE(VQDSearchHistorySyncRepresentative().addSearchQuery(*recognition("T9")));
    std::map<std::string, platform::Data> blobs{{"recognition", pulledBlob(*queries().at(0))}};
    {
        auto moc = VQDSearchHistory::standardStack()->modelMOC();
        // The text search is put straight into the context, because it only serves to make a blob
        // for the table below; its own store is left with the next useDevice().
        auto text = VQDQuery::insertInManagedObjectContext(*moc);
        text->setQueryTypeValue(VQDQueryTypeText);
        text->setQueryPerformedDate(platform::Date::fromTimeIntervalSince1970(1600000000));
        text->setQuerySearchToken(std::string("token"));
        auto terms = PeravoItemList::initWithTypeSearchTokenSearchId(PeravoDataTypeSearchTerm, "token", std::nullopt);
        terms->setArray({PeravoSearchTerm::initWithText(std::string("night"), {"One"})});
        ASSERT_TRUE(text->setBlobItem(std::static_pointer_cast<platform::Archivable>(terms), false));
        blobs["text"] = pulledBlob(*text);
    }

    useDevice("a", false);
    // The model is set up first, because the save counter in the loop needs the store's context.
    ASSERT_TRUE(VQDSearchHistory::standardStack()->setUpModel());
    auto listener = VQDSyncStoreListener::listenerForDocumentType(VQDSyncChannel::Searches);
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> adds; // sync ID, kind
        std::vector<std::string> deletes;
        // Unset where the number of saves is left open, as for a record that is added and deleted
        // in one change set.
        std::optional<int> saves;
        std::vector<std::string> announced;
        std::set<std::string> stored;
    };
    // The cases run on one store, so the last row still expects P-1 and P-2. Its own P-4 is
    // inserted first and deleted after, and so is neither stored nor announced; deleting first
    // would leave it behind. In row two only the recognition is announced.
    for (const auto& c : std::vector<Case>{
             {"only unknown deletions", {}, {"S-unknown"}, 0, {}, {}},
             {"a recognition and a text search", {{"P-1", "recognition"}, {"P-2", "text"}}, {}, 1, {"T9"}, {"P-1", "P-2"}},
             {"added and deleted at once", {{"P-4", "recognition"}}, {"P-4"}, std::nullopt, {}, {"P-1", "P-2"}},
         }) {
        SCOPED_TRACE(c.name);
        VQDSyncChanges changes;
        for (const auto& [id, kind] : c.adds) {
            changes.addSyncIDs.push_back(id);
            changes.addBlobs.push_back(blobs.at(kind));
        }
        changes.deleteSyncIDs = c.deletes;
        std::vector<std::string> announced;
        auto token = platform::NotificationCenter::defaultCenter().addObserver(
            kTracksAddedAfterSynchingNotification, nullptr, [&](const platform::Notification& note) {
                for (const auto& id : note.userInfo.at(kTracksAddedAfterSynchingKey).array())
                    announced.push_back(id.stringValue().value_or(""));
            });
        PostCounter saved(platform::NSManagedObjectContextDidSaveNotification,
                          VQDSearchHistory::standardStack()->modelMOC().get());
        pull(*listener, changes);
        platform::NotificationCenter::defaultCenter().removeObserver(token);
        if (c.saves) {
            EXPECT_EQ(saved.posts, *c.saves);
        }
        EXPECT_EQ(announced, c.announced);
        std::set<std::string> stored;
        for (const auto& query : queries()) stored.insert(query->syncID().value_or(""));
        EXPECT_EQ(stored, c.stored);
    }
    // The insertion of P-4 may have written a blob file, and the deletion after it must leave
    // none.
    const auto file = blobFileURL(*VQDSearchHistory::standardStack()->modelPSC(), std::string("P-4"));
    EXPECT_TRUE(file && !std::filesystem::exists(*file));
}

TEST_F(VQDSyncStoreTest, LocalBookmarksGiveWayToPulledOnesOfTheirItemsWithDeletionsAscending) {
    useDevice("elsewhere", false);
    std::map<std::string, platform::Data> blobs;
    for (const char* item : {"T6", "T7"}) ASSERT_TRUE(VQDBookSyncRepresentative().addBookmark(track(item)));
    // The blobs are kept by item ID, so that each can be sent under a sync ID other than the one
    // it was made with.
    for (const auto& bookmark : bookmarks()) blobs[bookmark->itemID().value_or("")] = pulledBlob(*bookmark);

    useDevice("a", false);
    ASSERT_TRUE(VQDBookSyncRepresentative().addBookmark(track("T6", "S-0009")));
    ASSERT_TRUE(VQDBookSyncRepresentative().addBookmark(track("T7", "S-0003")));
    const auto localFile = *blobFileURL(*VQDBook::standardStack()->modelPSC(), std::string("S-0009"));
    ASSERT_TRUE(std::filesystem::exists(localFile));
    VQDSyncChanges changes;
    // T7 comes as S-0200 and T6 as S-0100, crosswise to the local IDs, so only a match by item can
    // pair them.
    changes.addSyncIDs = {"S-0200", "S-0100"};
    changes.addBlobs = {blobs.at("T7"), blobs.at("T6")};
    changes.deleteSyncIDs = {"S-0005"};
    pull(*VQDSyncStoreListener::listenerForDocumentType(VQDSyncChannel::Bookmarks), changes);

    // S-0005 came from the server; the local S-0003 and S-0009 were added for T7 and T6. The list
    // must be sorted as a whole, since appending would leave S-0005 in front.
    EXPECT_EQ(changes.deleteSyncIDs, (std::vector<std::string>{"S-0003", "S-0005", "S-0009"}));
    std::map<std::string, std::string> items;
    for (const auto& bookmark : bookmarks()) {
        items[*bookmark->syncID()] = bookmark->itemID().value_or("");
        EXPECT_TRUE(bookmark->syncOnServerValue());
    }
    EXPECT_EQ(items, (std::map<std::string, std::string>{{"S-0100", "T6"}, {"S-0200", "T7"}}));
    EXPECT_FALSE(std::filesystem::exists(localFile));
}

TEST_F(VQDSyncStoreTest, AStationIsBookmarkedWithItsOwnTypeAndCountedNowhere) {
    useDevice("a", false);
    auto counters = [] {
        std::vector<std::string> values;
        for (const char* key : {"num_bookmarks_tr", "num_bookmarks_ar", "num_bookmarks_al"})
            values.push_back(VQDSyncClientStorage::currentValueFor(key));
        return values;
    };
    // The three values differ and are above 0, so a change in any of them shows, and a decrease
    // cannot be hidden by the floor at 0.
    VQDSyncClientStorage::updateWithKeyValuePairs(
        {{"num_bookmarks_tr", "3"}, {"num_bookmarks_ar", "2"}, {"num_bookmarks_al", "1"}});
    const auto before = counters();
    ASSERT_EQ(VQDBookSyncRepresentative().addBookmark(PeravoWebSite::initWithStationID("R1")).value(),
              VQDBookSyncRepresentative::AddOutcome::Added);
    ASSERT_EQ(bookmarks().size(), 1u);
    EXPECT_EQ(bookmarks().at(0)->itemTypeValue(), 18);
    EXPECT_EQ(counters(), before);
    // The item ID is read from the stored record, so the removal uses the form in which the
    // station was saved.
    ASSERT_EQ(VQDBookSyncRepresentative().removeBookmarkForItemID(*bookmarks().at(0)->itemID()).value(), 1u);
    EXPECT_TRUE(bookmarks().empty());
    EXPECT_EQ(counters(), before);
}

// A caller waiting on the completion hears from every way out of the add: already bookmarked
// and not bookmarkable are no errors.
TEST_F(VQDSyncStoreTest, EveryAddOfABookmarkRunsItsCompletion) {
    useDevice("a", false);
    ASSERT_TRUE(VQDBookSyncRepresentative().addBookmark(track("T1")));
    struct Case {
        const char* name;
        std::shared_ptr<PeravoItem> item;
        VQDBookSyncRepresentative::AddOutcome outcome;
    };
    // The last three rows store nothing, yet they return an outcome and not an error. A null item
    // and a track without an ID are both "not bookmarkable".
    const Case cases[] = {{"added", track("T2"), VQDBookSyncRepresentative::AddOutcome::Added},
                          {"already bookmarked", track("T1"), VQDBookSyncRepresentative::AddOutcome::AlreadyBookmarked},
                          {"no item ID", PeravoTrack::initWithAttributes({}, std::nullopt, nullptr),
                           VQDBookSyncRepresentative::AddOutcome::NotBookmarkable},
                          {"no item", nullptr, VQDBookSyncRepresentative::AddOutcome::NotBookmarkable}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int completions = 0;
        auto added = VQDBookSyncRepresentative().addBookmark(c.item, [&](auto error) {
            EXPECT_FALSE(error);
            ++completions;
        });
        ASSERT_TRUE(added);
        EXPECT_EQ(*added, c.outcome);
        ASSERT_TRUE(env.runUntil([&] { return completions == 1; }));
        // The loop above stops at the first completion; draining afterwards gives a second one the
        // chance to show.
        ASSERT_TRUE(env.drain());
        EXPECT_EQ(completions, 1);
    }
}

// Once the server's copy is in doubt, nothing counts as held there: a sign-out's reset keeps
// every record, and each comes back as an addition to push again.
TEST_F(VQDSyncStoreTest, ForgettingTheServersCopiesKeepsEveryRecordForTheNextPush) {
    useDevice("a", false);
    ASSERT_TRUE(VQDBookSyncRepresentative().addBookmark(track("T1")));
    const auto id = *bookmarks().at(0)->syncID();
    auto listener = VQDSyncStoreListener::listenerForDocumentType(VQDSyncChannel::Bookmarks);
    // The bookmark was stored while not connected, so the mark is set by hand as a successful push
    // would do.
    listener->markItemsSent({id});
    ASSERT_TRUE(bookmarks().at(0)->syncOnServerValue());

    // The returned change set lists the records that lost their mark, with blobs equal to those a
    // push would build, and the marks in the store are cleared by the same call.
    const auto again = listener->forgetServerCopies();
    EXPECT_EQ(again.addSyncIDs, std::vector<std::string>{id});
    ASSERT_EQ(again.addBlobs.size(), 1u);
    EXPECT_EQ(again.addBlobs[0], pulledBlob(*bookmarks().at(0)));
    EXPECT_FALSE(bookmarks().at(0)->syncOnServerValue());
    bool done = false;
    // A reset removes what is marked as held by the server. With the mark gone the record
    // survives, whereas forgetting after the reset would come too late.
    listener->resetDatabaseWithCompletion([&](auto error) {
        EXPECT_FALSE(error);
        done = true;
    });
    waitFor(done);
    EXPECT_EQ(bookmarks().size(), 1u);
}

/*
 * Takes a VQDCoreDataStack through its life on disk: set-up, set-down, set-up again over the same
 * files, a store that will not open, and a damaged store that is set aside. The fixture gives each
 * stack test its own TestEnvironment and records the will and did set-down notifications in one
 * list, so a test can check both that they came and in which order. The checks look at the stack
 * object and at the files under model3() side by side. Set-down also takes the sync center's
 * semaphore, so the later tests cover that hand-over and the center's own pause count.
 */
#include "Classes/Model/VQDCoreDataStack.h"
#include "Classes/Model/NSPersistentStoreCoordinator+VQ.h"
#include "Classes/Model/VQDBook.h"
#include "Classes/Model/VQDFormat3Model.h"
#include "Classes/Model/VQDQuery.h"
#include "Classes/Model/VQDSearchHistory.h"
#include "Classes/sync/VQDSyncCenter.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <thread>

namespace fs = std::filesystem;

namespace {

class VQDCoreDataStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No sender is named for either observer, so the list hears whichever stack a test builds,
        // including helper stacks; a test that sets down a helper first has to clear the list.
        observers.emplace_back(center(), center().addObserver(kVQDCoreDataStackWillSetDown, nullptr,
                                                              [this](const auto&) { events.push_back("will"); }));
        observers.emplace_back(center(), center().addObserver(kVQDCoreDataStackDidSetDown, nullptr,
                                                              [this](const auto&) { events.push_back("did"); }));
    }
    static platform::NotificationCenter& center() { return platform::NotificationCenter::defaultCenter(); }
    fs::path model3() const { return env.dataRoot() / "Library" / "model" / "3"; }

    platform::TestEnvironment env;
    std::vector<std::string> events;
    // Declared last and so destroyed first: the callbacks push into events, which must still exist
    // while they are registered.
    std::vector<platform::ScopedObserver> observers;
};

} // namespace

TEST_F(VQDCoreDataStackTest, StandardStackLivesInTheModelFolderAndIsReplacedAfterSetDown) {
    // Getting the stack and setting it up are separate steps. Repeated calls give the same object,
    // and nothing is open until setUpModel().
    auto stack = VQDSearchHistory::standardStack();
    EXPECT_EQ(stack, VQDSearchHistory::standardStack());
    EXPECT_FALSE(stack->isModelSetUp());
    ASSERT_TRUE(stack->setUpModel());
    EXPECT_TRUE(fs::is_directory(model3() / "blobs"));
    EXPECT_EQ(VQDSearchHistory::standardModelStoreURLs(), std::vector<fs::path>{model3() / "SearchHistoryModel.SQLStore"});
    // These two locals are kept for the whole test. While they hold the old objects no new one can
    // take the same address, so the pointer comparisons further down are meaningful.
    auto coordinator = stack->modelPSC();
    auto context = stack->modelMOC();
    ASSERT_EQ(coordinator->persistentStores().size(), 1u);
    EXPECT_EQ(coordinator->persistentStores().front()->URL(), model3() / "SearchHistoryModel.SQLStore");
    EXPECT_EQ(context->concurrencyType(), platform::ManagedObjectContext::ConcurrencyType::MainQueue);
    EXPECT_EQ(blobFolderURL(*coordinator), model3() / "blobs");

    // A second set-up changes nothing.
    ASSERT_TRUE(stack->setUpModel());
    EXPECT_EQ(stack->modelPSC(), coordinator);
    EXPECT_EQ(stack->modelMOC(), context);

    auto history = VQDSearchHistory::insertInManagedObjectContext(*context);
    ASSERT_TRUE(history);
    ASSERT_TRUE(context->save());
    EXPECT_TRUE(fs::exists(model3() / "SearchHistoryModel.SQLStore-journal")); // truncated, not deleted

    stack->setDownModel();
    EXPECT_EQ(events, (std::vector<std::string>{"will", "did"}));
    EXPECT_FALSE(stack->isModelSetUp());
    EXPECT_EQ(stack->modelMOC(), nullptr);
    // Set-down also ends the stack's time as the standard one: the next caller gets a new object,
    // while this test still holds the old one.
    EXPECT_NE(VQDSearchHistory::standardStack(), stack);

    // The same object can still be set up again, over the same files.
    ASSERT_TRUE(stack->setUpModel());
    EXPECT_NE(stack->modelPSC(), coordinator);
    auto again = stack->modelMOC()->executeFetchRequest(platform::FetchRequest(VQDSearchHistory::kEntityName));
    ASSERT_TRUE(again);
    // The single row is the history saved before the set-down, so it was read back from the file
    // through a new coordinator and context.
    EXPECT_EQ(again->size(), 1u);
    stack->setDownModel();
}

TEST_F(VQDCoreDataStackTest, SetDownOfANeverSetUpStackPostsNothingAndAHolderLettingGoDoesNotEndItEarly) {
    auto stack = VQDBook::standardStack();
    // Set-down is allowed on a stack that was never set up, and it must stay silent, since
    // listeners would otherwise react to the end of something that never began.
    stack->setDownModel();
    EXPECT_TRUE(events.empty());

    ASSERT_TRUE(stack->setUpModel());
    // A weak pointer can watch the object without keeping it alive, which is what the last check
    // of this test depends on.
    std::weak_ptr<VQDCoreDataStack> watched = stack;
    // Drops this test's own strong reference in the middle of the set-down, while the will
    // notification is being delivered. Naming the stack as sender limits the callback to this one
    // object.
    platform::ScopedObserver dropper(
        center(), center().addObserver(kVQDCoreDataStackWillSetDown, stack.get(), [&](const auto&) { stack.reset(); }));
    // The temporary from lock() lives until the end of the statement, so the object outlasts the
    // reset in the observer and still posts did. After the statement no strong reference is left,
    // which also shows that the standard slot has let go.
    watched.lock()->setDownModel();
    EXPECT_EQ(events, (std::vector<std::string>{"will", "did"}));
    EXPECT_TRUE(watched.expired());
}

TEST_F(VQDCoreDataStackTest, AnIncompatibleStoreLeavesItHalfSetUpUntilItsFilesAreDeleted) {
    // A store written by another model under the history's file name.
    VQDFormat3Model::ensureModel3Exists();
    VQDBook::standardModelMOMFilename(); // the model registers with its class
    // Book model, history file name: the file this leaves behind has the right path but the wrong
    // model for the stack under test.
    auto other = std::make_shared<VQDCoreDataStack>("book", std::vector<std::string>{NSSQLiteStoreType},
                                                    std::vector<std::string>{"SearchHistoryModel"}, 1);
    // Without a base URL the store lands in the same folder that the standard stack uses, which is
    // what makes the two collide.
    ASSERT_TRUE(other->setUpModelWithBaseURL(std::nullopt));
    other->setDownModel();
    // The helper's set-down has just added its own will and did; without this the later comparison
    // would see four entries.
    events.clear();
    auto stack = VQDSearchHistory::standardStack();
    auto status = stack->setUpModel();
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().code, platform::NSPersistentStoreIncompatibleVersionHashError);
    // After a failed open isModelSetUp() is true although there is no context. Code that needs a
    // context has to test modelMOC(), not this flag.
    EXPECT_TRUE(stack->isModelSetUp());
    EXPECT_EQ(stack->modelMOC(), nullptr);
    EXPECT_TRUE(stack->setUpModel()); // half set up: nothing to do

    // A half set-up stack still needs its set-down, and posts both notifications for it. It comes
    // before the deletion so that the files are not removed under an open stack, and it lets the
    // next setUpModel() do real work instead of returning early.
    stack->setDownModel();
    EXPECT_EQ(events, (std::vector<std::string>{"will", "did"}));
    VQDCoreDataStack::deleteStoreFilesWithNames(stack->storeFileNames(), stack->storeTypes(), std::nullopt);
    EXPECT_FALSE(fs::exists(model3() / "SearchHistoryModel.SQLStore"));
    ASSERT_TRUE(stack->setUpModel());
    EXPECT_NE(stack->modelMOC(), nullptr);
    stack->setDownModel();
    VQDCoreDataStack::deleteStoreFilesWithNames({"Nothing"}, {NSSQLiteStoreType}, std::nullopt); // no files: no error
}

TEST_F(VQDCoreDataStackTest, StoreFileNamesAndBinaryStores) {
    // A made-up folder will do here, because only the composed paths are compared.
    const fs::path base = "/B";
    // An SQLite store stands for two paths, the store and its journal, and a binary store for one.
    // Code that handles a store's files has to cover the whole list.
    EXPECT_EQ(VQDCoreDataStack::modelStoreURLsForFileName("SearchHistoryModel", NSSQLiteStoreType, base),
              (std::vector<fs::path>{"/B/SearchHistoryModel.SQLStore", "/B/SearchHistoryModel.SQLStore-journal"}));
    EXPECT_EQ(VQDCoreDataStack::modelStoreURLsForFileName("SearchHistoryModel", NSBinaryStoreType, base),
              (std::vector<fs::path>{"/B/SearchHistoryModel.BINStore"}));

    auto stack = std::make_shared<VQDCoreDataStack>("book", std::vector<std::string>{NSBinaryStoreType},
                                                    std::vector<std::string>{"Queue"}, 1);
    ASSERT_TRUE(stack->setUpModel());
    EXPECT_TRUE(fs::exists(model3() / "Queue.BINStore"));
    // This stack gets a private-queue context, unlike the standard search history stack, whose
    // context belongs to the main queue.
    EXPECT_EQ(stack->modelMOC()->concurrencyType(), platform::ManagedObjectContext::ConcurrencyType::PrivateQueue);
    stack->setDownModel();
    // The description must also work after the set-down, when it shows an empty list of stores.
    EXPECT_NE(stack->description().find("PSC stores: ()"), std::string::npos);
}

TEST_F(VQDCoreDataStackTest, WithoutStoresTheBlobOperationsReportNoBlobFolder) {
    // With no store types and no file names the set-up still succeeds and yields a usable context,
    // but there is no store from which a blob folder could be derived.
    auto stack = std::make_shared<VQDCoreDataStack>("searchhistory", std::vector<std::string>{}, std::vector<std::string>{}, 2);
    VQDSearchHistory::standardModelMOMFilename(); // the model registers with its class
    ASSERT_TRUE(stack->setUpModel());
    auto query = VQDQuery::insertInManagedObjectContext(*stack->modelMOC());
    ASSERT_TRUE(query);
    // Writing reports the lack of a folder as an error in the stack's own domain, whereas the read
    // below gives back an empty variant.
    auto status = query->setBlobItem(platform::Data{1}, false);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().domain, kVQDCoreDataStackErrorDomain);
    EXPECT_EQ(status.error().code, 2);
    query->setQueryTypeValue(VQDQueryTypePending);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(query->blobItem()));
    stack->setDownModel();
}

// Set-down waits 2 s for the sync semaphore; when it never got it, it must not give one back.
TEST_F(VQDCoreDataStackTest, SetDownReleasesTheSyncSemaphoreOnlyWhenItTookIt) {
    auto& semaphore = VQDSyncCenter::sharedVQDSyncCenter()->semaphore();
    auto stack = VQDSearchHistory::standardStack();
    ASSERT_TRUE(stack->setUpModel());
    stack->setDownModel();
    // wait(0) does not block. The first call takes the only count and the second finds none left;
    // the test keeps that count from here on and so plays the pusher.
    ASSERT_TRUE(semaphore.wait(0)); // taken and given back: still one
    ASSERT_FALSE(semaphore.wait(0));

    // Now the pusher holds it; set-down gives up after 2 s on the test clock.
    ASSERT_TRUE(stack->setUpModel());
    std::atomic<bool> done{false};
    // Set-down blocks this thread on the test clock, so another thread has to move the time. Four
    // steps of 0.5 make the 2 s, but steps taken before the wait begins do not count towards it,
    // hence the loop until done.
    std::thread clock([&] {
        while (!done) {
            env.clock().advance(0.5);
            std::this_thread::yield();
        }
    });
    stack->setDownModel();
    // The flag has to be set before the join, or the clock thread would loop on and the join would
    // not return. It is atomic because two threads use it.
    done = true;
    clock.join();
    EXPECT_FALSE(stack->isModelSetUp());
    EXPECT_FALSE(semaphore.wait(0)); // not released by the set-down
    semaphore.signal();              // the pusher's own release
    // One wait succeeds and the next fails, so the count is exactly one. A stray signal from the
    // set-down would have left two.
    EXPECT_TRUE(semaphore.wait(0));
    EXPECT_FALSE(semaphore.wait(0));
    // The semaphore belongs to the shared center rather than to this test, so it is left with its
    // one count.
    semaphore.signal();
}

TEST(VQDSyncCenterTest, PauseStopsTheHeartbeatAndTheLastUnpauseRestartsIt) {
    platform::TestEnvironment env;
    VQDSyncCenter center; // no one signed in: paused twice
    // Pauses are counted, not just switched on: from 2, the first unPause() leaves 1 and the
    // center stays paused, and the second reaches 0 and starts the heartbeat.
    EXPECT_EQ(center.pauseCount(), 2);
    center.unPause();
    EXPECT_TRUE(center.isPaused());
    EXPECT_FALSE(center.isHeartbeatRunning());
    // Moves the clock away from the time of construction, so that the date check below can only
    // match if the last unPause() set the date.
    env.advance(5);
    center.unPause();
    EXPECT_FALSE(center.isPaused());
    EXPECT_TRUE(center.isHeartbeatRunning());
    EXPECT_EQ(center.lastAutosyncDate(), platform::Date::now());
    center.pause();
    EXPECT_FALSE(center.isHeartbeatRunning());
}

TEST(VQDSyncCenterTest, TheFirstPauseDropsPendingSyncRequests) {
    platform::TestEnvironment env;
    VQDSyncCenter center;
    // Both initial pauses have to be lifted first, because requests made while paused are dropped.
    center.unPause();
    center.unPause();
    center.requestSearchHistorySyncImmediate(false);
    center.requestBookmarkSyncImmediate(false);
    // Shows that a request really was pending; without this the checks after the pause would also
    // pass if nothing had ever been recorded.
    EXPECT_TRUE(center.isBookmarkSyncRequested());
    center.pause();
    EXPECT_FALSE(center.isSearchHistorySyncRequested());
    EXPECT_FALSE(center.isBookmarkSyncRequested());
    center.requestBookmarkSyncImmediate(false); // asked for while paused: dropped
    EXPECT_FALSE(center.isBookmarkSyncRequested());
}

// A stack of a store that can be made again sets a damaged file aside (its bytes kept) and opens
// a fresh one; a sound store is left as it is.
TEST_F(VQDCoreDataStackTest, ARebuildingStackSetsADamagedStoreAsideAndOpensAFreshOne) {
    VQDFormat3Model::ensureModel3Exists();
    VQDBook::standardModelMOMFilename(); // the model registers with its class
    // Each call builds a separate stack over the same Queue store file, so one can close the file
    // and the next one meets whatever has been done to it.
    const auto make = [] {
        auto stack = std::make_shared<VQDCoreDataStack>("book", std::vector<std::string>{NSSQLiteStoreType},
                                                        std::vector<std::string>{"Queue"}, 1);
        stack->setRebuildsDamagedStores(true);
        return stack;
    };
    const fs::path file = model3() / "Queue.SQLStore";
    const std::vector<std::pair<const char*, std::function<void()>>> damages = {
        {"cut", [&] { fs::resize_file(file, fs::file_size(file) / 2); }},
        {"zeroed",
         [&] {
             // The zeros keep the file's length, so this damage cannot be noticed by size, unlike
             // the cut to half. The temporary stream closes at the end of its statement, so the
             // bytes are written out before the file is read again.
             const std::string zeros(fs::file_size(file), '\0');
             std::ofstream(file, std::ios::binary) << zeros;
         }},
    };
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        // Clears the copy left by the previous round, so the final comparison concerns this
        // round's bytes. Removing a file that does not exist is no error, which covers the first
        // round.
        fs::remove(fs::path(file.string() + ".damaged"));
        // In the first round this creates the store, in the second it opens the one rebuilt
        // before. Neither may count as damaged, and the set-down closes the file before it is
        // harmed.
        auto sound = make();
        ASSERT_TRUE(sound->setUpModel());
        EXPECT_FALSE(sound->takeDamagedStoreSetAside());
        sound->setDownModel();

        damage();
        // The damaged bytes must be read now, since the rebuild puts a fresh store under this
        // name.
        std::ifstream in(file, std::ios::binary);
        const std::string damaged((std::istreambuf_iterator<char>(in)), {});
        in.close();

        auto rebuilt = make();
        ASSERT_TRUE(rebuilt->setUpModel());
        // Taking the flag also clears it: the first call answers true, the second false, so one
        // damaged store is reported once.
        EXPECT_TRUE(rebuilt->takeDamagedStoreSetAside());
        EXPECT_FALSE(rebuilt->takeDamagedStoreSetAside());
        ASSERT_NE(rebuilt->modelMOC(), nullptr);
        EXPECT_TRUE(rebuilt->modelMOC()->save());
        rebuilt->setDownModel();
        std::ifstream aside(file.string() + ".damaged", std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(aside)), {}), damaged);
    }
}

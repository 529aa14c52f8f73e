/*
 * Runs two devices of one user against the local service and checks that they end with equal
 * records and with the service's checksum. Each device is a record store that outlives its
 * launches, joined to a new syncer per launch whose files lie under the device's own data root.
 * Changes go into the store and into the syncer's queue, sync pushes and pulls until the queue is
 * empty, and pulled changes come back through the listener methods of the store. The launches take
 * turns, since the data root is one setting for the whole process. Errors from all syncers gather
 * in one log that is read at the end.
 */
#include "Classes/net/VQDDataDocument.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/sync/VQDBlobSyncer.h"
#include "Classes/sync/VQDSyncPayload.h"
#include "Classes/sync/VQDSyncQueue.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/ServiceSession.h"
#include "tools/service/VarnelloService.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A device's synced store: its records by sync ID, fed by what its syncer pulls.
struct DeviceStore : VQDSyncListener {
    std::map<std::string, std::string> records; // sync ID -> title
    // Drops additions whose sync ID the store already has, so that a record is not added twice.
    // IDs and blobs are parallel lists, so both are copied together to keep each index matched;
    // deletions and updates pass through unchanged.
    void modifyChangesForDuplicates(VQDSyncChanges& changes, std::function<void()> completion) override {
        VQDSyncChanges kept;
        for (std::size_t i = 0; i < changes.addSyncIDs.size(); ++i) {
            if (records.count(changes.addSyncIDs[i])) continue;
            kept.addSyncIDs.push_back(changes.addSyncIDs[i]);
            kept.addBlobs.push_back(changes.addBlobs[i]);
        }
        kept.deleteSyncIDs = changes.deleteSyncIDs;
        kept.updateSyncIDs = changes.updateSyncIDs;
        kept.updateBlobs = changes.updateBlobs;
        changes = std::move(kept);
        completion();
    }
    // Deletions go first, so an ID that is both deleted and added in one batch ends up present.
    // Updates come last and win over an addition of the same ID.
    void applyChanges(VQDSyncChanges& changes, std::function<void(std::optional<platform::Error>)> completion) override {
        for (const auto& id : changes.deleteSyncIDs) records.erase(id);
        for (std::size_t i = 0; i < changes.addSyncIDs.size(); ++i) records[changes.addSyncIDs[i]] = titleOf(changes.addBlobs[i]);
        for (std::size_t i = 0; i < changes.updateSyncIDs.size(); ++i)
            records[changes.updateSyncIDs[i]] = titleOf(changes.updateBlobs[i]);
        completion(std::nullopt);
    }
    // Nothing to do, because add and remove have already changed the records before the action is
    // queued.
    void markItemsSent(const std::set<std::string>&) override {}
    void cancel() override {}
    void resetDatabaseWithCompletion(std::function<void(std::optional<platform::Error>)> completion) override {
        completion(std::nullopt);
    }
    void setEnabled(bool) override {}
    void setConnected(bool) override {}

    // Gives "?" for a blob that cannot be read and an empty title for a document without one, so
    // that damaged data shows up as a difference between the stores.
    static std::string titleOf(const platform::Data& blob) {
        auto document = VQDSyncPayload::payloadWithData(blob).dataDocument();
        if (!document || !document->rootElement()) return "?";
        const auto& root = *document->rootElement();
        const auto index = root.indexOfFirstElementWithName("title");
        return index == VQDDataElement::NotFound ? "" : root.objectInElementsAtIndex(index)->body().value_or("");
    }
};

struct ErrorLog : VQDBlobSyncerStateDelegate {
    std::vector<platform::Error> errors;
    void blobSyncerDidChangeState(VQDBlobSyncer&, unsigned long, unsigned long, unsigned long, unsigned long,
                                  unsigned long) override {}
    void blobSyncerDidError(VQDBlobSyncer&, const platform::Error& error) override { errors.push_back(error); }
    void blobSyncerRequestsDatabaseReset(VQDBlobSyncer&) override {}
};

// Builds the form that titleOf reads back: a "content" root with a "title" element, packed as a
// payload.
platform::Data blobFor(const std::string& title) {
    auto content = VQDDataElement::dataElementWithName("content", platform::Dictionary{{"version", platform::Value("1")}});
    content->addElement(VQDDataElement::dataElementWithName("title", std::nullopt, title, std::nullopt));
    return *VQDSyncPayload::payloadWithDataDocument(VQDDataDocument::documentWithRootElement(content)).dataArchive();
}

// Only the sync IDs enter the sum, not the titles. Equal checksums thus say nothing about wrong
// titles, which is why the test compares the records as well.
std::int64_t checksumOf(const std::map<std::string, std::string>& records) {
    std::int64_t sum = 0;
    for (const auto& [id, title] : records) sum += VQDSyncQueue::checksumFromSyncID(id);
    return sum;
}

class SyncConvergenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto port = service.start(0);
        ASSERT_TRUE(port);
        ASSERT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(*port)));
        ASSERT_TRUE(testsupport::signInToService(service)); // both devices are one user's
    }
    void TearDown() override {
        VQServerHosts::resetForTesting();
        // launch leaves the data root on the last device's directory, so it is put back to the
        // environment's own.
        platform::FileLocations::setDataRootForTesting(env.dataRoot());
    }

    // One launch of a device: its queue stores live under its own data root and stay there
    // between launches; its store records what it adds and removes, and what it pulls.
    struct Launch {
        std::shared_ptr<VQDBlobSyncer> syncer;
        std::shared_ptr<DeviceStore> store;
    };
    Launch launch(const std::string& device, const std::shared_ptr<DeviceStore>& store) {
        // Must come before the syncer is made, so that its stores open under this device's
        // directory. Two devices on one root would share their queues.
        platform::FileLocations::setDataRootForTesting(env.dataRoot() / device);
        auto syncer = std::make_shared<VQDBlobSyncer>(std::make_shared<VQDSyncChannel>(VQDSyncChannel::Bookmarks), store);
        syncer->setStateDelegate(&errors);
        syncer->setSyncSemaphore(std::make_shared<platform::DispatchSemaphore>(1));
        // Three queued additions, for example, no longer fit into one push.
        syncer->setPushBatchSize(2); // several pushes per sync
        // Has to happen before add or remove is used, since a syncer that is not connected
        // completes an action without queueing it.
        syncer->setConnected(true);
        syncer->setEnabled(true);
        return {syncer, store};
    }
    void add(Launch& launch, const std::string& id, const std::string& title) {
        launch.store->records[id] = title;
        bool done = false;
        // The completion writes to a local variable by reference, so the wait below must see it
        // called before the function returns.
        launch.syncer->addAdditionActionItemWithBlob(blobFor(title), id, [&](std::optional<platform::Error> error) {
            EXPECT_FALSE(error);
            done = true;
        });
        ASSERT_TRUE(env.runUntil([&] { return done; }));
    }
    void remove(Launch& launch, const std::string& id) {
        launch.store->records.erase(id);
        bool done = false;
        launch.syncer->addDeletionActionWithSyncID(id, [&](std::optional<platform::Error> error) {
            EXPECT_FALSE(error);
            done = true;
        });
        ASSERT_TRUE(env.runUntil([&] { return done; }));
    }
    // Syncs until nothing is left to push, as the controller does with its cycles.
    void sync(Launch& launch) {
        // At least one cycle runs even with an empty queue, which is how a device with no changes
        // of its own still pulls. The limit of ten ends the loop if the counts never reach zero.
        for (int cycle = 0; cycle < 10; ++cycle) {
            launch.syncer->startSync();
            ASSERT_TRUE(env.runUntil([&] { return launch.syncer->state() == VQDBlobSyncer::Waiting; }));
            if (launch.syncer->addCount() + launch.syncer->deleteCount() + launch.syncer->updateCount() == 0) break;
        }
        // Switches this launch off before the other device takes over the data root.
        launch.syncer->setEnabled(false);
    }

    platform::TestEnvironment env;
    service::VarnelloService service;
    ErrorLog errors;
};

} // namespace

TEST_F(SyncConvergenceTest, TwoDevicesEndWithTheSameRecordsAndTheServicesChecksum) {
    auto storeA = std::make_shared<DeviceStore>();
    auto storeB = std::make_shared<DeviceStore>();
    {
        // The block ends the launch and releases its syncer, while storeA lives on, like an app
        // that is closed and opened again later.
        auto a = launch("a", storeA);
        for (const char* id : {"B00000001", "B00000002", "B00000003"}) add(a, id, std::string("from a ") + id);
        sync(a);
    }
    {
        auto b = launch("b", storeB);
        add(b, "B00000010", "from b 10");
        add(b, "B00000011", "from b 11");
        sync(b);
        // Its own two records and the three pulled from the first device.
        EXPECT_EQ(storeB->records.size(), 5u);
        EXPECT_EQ(b.syncer->puller()->checksum(), checksumOf(storeB->records));
    }
    {
        auto a = launch("a", storeA);
        // One launch both deletes and adds, and also pulls 10 and 11. The store then holds 1, 3,
        // 10, 11 and 12.
        remove(a, "B00000002");
        add(a, "B00000012", "from a 12");
        sync(a);
    }
    // Kept outside the block because the syncer that holds the checksum is gone when it is
    // compared. The second store does not change after that, so its records still match this
    // moment.
    std::int64_t checksumB = 0;
    {
        auto b = launch("b", storeB);
        sync(b);
        checksumB = b.syncer->puller()->checksum();
    }
    // The second device added nothing in its last launch, so this sync must leave the first store
    // as it is.
    auto a = launch("a", storeA);
    sync(a);

    for (const auto& error : errors.errors) ADD_FAILURE() << error.localizedDescription();
    EXPECT_EQ(storeA->records, storeB->records);
    EXPECT_EQ(storeA->records.count("B00000002"), 0u);
    EXPECT_EQ(storeB->records.at("B00000012"), "from a 12");
    EXPECT_EQ(storeA->records.at("B00000010"), "from b 10");
    // Both devices hold the checksum the service reported for its set: the pulls checked it.
    EXPECT_EQ(a.syncer->puller()->checksum(), checksumOf(storeA->records));
    EXPECT_EQ(checksumB, checksumOf(storeB->records));
}

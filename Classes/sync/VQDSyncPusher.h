#pragma once

#include "Classes/Model/VQDCoreDataStack.h"
#include "Classes/sync/VQDSyncChanges.h"
#include "Classes/sync/VQDSyncChannel.h"
#include "platform/foundation/Error.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

class VQDSyncCenter;
class VQDSyncItem;
class VQDSyncPusher;

class VQDSyncPusherDelegate {
public:
    virtual ~VQDSyncPusherDelegate() = default;
    // Once at the end of every push, except one cancelled with its request outstanding; the
    // counts are what remains queued.
    virtual void syncPusherDidFinish(VQDSyncPusher& pusher, const std::optional<platform::Error>& error, unsigned long addCount,
                                     unsigned long deleteCount, unsigned long updateCount) = 0;
    // After a push that sent a batch, before the finish.
    virtual void syncPusherPushCounts(VQDSyncPusher& pusher, unsigned long adds, unsigned long deletes, unsigned long updates,
                                      const std::set<std::string>& pushedAddSyncIDs) = 0;
};

// Owns a channel's Local queue (actions recorded on this device) and pushes it to the server one
// batch at a time, lowest sync IDs first. The batch's checksum delta must match the server's.
// Call from the main thread; store work runs on the global queue, completions on the main queue.
class VQDSyncPusher : public std::enable_shared_from_this<VQDSyncPusher> {
public:
    static constexpr const char* kErrorDomain = "VQDSyncPusherErrorDomain";
    static constexpr unsigned long kMaxBatchSize = 100;
    // How long a bulk addition waits for the sync centre's semaphore.
    static constexpr double kSemaphoreTimeout = 2.0;

    using Completion = std::function<void(std::optional<platform::Error> error)>;

    explicit VQDSyncPusher(std::shared_ptr<VQDSyncChannel> channel);
    ~VQDSyncPusher();

    void setDelegate(VQDSyncPusherDelegate* delegate) { delegate_ = delegate; }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setUserID(std::optional<std::string> userID) { userID_ = std::move(userID); }
    unsigned long batchSize() const { return batchSize_; }
    void setBatchSize(unsigned long size) { batchSize_ = size; }
    const std::optional<std::string>& clientRevisionToken() const { return clientRevisionToken_; }
    void setClientRevisionToken(std::optional<std::string> token) { clientRevisionToken_ = std::move(token); }
    std::int64_t checksumDelta() const { return checksumDelta_; }
    bool isPushing() const { return pushing_; }
    bool isCancelled() const { return cancelled_; }

    void startPush();
    void cancelPush();

    void addActionItemsOfType(int action, std::optional<std::vector<platform::Data>> blobs, std::vector<std::string> syncIDs,
                              Completion completion);
    void addAdditionActionItemWithBlob(platform::Data blob, std::string syncID, Completion completion);
    // Holds the sync centre's semaphore while it queues, so a store is not set down meanwhile.
    // The wait for it happens off the caller's thread: the main thread never blocks on it.
    void addAdditionActionItemsWithBlobs(std::vector<platform::Data> blobs, std::vector<std::string> syncIDs,
                                         Completion completion);
    void addDeletionActionWithSyncID(std::string syncID, Completion completion);
    void addDeletionActionsWithSyncIDs(std::vector<std::string> syncIDs, Completion completion);

    // Drops queued actions the server already has: any on a removed record, adds of added ones,
    // updates of updated ones; and, when the changes are the server's whole set, removals of
    // records it does not hold (a push it took whose answer never arrived).
    void mergePulledChanges(const VQDSyncChanges& changes, bool wholeSet, std::function<void()> completion);
    // After a reset: queues these additions again, except where an addition of the sync ID is
    // still queued; every queued action stays, for none of them is known to have reached the server.
    void requeueAdditions(std::vector<platform::Data> blobs, std::vector<std::string> syncIDs, Completion completion);
    // Drops from pulled changes the additions and updates of records whose removal is queued
    // here: the local removal is newer than what the server sent, and goes out with the next push.
    void dropChangesOfQueuedRemovals(VQDSyncChanges& changes);
    // Deletes the Local queue and its items; the next use makes an empty one.
    // Answers on the main queue with the error of a save that failed.
    void resetDatabaseWithCompletion(Completion completion);

    unsigned long addActionCount();
    unsigned long deleteActionCount();
    unsigned long updateActionCount();
    void invalidateActionCounts();

    static std::vector<std::string> modelStoreFileNamesForChannel(const VQDSyncChannel& channel);
    // Opens the Local store; true once after its damaged file was set aside and made anew.
    bool takeStoreRebuilt();
    // The Local store's context, set up on first use and again after the stack was set down.
    std::shared_ptr<platform::ManagedObjectContext> localContext();

private:
    struct Batch {
        std::shared_ptr<VQDDataDocument> document;
        std::vector<std::shared_ptr<VQDSyncItem>> items;
        std::int64_t delta = 0;
        unsigned long adds = 0, deletes = 0, updates = 0;
        std::set<std::string> addSyncIDs;
    };

    // Queues on the global queue, holding the centre's semaphore there when one is given.
    void queueActionItems(int action, std::optional<std::vector<platform::Data>> blobs, std::vector<std::string> syncIDs,
                          std::shared_ptr<VQDSyncCenter> holding, Completion completion, bool skipQueuedAdds = false);
    Batch buildBatch(unsigned long size);
    void handleReply(const Batch& batch, std::shared_ptr<VQDDataDocument> document, std::optional<platform::Error> error);
    void finish(const std::optional<platform::Error>& error);
    void removeItems(const std::vector<std::shared_ptr<VQDSyncItem>>& items);
    void determineActionCounts();
    unsigned long cachedCount(std::optional<unsigned long> VQDSyncPusher::*count);

    std::shared_ptr<VQDSyncChannel> channel_;
    VQDSyncPusherDelegate* delegate_ = nullptr;
    bool enabled_ = false;
    bool pushing_ = false;
    bool cancelled_ = false;
    unsigned long batchSize_ = 0;
    std::optional<std::string> userID_;
    std::optional<std::string> clientRevisionToken_;
    std::int64_t checksumDelta_ = 0;

    std::mutex stackMutex_;
    std::shared_ptr<VQDCoreDataStack> localStack_;
    std::atomic<bool> storeRebuilt_ = false;

    std::mutex countMutex_;
    std::optional<unsigned long> addCount_, deleteCount_, updateCount_;
};

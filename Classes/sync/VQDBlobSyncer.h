#pragma once

#include "Classes/sync/VQDSyncListener.h"
#include "Classes/sync/VQDSyncPuller.h"
#include "Classes/sync/VQDSyncPusher.h"
#include "platform/foundation/DispatchQueue.h"

#include <memory>
#include <optional>
#include <string>

class VQDBlobSyncer;

inline constexpr const char* kVQDBlobSyncerStateChangedNotification = "kVQDBlobSyncerStateChangedNotification";
inline constexpr const char* kVQDBlobSyncerFromStateKey = "kVQDBlobSyncerFromStateKey";
inline constexpr const char* kVQDBlobSyncerToStateKey = "kVQDBlobSyncerToStateKey";
inline constexpr const char* kVQDBlobSyncerAddCountKey = "kVQDBlobSyncerAddCountKey";
inline constexpr const char* kVQDBlobSyncerDeleteCountKey = "kVQDBlobSyncerDeleteCountKey";
inline constexpr const char* kVQDBlobSyncerUpdateCountKey = "kVQDBlobSyncerUpdateCountKey";

class VQDBlobSyncerStateDelegate {
public:
    virtual ~VQDBlobSyncerStateDelegate() = default;
    virtual void blobSyncerDidChangeState(VQDBlobSyncer&, unsigned long /*to*/, unsigned long /*from*/, unsigned long /*adds*/,
                                          unsigned long /*deletes*/, unsigned long /*updates*/) {}
    virtual void blobSyncerDidError(VQDBlobSyncer&, const platform::Error&) {}
    virtual void blobSyncerRequestsDatabaseReset(VQDBlobSyncer&) {}
    virtual void blobSyncerPullCounts(VQDBlobSyncer&, unsigned long, unsigned long, unsigned long) {}
    virtual void blobSyncerPushCounts(VQDBlobSyncer&, unsigned long, unsigned long, unsigned long) {}
};

// Runs one sync cycle of a channel: pull the server's changes, let the listener drop duplicates
// and apply them, then push one batch of local actions, carrying the token and checksum across.
// Out-of-date replies are retried with a growing delay; other failures go to the state delegate.
// Used on the main thread.
class VQDBlobSyncer : public VQDSyncPullerDelegate,
                      public VQDSyncPusherDelegate,
                      public std::enable_shared_from_this<VQDBlobSyncer> {
public:
    enum State : unsigned long { None = 0, Waiting = 1, Pulling = 2, Pushing = 3, CleaningUp = 4 };
    // Waits on the channel's semaphore give up after this long and go on.
    static constexpr double kSemaphoreTimeout = 10.0;
    static constexpr float kMaxRetryMultiplier = 10.0f;
    // Out-of-date answers retried within one cycle; a server that keeps answering so ends it.
    static constexpr int kMaxOutOfDateRetries = 10;

    VQDBlobSyncer(std::shared_ptr<VQDSyncChannel> channel, std::shared_ptr<VQDSyncListener> listener);
    ~VQDBlobSyncer() override;

    static std::string stringForSyncerState(unsigned long state);

    State state() const { return state_; }
    void setStateDelegate(VQDBlobSyncerStateDelegate* delegate) { stateDelegate_ = delegate; }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setConnected(bool connected) { connected_ = connected; }
    bool isConnected() const { return connected_; }
    void setUserID(const std::optional<std::string>& userID);
    void setSyncSemaphore(std::shared_ptr<platform::DispatchSemaphore> semaphore) { syncSemaphore_ = std::move(semaphore); }
    void setPullBatchSize(unsigned long size) { puller()->setBatchSize(size); }
    void setPushBatchSize(unsigned long size) { pusher()->setBatchSize(size); }
    void setInterBatchDelay(double seconds);
    void setRetryDelay(double seconds) { retryDelay_ = seconds; }
    float retryMultiplier() const { return retryMultiplier_; }
    unsigned long addCount() const { return addCount_; }
    unsigned long deleteCount() const { return deleteCount_; }
    unsigned long updateCount() const { return updateCount_; }

    void startSync();
    void cancelSync();
    // Empties both queues; the completion hears the first failed save.
    void resetDatabaseWithCompletion(VQDSyncPusher::Completion completion);

    // Queued only while connected; otherwise they complete at once with no error.
    void addAdditionActionItemWithBlob(platform::Data blob, std::string syncID, VQDSyncPusher::Completion completion);
    void addAdditionActionItemsWithBlobs(std::vector<platform::Data> blobs, std::vector<std::string> syncIDs,
                                         VQDSyncPusher::Completion completion);
    void addDeletionActionWithSyncID(std::string syncID, VQDSyncPusher::Completion completion);
    void addDeletionActionsWithSyncIDs(std::vector<std::string> syncIDs, VQDSyncPusher::Completion completion);

    const std::shared_ptr<VQDSyncPuller>& puller();
    const std::shared_ptr<VQDSyncPusher>& pusher();

    void syncPullerDidFinish(VQDSyncPuller&, const std::optional<platform::Error>& error, const VQDSyncChanges& changes) override;
    void syncPullerPullCounts(VQDSyncPuller&, unsigned long adds, unsigned long deletes, unsigned long updates) override;
    void syncPusherDidFinish(VQDSyncPusher&, const std::optional<platform::Error>& error, unsigned long adds,
                             unsigned long deletes, unsigned long updates) override;
    void syncPusherPushCounts(VQDSyncPusher&, unsigned long adds, unsigned long deletes, unsigned long updates,
                              const std::set<std::string>& pushedAddSyncIDs) override;

private:
    void setState(State state);
    void endCycle();
    void failCycle(const platform::Error& error);
    void kickOffPush();
    void applyPulledChanges(std::shared_ptr<VQDSyncChanges> changes);
    // The delay of the next out-of-date retry; grows the multiplier for the one after.
    double nextRetryDelay();
    // Counts an out-of-date retry; false once there were too many (the cycle has failed).
    bool mayRetryOutOfDate(const platform::Error& error);

    std::shared_ptr<VQDSyncChannel> channel_;
    std::shared_ptr<VQDSyncListener> listener_;
    VQDBlobSyncerStateDelegate* stateDelegate_ = nullptr;
    std::optional<std::string> userID_;
    std::shared_ptr<platform::DispatchSemaphore> syncSemaphore_;
    bool enabled_ = false;
    bool connected_ = false;
    State state_ = None;
    std::shared_ptr<VQDSyncPuller> puller_;
    std::shared_ptr<VQDSyncPusher> pusher_;
    unsigned long addCount_ = 0, deleteCount_ = 0, updateCount_ = 0;
    double interBatchDelay_ = 0;
    double retryDelay_ = 3.0;
    float retryMultiplier_ = 1.0f;
    int outOfDateRetries_ = 0;
    std::shared_ptr<platform::Timer> retry_;
};

#pragma once

#include "Classes/sync/VQDBlobSyncer.h"

#include <memory>
#include <optional>
#include <string>

class VQDSyncController;

inline constexpr const char* kVQDSyncControllerStateChangedNotification = "kVQDSyncControllerStateChangedNotification";
inline constexpr const char* kVQDSyncControllerStateKey = "kVQDSyncControllerStateKey";
inline constexpr const char* kVQDSyncControllerEnableStateChangedNotification =
    "kVQDSyncControllerEnableStateChangedNotification";

class VQDSyncControllerDelegate {
public:
    virtual ~VQDSyncControllerDelegate() = default;
    virtual void syncControllerDidChangeSyncState(VQDSyncController&, unsigned long /*state*/) {}
    virtual void syncControllerDidError(VQDSyncController&, const platform::Error&) {}
    virtual void syncControllerPushCounts(VQDSyncController&, unsigned long, unsigned long, unsigned long) {}
    virtual void syncControllerPullCounts(VQDSyncController&, unsigned long, unsigned long, unsigned long) {}
};

// Owns the sync of one channel: its listener, blob syncer and sync semaphore. Keeps pushing
// batches while actions remain queued, backs off after errors (4, 8, 16, then 20 s, where it
// gives up) and runs a due database reset at most once per minimum interval. Main thread only.
class VQDSyncController : public VQDBlobSyncerStateDelegate {
public:
    enum State : unsigned long { None = 0, Waiting = 1, Syncing = 2 };
    static constexpr double kMaxBackOffDelay = 20.0;
    static constexpr const char* kResetIntervalOffKey = "databaseResetIntervalOffDebug";

    VQDSyncController(std::shared_ptr<VQDSyncChannel> channel, std::shared_ptr<VQDSyncListener> listener);
    ~VQDSyncController() override;

    static std::string stringForState(unsigned long state);

    State state() const { return state_; }
    const std::shared_ptr<VQDSyncChannel>& syncChannel() const { return channel_; }
    const std::shared_ptr<VQDBlobSyncer>& blobSyncer() const { return blobSyncer_; }
    const std::shared_ptr<platform::DispatchSemaphore>& syncSemaphore() const { return syncSemaphore_; }
    void setDelegate(VQDSyncControllerDelegate* delegate) { delegate_ = delegate; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isConnected() const { return connected_; }
    void setConnected(bool connected);
    void setUserID(const std::optional<std::string>& userID);
    void setResetDatabaseMinimumInterval(double seconds);
    double backOffDelay() const { return backOffDelay_; }
    bool isDatabaseResetRequested() const { return databaseResetRequested_; }
    void debugRequestDatabaseReset() { databaseResetRequested_ = true; }
    void setInterBatchDelay(double seconds) {
        interBatchDelay_ = seconds;
        blobSyncer_->setInterBatchDelay(seconds);
    }

    void startSync();
    // Runs a due database reset (when its minimum interval allows) and then `then`; `then` at
    // once when none is due. `startSync` goes through here, and so does anyone who drives the
    // blob syncer directly.
    void runDueResetThen(std::function<void()> then);
    void cancelSync();
    // Drops what the server holds from the store, then both queues; every step runs, and the
    // completion hears the first failed save.
    void resetDatabaseWithCompletion(std::function<void(std::optional<platform::Error>)> completion);
    // The reset a checksum mismatch or the server asks for. The server's copy is in doubt, so
    // nothing local goes: the Remote queue and its token are dropped (the next pull takes in the
    // server's whole set), every stored record is queued again as an addition, and every queued
    // action stays.
    void repairDatabaseWithCompletion(std::function<void(std::optional<platform::Error>)> completion);
    // No record counts as held by the server any more (a sign-out then keeps them all).
    void forgetServerCopies();

    void blobSyncerDidChangeState(VQDBlobSyncer&, unsigned long to, unsigned long from, unsigned long adds, unsigned long deletes,
                                  unsigned long updates) override;
    void blobSyncerDidError(VQDBlobSyncer&, const platform::Error& error) override;
    void blobSyncerRequestsDatabaseReset(VQDBlobSyncer&) override;
    void blobSyncerPullCounts(VQDBlobSyncer&, unsigned long adds, unsigned long deletes, unsigned long updates) override;
    void blobSyncerPushCounts(VQDBlobSyncer&, unsigned long adds, unsigned long deletes, unsigned long updates) override;

private:
    void setState(State state);
    // A reset is due: from now on no record counts as held by the server.
    void requestDatabaseReset();

    std::shared_ptr<VQDSyncChannel> channel_;
    std::shared_ptr<VQDSyncListener> listener_;
    std::shared_ptr<platform::DispatchSemaphore> syncSemaphore_ = std::make_shared<platform::DispatchSemaphore>(1);
    std::shared_ptr<VQDBlobSyncer> blobSyncer_;
    VQDSyncControllerDelegate* delegate_ = nullptr;
    bool enabled_ = false;
    bool connected_ = false;
    std::optional<std::string> userID_;
    State state_ = None;
    unsigned long addCount_ = 0, deleteCount_ = 0, updateCount_ = 0;
    double backOffDelay_ = 0;
    double interBatchDelay_ = 0;
    bool databaseResetRequested_ = false;
    double resetDatabaseMinimumInterval_ = 0;
    std::shared_ptr<platform::Timer> restart_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/*
 * Drives one channel's blob syncer and turns its states into None, Waiting or Syncing for the
 * delegate and for notifications. A sync starts from Waiting, first runs any database reset that
 * is due, and then repeats in batches for as long as the syncer reports changes. Errors lengthen
 * the delay before the next batch, and a checksum mismatch also requests a reset. Callbacks that
 * may outlast the controller hold the syncer or channel by shared pointer instead of relying on
 * the controller.
 */
#include "Classes/sync/VQDSyncController.h"

#include "Classes/analytics/LOG_GAEvent_CheckSumError.h"
#include "Classes/sync/VQDSyncErrors.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <cstdio>

// The syncer is built from the members, since the parameters have been moved from by then;
// channel_ and listener_ must therefore stay declared before blobSyncer_.
VQDSyncController::VQDSyncController(std::shared_ptr<VQDSyncChannel> channel, std::shared_ptr<VQDSyncListener> listener)
    : channel_(std::move(channel)), listener_(std::move(listener)),
      blobSyncer_(std::make_shared<VQDBlobSyncer>(channel_, listener_)) {
    blobSyncer_->setStateDelegate(this);
    blobSyncer_->setSyncSemaphore(syncSemaphore_);
}

VQDSyncController::~VQDSyncController() {
    *alive_ = false;
    if (restart_) restart_->cancel();
    // Pending completions share ownership of the syncer, so it can outlive this object and must
    // not keep the raw delegate pointer.
    blobSyncer_->setStateDelegate(nullptr);
}

std::string VQDSyncController::stringForState(unsigned long state) {
    switch (state) {
    case None: return "None";
    case Waiting: return "Waiting";
    case Syncing: return "Syncing";
    default: {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "Unrecognized state %ld", static_cast<long>(state));
        return buffer;
    }
    }
}

void VQDSyncController::setState(State state) {
    if (state == state_) return;
    // Stored before anyone is told, so a delegate or observer that reads the state back sees the
    // new one.
    state_ = state;
    if (delegate_) delegate_->syncControllerDidChangeSyncState(*this, state);
    platform::NotificationCenter::defaultCenter().post(
        kVQDSyncControllerStateChangedNotification, this,
        {{kVQDSyncControllerStateKey, platform::Value(static_cast<unsigned long>(state))}});
}

void VQDSyncController::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled) {
        // A batch still waiting for its delay would otherwise start the syncer again after the
        // cancel below.
        if (restart_) restart_->cancel();
        blobSyncer_->cancelSync();
        blobSyncer_->setEnabled(false);
        if (listener_) listener_->setEnabled(false);
        // Set last, so that None replaces any state the syncer reports during the calls above.
        setState(None);
    } else {
        blobSyncer_->setEnabled(true);
        if (listener_) listener_->setEnabled(true);
        setState(Waiting);
    }
    platform::NotificationCenter::defaultCenter().post(kVQDSyncControllerEnableStateChangedNotification, this);
}

void VQDSyncController::setConnected(bool connected) {
    if (connected == connected_) return;
    connected_ = connected;
    if (listener_) listener_->setConnected(connected);
    blobSyncer_->setConnected(connected);
}

void VQDSyncController::setUserID(const std::optional<std::string>& userID) {
    if (userID == userID_) return;
    userID_ = userID;
    blobSyncer_->setUserID(userID);
}

void VQDSyncController::setResetDatabaseMinimumInterval(double seconds) {
    resetDatabaseMinimumInterval_ = seconds;
    // Without this, a reset made under the old interval could still hold back the next requested
    // one.
    channel_->setDateDatabaseLastReset(platform::Date::distantPast());
}

void VQDSyncController::startSync() {
    // Starts are ignored while disabled or already syncing, which includes the pause between two
    // batches.
    if (state_ != Waiting) return;
    backOffDelay_ = 0;
    auto syncer = blobSyncer_;
    runDueResetThen([syncer] { syncer->startSync(); });
}

void VQDSyncController::runDueResetThen(std::function<void()> then) {
    // A queue store found damaged was made anew, without the server's token or this device's
    // queued changes: both are made again at once, as for the server's reset.
    const bool remoteRebuilt = blobSyncer_->puller()->takeStoreRebuilt();
    // Both flags are taken before they are combined; calling the two inside one || would skip the
    // pusher's whenever the puller's was set.
    const bool localRebuilt = blobSyncer_->pusher()->takeStoreRebuilt();
    if (remoteRebuilt || localRebuilt) requestDatabaseReset();
    if (!databaseResetRequested_) return then();
    const bool intervalOff = platform::UserDefaults::standardUserDefaults().boolForKey(kResetIntervalOffKey);
    const double since = platform::Date::now().timeIntervalSince(channel_->dateDatabaseLastReset());
    // With a minimum of 43200 seconds, a reset requested 3600 seconds after the last one stays
    // requested while the sync goes ahead, and a later start or batch tries again. A rebuilt store
    // or the defaults switch skips the wait.
    if (!remoteRebuilt && !localRebuilt && !intervalOff && since <= resetDatabaseMinimumInterval_) return then();
    // Cleared before the repair begins, so a request that arrives while it runs is kept for the
    // next start or batch.
    databaseResetRequested_ = false;
    auto channel = channel_;
    repairDatabaseWithCompletion([channel, then = std::move(then)](auto) {
        channel->setDateDatabaseLastReset(platform::Date::now());
        then();
    });
}

void VQDSyncController::repairDatabaseWithCompletion(std::function<void(std::optional<platform::Error>)> completion) {
    auto again = listener_ ? listener_->forgetServerCopies() : VQDSyncChanges{};
    auto syncer = blobSyncer_;
    syncer->puller()->resetDatabaseWithCompletion(
        [syncer, again = std::move(again), completion = std::move(completion)](auto pullError) mutable {
            syncer->pusher()->requeueAdditions(std::move(again.addBlobs), std::move(again.addSyncIDs),
                                               [completion = std::move(completion), pullError](auto pushError) {
                                                   if (completion) completion(pullError ? pullError : pushError);
                                               });
        });
}

void VQDSyncController::forgetServerCopies() {
    if (listener_) (void)listener_->forgetServerCopies();
}

void VQDSyncController::requestDatabaseReset() {
    databaseResetRequested_ = true;
    forgetServerCopies();
}

void VQDSyncController::blobSyncerRequestsDatabaseReset(VQDBlobSyncer&) { requestDatabaseReset(); }

void VQDSyncController::cancelSync() {
    blobSyncer_->cancelSync();
    databaseResetRequested_ = false;
}

void VQDSyncController::resetDatabaseWithCompletion(std::function<void(std::optional<platform::Error>)> completion) {
    auto syncer = blobSyncer_;
    // The listener's store goes first and the queues follow even if it failed; the store's error
    // is the one reported when both fail.
    auto reset = [syncer, completion = std::move(completion)](std::optional<platform::Error> storeError) mutable {
        syncer->resetDatabaseWithCompletion([completion = std::move(completion), storeError](auto queueError) {
            if (completion) completion(storeError ? storeError : queueError);
        });
    };
    if (listener_)
        listener_->resetDatabaseWithCompletion(std::move(reset));
    else
        reset(std::nullopt);
}

void VQDSyncController::blobSyncerDidChangeState(VQDBlobSyncer&, unsigned long to, unsigned long from, unsigned long adds,
                                                 unsigned long deletes, unsigned long updates) {
    addCount_ = adds;
    deleteCount_ = deletes;
    updateCount_ = updates;
    switch (to) {
    case VQDBlobSyncer::Pulling:
    case VQDBlobSyncer::Pushing:
    case VQDBlobSyncer::CleaningUp: return setState(Syncing);
    // The controller's own state is left alone here; setEnabled is what moves it to None.
    case VQDBlobSyncer::None: return;
    default: break;
    }
    // Changes in the batch just ended mean there may be more, so another is scheduled. Once the
    // delay has reached its maximum the delegate gets an error and the controller returns to
    // Waiting; with no delegate to tell, it keeps retrying.
    if (from != VQDBlobSyncer::None && adds + deletes + updates > 0) {
        if (backOffDelay_ != kMaxBackOffDelay || !delegate_) {
            std::weak_ptr<bool> alive = alive_;
            auto syncer = blobSyncer_;
            // A reset that became due meanwhile runs before the next batch.
            restart_ = platform::DispatchQueue::main()->after(backOffDelay_ + interBatchDelay_, [this, alive, syncer] {
                // This bypasses the controller's own startSync, which would return at once in the
                // Syncing state. The back-off delay thus carries over from batch to batch and is
                // cleared only by a fresh start.
                if (!alive.expired()) runDueResetThen([syncer] { syncer->startSync(); });
            });
            return setState(Syncing);
        }
        delegate_->syncControllerDidError(
            *this, VQDSyncErrors::syncErrorForDocumentType(channel_->documentType(), VQDSyncErrorBatchPushFailed, std::nullopt));
    }
    setState(Waiting);
}

void VQDSyncController::blobSyncerDidError(VQDBlobSyncer&, const platform::Error& error) {
    if (VQDSyncErrors::isChecksumMismatch(error)) {
        platform::DispatchQueue::main()->async([] { LOG_GAEvent_CheckSumError::log(); });
        // This only records the request; the reset itself waits for runDueResetThen and its
        // minimum interval.
        requestDatabaseReset();
    }
    // Successive errors give 4, 8, 16 seconds and so on up to the maximum. After one error, with
    // an inter-batch delay of 1 second, the next batch starts 4 + 1 = 5 seconds later.
    backOffDelay_ = backOffDelay_ == 0 ? 4 : std::min(backOffDelay_ * 2, kMaxBackOffDelay);
    if (delegate_) delegate_->syncControllerDidError(*this, error);
}

void VQDSyncController::blobSyncerPullCounts(VQDBlobSyncer&, unsigned long adds, unsigned long deletes, unsigned long updates) {
    if (delegate_) delegate_->syncControllerPullCounts(*this, adds, deletes, updates);
}

void VQDSyncController::blobSyncerPushCounts(VQDBlobSyncer&, unsigned long adds, unsigned long deletes, unsigned long updates) {
    if (delegate_) delegate_->syncControllerPushCounts(*this, adds, deletes, updates);
}

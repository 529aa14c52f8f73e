/*
 * Moves one sync cycle through its states: startSync leaves Waiting for Pulling, a finished pull
 * is filtered, merged and applied, kickOffPush enters Pushing, and the push result leads through
 * CleaningUp back to Waiting. The steps are joined by callbacks and queued blocks that may land
 * after the cycle was cancelled or disabled, so the later ones compare state_ before they act. The
 * revision token travels from puller to pusher before a push and back, with the checksum, after a
 * successful one. Nothing starts until setEnabled(true) has moved the state from None to Waiting.
 */
#include "Classes/sync/VQDBlobSyncer.h"

#include "Classes/sync/VQDSyncErrors.h"
#include "platform/foundation/NotificationCenter.h"

#include <cstdio>

VQDBlobSyncer::VQDBlobSyncer(std::shared_ptr<VQDSyncChannel> channel, std::shared_ptr<VQDSyncListener> listener)
    : channel_(std::move(channel)), listener_(std::move(listener)) {}

// The puller and pusher are handed out as shared pointers and may outlive this object, while their
// delegate is a raw pointer to it, so it must be cleared here.
VQDBlobSyncer::~VQDBlobSyncer() {
    if (retry_) retry_->cancel();
    if (puller_) puller_->setDelegate(nullptr);
    if (pusher_) pusher_->setDelegate(nullptr);
}

// Takes a plain number rather than a State, so values outside the enum get a text too: 7 gives
// "Unrecognized syncer state 7".
std::string VQDBlobSyncer::stringForSyncerState(unsigned long state) {
    switch (state) {
    case None: return "None";
    case Waiting: return "Waiting";
    case Pulling: return "Pulling";
    case Pushing: return "Pushing";
    case CleaningUp: return "Cleaning up";
    default: {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "Unrecognized syncer state %ld", static_cast<long>(state));
        return buffer;
    }
    }
}

// Built on first use, with the delay stored so far copied in. The enabled flag is not copied;
// setEnabled hands it over itself.
const std::shared_ptr<VQDSyncPuller>& VQDBlobSyncer::puller() {
    if (!puller_) {
        puller_ = std::make_shared<VQDSyncPuller>(channel_);
        puller_->setDelegate(this);
        puller_->setInterBatchDelay(interBatchDelay_);
    }
    return puller_;
}

const std::shared_ptr<VQDSyncPusher>& VQDBlobSyncer::pusher() {
    if (!pusher_) {
        pusher_ = std::make_shared<VQDSyncPusher>(channel_);
        pusher_->setDelegate(this);
        pusher_->setUserID(userID_);
    }
    return pusher_;
}

void VQDBlobSyncer::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // The state changes before the two halves are switched. Disabling in mid-cycle therefore
    // leaves None in state_, and a finish reported afterwards is ignored.
    setState(enabled ? Waiting : None);
    puller()->setEnabled(enabled);
    pusher()->setEnabled(enabled);
}

void VQDBlobSyncer::setUserID(const std::optional<std::string>& userID) {
    if (userID == userID_) return;
    userID_ = userID;
    pusher()->setUserID(userID);
}

void VQDBlobSyncer::setInterBatchDelay(double seconds) {
    if (seconds == interBatchDelay_) return;
    interBatchDelay_ = seconds;
    puller()->setInterBatchDelay(seconds);
}

void VQDBlobSyncer::setState(State state) {
    // Setting the current state again tells nobody, so observers hear only of real transitions.
    if (state == state_) return;
    const State from = state_;
    state_ = state;
    if (stateDelegate_) stateDelegate_->blobSyncerDidChangeState(*this, state, from, addCount_, deleteCount_, updateCount_);
    // The retry delay grows only within a cycle; back in Waiting, the next one begins with the
    // plain retryDelay_ again.
    if (state == Waiting) retryMultiplier_ = 1.0f;
    platform::NotificationCenter::defaultCenter().post(
        kVQDBlobSyncerStateChangedNotification, this,
        {{kVQDBlobSyncerFromStateKey, platform::Value(static_cast<unsigned long>(from))},
         {kVQDBlobSyncerToStateKey, platform::Value(static_cast<unsigned long>(state))},
         {kVQDBlobSyncerAddCountKey, platform::Value(addCount_)},
         {kVQDBlobSyncerDeleteCountKey, platform::Value(deleteCount_)},
         {kVQDBlobSyncerUpdateCountKey, platform::Value(updateCount_)}});
}

// Success and failure both end here. Observers see two transitions, into CleaningUp and then into
// Waiting, from which startSync can run again.
void VQDBlobSyncer::endCycle() {
    setState(CleaningUp);
    setState(Waiting);
}

// The delegate hears the error while state_ still names the phase that failed, before the
// transitions of endCycle.
void VQDBlobSyncer::failCycle(const platform::Error& error) {
    if (stateDelegate_) stateDelegate_->blobSyncerDidError(*this, error);
    endCycle();
}

// With the default delay of 3 seconds the waits are 3, 4.5, 6.75 and so on. The seventh multiplier
// would be about 11.4 and is cut to 10, so waits stay at 30 seconds from there.
double VQDBlobSyncer::nextRetryDelay() {
    const double delay = retryDelay_ * retryMultiplier_;
    retryMultiplier_ *= 1.5f;
    if (retryMultiplier_ > kMaxRetryMultiplier) retryMultiplier_ = kMaxRetryMultiplier;
    return delay;
}

// Pull and push share this counter, and only startSync clears it, so a cycle bouncing between the
// two phases still ends: ten retries are granted and the eleventh out-of-date answer fails the
// cycle.
bool VQDBlobSyncer::mayRetryOutOfDate(const platform::Error& error) {
    if (++outOfDateRetries_ <= kMaxOutOfDateRetries) return true;
    failCycle(error);
    return false;
}

void VQDBlobSyncer::startSync() {
    if (state_ != Waiting || puller()->isCancelled()) return;
    outOfDateRetries_ = 0;
    setState(Pulling);
    puller()->startPull();
}

void VQDBlobSyncer::cancelSync() {
    if (state_ == None || state_ == Waiting) return;
    // Leaving Pulling or Pushing first matters: if the puller or pusher reports a finish while
    // being cancelled, the finish handlers see CleaningUp and return.
    setState(CleaningUp);
    if (retry_) {
        retry_->cancel();
        retry_.reset();
    }
    puller()->cancelPull();
    pusher()->cancelPush();
    if (listener_) listener_->cancel();
    setState(Waiting);
}

void VQDBlobSyncer::resetDatabaseWithCompletion(VQDSyncPusher::Completion completion) {
    auto self = shared_from_this();
    // The pusher is reset even when the puller's reset failed, and the puller's error wins if both
    // fail. The lambda is mutable so that the completion can be moved on into the inner one.
    puller()->resetDatabaseWithCompletion([self, completion = std::move(completion)](auto pullError) mutable {
        self->pusher()->resetDatabaseWithCompletion([completion = std::move(completion), pullError](auto pushError) {
            if (completion) completion(pullError ? pullError : pushError);
        });
    });
}

void VQDBlobSyncer::syncPullerDidFinish(VQDSyncPuller&, const std::optional<platform::Error>& error,
                                        const VQDSyncChanges& changes) {
    if (state_ != Pulling) return;
    if (!error) {
        // The changes arrive as a const reference, but the listener may edit them and later blocks
        // outlive this call, so the rest of the chain shares one mutable copy.
        auto pulled = std::make_shared<VQDSyncChanges>(changes);
        // A record removed here since is not brought back, nor does a local one give way to it.
        pusher()->dropChangesOfQueuedRemovals(*pulled);
        auto self = shared_from_this();
        if (!listener_) return applyPulledChanges(pulled);
        listener_->modifyChangesForDuplicates(*pulled, [self, pulled] { self->applyPulledChanges(pulled); });
        return;
    }
    switch (VQDSyncErrors::serverErrorCodeOfError(*error)) {
    case VQDSyncServerErrorResetDB:
        // The reset is only requested here; the delegate has to carry it out. The cycle then ends
        // without blobSyncerDidError.
        if (stateDelegate_) stateDelegate_->blobSyncerRequestsDatabaseReset(*this);
        endCycle();
        break;
    case VQDSyncServerErrorOutOfDate: {
        if (!mayRetryOutOfDate(*error)) break;
        // The state stays Pulling during the wait. The weak pointer keeps a pending timer from
        // holding the syncer alive, and the state check stops a pull that is no longer wanted.
        std::weak_ptr<VQDBlobSyncer> weak = weak_from_this();
        retry_ = platform::DispatchQueue::main()->after(nextRetryDelay(), [weak] {
            if (auto self = weak.lock(); self && self->state_ == Pulling) self->puller()->startPull();
        });
        break;
    }
    default: failCycle(*error);
    }
}

void VQDBlobSyncer::applyPulledChanges(std::shared_ptr<VQDSyncChanges> changes) {
    auto self = shared_from_this();
    auto semaphore = syncSemaphore_;
    // The wait can block for up to kSemaphoreTimeout seconds, so it runs on a global queue and the
    // work returns to the main queue afterwards. Without a semaphore, acquired is false and
    // nothing is signalled later.
    platform::DispatchQueue::global()->async([self, changes, semaphore] {
        // Only a wait that succeeded is signalled: a timed-out one holds nothing.
        const bool acquired = semaphore && semaphore->wait(kSemaphoreTimeout);
        platform::DispatchQueue::main()->async([self, changes, semaphore, acquired] {
            auto release = [semaphore, acquired] {
                if (acquired) semaphore->signal();
            };
            self->pusher()->mergePulledChanges(*changes, self->puller()->pulledWholeSet(), [self, changes, release] {
                // The cycle may have ended during the wait or the merge. Each way out of this
                // callback has to call release, or an acquired semaphore would stay taken.
                if (self->state_ != Pulling) return release();
                if (!self->connected_ || !self->listener_) {
                    release();
                    return self->kickOffPush();
                }
                self->listener_->applyChanges(*changes, [self, release](std::optional<platform::Error> error) {
                    release();
                    if (!error) return self->kickOffPush();
                    // The token already names the changes that failed to apply: forget it so the
                    // next pull fetches everything again, duplicates dropped.
                    self->puller()->setClientRevisionToken(std::nullopt);
                    // The token is forgotten even if the cycle has ended meanwhile, but only a
                    // cycle still pulling may be failed.
                    if (self->state_ == Pulling) self->failCycle(*error);
                });
            });
        });
    });
}

void VQDBlobSyncer::kickOffPush() {
    auto self = shared_from_this();
    platform::DispatchQueue::main()->async([self] {
        if (self->state_ != Pulling) return;
        if (self->pusher()->isCancelled()) return self->endCycle();
        // The pusher needs the revision the pull has just reached, so the token is handed over
        // before startPush. Pushing is set first as well, because syncPusherDidFinish ignores
        // results in any other state.
        self->pusher()->setClientRevisionToken(self->puller()->clientRevisionToken());
        self->setState(Pushing);
        self->pusher()->startPush();
    });
}

void VQDBlobSyncer::syncPullerPullCounts(VQDSyncPuller&, unsigned long adds, unsigned long deletes, unsigned long updates) {
    if (stateDelegate_) stateDelegate_->blobSyncerPullCounts(*this, adds, deletes, updates);
}

void VQDBlobSyncer::syncPusherDidFinish(VQDSyncPusher& pusher, const std::optional<platform::Error>& error, unsigned long adds,
                                        unsigned long deletes, unsigned long updates) {
    // Stored before the state check, so the counts of a late push are kept too, and setState
    // reports them with the transitions that follow.
    addCount_ = adds;
    deleteCount_ = deletes;
    updateCount_ = updates;
    if (state_ != Pushing) return;
    if (!error) {
        // The pusher reports only a difference, which is added to the puller's checksum: 100 with
        // a delta of 7 is stored as 107.
        puller()->setClientRevisionTokenAndChecksum(pusher.clientRevisionToken(), puller()->checksum() + pusher.checksumDelta());
        return endCycle();
    }
    // A push the server answers with a reset is repaired as a pull's is.
    if (VQDSyncErrors::serverErrorCodeOfError(*error) == VQDSyncServerErrorResetDB) {
        if (stateDelegate_) stateDelegate_->blobSyncerRequestsDatabaseReset(*this);
        return endCycle();
    }
    if (VQDSyncErrors::serverErrorCodeOfError(*error) == VQDSyncServerErrorOutOfDate) {
        if (!mayRetryOutOfDate(*error)) return;
        std::weak_ptr<VQDBlobSyncer> weak = weak_from_this();
        retry_ = platform::DispatchQueue::main()->after(nextRetryDelay(), [weak] {
            auto self = weak.lock();
            if (!self || self->state_ != Pushing || self->puller()->isCancelled()) return;
            // An out-of-date push is not simply sent again: the cycle goes back to Pulling, and
            // that pull leads to a new push through kickOffPush.
            self->setState(Pulling);
            self->puller()->startPull();
        });
        return;
    }
    failCycle(*error);
}

void VQDBlobSyncer::syncPusherPushCounts(VQDSyncPusher&, unsigned long adds, unsigned long deletes, unsigned long updates,
                                         const std::set<std::string>& pushedAddSyncIDs) {
    if (stateDelegate_) stateDelegate_->blobSyncerPushCounts(*this, adds, deletes, updates);
    if (listener_) listener_->markItemsSent(pushedAddSyncIDs);
}

void VQDBlobSyncer::addAdditionActionItemWithBlob(platform::Data blob, std::string syncID, VQDSyncPusher::Completion completion) {
    // An action offered while disconnected is not kept for later, and its completion looks like a
    // success; callers who care must check isConnected first.
    if (!connected_) return completion(std::nullopt);
    pusher()->addAdditionActionItemWithBlob(std::move(blob), std::move(syncID), std::move(completion));
}

void VQDBlobSyncer::addAdditionActionItemsWithBlobs(std::vector<platform::Data> blobs, std::vector<std::string> syncIDs,
                                                    VQDSyncPusher::Completion completion) {
    if (!connected_) return completion(std::nullopt);
    pusher()->addAdditionActionItemsWithBlobs(std::move(blobs), std::move(syncIDs), std::move(completion));
}

void VQDBlobSyncer::addDeletionActionWithSyncID(std::string syncID, VQDSyncPusher::Completion completion) {
    if (!connected_) return completion(std::nullopt);
    pusher()->addDeletionActionWithSyncID(std::move(syncID), std::move(completion));
}

void VQDBlobSyncer::addDeletionActionsWithSyncIDs(std::vector<std::string> syncIDs, VQDSyncPusher::Completion completion) {
    if (!connected_) return completion(std::nullopt);
    pusher()->addDeletionActionsWithSyncIDs(std::move(syncIDs), std::move(completion));
}

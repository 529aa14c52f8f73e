/*
 * Decides when the search and bookmark controllers sync, and reports the outcome to the user
 * controller, to observers and, after a push, to the user's nearby devices. Requests become
 * immediate starts or requested flags, which the heartbeat later turns into a sequence. Controller
 * callbacks clear the syncing flags and start the other channel if it was asked for; updateState
 * then derives one state from the pause count and those flags. Makers must be installed before the
 * shared centre is first asked for, since the constructor calls them once.
 */
#include "Classes/sync/VQDSyncCenter.h"

#include "Classes/net/VQLApplicationNotifications.h"
#include "Classes/sync/VQDSyncErrors.h"
#include "platform/foundation/ErrorKeys.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/UserDefaults.h"

#include <mutex>

namespace {

// The session's notification, named here: the application area that posts it sits above sync.
constexpr const char* kSessionRefreshedNotification = "kPRVAppSessionRefreshedNotification";

// Guards both makers and stays held while one runs, so a maker must not call setListenerMaker or
// setUserControllerMaker: they lock the same non-recursive mutex.
std::mutex makersMutex;
// A function-local static is built on first use, so a maker can be installed from another file's
// static initialisation.
VQDSyncCenter::ListenerMaker& listenerMaker() {
    static VQDSyncCenter::ListenerMaker maker;
    return maker;
}
std::function<std::shared_ptr<VQDSyncUserController>()>& userMaker() {
    static std::function<std::shared_ptr<VQDSyncUserController>()> maker;
    return maker;
}

// Null when no maker is installed; the controller is then built without a listener.
std::shared_ptr<VQDSyncListener> makeListener(unsigned long documentType) {
    std::lock_guard lock(makersMutex);
    return listenerMaker() ? listenerMaker()(documentType) : nullptr;
}

} // namespace

std::shared_ptr<VQDSyncCenter> VQDSyncCenter::sharedVQDSyncCenter() { return platform::SharedInstance<VQDSyncCenter>::get(); }

std::string VQDSyncCenter::stringForState(unsigned long state) {
    // The centre's states are the controllers' and read the same.
    static_assert(static_cast<unsigned long>(VQDSyncCenter::Syncing) == VQDSyncController::Syncing &&
                  static_cast<unsigned long>(VQDSyncCenter::Waiting) == VQDSyncController::Waiting);
    return VQDSyncController::stringForState(state);
}

void VQDSyncCenter::resetForTesting() { platform::SharedInstance<VQDSyncCenter>::reset(); }

void VQDSyncCenter::setListenerMaker(ListenerMaker maker) {
    std::lock_guard lock(makersMutex);
    listenerMaker() = std::move(maker);
}

void VQDSyncCenter::setUserControllerMaker(std::function<std::shared_ptr<VQDSyncUserController>()> maker) {
    std::lock_guard lock(makersMutex);
    userMaker() = std::move(maker);
}

VQDSyncCenter::VQDSyncCenter() : lastAutosyncDate_(platform::Date::now()) {
    auto searches = std::make_shared<VQDSyncChannel>(VQDSyncChannel::Searches);
    auto bookmarks = std::make_shared<VQDSyncChannel>(VQDSyncChannel::Bookmarks);
    searchHistoryController_ = std::make_unique<VQDSyncController>(searches, makeListener(VQDSyncChannel::Searches));
    bookController_ = std::make_unique<VQDSyncController>(bookmarks, makeListener(VQDSyncChannel::Bookmarks));
    searchHistoryController_->setDelegate(this);
    bookController_->setDelegate(this);
    bonjourNode_ = VQDSyncBonjourNode::make();
    bonjourNode_->setDelegate(this);
    // Holds the node weakly, so the stored prompt does not keep it alive.
    bonjourPrompt_ = [node = std::weak_ptr<VQDSyncBonjourNode>(bonjourNode_)] {
        if (auto alive = node.lock()) alive->notify();
    };
    {
        std::lock_guard lock(makersMutex);
        if (userMaker()) userController_ = userMaker()();
    }
    // With no signed-in user the count starts at 2: the unPause of the first foreground brings it
    // to 1, and the centre stays paused until another unPause follows.
    if (!userController_ || userController_->isDefaultUser()) {
        pauseCount_ = 2;
    } else {
        // The server starts before the browser so that its ID is known when found services are
        // sorted and the node's own is dropped.
        bonjourNode_->startWithUserIdentity(userController_->exposableUserIdentity());
        bonjourNode_->startBrowser();
        setConnected(true);
    }

    auto& center = platform::NotificationCenter::defaultCenter();
    // The callbacks below keep only a weak reference to alive_. Once the centre is gone it has
    // expired, and they return without touching this.
    std::weak_ptr<bool> alive = alive_;
    auto guarded = [this, alive](void (VQDSyncCenter::*handler)()) {
        return [this, alive, handler](const platform::Notification&) {
            if (!alive.expired()) (this->*handler)();
        };
    };
    observers_.push_back(
        center.addObserver(kVQLApplicationDidLaunchNotification, nullptr, guarded(&VQDSyncCenter::handleForeground)));
    observers_.push_back(
        center.addObserver(kVQLApplicationWillEnterForegroundNotification, nullptr, guarded(&VQDSyncCenter::handleForeground)));
    observers_.push_back(
        center.addObserver(kVQLApplicationDidEnterBackgroundNotification, nullptr, guarded(&VQDSyncCenter::handleBackground)));
    observers_.push_back(center.addObserver(kSessionRefreshedNotification, nullptr, guarded(&VQDSyncCenter::readTunings)));
    // Renews the search at each interval. While paused, updateBonjourBrowser leaves the browser
    // stopped.
    browserKeepAlive_ = platform::RunLoop::main().schedule(
        kBrowserKeepAliveInterval,
        [this, alive] {
            if (alive.expired()) return;
            bonjourNode_->stopBrowser();
            updateBonjourBrowser();
        },
        kBrowserKeepAliveInterval);
}

VQDSyncCenter::~VQDSyncCenter() {
    *alive_ = false;
    auto& center = platform::NotificationCenter::defaultCenter();
    for (auto token : observers_) center.removeObserver(token);
    if (heartbeat_) heartbeat_->cancel();
    if (browserKeepAlive_) browserKeepAlive_->cancel();
    // Cleared before stopping, so nothing the node does while closing its connections calls into a
    // centre being destroyed.
    bonjourNode_->setDelegate(nullptr);
    bonjourNode_->stop();
    bonjourNode_->stopBrowser();
    // The controllers live until the members are destroyed, after this body, and must not report
    // to the centre by then.
    searchHistoryController_->setDelegate(nullptr);
    bookController_->setDelegate(nullptr);
}

void VQDSyncCenter::forEachController(const std::function<void(VQDSyncController&)>& action) {
    action(*searchHistoryController_);
    action(*bookController_);
}

// Pauses nest. Each call is announced, but the work is done just on the step from 0 to 1; a second
// pause raises the count to 2 and returns.
void VQDSyncCenter::pause() {
    ++pauseCount_;
    platform::NotificationCenter::defaultCenter().post(kVQDSyncCenterPauseChangeNotification, this,
                                                       {{kVQDSyncCenterPauseCountKey, platform::Value(pauseCount_)}});
    if (pauseCount_ != 1) return;
    // Requests made before the pause are dropped, not kept for unPause.
    bookmarkSyncRequested_ = searchHistorySyncRequested_ = false;
    updateState();
    if (heartbeat_) {
        heartbeat_->cancel();
        heartbeat_.reset();
    }
    forEachController([](VQDSyncController& controller) { controller.setEnabled(false); });
    if (userController_) userController_->setEnabled(false);
}

// Must balance an earlier pause: a count going from 2 to 1 is announced and changes nothing else.
void VQDSyncCenter::unPause() {
    --pauseCount_;
    platform::NotificationCenter::defaultCenter().post(kVQDSyncCenterPauseChangeNotification, this,
                                                       {{kVQDSyncCenterPauseCountKey, platform::Value(pauseCount_)}});
    if (pauseCount_ != 0) return;
    // Time spent paused does not count towards the autosync interval, so the first heartbeat does
    // not start an autosync for it.
    lastAutosyncDate_ = platform::Date::now();
    // A date in the distant past lets the first sequence after a pause through the rate limit.
    lastRateLimitDate_ = platform::Date::distantPast();
    updateState();
    if (heartbeat_) heartbeat_->cancel();
    std::weak_ptr<bool> alive = alive_;
    heartbeat_ = platform::DispatchQueue::main()->timer(kHeartbeatInterval, [this, alive] {
        if (!alive.expired()) heartbeat();
    });
    forEachController([](VQDSyncController& controller) { controller.setEnabled(true); });
    if (userController_) userController_->setEnabled(true);
}

// Should the application go to the background within the delay, the count rises from 1 to 2 first,
// and this unPause brings it back to 1: still paused.
void VQDSyncCenter::handleForeground() {
    std::weak_ptr<bool> alive = alive_;
    platform::DispatchQueue::main()->after(kForegroundDelay, [this, alive] {
        if (alive.expired()) return;
        // Has to come first: the Bonjour updates read the pause count, and requests are ignored
        // while paused.
        unPause();
        updateBonjourNode();
        updateBonjourBrowser();
        requestSearchHistorySyncImmediate(true);
        requestBookmarkSyncImmediate(true);
    });
}

void VQDSyncCenter::handleBackground() {
    // Comes before the two updates, which stop node and browser because they find the centre
    // paused.
    pause();
    updateBonjourNode();
    updateBonjourBrowser();
}

// Brings the node in line with user and pause count. The node needs a signed-in user, the browser
// just an unpaused centre.
void VQDSyncCenter::updateBonjourNode() {
    const bool shouldRun = userController_ && !userController_->isDefaultUser() && !isPaused();
    if (shouldRun && !bonjourNode_->isRunning())
        bonjourNode_->startWithUserIdentity(userController_->exposableUserIdentity());
    else if (!shouldRun && bonjourNode_->isRunning())
        bonjourNode_->stop();
}

void VQDSyncCenter::updateBonjourBrowser() {
    if (!isPaused() && !bonjourNode_->isBrowserRunning())
        bonjourNode_->startBrowser();
    else if (isPaused() && bonjourNode_->isBrowserRunning())
        bonjourNode_->stopBrowser();
}

// The node follows the new user at once, while the syncs wait for the delay. If the centre is
// paused by then, both requests are ignored.
void VQDSyncCenter::handleUserStateChange() {
    updateBonjourNode();
    if (!userController_ || userController_->isDefaultUser()) return;
    std::weak_ptr<bool> alive = alive_;
    platform::DispatchQueue::main()->after(kForegroundDelay, [this, alive] {
        if (alive.expired()) return;
        requestBookmarkSyncImmediate(true);
        requestSearchHistorySyncImmediate(true);
    });
}

// False just for a signed-in user whose session is missing. Without a user controller, or for the
// default user, syncing may go ahead.
bool VQDSyncCenter::hasUserSession() const {
    return !userController_ || userController_->isDefaultUser() || userController_->hasSession();
}

// Without a session it returns before clearing the request flag, so a pending request survives for
// a later attempt.
void VQDSyncCenter::startBookmarks() {
    if (!hasUserSession()) return;
    bookmarkSyncRequested_ = false;
    // Set before startSync, so if the controller reports Waiting during that call, the callback's
    // clearing of the flag is not overwritten.
    syncingBookmarks_ = true;
    bookController_->startSync();
    updateState();
}

void VQDSyncCenter::startSearchHistory() {
    if (!hasUserSession()) return;
    searchHistorySyncRequested_ = false;
    syncingSearchHistory_ = true;
    searchHistoryController_->startSync();
    updateState();
}

// An immediate request starts at once, outside the rate limit and even while the other channel
// syncs. If this channel is already syncing, the request is kept and served after the current run.
void VQDSyncCenter::requestBookmarkSyncImmediate(bool immediate) {
    if (isPaused()) return;
    if (immediate && !syncingBookmarks_) {
        startBookmarks();
    } else {
        bookmarkSyncRequested_ = true;
    }
}

void VQDSyncCenter::requestSearchHistorySyncImmediate(bool immediate) {
    if (isPaused()) return;
    if (immediate && !syncingSearchHistory_) {
        startSearchHistory();
    } else {
        searchHistorySyncRequested_ = true;
    }
}

void VQDSyncCenter::setAutosyncBookmarks(bool on) {
    if (on == autosyncBookmarks_) return;
    autosyncBookmarks_ = on;
    // The clock restarts just when autosync was off for both channels; otherwise the interval
    // already running for the other one goes on.
    if (on && !autosyncSearchHistory_) lastAutosyncDate_ = platform::Date::now();
}

void VQDSyncCenter::setAutosyncSearchHistory(bool on) {
    if (on == autosyncSearchHistory_) return;
    autosyncSearchHistory_ = on;
    if (on && !autosyncBookmarks_) lastAutosyncDate_ = platform::Date::now();
}

void VQDSyncCenter::setConnected(bool connected) {
    if (connected == connected_) return;
    connected_ = connected;
    forEachController([connected](VQDSyncController& controller) { controller.setConnected(connected); });
}

// Without a user controller there is nothing to switch, and the completion hears no error at once.
void VQDSyncCenter::transitionToUserWithID(const std::optional<std::string>& userID,
                                           std::function<void(std::optional<platform::Error>)> completion) {
    if (userController_) return userController_->transitionToUserWithID(userID, std::move(completion));
    if (completion) completion(std::nullopt);
}

// Starts nothing itself: the flags are picked up by a later heartbeat in state Waiting, or by the
// other channel's completion. Moving the autosync date keeps an autosync from falling due right
// beside it.
void VQDSyncCenter::bonjourNodeDidReceiveNotification() {
    lastAutosyncDate_ = platform::Date::now();
    bookmarkSyncRequested_ = searchHistorySyncRequested_ = true;
}

void VQDSyncCenter::heartbeat() {
    const auto now = platform::Date::now();
    // An interval of 0 turns autosync off. The comparison is strict: with 60, a beat exactly 60
    // seconds after the last date does nothing yet.
    if (autosyncInterval_ != 0 && now.timeIntervalSince(lastAutosyncDate_) > autosyncInterval_) {
        if (autosyncBookmarks_) bookmarkSyncRequested_ = true;
        if (autosyncSearchHistory_) searchHistorySyncRequested_ = true;
        attemptSyncSequence();
        lastAutosyncDate_ = now;
    } else if (state_ == Waiting && (bookmarkSyncRequested_ || searchHistorySyncRequested_)) {
        attemptSyncSequence();
    }
}

// Starts at most one channel, bookmarks first. The other keeps its request flag and is started by
// syncControllerDidChangeSyncState when the first is done.
void VQDSyncCenter::attemptSyncSequence() {
    if (state_ == None) return;
    const auto now = platform::Date::now();
    // Returns with the request flags untouched, so a later heartbeat tries again. An interval of 0
    // means no limit.
    if (rateLimitInterval_ != 0 && now.timeIntervalSince(lastRateLimitDate_) < rateLimitInterval_) return;
    lastRateLimitDate_ = now;
    // Both flags gather results over the whole sequence, so they are cleared before its first
    // start and not between channels.
    lastSyncErrored_ = false;
    bonjourNotificationNeeded_ = false;
    if (bookmarkSyncRequested_ && !syncingBookmarks_)
        startBookmarks();
    else if (searchHistorySyncRequested_ && !syncingSearchHistory_)
        startSearchHistory();
}

// A pause outranks running syncs: the state is None even while a syncing flag is set.
void VQDSyncCenter::updateState() {
    const State next = isPaused() ? None : (syncingBookmarks_ || syncingSearchHistory_) ? Syncing : Waiting;
    if (next == state_) return;
    const State from = state_;
    state_ = next;
    if (userController_) {
        if (next == Syncing) userController_->flagSyncStart();
        // The user controller hears a result just on Syncing to Waiting. A sync cut off by a pause
        // goes to None and is reported as neither success nor failure.
        if (next == Waiting && from == Syncing) {
            if (lastSyncErrored_)
                userController_->flagSyncFailure();
            else
                userController_->flagSyncSuccess();
        }
    }
    platform::NotificationCenter::defaultCenter().post(
        kVQDSyncCenterStateChangedNotification, this,
        {{kVQDSyncCenterStateKey, platform::Value(static_cast<unsigned long>(next))}});
}

// Waiting means that the controller has finished; its other states are ignored. The other
// channel's pending request starts before updateState runs, so the state stays Syncing across
// both. With both requested, bookmarks end, searches start, and Waiting follows when the searches
// end.
void VQDSyncCenter::syncControllerDidChangeSyncState(VQDSyncController& controller, unsigned long state) {
    if (state != VQDSyncController::Waiting) return;
    if (&controller == searchHistoryController_.get()) {
        if (bookmarkSyncRequested_ && !syncingBookmarks_) startBookmarks();
        syncingSearchHistory_ = false;
    } else {
        if (searchHistorySyncRequested_ && !syncingSearchHistory_) startSearchHistory();
        syncingBookmarks_ = false;
    }
    updateState();
    if (state_ == Waiting) {
        // The next autosync is counted from the end of a sync, not from its start.
        lastAutosyncDate_ = platform::Date::now();
        // Other devices are prompted when the whole run is over, so they find the changes of both
        // channels.
        if (bonjourNotificationNeeded_ && bonjourPrompt_) bonjourPrompt_();
    }
}

// The error is remembered until updateState leaves Syncing and decides between failure and
// success. An authentication failure also tells the user controller that its session was refused,
// unless the default user is active.
void VQDSyncCenter::syncControllerDidError(VQDSyncController& controller, const platform::Error& error) {
    lastSyncErrored_ = true;
    if (userController_ && !userController_->isDefaultUser() &&
        VQDSyncErrors::serverErrorCodeOfError(error) == VQDSyncServerErrorAuthFail)
        userController_->sessionWasRefused();
    platform::NotificationCenter::defaultCenter().post(
        kVQDSyncCenterFailureNotification, this,
        {{kVQDSyncCenterDocumentTypeKey, platform::Value(controller.syncChannel()->documentType())},
         {kVQDSyncCenterErrorKey, platform::errorValue(error)}});
}

void VQDSyncCenter::syncControllerPushCounts(VQDSyncController& controller, unsigned long adds, unsigned long deletes,
                                             unsigned long updates) {
    // Pushed changes alone call for a prompt: 0 adds, 2 deletes and 0 updates set the flag, three
    // zeros do not. A prompted device that merely pulls therefore sends no prompt back.
    if (adds + deletes + updates > 0) bonjourNotificationNeeded_ = true;
    platform::NotificationCenter::defaultCenter().post(
        kVQDSyncCenterSuccessNotification, this,
        {{kVQDSyncCenterDocumentTypeKey, platform::Value(controller.syncChannel()->documentType())},
         {kVQDSyncCenterPushAddedItemCountKey, platform::Value(adds)},
         {kVQDSyncCenterPushRemovedItemCountKey, platform::Value(deletes)},
         {kVQDSyncCenterPushUpdatedItemCountKey, platform::Value(updates)}});
}

// Posts the same notification as a push; receivers tell them apart by the pull or push count keys.
void VQDSyncCenter::syncControllerPullCounts(VQDSyncController& controller, unsigned long adds, unsigned long deletes,
                                             unsigned long updates) {
    platform::NotificationCenter::defaultCenter().post(
        kVQDSyncCenterSuccessNotification, this,
        {{kVQDSyncCenterDocumentTypeKey, platform::Value(controller.syncChannel()->documentType())},
         {kVQDSyncCenterPullAddedItemCountKey, platform::Value(adds)},
         {kVQDSyncCenterPullRemovedItemCountKey, platform::Value(deletes)},
         {kVQDSyncCenterPullUpdatedItemCountKey, platform::Value(updates)}});
}

// The size belongs to each controller's blob syncer. An unchanged value is not passed on.
void VQDSyncCenter::setPullBatchSize(unsigned long size) {
    if (size == pullBatchSize_) return;
    pullBatchSize_ = size;
    bookController_->blobSyncer()->setPullBatchSize(size);
    searchHistoryController_->blobSyncer()->setPullBatchSize(size);
}

void VQDSyncCenter::setPushBatchSize(unsigned long size) {
    if (size == pushBatchSize_) return;
    pushBatchSize_ = size;
    bookController_->blobSyncer()->setPushBatchSize(size);
    searchHistoryController_->blobSyncer()->setPushBatchSize(size);
}

void VQDSyncCenter::setInterBatchDelay(double seconds) {
    if (seconds == interBatchDelay_) return;
    interBatchDelay_ = seconds;
    bookController_->setInterBatchDelay(seconds);
    searchHistoryController_->setInterBatchDelay(seconds);
}

void VQDSyncCenter::setRetryDelay(double seconds) {
    if (seconds == retryDelay_) return;
    retryDelay_ = seconds;
    bookController_->blobSyncer()->setRetryDelay(seconds);
    searchHistoryController_->blobSyncer()->setRetryDelay(seconds);
}

// Unlike the setters above, this passes the value on even when it is unchanged.
void VQDSyncCenter::setResetDatabaseMinimumInterval(double seconds) {
    resetDatabaseMinimumInterval_ = seconds;
    bookController_->setResetDatabaseMinimumInterval(seconds);
    searchHistoryController_->setResetDatabaseMinimumInterval(seconds);
}

// Runs on each session refresh and takes the tunings from the user defaults.
void VQDSyncCenter::readTunings() {
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // Negative values become 0 before the cast; otherwise -1 would turn into the largest unsigned
    // long.
    setPullBatchSize(static_cast<unsigned long>(std::max<std::int64_t>(0, defaults.integerForKey(kPullBatchSizeKey))));
    setPushBatchSize(static_cast<unsigned long>(std::max<std::int64_t>(0, defaults.integerForKey(kPushBatchSizeKey))));
    setInterBatchDelay(defaults.floatForKey(kInterBatchDelayKey));
    setRetryDelay(defaults.floatForKey(kRetryDelayKey));
    setAutosyncInterval(defaults.floatForKey(kAutosyncIntervalKey));
    setRateLimitInterval(defaults.floatForKey(kRateLimitIntervalKey));
    setResetDatabaseMinimumInterval(defaults.floatForKey(kResetDBMinimumIntervalKey));
}

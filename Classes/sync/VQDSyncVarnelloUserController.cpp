/*
 * Moves sync between the default user and the signed-in account, and keeps that account's sync
 * statistics. The account source names the user at construction and again in accountDidChange;
 * transitionToUserWithID then pauses the sync centre, runs signOut, signIn or both, and reports
 * the first error. Both steps pass through a state without a user ID and set the final ID before
 * the final state. State and ID belong to the main thread, so signOut waits for the channels'
 * semaphores off it. The statistics have a Core Data stack of their own, which user() opens on
 * demand.
 */
#include "Classes/sync/VQDSyncVarnelloUserController.h"

#include "Classes/Model/NSManagedObjectContext+VQF.h"
#include "Classes/net/VQDRestartAgent.h"
#include "Classes/sync/VQDBookSyncRepresentative.h"
#include "Classes/sync/VQDSearchHistorySyncRepresentative.h"
#include "Classes/sync/VQDSyncCenter.h"
#include "Classes/sync/VQDSyncErrors.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/system/BackgroundTasks.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>
#include <utility>

namespace {

// Guards the maker behind accountMaker(); callers of that function must hold it.
std::mutex accountMakerMutex;
std::function<std::shared_ptr<VQDSyncAccountSource>()>& accountMaker() {
    static std::function<std::shared_ptr<VQDSyncAccountSource>()> maker;
    return maker;
}

// "%f" gives six decimals and no exponent: 1.5 seconds after 1970 becomes "1.500000".
std::string secondsText(platform::Date date) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", date.timeIntervalSince1970());
    return text;
}

// A transition's data work is counted as background work, so a full restart waits for it. The
// answer ends the task once, on the main queue; the platform's expiry ends it early.
std::function<void()> beginTransitionTask(const char* name) {
    // Shared, because the closure is built before the platform hands out the identifier; the
    // caller's copy and the expiry handler's copy must read the same one.
    auto task = std::make_shared<platform::BackgroundTasks::Identifier>(platform::BackgroundTasks::kInvalid);
    auto end = [task] {
        if (*task == platform::BackgroundTasks::kInvalid) return;
        VQDRestartAgent::sharedVQDRestartAgent()->endBackgroundTask();
        // The exchange stores kInvalid before the platform call, so whichever of the answer and
        // the expiry comes second returns at the check above.
        platform::BackgroundTasks::end(std::exchange(*task, platform::BackgroundTasks::kInvalid));
    };
    VQDRestartAgent::sharedVQDRestartAgent()->beginBackgroundTask();
    *task = platform::BackgroundTasks::begin(name, [end] { platform::DispatchQueue::main()->async(end); });
    return end;
}

} // namespace

void VQDSyncVarnelloUserController::setAccountSourceMaker(std::function<std::shared_ptr<VQDSyncAccountSource>()> maker) {
    std::lock_guard lock(accountMakerMutex);
    accountMaker() = std::move(maker);
}

std::string VQDSyncVarnelloUserController::stringForState(unsigned long state) {
    switch (state) {
    case None: return "None";
    case DefaultUser: return "Default user";
    case DefaultToReal: return "Transitioning default to real";
    case RealUser: return "Real user";
    case RealToDefault: return "Transitioning real to default";
    default: return "Unrecognized state " + std::to_string(static_cast<long>(state));
    }
}

// No ID is not the default user here, unlike in isDefaultUser(), which counts a missing ID as the
// default.
bool VQDSyncVarnelloUserController::userIsDefault(const std::optional<std::string>& userID) {
    return userID && *userID == kDefaultUserID;
}

VQDSyncVarnelloUserController::VQDSyncVarnelloUserController() {
    {
        std::lock_guard lock(accountMakerMutex);
        // The maker runs with the lock held, so it must not call setAccountSourceMaker, which
        // takes the same non-recursive mutex.
        if (accountMaker()) account_ = accountMaker()();
    }
    auto id = account_ ? account_->ownAccountUserID() : std::nullopt;
    if (id && !id->empty()) {
        userID_ = id;
        state_ = RealUser;
    } else {
        userID_ = kDefaultUserID;
        state_ = DefaultUser;
    }
}

// Checks the state as well as the ID, so the identity is empty for the default user and throughout
// a transition, even at the moment when signIn has set the new ID but not yet RealUser.
std::string VQDSyncVarnelloUserController::exposableUserIdentity() const {
    if (state_ != RealUser || !userID_) return {};
    auto identity = MD5_vqf(*userID_).substr(0, 12);
    std::transform(identity.begin(), identity.end(), identity.begin(), [](unsigned char c) { return std::toupper(c); });
    return identity;
}

bool VQDSyncVarnelloUserController::hasSession() const { return !account_ || account_->hasSession(); }

// Passes the refusal to the account and leaves state_ and userID_ alone; these change only when a
// transition runs.
void VQDSyncVarnelloUserController::sessionWasRefused() {
    mainSequence_.checkCalledOnValidSequence();
    if (account_) account_->sessionRefused();
}

// Stores the new state before posting, so an observer that asks state() gets the value under the
// to-key. Setting the present state again posts nothing.
void VQDSyncVarnelloUserController::setState(State state) {
    if (state == state_) return;
    const auto from = state_;
    state_ = state;
    platform::NotificationCenter::defaultCenter().post(
        kVQDSyncVarnelloUserControllerStateChangedNotification, this,
        {{kVQDSyncVarnelloUserControllerFromStateKey, platform::Value(static_cast<unsigned long>(from))},
         {kVQDSyncVarnelloUserControllerToStateKey, platform::Value(static_cast<unsigned long>(state))}});
}

// Going to none and then to an ID counts as two changes, so signIn and signOut each post this
// notification twice.
void VQDSyncVarnelloUserController::setUserID(const std::optional<std::string>& userID) {
    if (userID == userID_) return;
    userID_ = userID;
    platform::NotificationCenter::defaultCenter().post(kVQDSyncVarnelloUserControllerUserChangedNotification, this);
}

void VQDSyncVarnelloUserController::accountDidChange() {
    mainSequence_.checkCalledOnValidSequence();
    auto id = account_ ? account_->ownAccountUserID() : std::nullopt;
    if (id && id->empty()) id.reset();
    VQDSyncCenter::sharedVQDSyncCenter(); // the centre owns this controller and must exist
    transitionToUserWithID(id, nullptr);
}

void VQDSyncVarnelloUserController::transitionToUserWithID(const std::optional<std::string>& userID, Completion completion) {
    mainSequence_.checkCalledOnValidSequence();
    auto finish = [completion = std::move(completion)](std::optional<platform::Error> error) {
        if (completion) completion(std::move(error));
    };
    if (transitionRunning_ || (state_ != DefaultUser && state_ != RealUser))
        return finish(VQDSyncErrors::syncErrorForDocumentType(0, kTransitionInProgressError, std::nullopt));
    const std::string target = userID.value_or(kDefaultUserID);
    if (userID_ == target) return finish(std::nullopt);

    auto center = VQDSyncCenter::sharedVQDSyncCenter();
    // The pauses balance across the steps. Default to account makes one pause and two unpauses,
    // which also ends the default user's pause; account to default makes two pauses and one
    // unpause, which leaves that pause in place; account to account makes two of each.
    center->pause(); // the transition's own pause
    transitionRunning_ = true;
    // The flag is cleared first, so the completion may already ask for the next transition.
    auto done = [this, center, finish](std::optional<platform::Error> error) {
        transitionRunning_ = false;
        center->unPause();
        center->handleUserStateChange();
        finish(std::move(error));
    };
    if (state_ == DefaultUser) return signIn(target, done);
    // A failed step does not stop a switch half way: the new account still comes in, and the
    // completion hears the first failure.
    signOut([this, target, done](std::optional<platform::Error> signOutError) {
        if (userIsDefault(target)) return done(signOutError);
        signIn(target, [done, signOutError](std::optional<platform::Error> signInError) {
            done(signOutError ? signOutError : signInError);
        });
    });
}

// Enters DefaultToReal at once, gives both channels their user, queues the bookmarks and then the
// searches, and becomes RealUser when both have answered, even if one of them failed.
void VQDSyncVarnelloUserController::signIn(const std::string& userID, Completion completion) {
    setUserID(std::nullopt);
    setState(DefaultToReal);
    auto endTask = beginTransitionTask("sync sign-in");
    auto center = VQDSyncCenter::sharedVQDSyncCenter();
    center->bookController().setUserID(userID);
    center->searchHistoryController().setUserID(userID);
    center->setConnected(true);
    // Every local bookmark, then every search, becomes the account's; the first failure is told.
    VQDBookSyncRepresentative().addCurrentModelAsAddActions([this, userID, center, completion, endTask](auto bookError) {
        VQDSearchHistorySyncRepresentative().addCurrentModelAsAddActions(
            [this, userID, center, completion, endTask, bookError](auto searchError) {
                // Back to the main queue, since the fields and their notifications belong to the
                // main thread. The task ends last, so it also covers the completion.
                platform::DispatchQueue::main()->async([this, userID, center, completion, endTask, bookError, searchError] {
                    setUserID(userID);
                    setState(RealUser);
                    center->unPause(); // the default user's pause ends
                    completion(bookError ? bookError : searchError);
                    endTask();
                });
            });
    });
}

// Waiting on the main thread would block it, so a global queue waits and the work then returns to
// the main queue. The waits follow each other: with kSemaphoreTimeout at 10 they can take 20
// seconds together.
void VQDSyncVarnelloUserController::signOut(Completion completion) {
    auto center = VQDSyncCenter::sharedVQDSyncCenter();
    auto searches = center->searchHistoryController().syncSemaphore();
    auto bookmarks = center->bookController().syncSemaphore();
    // Neither channel merges or records while the account's data go; a wait that times out
    // goes on and gives back only what it took.
    platform::DispatchQueue::global()->async([this, center, searches, bookmarks, completion] {
        const bool tookSearches = searches->wait(kSemaphoreTimeout);
        const bool tookBookmarks = bookmarks->wait(kSemaphoreTimeout);
        platform::DispatchQueue::main()->async([this, center, searches, bookmarks, tookSearches, tookBookmarks, completion] {
            setUserID(std::nullopt);
            setState(RealToDefault);
            center->setConnected(false);
            // An extra signal would raise a semaphore's count and let one more holder in, hence
            // the two flags.
            auto release = [=, endTask = beginTransitionTask("sync sign-out")] {
                if (tookBookmarks) bookmarks->signal();
                if (tookSearches) searches->signal();
                endTask();
            };
            // What the server holds goes, with both channels' queues; the rest stays the default user's.
            // Every step runs; the first failure is told.
            center->bookController().resetDatabaseWithCompletion([this, center, completion, release](auto bookError) {
                center->searchHistoryController().resetDatabaseWithCompletion(
                    [this, center, completion, release, bookError](auto searchError) {
                        auto error = bookError ? bookError : searchError;
                        if (auto stats = user()) {
                            // The statistics belong to the account that leaves; they return to the
                            // values awakeFromInsert gives a new record.
                            stats->setVarnellouserFailedSyncCountValue(0);
                            stats->setVarnellouserSuccessfulSyncCountValue(0);
                            stats->setVarnellouserLastSyncAttemptDate(platform::Date::distantPast());
                            stats->setVarnellouserLastSuccessfulSyncDate(platform::Date::distantPast());
                            auto saved = persistStats();
                            // A failed save is told only when both resets went well; otherwise the
                            // earlier error stands.
                            if (!error) error = std::move(saved);
                        }
                        center->bookController().setUserID(std::nullopt);
                        center->searchHistoryController().setUserID(std::nullopt);
                        setUserID(kDefaultUserID);
                        setState(DefaultUser);
                        center->pause(); // the default user's pause
                        completion(std::move(error));
                        // Runs after the completion: on a switch of accounts signIn has begun its
                        // own background task by then, so the two overlap and a waiting restart
                        // sees no gap.
                        release();
                    });
            });
        });
    });
}

// Opens the statistics store on first need and keeps its one record. When the store cannot be
// opened the answer is none, and the next call tries again.
std::shared_ptr<VQDVarnelloUser> VQDSyncVarnelloUserController::user() {
    // The stack may have been set down elsewhere; the record belongs to it, so both are dropped
    // together.
    if (userStack_ && !userStack_->isModelSetUp()) {
        userStack_.reset();
        userMO_.reset();
    }
    if (!userStack_) {
        userStack_ = VQDVarnelloUser::standardStack();
        if (!userStack_ || !userStack_->setUpModel() || !userStack_->modelMOC()) {
            userStack_.reset();
            return nullptr;
        }
    }
    if (!userMO_) {
        auto object = singletonObjectForEntityName(*userStack_->modelMOC(), VQDVarnelloUser::kEntityName);
        if (object) userMO_ = std::dynamic_pointer_cast<VQDVarnelloUser>(*object);
    }
    return userMO_;
}

std::optional<platform::Error> VQDSyncVarnelloUserController::persistStats() {
    if (!userStack_ || !userStack_->modelMOC()) return std::nullopt;
    if (auto saved = userStack_->modelMOC()->save(); !saved) return saved.error();
    return std::nullopt;
}

// Enabling opens nothing, since user() does that; disabling sets the stack down and drops the
// record with it.
void VQDSyncVarnelloUserController::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled && userStack_) {
        userStack_->setDownModel();
        userStack_.reset();
        userMO_.reset();
    }
}

// For the default user and during a transition the three flag methods do nothing. The attempt date
// is written at the start, so it stands whatever the outcome of the sync.
void VQDSyncVarnelloUserController::flagSyncStart() {
    if (state_ != RealUser) return;
    if (auto stats = user()) {
        stats->setVarnellouserLastSyncAttemptDate(platform::Date::now());
        (void)persistStats();
    }
}

void VQDSyncVarnelloUserController::flagSyncSuccess() {
    if (state_ != RealUser) return;
    if (auto stats = user()) {
        stats->setVarnellouserLastSuccessfulSyncDate(platform::Date::now());
        stats->setVarnellouserSuccessfulSyncCountValue(stats->varnellouserSuccessfulSyncCountValue() + 1);
        (void)persistStats();
    }
}

void VQDSyncVarnelloUserController::flagSyncFailure() {
    if (state_ != RealUser) return;
    if (auto stats = user()) {
        stats->setVarnellouserFailedSyncCountValue(stats->varnellouserFailedSyncCountValue() + 1);
        (void)persistStats();
    }
}

// 0 means either no failures or no store; the other three getters likewise fall back to a new
// record's values.
unsigned long VQDSyncVarnelloUserController::failedSyncCount() {
    auto stats = user();
    return stats ? static_cast<unsigned long>(stats->varnellouserFailedSyncCountValue()) : 0;
}

unsigned long VQDSyncVarnelloUserController::successfulSyncCount() {
    auto stats = user();
    return stats ? static_cast<unsigned long>(stats->varnellouserSuccessfulSyncCountValue()) : 0;
}

platform::Date VQDSyncVarnelloUserController::lastSyncAttemptDate() {
    auto stats = user();
    return stats ? stats->varnellouserLastSyncAttemptDate() : platform::Date::distantPast();
}

platform::Date VQDSyncVarnelloUserController::lastSuccessfulSyncDate() {
    auto stats = user();
    return stats ? stats->varnellouserLastSuccessfulSyncDate() : platform::Date::distantPast();
}

// Each value is read through user(), so this can open the store. Counts become plain decimals (3
// gives "3"), dates seconds since 1970.
std::optional<platform::Dictionary> VQDSyncVarnelloUserController::statsDictionary() {
    if (state_ != RealUser) return std::nullopt;
    return platform::Dictionary{{"failedSyncCount", platform::Value(std::to_string(failedSyncCount()))},
                                {"successfulSyncCount", platform::Value(std::to_string(successfulSyncCount()))},
                                {"lastSyncAttemptDate", platform::Value(secondsText(lastSyncAttemptDate()))},
                                {"lastSuccessfulSyncDate", platform::Value(secondsText(lastSuccessfulSyncDate()))}};
}

#pragma once

#include "Classes/Model/VQDCoreDataStack.h"
#include "Classes/sync/VQDSyncBonjourNode.h"
#include "Classes/sync/VQDSyncController.h"
#include "Classes/sync/VQDSyncUserController.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"

#include <functional>
#include <memory>

inline constexpr const char* kVQDSyncCenterStateChangedNotification = "kVQDSyncCenterStateChangedNotification";
inline constexpr const char* kVQDSyncCenterStateKey = "kVQDSyncCenterStateKey";
inline constexpr const char* kVQDSyncCenterPauseChangeNotification = "kVQDSyncCenterPauseChangeNotification";
inline constexpr const char* kVQDSyncCenterPauseCountKey = "kVQDSyncCenterPauseCountKey";
inline constexpr const char* kVQDSyncCenterFailureNotification = "kVQDSyncCenterFailureNotification";
inline constexpr const char* kVQDSyncCenterSuccessNotification = "kVQDSyncCenterSuccessNotification";
inline constexpr const char* kVQDSyncCenterDocumentTypeKey = "kVQDSyncCenterDocumentTypeKey";
inline constexpr const char* kVQDSyncCenterErrorKey = "kVQDSyncCenterErrorKey";
inline constexpr const char* kVQDSyncCenterPushAddedItemCountKey = "kVQDSyncCenterPushAddedItemCountKey";
inline constexpr const char* kVQDSyncCenterPushRemovedItemCountKey = "kVQDSyncCenterPushRemovedItemCountKey";
inline constexpr const char* kVQDSyncCenterPushUpdatedItemCountKey = "kVQDSyncCenterPushUpdatedItemCountKey";
inline constexpr const char* kVQDSyncCenterPullAddedItemCountKey = "kVQDSyncCenterPullAddedItemCountKey";
inline constexpr const char* kVQDSyncCenterPullRemovedItemCountKey = "kVQDSyncCenterPullRemovedItemCountKey";
inline constexpr const char* kVQDSyncCenterPullUpdatedItemCountKey = "kVQDSyncCenterPullUpdatedItemCountKey";

// The process-wide conductor of history and bookmark sync: owns the two channel controllers and
// decides when each syncs (on request, on autosync, bookmarks first, one at a time, within a rate
// limit), pauses everything in the background and while no one is signed in, and spreads the
// server's tuning. Its semaphore is the stores' set-down gate, which the pusher's bulk additions
// take. Main thread only, except the semaphore.
class VQDSyncCenter : public VQDSyncControllerDelegate, public VQDSyncBonjourNodeDelegate {
public:
    enum State : unsigned long { None = 0, Waiting = 1, Syncing = 2 };
    static constexpr double kHeartbeatInterval = 0.2;
    // Delay after the foreground (and launch) and after a user change before syncing.
    static constexpr double kForegroundDelay = 2.0;
    // The browser is stopped and started afresh this often, so that peers are found anew.
    static constexpr double kBrowserKeepAliveInterval = 60.0;
    // The tuning keys, with their defaults, in the order they are applied.
    static constexpr const char* kPullBatchSizeKey = "pull_batch_size";
    static constexpr const char* kPushBatchSizeKey = "push_batch_size";
    static constexpr const char* kInterBatchDelayKey = "inter_batch_delay";
    static constexpr const char* kRetryDelayKey = "retry_delay";
    static constexpr const char* kAutosyncIntervalKey = "auto_sync_interval";
    static constexpr const char* kRateLimitIntervalKey = "rate_limit_interval";
    static constexpr const char* kResetDBMinimumIntervalKey = "reset_db_minimum_interval";

    using ListenerMaker = std::function<std::shared_ptr<VQDSyncListener>(unsigned long documentType)>;

    static std::shared_ptr<VQDSyncCenter> sharedVQDSyncCenter();
    static std::string stringForState(unsigned long state);
    static void resetForTesting();
    // The makers the next centre uses for its listeners and user; installed at launch.
    static void setListenerMaker(ListenerMaker maker);
    static void setUserControllerMaker(std::function<std::shared_ptr<VQDSyncUserController>()> maker);

    VQDSyncCenter();
    ~VQDSyncCenter() override;
    VQDSyncCenter(const VQDSyncCenter&) = delete;
    VQDSyncCenter& operator=(const VQDSyncCenter&) = delete;

    // The stores' set-down gate (VQDCoreDataStack::setDownGate): take it with a time limit and
    // release it only after a successful take.
    platform::DispatchSemaphore& semaphore() { return VQDCoreDataStack::setDownGate(); }

    // Balanced calls; paused while the count is above 0.
    void pause();
    void unPause();
    int pauseCount() const { return pauseCount_; }
    bool isPaused() const { return pauseCount_ > 0; }
    State state() const { return state_; }

    // Dropped while paused. Immediate starts the channel now unless it is syncing; otherwise the
    // request waits for the heartbeat.
    void requestBookmarkSyncImmediate(bool immediate);
    void requestSearchHistorySyncImmediate(bool immediate);
    bool isBookmarkSyncRequested() const { return bookmarkSyncRequested_; }
    bool isSearchHistorySyncRequested() const { return searchHistorySyncRequested_; }
    void setAutosyncBookmarks(bool on);
    void setAutosyncSearchHistory(bool on);
    void setConnected(bool connected);
    // Passed to the user controller; without one the completion hears nothing at once.
    void transitionToUserWithID(const std::optional<std::string>& userID,
                                std::function<void(std::optional<platform::Error>)> completion);
    bool isConnected() const { return connected_; }
    // Another device pushed: both channels are queued and the autosync period restarts.
    void bonjourNodeDidReceiveNotification();
    bool isBonjourNotificationNeeded() const { return bonjourNotificationNeeded_; }
    void bonjourNodeDidReceiveNotification(VQDSyncBonjourNode&) override { bonjourNodeDidReceiveNotification(); }
    // What a return to Waiting after a push that changed something does; the node's prompt by default.
    void setBonjourPrompt(std::function<void()> prompt) { bonjourPrompt_ = std::move(prompt); }
    const std::shared_ptr<VQDSyncBonjourNode>& bonjourNode() const { return bonjourNode_; }

    void setPullBatchSize(unsigned long size);
    void setPushBatchSize(unsigned long size);
    void setInterBatchDelay(double seconds);
    void setRetryDelay(double seconds);
    void setResetDatabaseMinimumInterval(double seconds);
    void setAutosyncInterval(double seconds) { autosyncInterval_ = seconds; }
    void setRateLimitInterval(double seconds) { rateLimitInterval_ = seconds; }
    // Reads the seven tunings from the user defaults, in table order.
    void readTunings();

    VQDSyncController& searchHistoryController() { return *searchHistoryController_; }
    VQDSyncController& bookController() { return *bookController_; }
    const std::shared_ptr<VQDSyncUserController>& userController() const { return userController_; }
    // False while a signed-in user's session is gone: what the channels would send would be
    // nobody's, so a requested sync waits for the next sign-in.
    bool hasUserSession() const;
    bool isHeartbeatRunning() const { return heartbeat_ != nullptr; }
    platform::Date lastAutosyncDate() const { return lastAutosyncDate_; }

    void handleForeground();
    void handleBackground();
    void handleUserStateChange();

    void syncControllerDidChangeSyncState(VQDSyncController& controller, unsigned long state) override;
    void syncControllerDidError(VQDSyncController& controller, const platform::Error& error) override;
    void syncControllerPushCounts(VQDSyncController& controller, unsigned long adds, unsigned long deletes,
                                  unsigned long updates) override;
    void syncControllerPullCounts(VQDSyncController& controller, unsigned long adds, unsigned long deletes,
                                  unsigned long updates) override;

private:
    void heartbeat();
    void attemptSyncSequence();
    void startBookmarks();
    void startSearchHistory();
    void updateState();
    void forEachController(const std::function<void(VQDSyncController&)>& action);
    // The node runs for a signed-in user while not paused; the browser whenever not paused.
    void updateBonjourNode();
    void updateBonjourBrowser();

    std::unique_ptr<VQDSyncController> searchHistoryController_;
    std::unique_ptr<VQDSyncController> bookController_;
    std::shared_ptr<VQDSyncUserController> userController_;
    std::function<void()> bonjourPrompt_;
    std::shared_ptr<VQDSyncBonjourNode> bonjourNode_;
    std::shared_ptr<platform::Timer> browserKeepAlive_;
    State state_ = None;
    int pauseCount_ = 1;
    bool connected_ = false;
    bool bookmarkSyncRequested_ = false, searchHistorySyncRequested_ = false;
    bool syncingBookmarks_ = false, syncingSearchHistory_ = false;
    bool autosyncBookmarks_ = false, autosyncSearchHistory_ = false;
    bool lastSyncErrored_ = false;
    bool bonjourNotificationNeeded_ = false;
    unsigned long pullBatchSize_ = 0, pushBatchSize_ = 0;
    double interBatchDelay_ = 0, retryDelay_ = 3, resetDatabaseMinimumInterval_ = 43200;
    double autosyncInterval_ = 15, rateLimitInterval_ = 2;
    platform::Date lastAutosyncDate_;
    platform::Date lastRateLimitDate_ = platform::Date::distantPast();
    std::shared_ptr<platform::Timer> heartbeat_;
    std::vector<platform::ObserverToken> observers_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

#pragma once

#include "platform/foundation/Date.h"
#include "platform/foundation/DispatchQueue.h"

#include <memory>
#include <mutex>
#include <optional>

// The process-wide centre of history and bookmark sync. Its semaphore keeps a store's
// set-down apart from the sync pusher's batch work; pause and unPause bracket work that must
// not run beside sync (calls must be balanced).
class VQDSyncCenter {
public:
    // Seconds between heartbeats while sync is not paused.
    static constexpr double kHeartbeatInterval = 0.2;

    static std::shared_ptr<VQDSyncCenter> sharedVQDSyncCenter();
    static void resetForTesting();

    VQDSyncCenter();
    ~VQDSyncCenter();
    VQDSyncCenter(const VQDSyncCenter&) = delete;
    VQDSyncCenter& operator=(const VQDSyncCenter&) = delete;

    // Created with a count of 1. Take it with a time limit and release it only after a
    // successful take.
    platform::DispatchSemaphore& semaphore() { return semaphore_; }

    void pause();
    void unPause();
    int pauseCount() const;
    bool isPaused() const { return pauseCount() > 0; }

    // Requests to sync the search history or the bookmarks, waiting for the heartbeat. Pausing
    // drops them: work that pauses sync changes the stores wholesale, and the next request
    // after it covers the new state.
    void requestSearchHistorySync();
    void requestBookmarkSync();
    bool hasPendingSearchHistorySync() const;
    bool hasPendingBookmarkSync() const;

    std::optional<platform::Date> lastAutoSyncDate() const;
    std::optional<platform::Date> rateLimitDate() const;
    void setRateLimitDate(std::optional<platform::Date> date);
    bool isHeartbeatRunning() const;

private:
    platform::DispatchSemaphore semaphore_{1};
    mutable std::mutex mutex_;
    int pauseCount_ = 0;
    bool pendingSearchHistorySync_ = false;
    bool pendingBookmarkSync_ = false;
    std::optional<platform::Date> lastAutoSyncDate_;
    std::optional<platform::Date> rateLimitDate_;
    std::shared_ptr<platform::Timer> heartbeat_;
};

#include "Classes/sync/VQDSyncCenter.h"

#include "platform/foundation/SharedInstance.h"

std::shared_ptr<VQDSyncCenter> VQDSyncCenter::sharedVQDSyncCenter() { return platform::SharedInstance<VQDSyncCenter>::get(); }

void VQDSyncCenter::resetForTesting() { platform::SharedInstance<VQDSyncCenter>::reset(); }

VQDSyncCenter::VQDSyncCenter() = default;

VQDSyncCenter::~VQDSyncCenter() {
    if (heartbeat_) heartbeat_->cancel();
}

void VQDSyncCenter::pause() {
    std::lock_guard lock(mutex_);
    if (++pauseCount_ != 1) return;
    pendingSearchHistorySync_ = false;
    pendingBookmarkSync_ = false;
    if (heartbeat_) {
        heartbeat_->cancel();
        heartbeat_.reset();
    }
}

void VQDSyncCenter::unPause() {
    std::lock_guard lock(mutex_);
    if (pauseCount_ == 0) return; // unbalanced: nothing to undo
    if (--pauseCount_ != 0) return;
    lastAutoSyncDate_ = platform::Date::now();
    rateLimitDate_.reset();
    // The heartbeat paces the sync requests; it has nothing to do until they are queued.
    heartbeat_ = platform::DispatchQueue::main()->timer(kHeartbeatInterval, [] {});
}

void VQDSyncCenter::requestSearchHistorySync() {
    std::lock_guard lock(mutex_);
    pendingSearchHistorySync_ = true;
}

void VQDSyncCenter::requestBookmarkSync() {
    std::lock_guard lock(mutex_);
    pendingBookmarkSync_ = true;
}

bool VQDSyncCenter::hasPendingSearchHistorySync() const {
    std::lock_guard lock(mutex_);
    return pendingSearchHistorySync_;
}

bool VQDSyncCenter::hasPendingBookmarkSync() const {
    std::lock_guard lock(mutex_);
    return pendingBookmarkSync_;
}

int VQDSyncCenter::pauseCount() const {
    std::lock_guard lock(mutex_);
    return pauseCount_;
}

std::optional<platform::Date> VQDSyncCenter::lastAutoSyncDate() const {
    std::lock_guard lock(mutex_);
    return lastAutoSyncDate_;
}

std::optional<platform::Date> VQDSyncCenter::rateLimitDate() const {
    std::lock_guard lock(mutex_);
    return rateLimitDate_;
}

void VQDSyncCenter::setRateLimitDate(std::optional<platform::Date> date) {
    std::lock_guard lock(mutex_);
    rateLimitDate_ = date;
}

bool VQDSyncCenter::isHeartbeatRunning() const {
    std::lock_guard lock(mutex_);
    return heartbeat_ && heartbeat_->isValid();
}

/*
 * Refreshes the bookmark counts kept for client storage by listening to two notifications on the
 * default centre. One handler remembers the last sync state to recognise the end of a sync; the
 * other needs no memory, as its notification carries both the old and the new user state. The
 * shared instance owns the observer and, through it, both registrations, which therefore last
 * until it is reset.
 */
#include "Classes/app/VQUClientStorageSyncObserver.h"

#include "Classes/sync/CookieStorageManager.h"
#include "Classes/sync/VQDSyncCenter.h"
#include "Classes/sync/VQDSyncVarnelloUserController.h"

#include "platform/foundation/SharedInstance.h"

void VQUClientStorageSyncObserver::install() {
    if (platform::SharedInstance<VQUClientStorageSyncObserver>::current()) return;
    auto observer = std::make_shared<VQUClientStorageSyncObserver>();
    auto& center = platform::NotificationCenter::defaultCenter();
    // A raw pointer, since a shared one inside the handler would keep the observer, and with it
    // the registration, alive after a reset.
    auto* self = observer.get();
    observer->observer_ = platform::ScopedObserver(
        center, center.addObserver(kVQDSyncCenterStateChangedNotification, nullptr, [self](const platform::Notification& n) {
            auto it = n.userInfo.find(kVQDSyncCenterStateKey);
            if (it == n.userInfo.end()) return;
            auto state = static_cast<unsigned long>(it->second.integerValue());
            // Compared before lastState_ is overwritten. Syncing followed by Waiting recounts
            // once; a second Waiting finds Waiting as the last state and does nothing.
            bool finishedSyncing = self->lastState_ == VQDSyncCenter::Syncing && state == VQDSyncCenter::Waiting;
            self->lastState_ = state;
            if (finishedSyncing) CookieStorageManager::sharedInstance()->seedBookmarkCounts();
        }));
    // After a sign-out the bookmarks are the default user's again: count them afresh.
    observer->userObserver_ = platform::ScopedObserver(
        center,
        center.addObserver(kVQDSyncVarnelloUserControllerStateChangedNotification, nullptr, [](const platform::Notification& n) {
            auto from = n.userInfo.find(kVQDSyncVarnelloUserControllerFromStateKey);
            auto to = n.userInfo.find(kVQDSyncVarnelloUserControllerToStateKey);
            if (from == n.userInfo.end() || to == n.userInfo.end()) return;
            if (static_cast<unsigned long>(from->second.integerValue()) == VQDSyncVarnelloUserController::RealToDefault &&
                static_cast<unsigned long>(to->second.integerValue()) == VQDSyncVarnelloUserController::DefaultUser)
                CookieStorageManager::sharedInstance()->seedBookmarkCounts();
        }));
    platform::SharedInstance<VQUClientStorageSyncObserver>::set(observer);
}

void VQUClientStorageSyncObserver::resetForTesting() { platform::SharedInstance<VQUClientStorageSyncObserver>::reset(); }

/*
 * Posts sync and user state changes to the installed observer and counts how often it asks the
 * bookmark lister, which is how a recount shows here.
 */
#include "Classes/app/VQUClientStorageSyncObserver.h"
#include "Classes/sync/CookieStorageManager.h"
#include "Classes/sync/VQDSyncCenter.h"
#include "Classes/sync/VQDSyncVarnelloUserController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

// The bookmarks are recounted when a sync has finished and when the sync user is the default
// user again after a sign-out; no other transition recounts.
TEST(VQUClientStorageSyncObserverTest, RecountsAfterASyncAndAfterTheSyncUsersSignOut) {
    platform::TestEnvironment env;
    int recounts = 0;
    // The lister holds a reference to the local counter, so it has to be taken out again before
    // the test returns.
    CookieStorageManager::setBookmarkLister([&recounts](auto answer) {
        ++recounts;
        answer(std::nullopt); // nothing to upload
    });
    VQUClientStorageSyncObserver::install();
    // Installing again must not add a second observer; if it did, the first Waiting after Syncing
    // would count 2 instead of 1.
    VQUClientStorageSyncObserver::install();
    auto& center = platform::NotificationCenter::defaultCenter();
    auto syncState = [&](unsigned long state) {
        center.post(kVQDSyncCenterStateChangedNotification, nullptr, {{kVQDSyncCenterStateKey, platform::Value(state)}});
    };
    auto userState = [&](unsigned long from, unsigned long to) {
        center.post(kVQDSyncVarnelloUserControllerStateChangedNotification, nullptr,
                    {{kVQDSyncVarnelloUserControllerFromStateKey, platform::Value(from)},
                     {kVQDSyncVarnelloUserControllerToStateKey, platform::Value(to)}});
    };
    using U = VQDSyncVarnelloUserController;
    struct Case {
        std::function<void()> post;
        int recounts;
    };
    // The numbers are running totals, so the order of the cases matters. The second Waiting stays
    // at 1 because no Syncing came before it, and DefaultUser adds one when reached from
    // RealToDefault but not from None.
    const Case cases[] = {
        {[&] { syncState(VQDSyncCenter::Syncing); }, 0},
        {[&] { syncState(VQDSyncCenter::Waiting); }, 1},
        {[&] { syncState(VQDSyncCenter::Waiting); }, 1},
        {[&] { userState(U::None, U::DefaultUser); }, 1}, // the launch's default user
        {[&] { userState(U::DefaultToReal, U::RealUser); }, 1},
        {[&] { userState(U::RealUser, U::RealToDefault); }, 1},
        {[&] { userState(U::RealToDefault, U::DefaultUser); }, 2}, // after a sign-out
    };
    int i = 0;
    for (const auto& c : cases) {
        c.post();
        env.drain();
        EXPECT_EQ(recounts, c.recounts) << "case " << i++;
    }
    CookieStorageManager::setBookmarkLister(nullptr);
}

/*
 * Tests how posted notifications reach observers: the filters by name and sender, changes to the
 * observer list during a post, delivery on a queue, and removal. An observer without a queue is
 * called before post returns, so those tests check at once; one with a queue is called later, so
 * the test drains the environment first. Removal promises that the handler is not running and will
 * not run once it has returned, except when the handler removes itself. The default center is
 * shared, and each test opens with its own environment.
 */
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace platform;

TEST(NotificationCenter, FiltersByNameAndObjectAndCarriesUserInfo) {
    TestEnvironment env;
    auto& center = NotificationCenter::defaultCenter();
    // Only the addresses matter; they serve as sender identities.
    int sender = 0, other = 0;
    std::vector<std::string> seen;
    center.addObserver("A", nullptr, [&](const Notification& n) { seen.push_back("any:" + n.userInfo.at("k").string()); });
    center.addObserver("A", &sender, [&](const Notification&) { seen.push_back("sender"); });
    center.addObserver("", nullptr, [&](const Notification& n) { seen.push_back("all:" + n.name); });
    center.post("A", &other, {{"k", "v"}});
    center.post("B", &sender);
    // The second observer hears neither post: "A" came from the other sender, and "B" has the
    // wrong name. The rest are called in the order they were added.
    EXPECT_EQ(seen, (std::vector<std::string>{"any:v", "all:A", "all:B"}));
}

TEST(NotificationCenter, ObserversMayComeAndGoDuringAPost) {
    TestEnvironment env;
    auto& center = NotificationCenter::defaultCenter();
    int owner = 0;
    std::vector<std::string> seen;
    // Declared ahead of the first handler, which captures it by reference, and filled in before
    // the post that makes use of it.
    ObserverToken second;
    center.addObserver("N", nullptr, [&](const Notification&) {
        seen.push_back("first");
        center.removeObserver(second);                                                          // removed: not called
        center.addObserver("N", nullptr, [&](const Notification&) { seen.push_back("late"); }); // next post only
    });
    second = center.addObserver("N", nullptr, [&](const Notification&) { seen.push_back("second"); });
    // The last argument ties the observer to an owner, so it can be removed by that address
    // without a token.
    center.addObserver(
        "N", nullptr, [&](const Notification&) { seen.push_back("owned"); }, nullptr, &owner);
    center.post("N");
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "owned"}));
    center.removeObserver(&owner);
    seen.clear();
    center.post("N");
    // The first handler adds another "late" during this post too, yet only the one from the
    // previous post is called. Its repeated removal of the second observer has no effect.
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "late"}));
}

TEST(NotificationCenter, QueuedDeliveryAndMainQueuePostsAndScopedRemoval) {
    TestEnvironment env;
    auto& center = NotificationCenter::defaultCenter();
    std::atomic<bool> onQueue = false;
    auto queue = DispatchQueue::create("test.notify");
    center.addObserver(
        "Q", nullptr, [&](const Notification&) { onQueue = queue->isCurrent(); }, queue);
    int mainCount = 0;
    {
        // Ties the registration to the block, so the later post of "M" finds no observer and the
        // count stays at 1.
        ScopedObserver scoped(center, center.addObserver("M", nullptr, [&](const Notification&) { ++mainCount; }));
        center.postOnMainQueue(Notification{"M", nullptr, {}});
        EXPECT_EQ(mainCount, 0); // not before the main loop turns
        center.post("Q");
        // One drain covers both the main queue's post and the delivery on the test's own queue.
        env.drain();
        EXPECT_EQ(mainCount, 1);
    }
    center.post("M");
    EXPECT_EQ(mainCount, 1);
    EXPECT_TRUE(onQueue);
}

// The handler never runs once its removal has returned, whichever comes first.
TEST(NotificationCenter, AQueuedDeliveryIsDroppedWhenItsObserverWentFirst) {
    TestEnvironment env;
    auto& center = NotificationCenter::defaultCenter();
    auto queue = DispatchQueue::create("observer");
    std::atomic<bool> open{false};
    // Occupies the queue until the flag opens, so both deliveries are still waiting behind it when
    // their observers are removed.
    queue->async([&] {
        while (!open) std::this_thread::yield();
    }); // keeps the delivery queued
    std::atomic<int> calls{0};
    auto token = center.addObserver(
        "N", nullptr, [&](const Notification&) { ++calls; }, queue);
    {
        // Two observers cover both ways of removal: this one goes at the end of the block, the
        // other by its token.
        ScopedObserver scoped(center, center.addObserver(
                                          "N", nullptr, [&](const Notification&) { ++calls; }, queue));
        center.post("N");
    }
    center.removeObserver(token);
    // Opened only after both removals have returned. A removal that waited for queued deliveries
    // would hang here, since the queue is still blocked.
    open = true;
    EXPECT_TRUE(env.drain());
    EXPECT_EQ(calls, 0);
}

TEST(NotificationCenter, RemovalWaitsForADeliveryRunningOnAnotherThread) {
    TestEnvironment env;
    auto& center = NotificationCenter::defaultCenter();
    auto queue = DispatchQueue::create("observer");
    // These flags set the order between the two threads: the handler reports that it is running,
    // then holds on until the removal is about to start.
    std::atomic<bool> entered{false}, removing{false}, removalReturned{false}, sawReturnedRemoval{false};
    std::atomic<bool> finished{false};
    auto token = center.addObserver(
        "N", nullptr,
        [&](const Notification&) {
            entered = true;
            while (!removing) std::this_thread::yield();
            // The removal must still be waiting for us: give it time to return wrongly.
            auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
            // If the removal returned early, the flag set right after it would show up within
            // these 100 ms.
            while (std::chrono::steady_clock::now() < until)
                if (removalReturned) sawReturnedRemoval = true;
            finished = true;
        },
        queue);
    center.post("N");
    while (!entered) std::this_thread::yield();
    // Must be set before the removal: the handler waits for it and the removal waits for the
    // handler, so the other order would deadlock.
    removing = true;
    center.removeObserver(token);
    removalReturned = true;
    // The handler sets this as its last step, so it proves that the removal waited for the end of
    // the delivery.
    EXPECT_TRUE(finished);
    EXPECT_FALSE(sawReturnedRemoval);
    center.post("N");
    EXPECT_TRUE(env.drain());
}

TEST(NotificationCenter, AHandlerMayRemoveItselfWithoutWaitingForItself) {
    TestEnvironment env;
    auto& center = NotificationCenter::defaultCenter();
    auto queue = DispatchQueue::create("observer");
    int calls = 0;
    // Exists before the handler that captures it, and is filled before the first post, so the
    // handler resets a live registration.
    ScopedObserver observer;
    observer = ScopedObserver(center, center.addObserver(
                                          "N", nullptr,
                                          [&](const Notification&) {
                                              ++calls;
                                              // Runs inside the delivery it cancels; waiting for
                                              // that delivery to finish would never end.
                                              observer.reset();
                                          },
                                          queue));
    center.post("N");
    center.post("N");
    EXPECT_TRUE(env.drain());
    // The second post is dropped whether it was already queued or came after the removal.
    EXPECT_EQ(calls, 1);
}

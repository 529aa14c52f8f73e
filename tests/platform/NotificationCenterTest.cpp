#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(NotificationCenter, FiltersByNameAndObjectAndCarriesUserInfo) {
    TestEnvironment env;
    auto& center = NotificationCenter::defaultCenter();
    int sender = 0, other = 0;
    std::vector<std::string> seen;
    center.addObserver("A", nullptr, [&](const Notification& n) { seen.push_back("any:" + n.userInfo.at("k").string()); });
    center.addObserver("A", &sender, [&](const Notification&) { seen.push_back("sender"); });
    center.addObserver("", nullptr, [&](const Notification& n) { seen.push_back("all:" + n.name); });
    center.post("A", &other, {{"k", "v"}});
    center.post("B", &sender);
    EXPECT_EQ(seen, (std::vector<std::string>{"any:v", "all:A", "all:B"}));
}

TEST(NotificationCenter, ObserversMayComeAndGoDuringAPost) {
    TestEnvironment env;
    auto& center = NotificationCenter::defaultCenter();
    int owner = 0;
    std::vector<std::string> seen;
    ObserverToken second;
    center.addObserver("N", nullptr, [&](const Notification&) {
        seen.push_back("first");
        center.removeObserver(second);                                           // removed: not called
        center.addObserver("N", nullptr, [&](const Notification&) { seen.push_back("late"); }); // next post only
    });
    second = center.addObserver("N", nullptr, [&](const Notification&) { seen.push_back("second"); });
    center.addObserver("N", nullptr, [&](const Notification&) { seen.push_back("owned"); }, nullptr, &owner);
    center.post("N");
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "owned"}));
    center.removeObserver(&owner);
    seen.clear();
    center.post("N");
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "late"}));
}

TEST(NotificationCenter, QueuedDeliveryAndMainQueuePostsAndScopedRemoval) {
    TestEnvironment env;
    auto& center = NotificationCenter::defaultCenter();
    std::atomic<bool> onQueue = false;
    auto queue = DispatchQueue::create("test.notify");
    center.addObserver("Q", nullptr, [&](const Notification&) { onQueue = queue->isCurrent(); }, queue);
    int mainCount = 0;
    {
        ScopedObserver scoped(center, center.addObserver("M", nullptr, [&](const Notification&) { ++mainCount; }));
        center.postOnMainQueue(Notification{"M", nullptr, {}});
        EXPECT_EQ(mainCount, 0); // not before the main loop turns
        center.post("Q");
        env.drain();
        EXPECT_EQ(mainCount, 1);
    }
    center.post("M");
    EXPECT_EQ(mainCount, 1);
    EXPECT_TRUE(onQueue);
}

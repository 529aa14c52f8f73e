/*
 * Exercises NetworkReachability on loopback, first by asking for flags directly, then by listening
 * for changes on the main run loop. The second test forces flags for an address, drains the loop
 * and checks what the callback has recorded after each step. Forced flags are set by name rather
 * than on a handle, so the test resets them before the real check and again at the end.
 */
#include "platform/net/NetworkReachability.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/net/ReachabilityFlags.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>

using namespace platform;

namespace {

TEST(NetworkReachabilityTest, LoopbackIsReachableLocalAndDirect) {
    TestEnvironment env;
    auto byName = NetworkReachability::createWithName("localhost");
    ASSERT_TRUE(byName);
    std::uint32_t flags = 0;
    ASSERT_TRUE(byName->getFlags(&flags));
    EXPECT_TRUE(flags & kReachabilityFlagsReachable);
    sockaddr_in loopback{};
    loopback.sin_family = AF_INET;
    loopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    auto byAddress = NetworkReachability::createWithAddress(reinterpret_cast<sockaddr*>(&loopback));
    ASSERT_TRUE(byAddress);
    EXPECT_EQ(byAddress->target(), "127.0.0.1");
    ASSERT_TRUE(byAddress->getFlags(&flags));
    // The mask drops other bits, so extra flags do not matter, but all three of these must be set.
    EXPECT_EQ(flags & (kReachabilityFlagsReachable | kReachabilityFlagsIsLocalAddress | kReachabilityFlagsIsDirect),
              kReachabilityFlagsReachable | kReachabilityFlagsIsLocalAddress | kReachabilityFlagsIsDirect);
    EXPECT_FALSE(NetworkReachability::createWithName(""));
    EXPECT_FALSE(NetworkReachability::createWithAddress(nullptr));
}

TEST(NetworkReachabilityTest, ScheduledHandleHearsFirstFlagsThenEachChangeOnItsLoop) {
    TestEnvironment env;
    auto handle = NetworkReachability::createWithName("127.0.0.1");
    std::vector<std::uint32_t> told;
    bool offLoop = false;
    handle->setCallback([&](NetworkReachability&, std::uint32_t flags) {
        told.push_back(flags);
        // Once true this stays true, so one check at the end covers each call.
        offLoop = offLoop || !RunLoop::isMainThread();
    });
    ASSERT_TRUE(handle->scheduleWithRunLoop(RunLoop::mainLoop()));
    // Nothing has changed yet: scheduling alone brings the first report.
    ASSERT_TRUE(env.runUntil([&] { return !told.empty(); }));
    EXPECT_TRUE(told[0] & kReachabilityFlagsReachable);

    NetworkReachability::setFlagsForTesting("127.0.0.1", 0);
    env.drain();
    NetworkReachability::setFlagsForTesting("127.0.0.1", 0); // no change, nothing told
    env.drain();
    // Two entries are the first report and the drop to 0. The size is asserted before told[1] is
    // read.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1], 0u);

    // Back to the real check when the network is said to have changed.
    NetworkReachability::resetForTesting();
    NetworkReachability::networkChanged();
    // The last flags told were 0, so finding the address reachable again is a change and adds the
    // third entry.
    ASSERT_TRUE(env.runUntil([&] { return told.size() == 3; }));
    EXPECT_TRUE(told[2] & kReachabilityFlagsReachable);
    EXPECT_FALSE(offLoop);

    ASSERT_TRUE(handle->unscheduleFromRunLoop(RunLoop::mainLoop()));
    // This would be a change from reachable to 0, so a handle still scheduled would add a fourth
    // entry.
    NetworkReachability::setFlagsForTesting("127.0.0.1", 0);
    env.drain();
    EXPECT_EQ(told.size(), 3u);
    NetworkReachability::resetForTesting();
}

} // namespace

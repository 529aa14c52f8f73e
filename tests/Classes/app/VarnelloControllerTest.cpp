/*
 * Feeds reachability flags straight into the shared controller and reads back the network string,
 * the posted notifications, and the device and revision facts. Two tests start from a controller
 * that has had no report yet, because both the empty first string and the silent first report
 * depend on it. The session tests then check that one shared controller and one image cache are
 * handed out, whether the caller is the test itself, a dispatch queue or a set of racing threads.
 */
#include "AppShellTestFixture.h"

#include "Classes/net/VQDImageCache.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/net/ReachabilityFlags.h"

#include <atomic>
#include <thread>

using namespace platform;

TEST_F(AppShellTest, NetworkStringFollowsTheLastReachabilityFlags) {
    struct Case {
        std::uint32_t flags;
        const char* expected;
    };
    // The rows run in order on one controller, so each must also replace the answer before it: row
    // three turns cell back into wifi, and row five clears wifi to an empty string. A required
    // connection empties the string for plain reachability, but not when the WWAN flag is set too.
    const Case cases[] = {
        {kReachabilityFlagsReachable | kReachabilityFlagsIsWWAN, "&network=cell"},
        {kReachabilityFlagsIsWWAN | kReachabilityFlagsReachable | kReachabilityFlagsConnectionRequired, "&network=cell"},
        {kReachabilityFlagsReachable, "&network=wifi"},
        {kReachabilityFlagsReachable | kReachabilityFlagsIsDirect, "&network=wifi"},
        {kReachabilityFlagsReachable | kReachabilityFlagsConnectionRequired, ""},
        {kReachabilityFlagsConnectionRequired, ""},
        {0, ""},
    };
    auto controller = VarnelloController::sharedInstance();
    EXPECT_EQ(controller->networkString(), ""); // no report yet
    for (const Case& c : cases) {
        controller->reachabilityFlagsChanged(c.flags);
        EXPECT_EQ(controller->networkString(), c.expected) << c.flags;
    }
}

TEST_F(AppShellTest, ReachabilityChangeIsAnnouncedWithItsFlagsButNotTheFirstReport) {
    auto controller = VarnelloController::sharedInstance();
    std::vector<Notification> posted;
    // Declared after posted, so it is destroyed first, while the vector its callback writes to
    // still exists.
    ScopedObserver observer(NotificationCenter::defaultCenter(), NotificationCenter::defaultCenter().addObserver(
                                                                     kVarnelloNetworkReachabilityDidChangeNotification, nullptr,
                                                                     [&](const Notification& n) { posted.push_back(n); }));

    controller->reachabilityFlagsChanged(kReachabilityFlagsReachable);
    EXPECT_TRUE(posted.empty());
    controller->reachabilityFlagsChanged(kReachabilityFlagsReachable); // nothing changed
    EXPECT_TRUE(posted.empty());
    controller->reachabilityFlagsChanged(kReachabilityFlagsReachable | kReachabilityFlagsIsWWAN);
    // An ASSERT, because the lines below index posted[0], which would be out of range if nothing
    // had been posted.
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].object, nullptr);
    EXPECT_EQ(posted[0].userInfo.at(kVarnelloNetworkReachabilityDidChangeFlagsKey).integerValue(),
              kReachabilityFlagsReachable | kReachabilityFlagsIsWWAN);
}

TEST_F(AppShellTest, CentralControllerAnswersDeviceAndRevisionFacts) {
    auto controller = VarnelloController::sharedInstance();
    EXPECT_FALSE(controller->isPad());
    Device::setUserInterfaceIdiom(UserInterfaceIdiom::Pad);
    // Must come after the idiom is set and before isPad() is asked again, so that the answer
    // follows Pad and not the earlier call.
    resetDeviceTypeForTesting();
    EXPECT_TRUE(controller->isPad());

    Bundle::mainBundle()->setInfoValue("CFBundleShortVersionString", Value("12.4.2"));
    Bundle::mainBundle()->setInfoValue("VQF_PACKAGING_SUFFIX", Value("b"));
    EXPECT_EQ(controller->revisionFromAppBundle().stringRepresentationWithBuild(false, true, true), "12.4.2b");
}

TEST_F(AppShellTest, SessionHandsOutTheSharedCentralControllerFromEveryThread) {
    auto session = VQSession::sharedInstance();
    EXPECT_EQ(session, VQSession::sharedInstance());
    std::shared_ptr<VarnelloController> fromQueue;
    auto queue = DispatchQueue::create("reader");
    // sync returns after the block has run, so fromQueue is filled before it is compared.
    queue->sync([&] { fromQueue = VQSession::sharedInstance()->vqController(); });
    EXPECT_EQ(session->vqController(), VarnelloController::sharedInstance());
    EXPECT_EQ(fromQueue, session->vqController());
}

TEST_F(AppShellTest, SessionMakesAServiceOnceWhenThreadsAskForItAtOnce) {
    // The image cache is made afresh by the session, so a second make would hand out another.
    auto session = VQSession::sharedInstance();
    constexpr int kReaders = 8;
    // Sized up front so that each thread writes its own slot without a lock and the vector never
    // reallocates under them.
    std::vector<std::shared_ptr<VQDImageCache>> seen(kReaders);
    std::atomic<bool> go{false};
    std::vector<std::thread> readers;
    for (int i = 0; i < kReaders; ++i)
        readers.emplace_back([&, i] {
            while (!go) std::this_thread::yield();
            seen[i] = session->imageCache();
        });
    // The readers spin until this is set; otherwise early threads could finish before the later
    // ones exist, and the calls would not overlap.
    go = true;
    for (auto& reader : readers) reader.join();
    // Checked first because eight null pointers would also compare equal.
    ASSERT_NE(seen[0], nullptr);
    for (const auto& cache : seen) EXPECT_EQ(cache, seen[0]);
    EXPECT_EQ(session->imageCache(), seen[0]);
}

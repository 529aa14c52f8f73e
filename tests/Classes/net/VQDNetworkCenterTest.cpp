/*
 * Checks how the network centre reports reachability, and how the tracker beneath it turns system
 * flags into a status. The fixture records the names of the centre's notifications in order, and
 * flags set for a made-up host stand in for real network changes. A change travels from the flags
 * to the tracker, from there to the centre, and out again as the centre's own notification.
 * Reports arrive through the run loop, so a status is settled only after a drain. The last two
 * tests use the tracker without the centre.
 */
#include "Classes/net/VQDNetworkCenter.h"
#include "Classes/net/VQDReachabilityTracker.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/net/NetworkReachability.h"
#include "platform/net/ReachabilityFlags.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class VQDNetworkCenterTest : public ::testing::Test {
protected:
    // Observers go in before a test touches the centre, so the very first post is caught. A null
    // sender means posts are recorded whoever sends them.
    void SetUp() override {
        auto& nc = NotificationCenter::defaultCenter();
        for (auto name : {kVQDNetworkCenterNetworkStartedNotification, kVQDNetworkCenterNetworkStoppedNotification,
                          kVQDNetworkCenterReachabilityChangedNotification})
            observers.emplace_back(nc,
                                   nc.addObserver(name, nullptr, [this](const Notification& n) { posted.push_back(n.name); }));
    }
    // Hands over the recorded names and leaves the list empty, so each check covers just what was
    // posted since the one before.
    std::vector<std::string> take() { return std::exchange(posted, {}); }

    TestEnvironment env;
    // The shared instance, not a fresh one for each test.
    VQDNetworkCenter& center = VQDNetworkCenter::sharedVQDNetworkCenter();
    std::vector<ScopedObserver> observers;
    std::vector<std::string> posted;
};

const std::string kStarted = kVQDNetworkCenterNetworkStartedNotification;
const std::string kStopped = kVQDNetworkCenterNetworkStoppedNotification;
const std::string kChanged = kVQDNetworkCenterReachabilityChangedNotification;

TEST_F(VQDNetworkCenterTest, StartAndStopPostOnceEachAroundTheReachabilityChange) {
    center.startNetwork();
    center.startNetwork();
    // The second start posts nothing. "Started" comes before the reachability change, and stopping
    // mirrors this: the change first, then "stopped".
    EXPECT_EQ(take(), (std::vector<std::string>{kStarted, kChanged}));
    // No tracking host has been set, so starting alone gives no status.
    EXPECT_EQ(center.defaultHostReachabilityStatus(), VQDReachabilityStatusUnknown);
    center.stopNetwork();
    center.stopNetwork();
    EXPECT_EQ(take(), (std::vector<std::string>{kChanged, kStopped}));
    EXPECT_FALSE(center.isNetworkStarted());
}

TEST_F(VQDNetworkCenterTest, StatusFollowsTheTrackingHost) {
    const std::uint32_t wifi = kReachabilityFlagsReachable;
    const std::uint32_t wwan = kReachabilityFlagsReachable | kReachabilityFlagsIsWWAN;
    // The flags are in place before tracking begins, so the first report already carries them.
    NetworkReachability::setFlagsForTesting("api.test", wifi);
    center.setDefaultTrackingHostName("api.test");
    center.startNetwork();
    EXPECT_EQ(center.defaultHostReachabilityStatus(), VQDReachabilityStatusUnknown); // until the first report
    env.drain();
    EXPECT_EQ(center.defaultHostReachabilityStatus(), VQDReachabilityStatusReachableViaWiFi);
    NetworkReachability::setFlagsForTesting("api.test", wwan);
    env.drain();
    EXPECT_EQ(center.defaultHostReachabilityStatus(), VQDReachabilityStatusReachableViaWWAN);
    // One change comes from the start itself, one from the WiFi report and one from the switch to
    // WWAN.
    EXPECT_EQ(take(), (std::vector<std::string>{kStarted, kChanged, kChanged, kChanged}));

    // A new host: the status keeps its value until the new tracker reports.
    NetworkReachability::setFlagsForTesting("other.test", 0);
    center.setDefaultTrackingHostName("other.test");
    EXPECT_EQ(center.defaultHostReachabilityStatus(), VQDReachabilityStatusReachableViaWWAN);
    env.drain();
    EXPECT_EQ(center.defaultHostReachabilityStatus(), VQDReachabilityStatusNotReachable);
    // If the old tracker were still heard, this would turn the status to WiFi.
    NetworkReachability::setFlagsForTesting("api.test", wifi); // the old tracker no longer reports
    env.drain();
    EXPECT_EQ(center.defaultHostReachabilityStatus(), VQDReachabilityStatusNotReachable);

    center.stopNetwork();
    // Stopping forgets the last report: the status goes back to Unknown and does not stay at
    // NotReachable.
    EXPECT_EQ(center.defaultHostReachabilityStatus(), VQDReachabilityStatusUnknown);
}

TEST_F(VQDNetworkCenterTest, AnotherTrackersChangeIsPostedButChangesNoStatus) {
    center.startNetwork();
    take();
    auto other = VQDReachabilityTracker::reachabilityWithHostName("elsewhere.test");
    // Posted by hand in the name of a tracker the centre does not own.
    NotificationCenter::defaultCenter().post(kVQDReachabilityTrackerChangedNotification, other.get());
    EXPECT_TRUE(take().empty()); // without a tracking host nobody listens
    NetworkReachability::setFlagsForTesting("api.test", kReachabilityFlagsReachable);
    center.setDefaultTrackingHostName("api.test");
    env.drain();
    // Throws away the posts from setting up the host, so the next check sees the foreign post
    // alone.
    take();
    NotificationCenter::defaultCenter().post(kVQDReachabilityTrackerChangedNotification, other.get());
    // Once a host is set the centre passes on changes from any tracker, but it takes the status
    // from its own, which still says WiFi.
    EXPECT_EQ(take(), std::vector<std::string>{kChanged});
    EXPECT_EQ(center.defaultHostReachabilityStatus(), VQDReachabilityStatusReachableViaWiFi);
}

TEST(VQDReachabilityTrackerTest, FlagsGiveStatuses) {
    // A flag combination and the two statuses expected for it: 0 for not reachable, 1 for WiFi, 2
    // for WWAN.
    struct Case {
        std::uint32_t flags;
        long network;
        long localWiFi;
    };
    const std::uint32_t R = kReachabilityFlagsReachable, REQ = kReachabilityFlagsConnectionRequired,
                        TRAFFIC = kReachabilityFlagsConnectionOnTraffic, DEMAND = kReachabilityFlagsConnectionOnDemand,
                        INTERVENE = kReachabilityFlagsInterventionRequired, WWAN = kReachabilityFlagsIsWWAN,
                        DIRECT = kReachabilityFlagsIsDirect;
    // A required connection normally means not reachable (0). If it can come up on traffic or on
    // demand the result is 1, unless the user has to step in, which brings it back to 0. WWAN
    // counts only together with Reachable. Local WiFi needs Reachable and Direct: Reachable alone
    // gives 1 for the network and 0 for local WiFi.
    for (auto c : std::vector<Case>{{0, 0, 0},
                                    {WWAN, 0, 0},
                                    {R, 1, 0},
                                    {R | DIRECT, 1, 1},
                                    {R | WWAN | REQ, 2, 0}, // WWAN even when a connection is required
                                    {R | REQ, 0, 0},
                                    {R | REQ | TRAFFIC, 1, 0},
                                    {R | REQ | DEMAND, 1, 0},
                                    {R | REQ | DEMAND | INTERVENE, 0, 0}}) {
        EXPECT_EQ(VQDReachabilityTracker::networkStatusForFlags(c.flags), c.network) << c.flags;
        EXPECT_EQ(VQDReachabilityTracker::localWiFiStatusForFlags(c.flags), c.localWiFi) << c.flags;
    }
    EXPECT_EQ(VQDReachabilityTracker::stringForReachabilityStatus(1), "Reachable via WiFi");
    // The tracker has no text for Unknown while the centre has one, so the two functions are not
    // interchangeable.
    EXPECT_EQ(VQDReachabilityTracker::stringForReachabilityStatus(VQDReachabilityStatusUnknown), std::nullopt);
    EXPECT_EQ(VQDNetworkCenter::stringForReachabilityStatus(VQDReachabilityStatusUnknown), "Unknown");
    EXPECT_EQ(VQDNetworkCenter::stringForReachabilityStatus(0), "Not reachable");
    EXPECT_EQ(VQDNetworkCenter::stringForReachabilityStatus(2), "Reachable via WWAN");
    // One past the last status: no text, not a default one.
    EXPECT_EQ(VQDNetworkCenter::stringForReachabilityStatus(3), std::nullopt);
}

TEST(VQDReachabilityTrackerTest, LoopbackIsReachableAndItsChangesArePosted) {
    TestEnvironment env;
    auto tracker = VQDReachabilityTracker::reachabilityWithHostName("127.0.0.1");
    ASSERT_TRUE(tracker);
    // An empty host name yields no tracker, so callers have to check for null.
    EXPECT_FALSE(VQDReachabilityTracker::reachabilityWithHostName(""));
    int changes = 0;
    // Naming the tracker as the sender keeps other trackers' posts out of the count.
    auto token = NotificationCenter::defaultCenter().addObserver(kVQDReachabilityTrackerChangedNotification, tracker.get(),
                                                                 [&](const Notification&) { ++changes; });
    ASSERT_TRUE(tracker->startNotifier());
    ASSERT_TRUE(env.drain());
    // Starting the notifier reports the present state once, without any change of flags.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(tracker->currentReachabilityStatus(), VQDReachabilityStatusReachableViaWiFi);
    EXPECT_FALSE(tracker->connectionRequired());
    NetworkReachability::setFlagsForTesting("127.0.0.1", 0);
    env.drain();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(tracker->currentReachabilityStatus(), VQDReachabilityStatusNotReachable);
    tracker->stopNotifier();
    // The flags do change here, from 0 back to reachable, so an unchanged count shows that the
    // stop took effect.
    NetworkReachability::setFlagsForTesting("127.0.0.1", kReachabilityFlagsReachable);
    env.drain();
    EXPECT_EQ(changes, 2);
    // The handler refers to a local variable, so it has to be removed before the function returns.
    NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_TRUE(VQDReachabilityTracker::reachabilityForLocalWiFi()->isLocalWiFi());
    EXPECT_FALSE(VQDReachabilityTracker::reachabilityForInternetConnection()->isLocalWiFi());
}

} // namespace

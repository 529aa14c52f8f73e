/*
 * Checks the routing and activation rules of the shared audio session. The session is a single
 * object, so each test makes its TestEnvironment before it touches it. Inputs, routes and failures
 * are put in by the test, and the session answers through return values, counters, its current
 * route and notifications.
 */
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/media/AudioSession.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(AudioSessionRoutes, PreferredInputAndDataSourceMustBeOffered) {
    TestEnvironment env;
    AudioSession& session = AudioSession::sharedInstance();
    auto inputs = session.availableInputs();
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].portType, AudioSession::kPortBuiltInMic);

    // A data source is accepted only if the port offers it: the built-in microphone has "Front"
    // but no "Top".
    EXPECT_TRUE(session.setPreferredDataSource(AudioSession::kPortBuiltInMic, "Front"));
    EXPECT_EQ(session.preferredDataSource(AudioSession::kPortBuiltInMic), "Front");
    EXPECT_FALSE(session.setPreferredDataSource(AudioSession::kPortBuiltInMic, "Top"));
    EXPECT_FALSE(session.setPreferredInput(AudioSession::kPortHeadsetMic));
    // Replaces the list of inputs. The headset refused one line earlier is now offered, so the
    // same request succeeds.
    session.setAvailableInputs({{AudioSession::kPortBuiltInMic, "Mic", {}}, {AudioSession::kPortHeadsetMic, "Headset", {}}});
    EXPECT_TRUE(session.setPreferredInput(AudioSession::kPortHeadsetMic));
    EXPECT_EQ(session.preferredInput(), AudioSession::kPortHeadsetMic);
}

TEST(AudioSessionRoutes, SpeakerOverrideMovesReceiverOutput) {
    TestEnvironment env;
    AudioSession& session = AudioSession::sharedInstance();
    session.setRouteForTesting(AudioSessionRoute{{AudioSession::kPortBuiltInMic}, {AudioSession::kPortBuiltInReceiver}});
    EXPECT_EQ(session.currentRoute().outputs, std::vector<std::string>{AudioSession::kPortBuiltInReceiver});
    // The override changes what currentRoute reports: the speaker takes the place of the receiver
    // and is not added beside it.
    ASSERT_TRUE(session.overrideOutputToSpeaker(true));
    EXPECT_EQ(session.currentRoute().outputs, std::vector<std::string>{AudioSession::kPortSpeaker});
}

TEST(AudioSessionRoutes, ActivationFailuresCountDown) {
    TestEnvironment env;
    AudioSession& session = AudioSession::sharedInstance();
    // The count says how many calls fail: two deactivations are refused and the third goes
    // through.
    session.setDeactivationFailure(Error("AudioSessionErrorDomain", 560030580), 2);
    ASSERT_TRUE(session.setActive(true));
    EXPECT_FALSE(session.setActive(false));
    EXPECT_FALSE(session.setActive(false));
    EXPECT_TRUE(session.setActive(false));
    // Only the deactivation that succeeded is counted, not the two refused ones.
    EXPECT_EQ(session.deactivationCount(), 1);
    // Given without a count, the failure is not used up by the three attempts below. The
    // activation count stays at 1, from the success before it was set.
    session.setActivationFailure(Error("AudioSessionErrorDomain", 1));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(session.setActive(true));
    }
    EXPECT_EQ(session.activationCount(), 1);
}

TEST(AudioSessionRoutes, RouteChangesCarryReasonAndPreviousRoute) {
    TestEnvironment env;
    AudioSession& session = AudioSession::sharedInstance();
    std::vector<Notification> seen;
    auto& center = NotificationCenter::defaultCenter();
    for (const char* name : {AudioSession::kRouteChangeNotification, AudioSession::kMediaServicesWereLostNotification,
                             AudioSession::kMediaServicesWereResetNotification}) {
        // The null sender means that notifications are taken whoever posts them. One vector
        // collects all three names, so it also shows their order.
        center.addObserver(name, nullptr, [&](const Notification& n) { seen.push_back(n); });
    }
    AudioSessionRoute before{{AudioSession::kPortBuiltInMic}, {AudioSession::kPortBuiltInReceiver}};
    session.simulateRouteChange(1, before);
    ASSERT_TRUE(session.setActive(true));
    session.simulateMediaServicesLost();
    // Losing the media services also ends the activation made just before.
    EXPECT_FALSE(session.isActive());
    session.simulateMediaServicesReset();
    // The activation in between posts none of the watched names, so the three simulated events
    // give exactly three entries. Asserted because the entries are indexed below.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].userInfo.at(AudioSession::kRouteChangeReasonKey).integerValue(), 1);
    // The previous route travels in userInfo as a dictionary and must come back equal to the one
    // that was passed in.
    EXPECT_EQ(AudioSession::routeFromDictionary(seen[0].userInfo.at(AudioSession::kRouteChangePreviousRouteKey)), before);
    EXPECT_EQ(seen[1].name, AudioSession::kMediaServicesWereLostNotification);
    EXPECT_EQ(seen[2].name, AudioSession::kMediaServicesWereResetNotification);
}

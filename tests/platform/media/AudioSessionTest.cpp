/*
 * Checks how the shared audio session picks a route from its category and options, asks for the
 * record permission, and reports interruptions. Tables of cases set the starting state and the
 * expected result. The permission answer comes through the event queue, so the tests drain the
 * environment before they read it. Interruptions and route changes are followed through
 * notification observers, which also shows the order in which they arrive.
 */
#include "platform/media/AudioSession.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Each test gets a new fixture, and so a new environment, before its body reaches the shared
// session.
class AudioSessionTest : public ::testing::Test {
protected:
    TestEnvironment env_;
};

} // namespace

TEST_F(AudioSessionTest, CategoryOptionsDecideTheRoute) {
    auto& session = AudioSession::sharedInstance();
    // A category the session does not know is refused.
    EXPECT_FALSE(session.setCategory("Loud", AudioSession::kModeDefault, 0));
    // Bluetooth is there for all the cases, so only the category and options differ. Without
    // AllowBluetooth, play-and-record still uses the built-in microphone and the speaker.
    session.setBluetoothInputAvailable(true);
    struct Case {
        const char* category;
        unsigned options;
        AudioSessionRoute route;
    };
    const Case cases[] = {
        {AudioSession::kCategoryPlayback, 0, {{}, {AudioSession::kPortSpeaker}}},
        {AudioSession::kCategoryPlayAndRecord, 0, {{AudioSession::kPortBuiltInMic}, {AudioSession::kPortSpeaker}}},
        {AudioSession::kCategoryPlayAndRecord,
         AudioSession::AllowBluetooth,
         {{AudioSession::kPortBluetoothHFP}, {AudioSession::kPortBluetoothHFP}}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(session.setCategory(c.category, AudioSession::kModeDefault, c.options));
        EXPECT_EQ(session.currentRoute(), c.route) << c.category << " " << c.options;
        EXPECT_EQ(session.categoryOptions(), c.options);
    }
}

TEST_F(AudioSessionTest, PermissionRequestAsksOnlyWhileUndetermined) {
    auto& session = AudioSession::sharedInstance();
    struct Case {
        RecordPermission before;
        bool answer;
        bool granted;
    };
    // The user's answer counts only while the permission is undetermined: a denied one stays
    // denied although the answer would be yes, and a granted one stays granted although it would
    // be no.
    for (Case c : {Case{RecordPermission::Undetermined, false, false}, Case{RecordPermission::Undetermined, true, true},
                   Case{RecordPermission::Denied, true, false}, Case{RecordPermission::Granted, false, true}}) {
        session.setRecordPermission(c.before);
        session.setPermissionRequestAnswer(c.answer);
        std::optional<bool> granted;
        session.requestRecordPermission([&](bool ok) { granted = ok; });
        // The handler must not run inside the call, even when the permission is already decided.
        // It comes with the drain below.
        EXPECT_FALSE(granted.has_value());
        env_.drain();
        EXPECT_EQ(granted, c.granted);
        // The stored permission must agree with what the handler was told.
        EXPECT_EQ(session.recordPermission() == RecordPermission::Granted, c.granted);
    }
}

TEST_F(AudioSessionTest, InterruptionsAndRouteChangesArriveAsNotifications) {
    auto& session = AudioSession::sharedInstance();
    auto& center = NotificationCenter::defaultCenter();
    std::vector<std::pair<std::string, long long>> seen;
    // Both observers are declared after the vector, so they are destroyed before it. They listen
    // to this session alone as the sender.
    ScopedObserver interruptions(
        center, center.addObserver(AudioSession::kInterruptionNotification, &session, [&](const Notification& n) {
            seen.emplace_back(n.name, n.userInfo.at(AudioSession::kInterruptionTypeKey).integerValue());
        }));
    ScopedObserver routes(center,
                          center.addObserver(AudioSession::kRouteChangeNotification, &session, [&](const Notification& n) {
                              seen.emplace_back(n.name, n.userInfo.at(AudioSession::kRouteChangeReasonKey).integerValue());
                          }));
    ASSERT_TRUE(session.setActive(true));
    // True begins an interruption, which arrives with type 1 and takes the session out of its
    // active state. False ends it and arrives with type 0.
    session.simulateInterruption(true);
    EXPECT_FALSE(session.isActive());
    EXPECT_FALSE(session.setActive(true)); // the hardware refuses while interrupted
    session.simulateInterruption(false);
    EXPECT_TRUE(session.setActive(true));
    session.simulateRouteChange(2);
    // The activations, refused or not, leave no entry of their own in the list.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, long long>>{{AudioSession::kInterruptionNotification, 1},
                                                                    {AudioSession::kInterruptionNotification, 0},
                                                                    {AudioSession::kRouteChangeNotification, 2}}));
}

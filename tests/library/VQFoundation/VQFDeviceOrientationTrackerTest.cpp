/*
 * Checks how raw sensor orientations turn into announced orientation changes. The fixture makes a
 * window key and records each announcement as a pair of old and new orientation; the tests turn a
 * simulated sensor and compare the recorded pairs. What is announced depends on the device type,
 * on whether a client is tracking, and on which window is key. The tracker is one shared object
 * that counts its clients, so the tests that begin tracking also end it.
 */
#include "library/VQFoundation/VQFDeviceOrientationTracker.h"

#include "library/VQFoundation/UIDevice+VQF.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/system/Device.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using platform::DeviceOrientation;
using platform::OrientationSensor;

namespace {

// env is declared first, so it is built before the window and destroyed after the other members.
class VQFDeviceOrientationTrackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        window->makeKeyAndVisible();
        auto& center = platform::NotificationCenter::defaultCenter();
        // Registered before the test body runs, so the first announcement is caught too. Both
        // orientations are stored as integers: portrait to landscape left is recorded as {1, 3}.
        observer = platform::ScopedObserver(
            center,
            center.addObserver(kVQFDeviceOrientationTrackerOrientationChanged, nullptr, [this](const platform::Notification& n) {
                changes.emplace_back(n.userInfo.at(kVQFDeviceOrientationTrackerFromOrientationKey).integerValue(),
                                     n.userInfo.at(kVQFDeviceOrientationTrackerToOrientationKey).integerValue());
            }));
    }
    static void turn(DeviceOrientation o) { OrientationSensor::setOrientation(o); }

    platform::TestEnvironment env;
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    platform::ScopedObserver observer;
    std::vector<std::pair<std::int64_t, std::int64_t>> changes;
};

using Changes = std::vector<std::pair<std::int64_t, std::int64_t>>;

TEST_F(VQFDeviceOrientationTrackerTest, EffectiveOrientationTable) {
    struct Case {
        DeviceOrientation in;
        DeviceOrientation phone;
        DeviceOrientation pad;
    };
    // Phone and pad differ in the upside-down row alone: the phone maps it to Unknown, the pad
    // keeps it. The value 42 is no named orientation and must come out as Unknown on both.
    const Case cases[] = {
        {DeviceOrientation::Unknown, DeviceOrientation::Unknown, DeviceOrientation::Unknown},
        {DeviceOrientation::Portrait, DeviceOrientation::Portrait, DeviceOrientation::Portrait},
        {DeviceOrientation::PortraitUpsideDown, DeviceOrientation::Unknown, DeviceOrientation::PortraitUpsideDown},
        {DeviceOrientation::LandscapeLeft, DeviceOrientation::LandscapeLeft, DeviceOrientation::LandscapeLeft},
        {DeviceOrientation::LandscapeRight, DeviceOrientation::LandscapeRight, DeviceOrientation::LandscapeRight},
        {DeviceOrientation::FaceUp, DeviceOrientation::Unknown, DeviceOrientation::Unknown},
        {DeviceOrientation::FaceDown, DeviceOrientation::Unknown, DeviceOrientation::Unknown},
        {static_cast<DeviceOrientation>(42), DeviceOrientation::Unknown, DeviceOrientation::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VQFDeviceOrientationTracker::effectiveOrientationFromDeviceOrientation(c.in), c.phone) << int(c.in);
    platform::Device::setUserInterfaceIdiom(platform::UserInterfaceIdiom::Pad);
    // The device type is reset after the idiom changes, so that the same inputs are now judged as
    // on a pad.
    resetDeviceTypeForTesting();
    for (const Case& c : cases)
        EXPECT_EQ(VQFDeviceOrientationTracker::effectiveOrientationFromDeviceOrientation(c.in), c.pad) << int(c.in);
}

TEST_F(VQFDeviceOrientationTrackerTest, OneNotificationPerRealChange) {
    auto tracker = VQFDeviceOrientationTracker::sharedVQFDeviceOrientationTracker();
    EXPECT_EQ(tracker, VQFDeviceOrientationTracker::sharedVQFDeviceOrientationTracker());
    EXPECT_EQ(tracker->currentDeviceOrientation(), DeviceOrientation::Portrait); // a desktop reports portrait
    EXPECT_EQ(tracker->mainWindow(), window);
    tracker->beginTrackingOrientation();
    EXPECT_TRUE(OrientationSensor::isGeneratingDeviceOrientationNotifications());

    turn(DeviceOrientation::LandscapeLeft);
    turn(DeviceOrientation::FaceUp);             // laid flat: nothing
    turn(DeviceOrientation::LandscapeLeft);      // picked up as before: nothing
    turn(DeviceOrientation::PortraitUpsideDown); // upside down on a phone: nothing
    turn(DeviceOrientation::Unknown);
    turn(DeviceOrientation::LandscapeRight);
    // Six turns give two pairs. The first turn is 1 to 3; the four after it are either without
    // effect on a phone or equal to the last orientation; the final one is 3 to 4. Its old value
    // is 3 because the ignored readings did not replace the last effective orientation.
    EXPECT_EQ(changes, (Changes{{1, 3}, {3, 4}}));
    EXPECT_EQ(tracker->currentOrientation(), DeviceOrientation::LandscapeRight);

    // Another key window: the value follows, the announcement does not.
    auto other = std::make_shared<platform::Window>();
    // The tracker took the window from SetUp as its main window, so making this one key leaves
    // that window without key status.
    other->makeKeyAndVisible();
    turn(DeviceOrientation::Portrait);
    EXPECT_EQ(tracker->currentOrientation(), DeviceOrientation::Portrait);
    EXPECT_EQ(changes.size(), 2u);
    tracker->endTrackingOrientation();
}

TEST_F(VQFDeviceOrientationTrackerTest, UpsideDownOnAPadIsAChange) {
    platform::Device::setUserInterfaceIdiom(platform::UserInterfaceIdiom::Pad);
    resetDeviceTypeForTesting();
    auto tracker = VQFDeviceOrientationTracker::sharedVQFDeviceOrientationTracker();
    tracker->beginTrackingOrientation();
    turn(DeviceOrientation::PortraitUpsideDown);
    // The same turn that a phone ignores is announced here as portrait (1) to upside down (2).
    EXPECT_EQ(changes, (Changes{{1, 2}}));
    tracker->endTrackingOrientation();
}

TEST_F(VQFDeviceOrientationTrackerTest, TracksWhileAnyClientDoes) {
    auto tracker = VQFDeviceOrientationTracker::sharedVQFDeviceOrientationTracker();
    turn(DeviceOrientation::LandscapeLeft); // nobody tracks yet
    EXPECT_TRUE(changes.empty());

    tracker->beginTrackingOrientation();
    tracker->beginTrackingOrientation();
    EXPECT_EQ(tracker->clientCount(), 2u);
    // Two begins need two ends: this one takes the count from 2 to 1, so the sensor must keep
    // running.
    tracker->endTrackingOrientation();
    EXPECT_TRUE(OrientationSensor::isGeneratingDeviceOrientationNotifications());
    turn(DeviceOrientation::LandscapeRight);
    // The old value is 1, not 3: the turn made before tracking began was not taken up as the last
    // orientation. The single pair also shows that beginning to track announces nothing by itself.
    EXPECT_EQ(changes, (Changes{{1, 4}}));

    tracker->endTrackingOrientation();
    EXPECT_FALSE(OrientationSensor::isGeneratingDeviceOrientationNotifications());
    turn(DeviceOrientation::LandscapeLeft);
    EXPECT_EQ(changes.size(), 1u);

    tracker->endTrackingOrientation(); // an extra end stays at zero
    EXPECT_EQ(tracker->clientCount(), 0u);
    // Had the extra end taken the count below zero, this begin would only bring it back to zero
    // and the sensor would stay off.
    tracker->beginTrackingOrientation();
    EXPECT_TRUE(OrientationSensor::isGeneratingDeviceOrientationNotifications());
    tracker->endTrackingOrientation();
}

} // namespace

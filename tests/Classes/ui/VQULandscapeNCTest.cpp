/*
 * Checks a navigation controller that is shown in landscape only and, on a phone, turns its view
 * to match how the device is held. Device idiom and sensor orientation are set by the tests before
 * the controller is created. The tests cover the fixed orientation answers, the registration with
 * the shared tracker, the turn for each orientation, and the whole path from a sensor change to
 * the view's transform.
 */
#include "Classes/ui/VQULandscapeNC.h"
#include "library/VQFoundation/VQFDeviceOrientationTracker.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/system/Device.h"
#include "platform/system/DeviceOrientation.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

class VQULandscapeNCTest : public ::testing::Test {
protected:
    TestEnvironment environment;
};

TEST_F(VQULandscapeNCTest, PrefersLandscapeLeftAndSupportsOnlyLandscape) {
    auto controller = VQULandscapeNC::initWithRootViewController(std::make_shared<ViewController>());
    // In UIKit's numbering 4 is landscape left and 3 landscape right; the mask 24 is (1 << 3) | (1
    // << 4), both landscapes and nothing else.
    EXPECT_EQ(controller->preferredInterfaceOrientationForPresentation(), 4);
    EXPECT_EQ(controller->supportedInterfaceOrientations(), 24u);
    EXPECT_FALSE(controller->shouldAutorotate());
    EXPECT_FALSE(controller->prefersStatusBarHidden());
    // Giving an orientation for the presentation replaces the preferred one and, on a phone, hides
    // the status bar as well.
    controller->setOrientationForPresentation_vq(3);
    EXPECT_EQ(controller->preferredInterfaceOrientationForPresentation(), 3);
    EXPECT_TRUE(controller->prefersStatusBarHidden());
}

TEST_F(VQULandscapeNCTest, TrackingBeginsAndEndsOnceWhateverTheCalls) {
    auto tracker = VQFDeviceOrientationTracker::sharedVQFDeviceOrientationTracker();
    {
        auto controller = VQULandscapeNC::initWithRootViewController(std::make_shared<ViewController>());
        controller->viewWillAppear(false);
        // A repeated appearance must not register a second client, or the single removal later
        // would leave one behind.
        controller->viewWillAppear(false);
        EXPECT_EQ(tracker->clientCount(), 1u);
        controller->viewWillDisappear(false);
        controller->viewWillDisappear(false);
        EXPECT_EQ(tracker->clientCount(), 0u);
        // Left without a matching disappearance, so that the end of the scope has a registration
        // to clear up.
        controller->viewWillAppear(false);
        EXPECT_TRUE(controller->isObservingOrientationChanges());
    }
    // Going away ends its tracking.
    EXPECT_EQ(tracker->clientCount(), 0u);
}

TEST_F(VQULandscapeNCTest, PhoneHeldInLandscapeTurnsTheViewHalfWay) {
    struct Case {
        UserInterfaceIdiom idiom;
        DeviceOrientation orientation;
        double turn; // 0: untouched
    } cases[] = {
        {UserInterfaceIdiom::Phone, DeviceOrientation::LandscapeLeft, M_PI},
        {UserInterfaceIdiom::Phone, DeviceOrientation::LandscapeRight, -M_PI},
        {UserInterfaceIdiom::Phone, DeviceOrientation::Portrait, 0},
        {UserInterfaceIdiom::Phone, DeviceOrientation::PortraitUpsideDown, 0},
        {UserInterfaceIdiom::Phone, DeviceOrientation::FaceUp, 0},
        {UserInterfaceIdiom::Phone, DeviceOrientation::FaceDown, 0},
    };
    for (const Case& c : cases) {
        // Idiom and sensor are set before the controller exists, and the rotation is asked for
        // directly, with no window or appearance involved.
        Device::setUserInterfaceIdiom(c.idiom);
        OrientationSensor::setOrientation(c.orientation);
        auto controller = VQULandscapeNC::initWithRootViewController(std::make_shared<ViewController>());
        controller->updateViewForRotation();
        // A turn of 0 stands for the identity transform, which is what a view that was never
        // rotated has.
        const AffineTransform expected = c.turn == 0 ? AffineTransform() : AffineTransform::rotation(c.turn);
        EXPECT_EQ(controller->view()->transform(), expected) << int(c.orientation) << " idiom " << int(c.idiom);
        // A failed EXPECT_EQ does not leave the loop, so the resets run after each case and the
        // next one starts from the defaults.
        Device::resetForTesting();
        OrientationSensor::resetForTesting();
    }
}

TEST_F(VQULandscapeNCTest, PadKeepsItsViewUpright) {
    Device::setUserInterfaceIdiom(UserInterfaceIdiom::Pad); // before the idiom is first read
    // The same reading turns a phone's view by pi; here the transform must stay the identity.
    OrientationSensor::setOrientation(DeviceOrientation::LandscapeLeft);
    auto controller = VQULandscapeNC::initWithRootViewController(std::make_shared<ViewController>());
    controller->updateViewForRotation();
    EXPECT_TRUE(controller->view()->transform().isIdentity());
    controller->setOrientationForPresentation_vq(3);
    EXPECT_FALSE(controller->prefersStatusBarHidden());
}

TEST_F(VQULandscapeNCTest, OrientationChangeWhileShownTurnsTheView) {
    auto window = std::make_shared<Window>(Rect(0, 0, 375, 667));
    window->makeKeyAndVisible();
    auto controller = VQULandscapeNC::initWithRootViewController(std::make_shared<ViewController>());
    // Becoming the root of a visible window makes the controller appear, and that starts the
    // observing. Without it the sensor change below would go unheard.
    window->setRootViewController(controller);
    ASSERT_TRUE(controller->isObservingOrientationChanges());
    OrientationSensor::setOrientation(DeviceOrientation::LandscapeRight);
    // Lets the work queued by the orientation change run before the transform is read.
    environment.drain();
    EXPECT_EQ(controller->view()->transform(), AffineTransform::rotation(-M_PI));
}

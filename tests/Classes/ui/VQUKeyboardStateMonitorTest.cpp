/*
 * Posts keyboard notifications by hand and checks what the monitor remembers (docked, visible,
 * animation) and what it passes on to its delegate. The fixture puts a content view in a key
 * window, watches it with a monitor and records the delegate calls. The order of posts within a
 * test matters, since the monitor compares each one with the state left by those before.
 */
#include "Classes/ui/VQUKeyboardStateMonitor.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct KeyboardRecorder : VQUKeyboardStateMonitorProtocol {
    std::vector<double> offsets;
    int stateChanges = 0;
    void keyboardMonitorAdjustViewsVerticallyBy(VQUKeyboardStateMonitor&, double offset) override { offsets.push_back(offset); }
    void keyboardMonitorKeyboardStateDidChange(VQUKeyboardStateMonitor&) override { ++stateChanges; }
};

// Starts at the window's bottom edge, 667, so it overlaps nothing; the raised frame spans 451 to
// 667 and covers the lowest 216 points.
const Rect kDown{0, 667, 375, 216};
const Rect kUp{0, 451, 375, 216};

void post(const char* name, const Rect& begin, const Rect& end, double duration = 0.25, long curve = 7) {
    NotificationCenter::defaultCenter().post(name, nullptr, keyboardUserInfo(begin, end, duration, curve));
}

} // namespace

class VQUKeyboardStateMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_shared<Window>(Rect(0, 0, 375, 667));
        window->makeKeyAndVisible();
        // The view ends at 64 + 603 = 667, level with the window, so the offset to expect is the
        // full keyboard height of 216.
        content = std::make_shared<View>(Rect(0, 64, 375, 603));
        window->addSubview(content);
        monitor = std::make_unique<VQUKeyboardStateMonitor>(content);
        monitor->setDelegate(&delegate);
    }
    // Members are destroyed in reverse order: the monitor goes first, while the recorder it points
    // to and the environment still exist.
    TestEnvironment environment;
    std::shared_ptr<Window> window;
    std::shared_ptr<View> content;
    KeyboardRecorder delegate;
    std::unique_ptr<VQUKeyboardStateMonitor> monitor;
};

TEST_F(VQUKeyboardStateMonitorTest, RiseAndFallReportOppositeOffsetsAndKeepTheAnimation) {
    post(UIKeyboardWillShowNotification, kDown, kUp, 0.3, 7);
    EXPECT_TRUE(monitor->isKeyboardDocked());
    // The finished frame change must not add a third offset to those of the rise and the fall.
    post(UIKeyboardDidChangeFrameNotification, kDown, kUp);
    post(UIKeyboardWillHideNotification, kUp, kDown, 0.25, 3);
    ASSERT_EQ(delegate.offsets.size(), 2u);
    EXPECT_EQ(delegate.offsets[0], 216);
    EXPECT_EQ(delegate.offsets[1], -216);
    EXPECT_FLOAT_EQ(float(monitor->animationDuration()), 0.25f);
    EXPECT_EQ(monitor->animationCurve(), 3);
    // A coming frame change updates the stored duration but moves no views, so the count stays at
    // two.
    post(UIKeyboardWillChangeFrameNotification, kUp, kDown, 0.5, 1);
    EXPECT_FLOAT_EQ(float(monitor->animationDuration()), 0.5f);
    EXPECT_EQ(delegate.offsets.size(), 2u);
}

TEST_F(VQUKeyboardStateMonitorTest, StateChangesAreReportedOnlyWhenTheyMatter) {
    // Docked while not visible: stored, not reported.
    post(UIKeyboardWillShowNotification, kDown, kUp);
    EXPECT_EQ(delegate.stateChanges, 0);
    // The keyboard now overlaps the window: visible.
    post(UIKeyboardDidChangeFrameNotification, kDown, kUp);
    EXPECT_TRUE(monitor->isKeyboardVisible());
    EXPECT_EQ(delegate.stateChanges, 1);
    // The same frame again changes nothing, so it is not reported a second time.
    post(UIKeyboardDidChangeFrameNotification, kDown, kUp);
    EXPECT_EQ(delegate.stateChanges, 1);
    // Undocking while visible is reported.
    post(UIKeyboardDidHideNotification, kUp, kDown);
    EXPECT_FALSE(monitor->isKeyboardDocked());
    EXPECT_EQ(delegate.stateChanges, 2);
    // A zero end frame: undocked and not visible.
    monitor->setKeyboardDocked(true);
    // Docked was put back to true just before, so the false below can only come from this
    // notification.
    post(UIKeyboardDidChangeFrameNotification, kUp, Rect());
    EXPECT_FALSE(monitor->isKeyboardDocked());
    EXPECT_FALSE(monitor->isKeyboardVisible());
}

TEST_F(VQUKeyboardStateMonitorTest, ADelegateWithoutOperationsOrNoneAtAllHearsNothing) {
    // The protocol's own operations do nothing the monitor depends on, so a delegate may override
    // none of them.
    VQUKeyboardStateMonitorProtocol silent;
    monitor->setDelegate(&silent);
    post(UIKeyboardWillShowNotification, kDown, kUp);
    monitor->setDelegate(nullptr);
    post(UIKeyboardDidChangeFrameNotification, kDown, kUp);
    EXPECT_TRUE(monitor->isKeyboardVisible());
    // After the monitor is gone the notifications reach nobody.
    monitor.reset();
    post(UIKeyboardWillHideNotification, kUp, kDown);
    // The recorder was replaced before the first post, so it must have stayed empty throughout.
    EXPECT_TRUE(delegate.offsets.empty());
}

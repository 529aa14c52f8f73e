/*
 * Runs a platform::ApplicationHost through launch, background, foreground and termination, and
 * compares the calls its delegate receives with the expected sequence. Each lifecycle entry also
 * carries the application state read during the call, so one comparison covers both the order of
 * calls and the moment the state changes. A NotificationRecorder counts the notifications posted
 * along the way.
 */
#include "platform/system/ApplicationHost.h"

#include "AppShellTestFixture.h"

namespace {

class RecordingDelegate : public platform::ApplicationDelegate {
public:
    bool didFinishLaunchingWithOptions(platform::ApplicationHost& app, const platform::Dictionary&) override {
        calls.push_back("launch");
        return acceptLaunch;
    }
    void didBecomeActive(platform::ApplicationHost& app) override { record("active", app); }
    void willResignActive(platform::ApplicationHost& app) override { record("resign", app); }
    void didEnterBackground(platform::ApplicationHost& app) override { record("background", app); }
    void willEnterForeground(platform::ApplicationHost& app) override { record("foreground", app); }
    void willTerminate(platform::ApplicationHost& app) override { record("terminate", app); }

    void record(const char* call, platform::ApplicationHost& app) {
        // Reads the state inside the callback: "resign@0" means the application still counts as
        // active while it is told to resign, and "foreground@2" that it is still in the
        // background.
        calls.push_back(std::string(call) + "@" + std::to_string(static_cast<int>(app.applicationState())));
    }
    std::vector<std::string> calls;
    bool acceptLaunch = true;
};

} // namespace

TEST(ApplicationHost, DrivesTheDelegateInThePlatformOrder) {
    platform::TestEnvironment env;
    auto delegate = std::make_shared<RecordingDelegate>();
    platform::ApplicationHost host(delegate);
    NotificationRecorder recorder;

    ASSERT_TRUE(host.launch());
    host.enterBackground();
    host.enterBackground(); // already there
    host.enterForeground();
    host.resignActive();
    // Starts from the inactive state, so no second resign is logged, but the delegate still hears
    // "background" before "terminate". That gives the second background notification counted
    // below.
    host.terminate();
    host.enterForeground(); // after termination nothing happens

    // State during each call: 0 active, 1 inactive, 2 background.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"launch", "active@0", "resign@0", "background@2", "foreground@2",
                                                         "active@0", "resign@0", "background@2", "terminate@2"}));
    EXPECT_TRUE(host.isTerminated());
    EXPECT_EQ(recorder.count(platform::UIApplicationDidEnterBackgroundNotification), 2);
    EXPECT_EQ(recorder.count(platform::UIApplicationWillTerminateNotification), 1);
    EXPECT_EQ(recorder.names.front(), platform::UIApplicationDidFinishLaunchingNotification);
}

TEST(ApplicationHost, RefusedLaunchLeavesTheApplicationInert) {
    platform::TestEnvironment env;
    auto delegate = std::make_shared<RecordingDelegate>();
    delegate->acceptLaunch = false;
    platform::ApplicationHost host(delegate);
    EXPECT_FALSE(host.launch());
    host.enterBackground();
    host.terminate();
    // After a refused launch neither the background call nor the termination reaches the delegate.
    EXPECT_EQ(delegate->calls, std::vector<std::string>{"launch"});
}

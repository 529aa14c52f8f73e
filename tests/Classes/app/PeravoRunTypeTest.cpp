/*
 * Checks how a launch is classed by comparing the stored version with the current one: 0 with
 * nothing stored, 1 when they differ, 2 when they match. Recording also stores the current
 * version, which the next launch is compared with.
 */
#include "AppShellTestFixture.h"

TEST_F(AppShellTest, RunTypeTellsFreshInstallUpdateAndSameVersionApart) {
    struct Case {
        const char* stored; // null: nothing stored
        int runType;
    };
    for (Case c : {Case{nullptr, 0}, Case{"1.0.0 (1)", 1}, Case{"2.3.1b (77)", 2}}) {
        platform::UserDefaults store("RunTypeCase");
        store.removeObjectForKey(PeravoAppDelegate::kLastRunVersionKey);
        if (c.stored) store.setObject(platform::Value(c.stored), PeravoAppDelegate::kLastRunVersionKey);
        EXPECT_EQ(PeravoAppDelegate::recordRunType(store, "2.3.1b (77)"), c.runType) << (c.stored ? c.stored : "none");
        EXPECT_EQ(store.integerForKey(PeravoAppDelegate::kCurrentRunTypeKey), c.runType);
        EXPECT_EQ(store.stringForKey(PeravoAppDelegate::kLastRunVersionKey), "2.3.1b (77)");
    }
}

TEST_F(AppShellTest, RunTypeFollowsTheBundleVersionAcrossLaunches) {
    auto launchAgain = [this] {
        // With the delegate and the defaults in memory both dropped, the next run type can only
        // come from what was stored.
        PeravoAppDelegate::resetForTesting();
        platform::UserDefaults::resetForTesting(); // a new process reads the stored file
        launch();
        return defaults().integerForKey(PeravoAppDelegate::kCurrentRunTypeKey);
    };
    EXPECT_EQ(launchAgain(), 0);
    EXPECT_EQ(launchAgain(), 2);
    // A new build number alone counts as an update, once: the launch after it gives 2 again.
    platform::Bundle::mainBundle()->setInfoValue("CFBundleVersion", platform::Value("2"));
    EXPECT_EQ(launchAgain(), 1);
    EXPECT_EQ(launchAgain(), 2);
}

/*
 * Relaunches the app inside one test process by resetting its shared state, and judges from the
 * archive file whether a launch wrote the page map. The run type that launchAgain returns goes 0,
 * 1, 2 over the three launches, and their order matters: the middle one needs the changed bundle
 * version.
 */
#include "Classes/app/AppShellTestFixture.h"
#include "Classes/cards/VQFPageMapUpdater.h"
#include "Classes/cards/VQFPath.h"
#include "Classes/cards/VQUPageManager.h"
#include "platform/foundation/FileManager.h"

#include <chrono>
#include <filesystem>

// The first launch after an update installs the shipped page map; other launches leave the
// installed one alone (the home page only reads it).
TEST_F(AppShellTest, LaunchAfterAnUpdateInstallsTheShippedPageMap) {
    const auto archive = VQFPath::pathForPageMapCurrentDirectory() / VQFPageMapUpdater::kArchiveFileName;
    auto launchAgain = [this] {
        PeravoAppDelegate::resetForTesting();
        VQUPageManager::resetForTesting();
        platform::UserDefaults::resetForTesting();
        launch();
        return defaults().integerForKey(PeravoAppDelegate::kCurrentRunTypeKey);
    };
    EXPECT_EQ(launchAgain(), 0);
    platform::Bundle::mainBundle()->setInfoValue("CFBundleVersion", platform::Value("2"));
    ASSERT_TRUE(!platform::FileManager::fileExists(archive) || platform::FileManager::removeItem(archive));
    EXPECT_EQ(launchAgain(), 1);
    ASSERT_TRUE(platform::FileManager::isRegularFile(archive));
    const auto installed = std::filesystem::last_write_time(archive);
    // Moved back an hour so that a rewrite by the next launch would show, whatever the precision
    // of file times.
    std::filesystem::last_write_time(archive, installed - std::chrono::hours(1));
    EXPECT_EQ(launchAgain(), 2);
    EXPECT_EQ(std::filesystem::last_write_time(archive), installed - std::chrono::hours(1));
}

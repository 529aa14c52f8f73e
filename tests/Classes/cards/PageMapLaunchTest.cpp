#include "Classes/app/AppShellTestFixture.h"
#include "Classes/cards/VQFPageMapUpdater.h"
#include "Classes/cards/VQFPath.h"
#include "Classes/cards/VQUPageManager.h"
#include "platform/foundation/FileManager.h"

// The first launch after an update installs the shipped page map; other launches leave the
// installed one alone.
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
    EXPECT_FALSE(platform::FileManager::fileExists(archive));
    platform::Bundle::mainBundle()->setInfoValue("CFBundleVersion", platform::Value("2"));
    EXPECT_EQ(launchAgain(), 1);
    EXPECT_TRUE(platform::FileManager::isRegularFile(archive));
    ASSERT_TRUE(platform::FileManager::removeItem(archive));
    EXPECT_EQ(launchAgain(), 2);
    EXPECT_FALSE(platform::FileManager::fileExists(archive));
}

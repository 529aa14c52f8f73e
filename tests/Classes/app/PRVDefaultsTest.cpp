#include "AppShellTestFixture.h"

#include "Classes/app/PRVRegisteredDefaults.h"
#include "Classes/app/PRVRevisionMigrationController.h"
#include "platform/foundation/FileLocations.h"

#include <filesystem>

TEST_F(AppShellTest, RegisteredDefaultsHoldTheNamedValuesAndYieldToStoredOnes) {
    PRVRegisteredDefaults::registerDefaults(defaults());
    struct Case {
        const char* key;
        platform::Value value;
    };
    const Case cases[] = {
        {"background_timeout", platform::Value("15")},
        {"should_use_port", platform::Value("auto")},
        {"itms_store_override", platform::Value("")},
        {"allow_prebuffering", platform::Value(true)},
        {"search_on_startup", platform::Value(false)},
        {"song_playback_default_player", platform::Value(1)},
        {"session_duration", platform::Value(300)},
        {"reset_db_minimum_interval", platform::Value(43200)},
        {"appleMusicCampaignTokenUserDefaultsKey", platform::Value("kovbersdantwilq")},
        {"music_speex_quality", platform::Value(10)},
        {"max_prebuffer_duration", platform::Value(5.0)},
        {"search_timeout", platform::Value(10.0)},
    };
    for (const Case& c : cases) EXPECT_EQ(defaults().objectForKey(c.key), c.value) << c.key;

    defaults().setObject(platform::Value("999999"), "background_timeout");
    EXPECT_EQ(defaults().stringForKey("background_timeout"), "999999");
    defaults().removeObjectForKey("background_timeout");
    EXPECT_EQ(defaults().stringForKey("background_timeout"), "15");
    EXPECT_FALSE(PRVRegisteredDefaults::registeredDefaults().contains("locShareEnabled"));
}

TEST_F(AppShellTest, RevisionMigrationDropsRetiredKeysAndMovesAssociationsOnce) {
    for (const char* key : {"icloud_error_url", "userWantsToUseCloud", "didFailToOpeniCloudDataModel"})
        defaults().setObject(platform::Value("x"), key);
    defaults().setBool(true, "removedAssociationsPre4.3");

    // No media cache yet: the marker stays so the move is not lost.
    PRVRevisionMigrationController::migrateUserDefaults(defaults());
    EXPECT_TRUE(defaults().objectForKey("userWantsToUseCloud").isNull());
    EXPECT_TRUE(defaults().objectForKey("icloud_error_url").isNull());
    EXPECT_TRUE(defaults().objectForKey("didFailToOpeniCloudDataModel").isNull());
    EXPECT_TRUE(defaults().boolForKey("removedAssociationsPre4.3"));

    int moves = 0;
    PRVRevisionMigrationController::migrateUserDefaults(defaults(), [&] { ++moves; });
    PRVRevisionMigrationController::migrateUserDefaults(defaults(), [&] { ++moves; });
    EXPECT_EQ(moves, 1);
    EXPECT_TRUE(defaults().objectForKey("removedAssociationsPre4.3").isNull());
}

TEST_F(AppShellTest, RevisionMigrationDeletesTheEarlierImageFolders) {
    auto library = platform::FileLocations::libraryDirectory(), caches = platform::FileLocations::cachesDirectory();
    std::filesystem::create_directories(library / "image_cache" / "inner");
    std::filesystem::create_directories(caches / "cat3");
    PRVRevisionMigrationController::migrateUserDefaults(defaults());
    ASSERT_TRUE(env_.runUntil([&] { return !std::filesystem::exists(caches / "cat3"); }));
    EXPECT_FALSE(std::filesystem::exists(library / "image_cache"));
}

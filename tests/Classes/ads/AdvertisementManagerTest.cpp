/*
 * Checks how the advertisement manager decides per zone whether ads show, from the session's
 * switches, from stored settings and from the debug override. A fake session supplies the
 * settings, and its refresh() posts the notification that makes the manager fetch them, so changed
 * switches need a refresh to count. Restarts are played by resetForTesting(), after which
 * sharedManager() builds a new manager from the defaults.
 */
#include "Classes/ads/AdvertisementManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kRefreshed = "adTestSessionRefreshed";

// A session whose switches the test sets, wired as the shell wires the real one.
struct FakeAdSession {
    bool showAds = false;
    CorvaneAdSettings::Zones zones;
    FakeAdSession() {
        AdvertisementManager::setSessionSource(
            {kRefreshed, [this] { return CorvaneAdSettings::initWithShowAdsZones(showAds, zones); }});
    }
    ~FakeAdSession() { AdvertisementManager::setSessionSource({}); }
    void refresh() { platform::NotificationCenter::defaultCenter().post(kRefreshed); }
};

} // namespace

TEST(AdvertisementManagerTest, SwitchesFromTheSessionHoldPerZoneAndSurviveARestart) {
    platform::TestEnvironment env;
    FakeAdSession session;
    auto manager = AdvertisementManager::sharedManager();
    // Nothing stored: ads on everywhere until a first document.
    EXPECT_TRUE(manager->adsAreEnabledForZone("listening_screen"));
    EXPECT_TRUE(manager->adsAreEnabledForZone(""));

    // The general switch outranks the zones: map is on in its own entry and still gets no ads,
    // until the debug override turns it on.
    session.showAds = false;
    session.zones = {{"map", CorvaneAdZone("map", true)}};
    session.refresh();
    EXPECT_FALSE(manager->adsAreEnabledForZone("map"));
    EXPECT_FALSE(manager->adsAreEnabledForZone("listening_screen"));
    manager->setForceShowAdsDebugOnly(true);
    EXPECT_TRUE(manager->adsAreEnabledForZone("map"));
    manager->setForceShowAdsDebugOnly(false);

    session.showAds = true;
    session.zones = {{"no_results", CorvaneAdZone("no_results", false)}};
    session.refresh();
    // A zone without an entry falls back to the general switch, and names are matched by case, so
    // "No_Results" misses the "no_results" entry and comes out true.
    const struct {
        const char* zone;
        bool enabled;
    } cases[] = {{"no_results", false}, {"No_Results", true}, {"listening_screen", true}};
    for (const auto& c : cases) EXPECT_EQ(manager->adsAreEnabledForZone(c.zone), c.enabled) << c.zone;

    // The next launch reads the stored switches before any document.
    AdvertisementManager::resetForTesting();
    auto restarted = AdvertisementManager::sharedManager();
    EXPECT_NE(restarted, manager);
    EXPECT_FALSE(restarted->adsAreEnabledForZone("no_results"));
    // The map entry of the first refresh is gone: a refresh replaces the stored zones rather than
    // merging them, which leaves one entry.
    EXPECT_TRUE(restarted->adsAreEnabledForZone("map"));
    ASSERT_EQ(restarted->adSettings()->zones().size(), 1u);
    EXPECT_EQ(restarted->adSettings()->zones().at("no_results"), CorvaneAdZone("no_results", false));
}

TEST(AdvertisementManagerTest, StoredDataOfOtherClassesOrDamagedGiveAdsOn) {
    platform::TestEnvironment env;
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // Ads are off in this archive, so a true answer below proves that the stored data was turned
    // down and not read.
    const platform::Data foreign = CorvaneAdSettings::initWithShowAds(false)->archivedData();
    // The same archive with its root renamed to a class the settings never decode.
    std::string text(foreign.begin(), foreign.end());
    auto at = text.find(CorvaneAdSettings::kClassName);
    ASSERT_NE(at, std::string::npos);
    // The new name is 17 characters long like the one it overwrites, so the lengths and offsets
    // inside the archive stay right and just the class differs.
    text.replace(at, 17, "VQDDataDocumentXY");
    for (const platform::Data& stored : {platform::Data(text.begin(), text.end()), platform::Data{1, 2, 3}}) {
        defaults.setObject(platform::Value(stored), AdvertisementManager::kAdSettingsDefaultsKey);
        AdvertisementManager::resetForTesting();
        EXPECT_TRUE(AdvertisementManager::sharedManager()->adsAreEnabledForZone("map"));
    }
}

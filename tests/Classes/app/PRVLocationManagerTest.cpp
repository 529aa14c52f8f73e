#include "AppShellTestFixture.h"

#include "Classes/app/PRVLocationManager.h"
#include "platform/system/LocationManager.h"

using platform::Location;
using platform::LocationAuthorizationStatus;
using platform::LocationErrorCode;
using platform::LocationManager;

namespace {

class CountingRequestDelegate : public PRVLocationManagerRequestDelegate {
public:
    void locationManagerRequestDidComplete(PRVLocationManagerRequest& request) override {
        ++completions;
        EXPECT_TRUE(platform::RunLoop::isMainThread());
        EXPECT_TRUE(request.isComplete());
    }
    int completions = 0;
};

const Location kHere{48.8566, 2.3522, 30, {}};

} // namespace

class PRVLocationManagerTest : public AppShellTest {
protected:
    PRVLocationManagerTest() {
        env_.clock().setNow(platform::Date(10000));
        LocationManager::setFixedLocation(kHere);
    }
    std::shared_ptr<PRVLocationManager> manager() { return PRVLocationManager::sharedPRVLocationManager(); }

    // Runs one request until it completes (moving the clock on for the grace wait).
    std::optional<Location> locate() {
        bool done = false;
        std::optional<Location> found;
        manager()->requestLocationWithCompletionHandler([&](std::optional<Location> l) {
            done = true;
            found = l;
        });
        env_.drain();
        if (!done) env_.advance(PRVLocationManagerRequest::kUnknownLocationGrace);
        EXPECT_TRUE(done);
        return found;
    }
};

TEST_F(PRVLocationManagerTest, EachAuthorisationLeadsToAFixOrToNone) {
    struct Case {
        LocationAuthorizationStatus status;
        std::optional<LocationAuthorizationStatus> promptAnswer;
        bool located;
        int prompts;
        int managerStatusAfter;
        const char* enabled;
    };
    const Case cases[] = {
        {LocationAuthorizationStatus::Restricted, std::nullopt, false, 0, 1, "No"},
        {LocationAuthorizationStatus::Denied, std::nullopt, false, 0, 2, "No"},
        {LocationAuthorizationStatus::AuthorizedWhenInUse, std::nullopt, true, 0, 3, "Yes"},
        {LocationAuthorizationStatus::AuthorizedAlways, std::nullopt, true, 0, 3, "Yes"},
        {LocationAuthorizationStatus::NotDetermined, LocationAuthorizationStatus::AuthorizedWhenInUse, true, 1, 3, "Yes"},
        {LocationAuthorizationStatus::NotDetermined, LocationAuthorizationStatus::Denied, false, 1, 2, "No"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        resetShell();
        env_.clock().setNow(platform::Date(10000));
        LocationManager::setFixedLocation(kHere);
        LocationManager::setAuthorizationStatus(c.status);
        LocationManager::setPromptAnswer(c.promptAnswer);
        auto found = locate();
        EXPECT_EQ(found.has_value(), c.located);
        if (found) {
            EXPECT_EQ(found->latitude, kHere.latitude);
        }
        EXPECT_EQ(LocationManager::promptCount(), c.prompts);
        EXPECT_EQ(PRVLocationManager::authorizationStatus(), c.managerStatusAfter);
        EXPECT_EQ(defaults().stringForKey(PRVLocationManagerRequest::kLocationEnabledKey), c.enabled);
        EXPECT_EQ(manager()->pendingRequestCount(), 0u);
    }
}

TEST_F(PRVLocationManagerTest, OnlyAFreshFixCompletesARequest) {
    LocationManager::setAuthorizationStatus(LocationAuthorizationStatus::AuthorizedWhenInUse);
    auto request = std::make_shared<PRVLocationManagerRequest>();
    auto delegate = std::make_shared<CountingRequestDelegate>();
    request->setDelegate(delegate);

    // A fix kept from 25 s ago is not taken.
    Location old = kHere;
    old.timestamp = platform::Date(10000 - 25);
    LocationManager::setFixedLocation(old, false);
    manager()->submitRequest(request);
    env_.drain();
    EXPECT_FALSE(request->isComplete());

    // One from 10 s ago is, once, and becomes the last known location.
    Location recent = kHere;
    recent.timestamp = platform::Date(10000 - 10);
    auto system = std::make_shared<LocationManager>();
    request->locationManagerDidUpdateLocations(*system, {recent});
    request->locationManagerDidUpdateLocations(*system, {recent});
    request->locationManagerDidFailWithError(*system, LocationErrorCode::Network);
    env_.drain();
    EXPECT_EQ(delegate->completions, 1);
    EXPECT_EQ(request->location(), recent);
    ASSERT_TRUE(manager()->lastKnownLocation());
    EXPECT_EQ(manager()->lastKnownLocation()->horizontalAccuracy, 30);
}

TEST_F(PRVLocationManagerTest, AnUnknownLocationGetsFiveSecondsMoreOtherFailuresNone) {
    LocationManager::setAuthorizationStatus(LocationAuthorizationStatus::AuthorizedWhenInUse);
    LocationManager::setFailure(LocationErrorCode::LocationUnknown);
    auto request = std::make_shared<PRVLocationManagerRequest>();
    manager()->submitRequest(request);
    env_.drain();
    env_.advance(PRVLocationManagerRequest::kUnknownLocationGrace - 0.1);
    EXPECT_FALSE(request->isComplete());
    // A fix within the grace still counts.
    auto system = std::make_shared<LocationManager>();
    Location fix = kHere;
    fix.timestamp = env_.clock().now();
    request->locationManagerDidUpdateLocations(*system, {fix});
    EXPECT_EQ(request->location(), fix);

    auto late = std::make_shared<PRVLocationManagerRequest>();
    manager()->submitRequest(late);
    env_.drain();
    env_.advance(PRVLocationManagerRequest::kUnknownLocationGrace + 0.1);
    EXPECT_TRUE(late->isComplete());
    EXPECT_FALSE(late->location());

    LocationManager::setFailure(LocationErrorCode::Network);
    auto failed = std::make_shared<PRVLocationManagerRequest>();
    manager()->submitRequest(failed);
    env_.drain();
    EXPECT_TRUE(failed->isComplete());
    EXPECT_FALSE(failed->location());
}

TEST_F(PRVLocationManagerTest, TheCurrentLocationIsAskedOnlyWhenAllowedAlways) {
    LocationManager::setAuthorizationStatus(LocationAuthorizationStatus::AuthorizedWhenInUse);
    bool answered = false;
    manager()->currentLocationIfAuthorizedWithCompletionHandler([&](std::optional<Location> l) {
        answered = true;
        EXPECT_FALSE(l);
    });
    EXPECT_TRUE(answered); // at once, on this thread
    EXPECT_EQ(LocationManager::locationRequestCount(), 0);

    LocationManager::setAuthorizationStatus(LocationAuthorizationStatus::AuthorizedAlways);
    std::optional<Location> found;
    manager()->currentLocationIfAuthorizedWithCompletionHandler([&](std::optional<Location> l) { found = l; });
    env_.drain();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->longitude, kHere.longitude);
}

// Through the application: a fix of one run is where the next run starts.
TEST_F(PRVLocationManagerTest, TheLaunchRestoresTheLastFixOfAnEarlierRun) {
    LocationManager::setAuthorizationStatus(LocationAuthorizationStatus::AuthorizedWhenInUse);
    ASSERT_TRUE(locate());
    ASSERT_TRUE(defaults().dataForKey(PRVLocationManager::kLastLocationDataKey));

    PRVLocationManager::resetForTesting();
    EXPECT_FALSE(PRVLocationManager::sharedPRVLocationManager()->lastKnownLocation());
    launch();
    auto restored = PRVLocationManager::sharedPRVLocationManager()->lastKnownLocation();
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->latitude, kHere.latitude);
    EXPECT_EQ(restored->longitude, kHere.longitude);
    EXPECT_EQ(restored->horizontalAccuracy, kHere.horizontalAccuracy);

    // A damaged archive is no location.
    PRVLocationManager::resetForTesting();
    defaults().setObject(platform::Value(platform::Data{1, 2, 3}), PRVLocationManager::kLastLocationDataKey);
    PRVLocationManager::sharedPRVLocationManager()->restoreLastKnownLocation();
    EXPECT_FALSE(PRVLocationManager::sharedPRVLocationManager()->lastKnownLocation());
}

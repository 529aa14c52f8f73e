/*
 * Checks how live markers are loaded, merged and shown on a map, with a real map view, a loopback
 * server for the answers and a clock moved by hand. A movement of the map or a direct startApiHit
 * sends a request; the answer becomes annotations, and the region may be written back to the host.
 * Each case sets the host's fields and the server's body first, then triggers the load, since both
 * are read only when the request or its answer is handled. Results are read from the server's
 * request log, the map's annotations and the host's recorded actions.
 */
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoMapMarker.h"
#include "Classes/mapscreens/VQUMapLiveMarkers.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/ui/VQUIAssistant.h"
#include "PlayerSDK/VQDPlayerPlayPauseButtonInterface.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "support/LoggedEvents.h"
#include "support/LoopbackServer.h"
#include "support/TestClockWaiter.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using platform::CoordinateRegion;

// Answers from plain public fields, so a case changes the host by assignment between two loads.
// The setters write the same fields the getters return, which lets a case see what the live
// markers wrote back, such as the zoomed region or a cleared fit flag.
class FakeMapHost : public VQUMapLiveMarkersHost {
public:
    std::optional<std::string> liveMapId() const override { return liveId; }
    std::uint64_t mapType() const override {
        // The count is the one trace left by an answer that is dropped because the map type
        // changed, so the late-answer case waits on it.
        ++typeReads;
        return type;
    }
    CoordinateRegion region() const override { return screenRegion; }
    void setRegion(CoordinateRegion r) override { screenRegion = r; }
    std::optional<platform::LocationCoordinate2D> location() const override { return userLocation; }
    bool exact() const override { return false; }
    std::vector<std::string> visibleFilterNames() const override { return filters; }
    bool adjustRegionToFitMarkers() const override { return fit; }
    void setAdjustRegionToFitMarkers(bool v) override { fit = v; }
    void logAction(const std::string& action, const std::optional<std::string>& id) override {
        // Action and marker id are joined into one string, so order and content compare in a
        // single vector: a selection of marker p gives "mapShowTrackInfo p", and a missing id
        // gives "-".
        actions.push_back(action + " " + id.value_or("-"));
    }
    bool shouldLogEventDisplay(const std::string& event, const std::optional<std::string>& id) override {
        // The set's insert reports true only for a new key, so the first display of an event for
        // an id may be logged and a repeat of the same pair may not.
        return shown.insert(event + id.value_or("")).second;
    }

    std::optional<std::string> liveId = "recent";
    std::uint64_t type = 0;
    mutable int typeReads = 0;
    // The request case expects these very numbers in its query: centre 40.0, -3.5 and spans 0.2 by
    // 0.3. A zero span in place of them makes the region invalid.
    CoordinateRegion screenRegion{{40.0, -3.5}, {0.2, 0.3}};
    std::optional<platform::LocationCoordinate2D> userLocation;
    std::vector<std::string> filters{"all"};
    bool fit = false;
    std::vector<std::string> actions;
    std::set<std::string> shown;
};

// Presents and dismisses at once, keeping the times.
class FakeAlertPresenter : public VQUWindowAlertPresenter {
public:
    // The completion runs inside the call, so whatever the caller starts there begins at the same
    // clock reading as presentedAt. The 0.8 second check relies on that.
    void presentAlertViewController(const platform::ViewControllerPtr& c, platform::Size,
                                    std::weak_ptr<VQUAlertViewControllerDelegate>, bool, Completion completion, bool) override {
        presented = c;
        presentedAt = clockNow();
        if (completion) completion();
    }
    void presentAlertViewControllerInRect(const platform::ViewControllerPtr&, platform::Rect, const platform::ViewPtr&,
                                          std::weak_ptr<VQUAlertViewControllerDelegate>, bool, Completion, bool, bool) override {}
    bool isAlertViewControllerPresent(const platform::ViewControllerPtr& c) const override { return presented == c; }
    void dismissAlertViewController(const platform::ViewControllerPtr& c, bool, Completion) override {
        // Only the controller being shown is cleared, while the time is taken for any dismissal.
        if (presented == c) presented.reset();
        dismissedAt = clockNow();
    }
    void resizeAlertViewController(const platform::ViewControllerPtr&, platform::Size, bool, bool, Completion) override {}
    platform::ViewPtr windowView() const override { return nullptr; }
    void presentOverlay(const platform::ViewControllerPtr&, bool, const std::optional<std::string>&, Completion) override {}
    void dismissOverlay(const platform::ViewControllerPtr&, bool, Completion) override {}
    static double clockNow() { return platform::Clock::current()->uptime(); }

    platform::ViewControllerPtr presented;
    // A value of -1 means that it has not happened, as the uptime is not negative.
    double presentedAt = -1, dismissedAt = -1;
};

class FakePlayButton : public VQDPlayerPlayPauseButtonInterface {
public:
    // Hands out the same button on each call, so a case can compare it by identity with the
    // subview found in a callout.
    std::shared_ptr<platform::View> view() override { return button; }
    long style() const override { return 2; }
    void setItem(const std::shared_ptr<PeravoItem>& i, const std::optional<Items>&, const std::optional<std::string>&) override {
        item = i;
    }
    void setCardName(const std::optional<std::string>&) override {}
    std::int64_t state() const override { return 0; }
    std::shared_ptr<platform::View> playerSwitcherButton() override { return nullptr; }
    void setShowBackgroundWhilePlaying(bool) override {}
    void setDelegate(std::weak_ptr<VQDPlayerPlayPauseButtonDelegate>) override {}
    std::shared_ptr<platform::Button> button = std::make_shared<platform::Button>();
    std::shared_ptr<PeravoItem> item;
};

// Builds a whole answer from tuples of id, latitude, longitude and further attributes. The last
// text is pasted in unescaped, so it must itself be well-formed attributes, such as "exact='1'",
// and ids must hold no quotes. Coordinates get six decimals: 40.01 becomes lat='40.010000'. An
// empty list gives an answer without markers.
std::string markerXml(const std::vector<std::tuple<std::string, double, double, std::string>>& markers) {
    std::string xml = "<corvane><map_markers>";
    for (const auto& [id, lat, lon, extra] : markers)
        xml += "<map_marker marker_id='" + id + "' title='Song " + id + "' lat='" + std::to_string(lat) + "' lon='" +
               std::to_string(lon) + "' url='http://web.example/" + id + "' " + extra + "/>";
    return xml + "</map_markers></corvane>";
}

// Holds one map with its live markers, wired as delegate, and the server that answers them. SetUp
// leaves a load scheduled but not sent, so a case can still change the host, the body or the
// server address before it moves the clock.
class MapLiveMarkersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler copies the body under the lock at the moment of the request, so a case may
        // replace it between two loads.
        server.handle("/v2/", [this](const testsupport::LoopbackServer::Request&) {
            std::lock_guard lock(bodyMutex);
            return testsupport::LoopbackServer::Response{200, body, "text/xml"};
        });
        ASSERT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(server.port())));
        // A view of the region's own aspect, so that fitting keeps it.
        const platform::MapRect rect = platform::mapRectForCoordinateRegion(host->screenRegion);
        map = std::make_shared<platform::MapView>(platform::Rect{0, 0, 375, 375 * rect.size.height / rect.size.width});
        live = std::make_shared<VQUMapLiveMarkers>(map, host);
        map->setDelegate(live);
        map->setRegion(host->screenRegion, false); // the first movement schedules a load
    }
    // The override is set through a static call and would outlive the fixture, while the port it
    // names goes with this fixture's server.
    void TearDown() override { (void)VQServerHosts::setServiceOverride(std::nullopt); }
    void answerWith(std::string xml) {
        std::lock_guard lock(bodyMutex);
        body = std::move(xml);
    }
    // Runs the scheduled load and waits for its answer. A quick answer may be taken while the
    // clock moves, so the load is known by the request the server saw, not by the state.
    void loadAndAnswer(double delay = VQUMapLiveMarkers::kLoadDelay) {
        const auto asked = server.requests().size();
        env.advance(delay);
        ASSERT_TRUE(
            env.runUntil([&] { return server.requests().size() > asked && live->mapLookupState() == VQUMapLookupStateIdle; }));
    }
    // Lists the markers in the order of the map's annotations and passes over annotations of other
    // classes. A marker without an id shows up as "-" rather than vanishing from the count.
    std::vector<std::string> shownIds() const {
        std::vector<std::string> ids;
        for (const auto& a : map->annotations())
            if (auto m = std::dynamic_pointer_cast<PeravoMapMarker>(a)) ids.push_back(m->markerId().value_or("-"));
        return ids;
    }

    // Declared first, so the clock and the run loop exist before the server, the map and the live
    // markers are built and are still there when those are destroyed.
    platform::TestEnvironment env;
    testsupport::LoopbackServer server;
    std::mutex bodyMutex;
    std::string body = markerXml({});
    std::shared_ptr<FakeMapHost> host = std::make_shared<FakeMapHost>();
    std::shared_ptr<platform::MapView> map;
    std::shared_ptr<VQUMapLiveMarkers> live;
};

TEST_F(MapLiveMarkersTest, RequestNamesTheFittedRegionTheMapIdAndTheFilters) {
    loadAndAnswer();
    ASSERT_EQ(server.requestCount("/v2/"), 1u);
    EXPECT_EQ(server.requests()[0].query,
              "method=getMapMarkers&type=recent&lat=40.000000&lon=-3.500000&lat_span=0.200000&lon_span=0.300000&filter=all");

    // Outside texts are encoded; without a valid region the centre alone, then a fit.
    host->liveId = "top 10&x=1";
    host->filters = {"all", "hip hop"};
    host->screenRegion.span = {0, 0};
    host->userLocation = platform::LocationCoordinate2D{40, -3.5};
    // Sends at once, without the movement's delay, so the clock need not be moved before waiting
    // for the answer.
    live->startApiHit();
    EXPECT_TRUE(host->fit); // the answer fits the map to its markers
    ASSERT_TRUE(env.runUntil([&] { return live->mapLookupState() == VQUMapLookupStateIdle; }));
    // The space becomes %20 and the ampersand %26, so "top 10&x=1" stays one value and cannot
    // start a second parameter. The comma between the filters stays bare as their separator, and
    // both span parameters are gone because the span is zero.
    EXPECT_EQ(server.requests()[1].query,
              "method=getMapMarkers&type=top%2010%26x=1&lat=40.000000&lon=-3.500000&filter=all,hip%20hop");
}

TEST_F(MapLiveMarkersTest, MovementsLoadHalfASecondAfterTheyEndWhenFarEnough) {
    loadAndAnswer();
    map->panBy(100, 0);
    EXPECT_EQ(live->mapLookupState(), VQUMapLookupStateIdle);
    map->panBy(0, -100);
    EXPECT_EQ(live->mapLookupState(), VQUMapLookupStateIdle);
    // The two pans of 100 points, one along each axis, left the state idle; these 101 points
    // schedule a load.
    map->panBy(101, 0);
    EXPECT_EQ(live->mapLookupState(), VQUMapLookupStateScheduled);
    env.advance(0.49);
    EXPECT_EQ(server.requestCount("/v2/"), 1u);
    // 0.49 seconds have passed without a request; this last 0.01 completes the half second and
    // lets the second request out.
    loadAndAnswer(0.01);
    EXPECT_EQ(server.requestCount("/v2/"), 2u);

    // A movement within the half second cancels; its end loads though the map is back in place.
    map->panBy(150, 0);
    env.advance(0.3);
    // An animated pan of 0.2 seconds begins 0.3 seconds after the last one ended. Its start
    // cancels the load, its end schedules a new one, so the request goes out half a second after
    // that end: 1.0 second after the first pan, not 0.5.
    map->panBy(-150, 0, 0.2);
    EXPECT_EQ(live->mapLookupState(), VQUMapLookupStateCancelled);
    env.advance(0.2);
    EXPECT_EQ(live->mapLookupState(), VQUMapLookupStateScheduled);
    loadAndAnswer();
    EXPECT_EQ(server.requestCount("/v2/"), 3u);
}

TEST_F(MapLiveMarkersTest, AnswersJoinTheMapWithoutBlinkingAndKeepANearbyArea) {
    // One marker a screen east (inside the keep area), one far away, one inside.
    const double east = -3.5 + 0.3;
    answerWith(markerXml({{"near", 40.0, -3.5, ""}, {"east", 40.0, east, ""}, {"far", 10, 100, ""}}));
    loadAndAnswer();
    // The far marker is shown by the answer that brings it; it is dropped only when the next
    // answer is taken in.
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"near", "east", "far"}));
    auto nearView = map->viewForAnnotation(map->annotations()[0]);

    // The same answer again adds nothing; the far one, outside the 3 x 3 area, goes.
    live->startApiHit();
    ASSERT_TRUE(env.runUntil([&] { return live->mapLookupState() == VQUMapLookupStateIdle; }));
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"near", "east"}));
    // The same view object means that the annotation was neither removed nor added again, which
    // would have made it blink.
    EXPECT_EQ(map->viewForAnnotation(map->annotations()[0]), nearView);

    answerWith(markerXml({{"new", 40.01, -3.5, ""}, {"bad", 1000, 5, ""}}));
    live->startApiHit();
    ASSERT_TRUE(env.runUntil([&] { return live->mapLookupState() == VQUMapLookupStateIdle; }));
    // The near ones stay though absent; an impossible place is never shown.
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"near", "east", "new"}));
}

TEST_F(MapLiveMarkersTest, OnlyTheFirstAnswerWithoutAValidRegionZooms) {
    host->screenRegion.span = {0, 0};
    answerWith(markerXml({{"a", 10, 10, ""}, {"b", 12, 14, ""}}));
    loadAndAnswer();
    const CoordinateRegion zoomed = map->region();
    // The markers stand at longitudes 10 and 14, so the middle is 12 and the span must be at least
    // 4.
    EXPECT_NEAR(zoomed.center.longitude, 12, 1e-9);
    EXPECT_GE(zoomed.span.longitudeDelta, 4 - 1e-9);
    EXPECT_FALSE(host->fit);
    // The fitted region is written back to the host. From then on the host has a valid region, and
    // so the second answer leaves the map where it is.
    EXPECT_EQ(host->screenRegion, zoomed);

    answerWith(markerXml({{"c", 30, 30, ""}, {"d", 31, 31, ""}}));
    live->startApiHit();
    ASSERT_TRUE(env.runUntil([&] { return live->mapLookupState() == VQUMapLookupStateIdle; }));
    EXPECT_EQ(map->region(), zoomed);
}

TEST_F(MapLiveMarkersTest, ZoomToFitKeepsACloserZoomAndLeavesTheMeridianAlone) {
    // Makes a marker of which only the coordinate matters, typed as the general annotation that
    // the zoom method takes.
    auto at = [](double lat, double lon) {
        return std::shared_ptr<platform::MapAnnotation>(
            PeravoMapMarker::initWithMarkerID("x", {}, {}, {}, {lat, lon}, {}, {}, {}, false));
    };
    // At 40 degrees north, 0.3 degrees of longitude is about 26 km, closer than the 50 km a lone
    // marker is zoomed to, so the zoom must stay.
    const double span = map->region().span.longitudeDelta; // 0.3 degrees: under 50 km
    live->adjustMapZoomToContainAnnotations({at(41, -4)}, false);
    EXPECT_NEAR(map->centerCoordinate().latitude, 41, 1e-9);
    EXPECT_NEAR(map->region().span.longitudeDelta, span, 0.01); // the zoom kept, fitted at the new latitude

    map->setRegion({{0, 0}, {40, 40}}, false);
    live->adjustMapZoomToContainAnnotations({at(0, 10)}, false);
    // 50 km is about 0.45 degrees of latitude, far below the 40 degrees set before.
    EXPECT_LT(map->region().span.latitudeDelta, 1.0); // zoomed in to 50 km

    const CoordinateRegion before = map->region();
    // The pair lies on both sides of the 180 degree meridian, one given as 181; the region must
    // come out exactly as it was.
    live->adjustMapZoomToContainAnnotations({at(0, 179), at(0, 181)}, false);
    EXPECT_EQ(map->region(), before);
}

TEST_F(MapLiveMarkersTest, AFitKeepsEveryPinWhollyInsideWithAMargin) {
    // Pins, dots and art frames as far apart as the world map's answer: Madrid at the west edge,
    // Fiji at the east, Tokyo and London between.
    host->screenRegion.span = {0, 0};
    answerWith(markerXml({{"madrid", 40.4168, -3.7038, "exact='1'"},
                          {"london", 51.5072, -0.1276, "image='http://127.0.0.1/art.jpg'"},
                          {"tokyo", 35.6762, 139.6503, ""},
                          {"fiji", -16.5, 179.5, "image='http://127.0.0.1/art.jpg' exact='1'"}}));
    loadAndAnswer();
    // Without all four markers the loop below could pass on fewer pins, or on none.
    ASSERT_EQ(shownIds().size(), 4u);
    // The small allowance absorbs rounding in the projection, so a pin exactly on the margin still
    // counts as inside.
    const double margin = VQUMapLiveMarkers::kFitMargin - 1e-6;
    const platform::Rect room = map->bounds().insetBy(margin, margin);
    for (const auto& annotation : map->annotations()) {
        const platform::Rect pin = map->viewForAnnotation(annotation)->frame();
        EXPECT_TRUE(room.contains(pin.origin) && room.contains({pin.maxX(), pin.maxY()}))
            << annotation->title().value_or("-") << " at " << pin.minX() << "," << pin.minY() << " size " << pin.width();
    }
}

TEST_F(MapLiveMarkersTest, CalloutsOfferPreviewAndDrillDownAndOpenTheMarker) {
    auto play = std::make_shared<FakePlayButton>();
    // Must come before the load, because the pin views ask the maker for their play button. The
    // maker hands out this one button whatever the style.
    VQDPlayerPlayPauseButtonInterface::installMaker([play](long) { return play; });
    testsupport::LoggedEvents events;
    answerWith(
        markerXml({{"p", 40, -3.5, "audio_preview_url='http://p/1.mp3' track_id='T1' exact='1'"}, {"q", 40.01, -3.5, ""}}));
    loadAndAnswer();
    auto pView = map->viewForAnnotation(map->annotations()[0]);
    auto qView = map->viewForAnnotation(map->annotations()[1]);
    EXPECT_TRUE(pView->canShowCallout());
    ASSERT_TRUE(pView->leftCalloutAccessoryView());
    EXPECT_EQ(pView->leftCalloutAccessoryView()->subviews().at(0), play->button);
    ASSERT_TRUE(play->item);
    EXPECT_EQ(play->item->itemId(), "T1");
    EXPECT_TRUE(std::dynamic_pointer_cast<platform::Button>(pView->rightCalloutAccessoryView()));
    EXPECT_FALSE(qView->leftCalloutAccessoryView());
    EXPECT_TRUE(qView->rightCalloutAccessoryView());
    EXPECT_EQ(std::static_pointer_cast<PeravoMapMarker>(map->annotations()[0])->annotationReuseIdentifier(), "vq-map-pin");

    // The preview's display is logged once per marker, however often it is selected.
    map->selectAnnotation(map->annotations()[0], false);
    map->deselectAnnotation(map->annotations()[0], false);
    map->selectAnnotation(map->annotations()[0], false);
    // Two selections give one event: the host's set refuses the second display of the same marker.
    EXPECT_EQ(events.named("uiEvent").size(), 1u);
    EXPECT_EQ(VQUMapLiveMarkers::calloutTapRecognizers(*pView).size(), 2u);

    // The play button's own tap opens nothing; the drill-down logs and offers the link.
    live->calloutAccessoryControlTapped(play->button, pView);
    live->calloutAccessoryControlTapped(pView->rightCalloutAccessoryView(), pView);
    // The two selections each add mapShowTrackInfo and the drill-down adds mapSelectTrack; the tap
    // on the play button adds nothing.
    EXPECT_EQ(host->actions, (std::vector<std::string>{"mapShowTrackInfo p", "mapShowTrackInfo p", "mapSelectTrack p"}));
    // A tap on the pin itself (below the bubble) opens nothing.
    auto tap = VQUMapLiveMarkers::calloutTapRecognizers(*pView).back();
    tap->setLocation({5, 5});
    live->calloutTapped(*tap);
    EXPECT_EQ(host->actions.size(), 3u);
    VQDPlayerPlayPauseButtonInterface::resetForTesting();

    // Without a live map id there is no callout at all.
    host->liveId.reset();
    auto other = PeravoMapMarker::initWithMarkerID("z", {}, "Z", {}, {40, -3.4}, {}, {}, "http://p/2.mp3", false);
    map->addAnnotation(other);
    // The marker has a preview address, so it is the missing live map id alone that keeps the
    // callout away.
    EXPECT_FALSE(map->viewForAnnotation(other)->canShowCallout());
}

TEST_F(MapLiveMarkersTest, AFailureShowsAnAlertThatGoesByItselfAndALateAnswerChangesNothing) {
    auto presenter = std::make_shared<FakeAlertPresenter>();
    VQUIAssistant::sharedInstance()->setAppWideWindowViewController(presenter);
    // A port that refuses connections makes the load fail without waiting for a server to answer.
    testsupport::RefusingPort refusing;
    ASSERT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(refusing.port())));
    env.advance(VQUMapLiveMarkers::kLoadDelay);
    // The grabber reports a failure on its own clock.
    ASSERT_TRUE(testsupport::testClockWaiter(env)([&] { return live->mapLookupState() == VQUMapLookupStateIdle; }, 40));
    ASSERT_TRUE(presenter->presented);
    // The waiter's clock may have run on a little past the presentation.
    env.advance(presenter->presentedAt + 0.79 - FakeAlertPresenter::clockNow());
    EXPECT_TRUE(presenter->presented);
    // 0.79 seconds after the presentation the alert still stands; this step reaches 0.8.
    env.advance(0.01);
    EXPECT_FALSE(presenter->presented);
    EXPECT_NEAR(presenter->dismissedAt - presenter->presentedAt, 0.8, 1e-9);
    VQUIAssistant::resetForTesting();

    // The answer comes after a switch to the user's map: nothing moves, not even the state.
    ASSERT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(server.port())));
    answerWith(markerXml({{"late", 40, -3.5, ""}}));
    live->startApiHit();
    host->type = 1;
    // Taken after the type changes and before the loop runs, so a higher count can only come from
    // handling the answer.
    const int reads = host->typeReads; // the answer reads the map type
    ASSERT_TRUE(env.runUntil([&] { return host->typeReads > reads; }));
    // The dropped answer leaves the state at requesting, which is why the wait above cannot look
    // for idle.
    EXPECT_EQ(live->mapLookupState(), VQUMapLookupStateRequesting);
    EXPECT_TRUE(shownIds().empty());
}

} // namespace

/*
 * Runs the whole map screen inside a navigation controller and a window: the world map and the
 * user's own map, and the sheets, covers, search, links and clusters that belong to them. The
 * fixture signs a user in, marks the tutorial bubble as seen and answers marker requests with an
 * empty list, so each case undoes only what it is about. Control goes through show(), then user
 * actions, then settle() or a wait on the loop. What the screen did is read from the logged
 * events, the server's requests and the map's annotations. Static state and stored defaults are
 * put back in TearDown or at a case's end.
 */
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoMapMarker.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDCoreDataStack.h"
#include "Classes/Model/VQDQuery.h"
#include "Classes/Model/VQDSearchHistory.h"
#include "Classes/account/VQAccountsManager.h"
#include "Classes/account/VQVarnelloAccount.h"
#include "Classes/accountui/VQUAccountCreationSignInManager.h"
#include "Classes/app/PeravoAppDelegate.h"
#include "Classes/app/PeravoNavigationController.h"
#include "Classes/app/VQDExternalLinkRoutes.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/map/SimpleMapAnnotation.h"
#include "Classes/map/VQDClusteredMapAnnotation.h"
#include "Classes/map/VQDMapFilters.h"
#include "Classes/map/VQDMapPlaces.h"
#include "Classes/mapscreens/MapScreensInstaller.h"
#include "Classes/mapscreens/MapSearchView.h"
#include "Classes/mapscreens/MapViewController.h"
#include "Classes/mapscreens/MapViewControllerNavigationBarItemsView.h"
#include "Classes/mapscreens/VQULocationCardController.h"
#include "Classes/mapscreens/VQUMapAnnotationListViewController.h"
#include "Classes/mapscreens/VQUMapConfigurationView.h"
#include "Classes/mapscreens/VQUMapKindChooserButton.h"
#include "Classes/mapscreens/VQUMapLiveMarkers.h"
#include "Classes/net/VQDDataDocument.h"
#include "Classes/net/VQDDataElement.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/pages/VQUPlaceholderView.h"
#include "Classes/sync/VQDSyncCenter.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUScreenCatalogue.h"
#include "LocatedSearchSeed.h"
#include "library/VQFoundation/UIDevice+VQF.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/Calendar.h"
#include "platform/system/Device.h"
#include "platform/system/Geocoder.h"
#include "platform/system/LocationManager.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "support/LoggedEvents.h"
#include "support/LoopbackServer.h"

#include "Classes/ui/VQUWindowOverlayController.h"

#include <gtest/gtest.h>

namespace {

// Shows overlays at once and keeps them.
class MapScreenWindowPresenter : public VQUWindowAlertPresenter {
public:
    // Alerts are swallowed: nothing is kept and no completion runs. The screen cases look only at
    // overlays and at the platform's own alert views.
    void presentAlertViewController(const platform::ViewControllerPtr&, platform::Size,
                                    std::weak_ptr<VQUAlertViewControllerDelegate>, bool, Completion, bool) override {}
    void presentAlertViewControllerInRect(const platform::ViewControllerPtr&, platform::Rect, const platform::ViewPtr&,
                                          std::weak_ptr<VQUAlertViewControllerDelegate>, bool, Completion, bool, bool) override {}
    bool isAlertViewControllerPresent(const platform::ViewControllerPtr&) const override { return false; }
    void dismissAlertViewController(const platform::ViewControllerPtr&, bool, Completion) override {}
    void resizeAlertViewController(const platform::ViewControllerPtr&, platform::Size, bool, bool, Completion) override {}
    platform::ViewPtr windowView() const override { return view; }
    void presentOverlay(const platform::ViewControllerPtr& overlay, bool, const std::optional<std::string>& key,
                        Completion) override {
        // Overlay and key are stored side by side, so a case can see which overlay stands and
        // under which counter key it was shown. A missing key is kept as "-".
        overlays.push_back(overlay);
        keys.push_back(key.value_or("-"));
    }
    void dismissOverlay(const platform::ViewControllerPtr& overlay, bool, Completion completion) override {
        // Takes the overlay off the list before the completion runs, so code called from there
        // already finds it gone. The keys stay as a history.
        std::erase(overlays, overlay);
        if (completion) completion();
    }
    platform::ViewPtr view = std::make_shared<platform::View>(platform::Rect{0, 0, 375, 667});
    std::vector<platform::ViewControllerPtr> overlays;
    std::vector<std::string> keys;
};

// Each case gets a fresh server, window and event log, but the map screen, the location manager,
// the alerts and the defaults hold state outside the fixture. SetUp and TearDown therefore both
// reset it.
class MapScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last map type and the once-per-run reminder are static, and a value left by an
        // earlier case would change which map opens.
        MapViewController::resetForTesting();
        platform::LocationManager::resetForTesting();
        platform::AlertView::resetForTesting();
        // An empty list is a full answer: the screen counts as answered and no marker gets in the
        // way of the counts.
        server.handle("/v2/", [](const testsupport::LoopbackServer::Request&) {
            return testsupport::LoopbackServer::Response{200, "<corvane><map_markers/></corvane>", "text/xml"};
        });
        ASSERT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(server.port())));
        VQUIAssistant::assistant()->setAppWideWindowViewController(presenter);
        // The bubble would stand over every screen of these tests; its own test clears this.
        platform::UserDefaults::standardUserDefaults().setInteger(1, MapViewController::kTutorialCountKey);
        // Signed in, so the user's map shows without its sign-in prompt; the covers' test signs out.
        setSignedIn(true);
    }
    // Writes or removes the archived account in the defaults, as a real sign-in would leave it,
    // and then drops the accounts manager. The order matters: a manager built before the write
    // would go on with the old account.
    static void setSignedIn(bool signedIn) {
        auto& defaults = platform::UserDefaults::standardUserDefaults();
        if (signedIn) {
            auto account = std::make_shared<VQVarnelloAccount>();
            account->userID = "user-7";
            account->isPasswordAuthorized = true;
            defaults.setObject(platform::Value(platform::KeyedArchiver::archivedData(account)),
                               VQAccountsManager::kVarnelloAccountDefaultsKey);
        } else {
            defaults.removeObjectForKey(VQAccountsManager::kVarnelloAccountDefaultsKey);
        }
        (void)defaults.synchronize();
        VQAccountsManager::resetForTesting();
    }
    void TearDown() override {
        platform::LocationManager::resetForTesting();
        platform::AlertView::resetForTesting();
        // Some cases set this route with a handler that refers to their local counter, so it must
        // not outlive them.
        VQDExternalLinkRoutes::setRoute("permission_location", {});
        (void)VQServerHosts::setServiceOverride(std::nullopt);
        VQUIAssistant::resetForTesting();
        MapViewController::resetForTesting();
        setSignedIn(false);
    }
    // Puts the screen into a new navigation controller and makes that the window's root, replacing
    // the one shown before. Calling it again with another screen stands for the next visit.
    void show(const std::shared_ptr<MapViewController>& screen) {
        navigation = PeravoNavigationController::initWithRootViewController(screen);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        settle();
    }
    // Queued work runs first and the layout second, so that views added by that work already have
    // their frames.
    void settle() {
        env.drain();
        window->layoutIfNeeded();
    }
    // The banner asks the same path for its ads: only marker requests count.
    std::size_t markerRequests() const {
        std::size_t count = 0;
        for (const auto& request : server.requests()) count += request.query.find("method=getMapMarkers") != std::string::npos;
        return count;
    }
    // Two searches close together and one apart, newest first.
    static std::shared_ptr<VQDCoreDataStack> seedOwnSearches() {
        // The first two places differ by 0.01 degrees on each axis. The third is at least 0.11
        // degrees of latitude and 0.15 of longitude from both, which is what makes one pair and
        // one lone pin.
        return seedLocatedSearches({{40.41, -3.70}, {40.42, -3.71}, {40.30, -3.55}});
    }
    void showOwnMap(const std::shared_ptr<MapViewController>& screen) {
        // The region must be set before the screen is shown, so that the first load already covers
        // the searches. It spans 40.25 to 40.55 and -3.9 to -3.4, and all three places lie within
        // that.
        screen->setRegion({{40.4, -3.65}, {0.3, 0.5}});
        show(screen);
        env.advance(VQUMapLiveMarkers::kLoadDelay);
        ASSERT_TRUE(env.runUntil([&] {
            settle();
            return screen->markersAnswered();
        }));
    }
    // The cluster of the two close searches.
    static std::shared_ptr<VQDClusteredMapAnnotation> pairCluster(const MapViewController& screen) {
        // The pair is known by its size alone. When all searches have gathered into one cluster of
        // three, or none has loaded, the result is null.
        for (const auto& cluster : screen.mapClusteredAnnotationsArray())
            if (cluster->mapAnnotations().size() == 2) return cluster;
        return nullptr;
    }
    // Gives the events of one impression as "page:element" in the order they were logged, so
    // back() is the latest. The page is the one named in the event, which for a map switch is the
    // map being left.
    std::vector<std::string> elements(const std::string& impression = "tap") const {
        std::vector<std::string> found;
        for (const auto& event : events.all())
            if (event["impression"] == impression) found.push_back(event["pageName"] + ":" + event["uiElement"]);
        return found;
    }

    platform::TestEnvironment env;
    testsupport::LoggedEvents events;
    testsupport::LoopbackServer server;
    std::shared_ptr<MapScreenWindowPresenter> presenter = std::make_shared<MapScreenWindowPresenter>();
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>(platform::Rect{0, 0, 375, 667});
    std::shared_ptr<platform::ViewController> navigation;
};

TEST_F(MapScreenTest, PlainScreensOpenOnTheLastTypeAndTheShownTypeChangesNothing) {
    // SetUp has just cleared the static last type, which stands for a fresh launch.
    EXPECT_EQ(std::make_shared<MapViewController>()->selectedMapType(), VQUMapTypeWorld); // after launch

    auto first = std::make_shared<MapViewController>(VQUMapTypeWorld);
    show(first);
    first->selectMapKindChooserIndex(1);
    EXPECT_EQ(first->selectedMapType(), VQUMapTypeUser);
    // The tap is logged on the world map's page, because it is recorded before the switch to the
    // user's map.
    EXPECT_EQ(elements(), std::vector<std::string>{"mapWorld:navMapMyMusic"});
    auto second = std::make_shared<MapViewController>();
    // A screen made without a type takes the one last chosen, here on another screen.
    EXPECT_EQ(second->selectedMapType(), VQUMapTypeUser);
    EXPECT_EQ(second->liveMapId(), "mymap");

    // Both counts are taken before the row already chosen is tapped again. Equal counts afterwards
    // show that it neither logs nor loads.
    const auto before = events.all().size();
    const auto requests = markerRequests();
    first->selectMapKindChooserIndex(1);
    settle();
    EXPECT_EQ(events.all().size(), before);
    EXPECT_EQ(markerRequests(), requests);

    first->selectMapKindChooserIndex(0);
    EXPECT_EQ(first->selectedMapType(), VQUMapTypeWorld);
    EXPECT_EQ(MapViewController::lastMapType(), VQUMapTypeWorld);
    EXPECT_EQ(elements().back(), "mapMyMusic:navWorldMap");
    EXPECT_EQ(first->mapKindChooserButton()->textButton()->currentTitle(),
              MapViewController::mapKindChooserButtonTitleForMapType(VQUMapTypeWorld));
}

TEST_F(MapScreenTest, RestorationKeepsTypeTimeAndTheDecodedMapId) {
    // Writes an archive through the given function and makes a screen from it. A case can so hand
    // over an empty archive, single keys, or all that a real screen encodes.
    auto decode = [](const std::function<void(platform::KeyedArchiver&)>& write) {
        platform::KeyedArchiver archiver;
        write(archiver);
        platform::KeyedUnarchiver coder(archiver.encodedData(), {});
        return MapViewController::initWithCoder(coder);
    };
    auto plain = decode([](platform::KeyedArchiver&) {});
    EXPECT_EQ(plain->selectedMapType(), VQUMapTypeWorld);
    // The stored value 0 means today, so a missing key must be told apart from 0; it gives all
    // time instead.
    EXPECT_EQ(plain->selectedTimeFilter(), VQUMapTimeFilterAllTime);

    auto mine = decode([](platform::KeyedArchiver& coder) {
        coder.encodeInt32(1, "selectedMapType");
        coder.encodeInt32(0, "selectedTimeFilter");
    });
    EXPECT_EQ(mine->selectedMapType(), VQUMapTypeUser);
    EXPECT_EQ(mine->selectedTimeFilter(), VQUMapTimeFilterToday);
    // A user's map made directly has the id "mymap", but a decoded one has only the id found in
    // the archive, and here there was none.
    EXPECT_EQ(mine->liveMapId(), std::nullopt);

    auto original = std::make_shared<MapViewController>(VQUMapTypeWorld);
    original->setLiveMapId(std::string("recent"));
    original->setLocation(platform::LocationCoordinate2D{52.5, 13.4});
    original->setExact(true);
    // The full round trip: what the first screen encodes must be enough to rebuild the map id, the
    // place and its exactness.
    auto copy = decode([&](platform::KeyedArchiver& coder) { original->encodeWithCoder(coder); });
    EXPECT_EQ(copy->liveMapId(), "recent");
    ASSERT_TRUE(copy->location());
    EXPECT_DOUBLE_EQ(copy->location()->longitude, 13.4);
    EXPECT_TRUE(copy->exact());
}

TEST_F(MapScreenTest, NavigationButtonsSplitTheBar) {
    struct Case {
        double width, gap;
        platform::Rect search, filter;
    };
    // The frames are pinned for two bars: in the one of 74 points the halves meet at 37, in the
    // one of 98 points the filter button runs from 48 to 94.
    for (const Case& c : {Case{74, 0, {0, 0, 37, 40}, {37, 0, 37, 40}}, Case{98, 5, {0, 0, 46, 40}, {48, 0, 46, 40}}}) {
        auto items = MapViewControllerNavigationBarItemsView::make({0, 0, c.width, 40}, c.gap);
        EXPECT_EQ(items->searchButton()->frame(), c.search) << c.width;
        EXPECT_EQ(items->filterButton()->frame(), c.filter) << c.width;
    }
}

TEST_F(MapScreenTest, OnePlaceWithoutMapIdShowsOnePinAndLoadsNothing) {
    auto screen = std::make_shared<MapViewController>(VQUMapTypeWorld);
    screen->setLocation(platform::LocationCoordinate2D{48.85, 2.35});
    show(screen);
    auto& map = *screen->map();
    ASSERT_EQ(map.annotations().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<SimpleMapAnnotation>(map.annotations()[0]));
    EXPECT_NEAR(map.region().center.latitude, 48.85, 1e-6);
    // The window is not square, so the map widens one of the spans; the smaller one must keep the
    // 0.03 degrees of a single place.
    EXPECT_NEAR(std::min(map.region().span.latitudeDelta, map.region().span.longitudeDelta), 0.03, 1e-3);
    map.panBy(200, 0);
    env.advance(2);
    settle();
    // With a map id, a pan this long followed by two seconds would have loaded. Without one,
    // neither the opening nor the movement may ask the server.
    EXPECT_EQ(markerRequests(), 0u);

    // Housekeeping keeps the plain pin and takes the markers.
    auto marker = PeravoMapMarker::initWithAttributes({{"marker_id", "7"}, {"lat", "48.8"}, {"lon", "2.3"}});
    ASSERT_TRUE(marker);
    map.addAnnotation(marker);
    // Only the marker counts as the screen's own. The plain pin is not in the list, and that is
    // why the clearing below leaves it on the map.
    EXPECT_EQ(screen->ourAnnotations().size(), 1u);
    screen->removeAllAnnotations();
    ASSERT_EQ(map.annotations().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<SimpleMapAnnotation>(map.annotations()[0]));
}

TEST_F(MapScreenTest, TutorialShowsOncePerInstallationOnTheWorldMapOnly) {
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // Takes back the count that SetUp stored to keep the bubble away.
    defaults.removeObjectForKey(MapViewController::kTutorialCountKey);
    auto mine = std::make_shared<MapViewController>(VQUMapTypeUser);
    show(mine);
    EXPECT_TRUE(presenter->overlays.empty());
    // The user's map must not use up the one showing, or the world map would never show the
    // bubble.
    EXPECT_EQ(defaults.integerForKey(MapViewController::kTutorialCountKey), 0);

    auto world = std::make_shared<MapViewController>(VQUMapTypeWorld);
    world->setLiveMapId(std::string("recent"));
    show(world);
    ASSERT_EQ(presenter->overlays.size(), 1u);
    EXPECT_EQ(presenter->keys[0], MapViewController::kTutorialCountKey);
    // The count is raised when the bubble is shown, not when it is closed, so leaving the screen
    // early does not bring it back.
    EXPECT_EQ(defaults.integerForKey(MapViewController::kTutorialCountKey), 1);
    EXPECT_EQ(elements("display"), std::vector<std::string>{"mapWorld:mapTutorial"});
    // The bubble's view spans the window: a touch on the map below reaches it and closes the bubble.
    ASSERT_TRUE(world->mapKindChooserTutorialOverlay());
    auto shown = std::dynamic_pointer_cast<VQUWindowOverlayController>(presenter->overlays[0]);
    ASSERT_TRUE(shown) << "the window controller reads the touch rules from the overlay's controller";
    EXPECT_EQ(shown->overlay(), world->mapKindChooserTutorialOverlay());
    // A point in the middle of the map, well away from the title bar: the touch goes on to the map
    // and also closes the bubble.
    const auto touch = world->mapKindChooserTutorialOverlay()->dispositionOfTouchAtPoint({187, 400});
    EXPECT_FALSE(touch.takenByOverlay);
    EXPECT_TRUE(touch.dismisses);

    world->viewWillDisappear(false); // leaving takes the bubble away
    EXPECT_TRUE(presenter->overlays.empty());
    EXPECT_FALSE(world->mapKindChooserTutorialOverlay());
    // The screen appears again with the count already at 1, so no second bubble comes.
    world->viewDidAppear(false);
    EXPECT_TRUE(presenter->overlays.empty());
}

// On a phone both sheets come down under the title bar, which stays uncovered with its back arrow.
TEST_F(MapScreenTest, TheFilterAndKindSheetsRestUnderTheTitleBar) {
    auto screen = std::make_shared<MapViewController>(VQUMapTypeWorld);
    screen->setLiveMapId(std::string("recent"));
    show(screen);
    auto bar = screen->navigationController()->navigationBar();
    // A null target converts to window coordinates, the common ground for the bar and for the
    // sheets.
    const double barBottom = bar->superview()->convertPointToView({0, bar->frame().maxY()}, nullptr).y;
    ASSERT_GT(barBottom, 0);
    // Lets half a second pass for the sheet to finish coming down, then gives the top of its
    // content in window coordinates. Measured earlier, it could still be on its way.
    auto restsAt = [&](const std::shared_ptr<VQUSheet>& sheet) {
        env.advance(0.5);
        settle();
        auto content = sheet->sheetContentViewIPhone();
        return content->superview()->convertPointToView(content->frame().origin, nullptr).y;
    };
    screen->handleFilterButton();
    ASSERT_TRUE(screen->mapConfigurationSheet());
    EXPECT_DOUBLE_EQ(restsAt(screen->mapConfigurationSheet()), barBottom);
    // The first sheet is closed without animation, so the second is measured with nothing else
    // above the map.
    screen->mapConfigurationSheet()->dismissSheetAnimated(false);
    screen->handleMapKindChooserButton();
    ASSERT_TRUE(screen->mapKindChooserSheet());
    EXPECT_DOUBLE_EQ(restsAt(screen->mapKindChooserSheet()), barBottom);
}

TEST_F(MapScreenTest, KindSheetClosesAQuarterSecondAfterAChoice) {
    auto screen = std::make_shared<MapViewController>(VQUMapTypeWorld);
    screen->setLiveMapId(std::string("recent"));
    show(screen);
    screen->handleMapKindChooserButton();
    auto sheet = screen->mapKindChooserSheet();
    ASSERT_TRUE(sheet && sheet->isShowing());
    EXPECT_TRUE(screen->mapKindChooserButton()->isSelected());
    auto list = std::dynamic_pointer_cast<VQUMapKindChooserListView>(sheet->contentView());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->selectedIndex(), 0u);
    // Goes through the table as a finger would, so the list's own handler changes the map and
    // starts the closing delay.
    list->tableView()->selectRowByUser({0, 1});
    EXPECT_EQ(screen->selectedMapType(), VQUMapTypeUser);
    env.advance(0.2);
    EXPECT_TRUE(sheet->isShowing());
    // 0.2 seconds is short of the quarter second and 0.3 is past it, so the two checks enclose the
    // delay without standing right on its edge.
    env.advance(0.1);
    settle();
    EXPECT_FALSE(sheet->isShowing());
    EXPECT_FALSE(screen->mapKindChooserSheet());
    // The button shows as selected only while its sheet is open, and must go back when the sheet
    // closes by itself.
    EXPECT_FALSE(screen->mapKindChooserButton()->isSelected());
}

// A world map with a live map id, the state in which it loads markers. Without the id it would
// show no markers and send no requests.
std::shared_ptr<MapViewController> worldScreen() {
    auto screen = std::make_shared<MapViewController>(VQUMapTypeWorld);
    screen->setLiveMapId(std::string("recent"));
    return screen;
}

TEST_F(MapScreenTest, FirstVisitAsksForLocationOnceAndNeverAfterAnUpdate) {
    int asked = 0;
    VQDExternalLinkRoutes::setRoute("permission_location", [&](VQDExternalLinkRequest&) -> std::optional<std::string> {
        ++asked;
        return "asked";
    });
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    for (const char* key : {MapViewController::kVisitedOnceKey, MapViewController::kPermissionAskedOnceKey})
        defaults.removeObjectForKey(key);
    // Prompting makes sense only while the user has not decided; an earlier answer would hide what
    // this case counts.
    platform::LocationManager::setAuthorizationStatus(platform::LocationAuthorizationStatus::NotDetermined);

    defaults.setInteger(1, PeravoAppDelegate::kCurrentRunTypeKey); // the first run after an update
    show(worldScreen());
    EXPECT_EQ(asked, 0);
    // The visit is recorded even though nothing was asked, so the next screen would not count as
    // the first visit.
    EXPECT_TRUE(defaults.boolForKey(MapViewController::kVisitedOnceKey));

    // Makes the next showing a first visit again, this time in a run that does not follow an
    // update.
    defaults.removeObjectForKey(MapViewController::kVisitedOnceKey);
    defaults.setInteger(0, PeravoAppDelegate::kCurrentRunTypeKey);
    show(worldScreen());
    EXPECT_EQ(asked, 1);
    show(worldScreen());
    // The third showing finds both marks set, the visit and the question, so the count stays at 1.
    EXPECT_EQ(asked, 1);
}

// The first visit shows one thing at a time: the location prompt, with the bubble on the next visit.
TEST_F(MapScreenTest, FirstVisitPromptComesBeforeTheTutorialBubble) {
    int asked = 0;
    VQDExternalLinkRoutes::setRoute("permission_location", [&](VQDExternalLinkRequest&) -> std::optional<std::string> {
        ++asked;
        return "asked";
    });
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // All three marks go, so the prompt and the bubble are both due at the same time.
    for (const char* key :
         {MapViewController::kVisitedOnceKey, MapViewController::kPermissionAskedOnceKey, MapViewController::kTutorialCountKey})
        defaults.removeObjectForKey(key);
    defaults.setInteger(0, PeravoAppDelegate::kCurrentRunTypeKey);
    platform::LocationManager::setAuthorizationStatus(platform::LocationAuthorizationStatus::NotDetermined);

    show(worldScreen());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(presenter->overlays.empty());
    // The bubble is put off and not counted as shown; otherwise the next visit could not bring it.
    EXPECT_EQ(defaults.integerForKey(MapViewController::kTutorialCountKey), 0);

    show(worldScreen());
    EXPECT_EQ(asked, 1);
    // The question has been asked by now, so nothing stands before the bubble any more.
    EXPECT_EQ(presenter->overlays.size(), 1u);
}

TEST_F(MapScreenTest, DeniedLocationRemindsOncePerRunUntilTheUserStopsIt) {
    auto stack = seedOwnSearches(); // no cover stands over the user's map
    ASSERT_TRUE(stack);
    platform::LocationManager::setAuthorizationStatus(platform::LocationAuthorizationStatus::Denied);
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.removeObjectForKey(MapViewController::kStopRemindingKey);
    auto screen = worldScreen();
    show(screen);
    // Counts the visible alerts by tag, so another alert on the screen would not be taken for the
    // reminder.
    auto reminders = [] {
        long found = 0;
        for (const auto& alert : platform::AlertView::visibleAlerts())
            found += alert->tag() == MapViewController::kLocationReminderAlertTag;
        return found;
    };
    screen->selectMapKindChooserIndex(1);
    ASSERT_EQ(reminders(), 1);
    // The first button only closes the alert. The reminder is then done for this run, but the
    // lasting mark stays unset.
    platform::AlertView::visibleAlerts()[0]->tapButton(0); // OK
    screen->selectMapKindChooserIndex(0);
    screen->selectMapKindChooserIndex(1);
    EXPECT_EQ(reminders(), 0);
    EXPECT_FALSE(defaults.boolForKey(MapViewController::kStopRemindingKey));

    // Clears what is held for one run and leaves the defaults alone, just as a restart would.
    MapViewController::resetForTesting(); // the next launch
    screen->selectMapKindChooserIndex(0);
    screen->selectMapKindChooserIndex(1);
    ASSERT_EQ(reminders(), 1);
    platform::AlertView::visibleAlerts()[0]->tapButton(1); // stop asking
    // The second button sets the stored mark, so the reset that follows no longer brings the
    // reminder back.
    EXPECT_TRUE(defaults.boolForKey(MapViewController::kStopRemindingKey));
    MapViewController::resetForTesting();
    screen->selectMapKindChooserIndex(0);
    screen->selectMapKindChooserIndex(1);
    EXPECT_EQ(reminders(), 0);
    stack->setDownModel();
}

TEST_F(MapScreenTest, LocateMeZoomsASecondAfterTheFirstFixAndADragEndsFollowing) {
    platform::LocationManager::setAuthorizationStatus(platform::LocationAuthorizationStatus::AuthorizedWhenInUse);
    platform::LocationManager::setFixedLocation(
        platform::Location{.latitude = 41.39, .longitude = 2.17, .horizontalAccuracy = 10});
    auto screen = worldScreen();
    // 20 degrees of latitude is more than 2,000 km, so the zoom to 50 km shows clearly in the
    // span.
    screen->setRegion({{40, 0}, {20, 20}}); // far wider than 50 km
    show(screen);
    auto& map = *screen->map();
    screen->handleLocateMeButton();
    // Further taps are ignored while a position is awaited, so one request is under way at a time.
    EXPECT_TRUE(screen->locateMeButtonTapIgnored());
    EXPECT_EQ(screen->locateMeButton()->tag(), MapViewController::kLocateMeLocating);
    settle(); // the fix arrives
    EXPECT_FALSE(screen->locateMeButtonTapIgnored());
    EXPECT_TRUE(map.isUserLocationVisible());
    // The position is known but the map has not moved yet; the zoom follows one second later.
    EXPECT_NEAR(map.region().center.latitude, 40, 1e-6);
    env.advance(1.0);
    settle();
    EXPECT_NEAR(map.region().center.latitude, 41.39, 1e-4);
    EXPECT_LT(map.region().span.latitudeDelta, 1.0);
    // The tag carries the button's state: locating while waiting, following once the map has
    // moved, off after a drag.
    EXPECT_EQ(screen->locateMeButton()->tag(), MapViewController::kLocateMeFollowing);
    map.panBy(40, 0);
    EXPECT_EQ(screen->locateMeButton()->tag(), MapViewController::kLocateMeOff);

    // Closer than the default span: only the centre moves.
    auto close = worldScreen();
    close->setRegion({{41.0, 2.0}, {0.05, 0.05}});
    show(close);
    // Read from the map and not from the region set above, because the map may fit the spans to
    // the shape of its view.
    const double span = close->map()->region().span.latitudeDelta;
    close->handleLocateMeButton();
    settle();
    env.advance(1.0);
    settle();
    EXPECT_NEAR(close->map()->region().center.latitude, 41.39, 1e-4);
    EXPECT_NEAR(close->map()->region().span.latitudeDelta, span, 1e-9);
}

TEST_F(MapScreenTest, LocateMeListensAgainWhenNoFixComes) {
    platform::LocationManager::setAuthorizationStatus(platform::LocationAuthorizationStatus::AuthorizedWhenInUse);
    // A failure in place of a position. The button must listen again, or the user could not try a
    // second time.
    platform::LocationManager::setFailure(platform::LocationErrorCode::LocationUnknown);
    auto screen = worldScreen();
    show(screen);
    screen->handleLocateMeButton();
    EXPECT_TRUE(screen->locateMeButtonTapIgnored());
    settle();
    EXPECT_FALSE(screen->locateMeButtonTapIgnored());
}

TEST_F(MapScreenTest, OwnMapClustersNearbySearchesAndShowsALoneOneAsAPin) {
    auto stack = seedOwnSearches();
    ASSERT_TRUE(stack);
    auto screen = std::make_shared<MapViewController>(VQUMapTypeUser);
    showOwnMap(screen);
    // Radius 0.2 of the smaller span: the two close searches gather, the third stays alone.
    long clusters = 0, pins = 0;
    // Clusters and lone pins are told apart by class. A search that stays alone is shown as an
    // ordinary marker and not as a cluster of one.
    for (const auto& annotation : screen->map()->annotations()) {
        if (auto cluster = std::dynamic_pointer_cast<VQDClusteredMapAnnotation>(annotation)) {
            ++clusters;
            EXPECT_EQ(cluster->mapAnnotations().size(), 2u);
        }
        pins += std::dynamic_pointer_cast<PeravoMapMarker>(annotation) != nullptr;
    }
    EXPECT_EQ(clusters, 1);
    EXPECT_EQ(pins, 1);

    // A tap on the cluster deselects it at once, so a second tap selects it again.
    auto cluster = pairCluster(*screen);
    ASSERT_TRUE(cluster);
    // On a phone the cluster's songs are pushed as their own list, again after going back.
    auto nav = std::dynamic_pointer_cast<platform::NavigationController>(navigation);
    // Two rounds are needed: if the cluster stayed selected, the second tap would not select
    // anything and no list would come.
    for (int tap = 0; tap < 2; ++tap) {
        screen->map()->selectAnnotation(cluster, false);
        EXPECT_TRUE(screen->map()->selectedAnnotations().empty());
        // The map forgets the selection at once, while the screen remembers which cluster it is
        // showing.
        EXPECT_EQ(screen->currentSelectedGroupAnnotation(), cluster);
        settle();
        auto list = std::dynamic_pointer_cast<VQUMapAnnotationListViewController>(nav->topViewController());
        ASSERT_TRUE(list);
        EXPECT_EQ(list->itemList()->count(), 2u);
        EXPECT_EQ(list->title(), VQULocalizedString::mapListPageTitleStringKey());
        EXPECT_EQ(list->pageName(), "map_list");
        // The list logs under a page name of its own, set apart from the user's map it came from.
        EXPECT_EQ(::logGAEventPageIdentity(*list), "mapMyMusicList");
        nav->popViewControllerAnimated(false);
        settle();
    }
    EXPECT_EQ(elements().back(), "mapMyMusic:mapShowList");
    EXPECT_FALSE(screen->iPadItemListPopoverController());
    stack->setDownModel();
}

TEST_F(MapScreenTest, ZoomingOutSlidesOldViewsIntoTheirNewClusterBeforeTheyGo) {
    auto stack = seedOwnSearches();
    ASSERT_TRUE(stack);
    auto screen = std::make_shared<MapViewController>(VQUMapTypeUser);
    showOwnMap(screen);
    auto map = screen->map();
    auto pair = pairCluster(*screen);
    ASSERT_TRUE(pair);
    std::shared_ptr<platform::MapAnnotation> lone;
    // The one marker among the annotations is the search that did not join the pair.
    for (const auto& annotation : screen->ourAnnotations())
        if (std::dynamic_pointer_cast<PeravoMapMarker>(annotation)) lone = annotation;
    ASSERT_TRUE(lone);
    // The views are fetched now because their annotations are about to leave the map, and after
    // that it could no longer give them.
    auto pairView = map->viewForAnnotation(pair);
    auto loneView = map->viewForAnnotation(lone);
    ASSERT_TRUE(pairView && loneView);

    // Zoomed out, all three searches gather; the old pin and cluster slide into it and fade,
    // and leave the map when the slide ends.
    platform::View::setAnimationsRunOnClock(true);
    // Waits for the given number of clusters and for an idle load. The count alone could be met by
    // the clusters shown before the new answer.
    auto answered = [&](std::size_t clusters) {
        return env.runUntil([&] {
            env.drain();
            return screen->mapClusteredAnnotationsArray().size() == clusters &&
                   screen->liveMarkers()->mapLookupState() == VQUMapLookupStateIdle;
        });
    };
    // Spans of 2 degrees make the gathering radius at least 0.4, and the farthest search is about
    // 0.2 degrees from the others, so all three fall into one cluster.
    map->setRegion({{40.4, -3.65}, {2, 2}}, false);
    env.advance(VQUMapLiveMarkers::kLoadDelay);
    ASSERT_TRUE(answered(1));
    auto all = screen->mapClusteredAnnotationsArray().front();
    EXPECT_EQ(all->mapAnnotations().size(), 3u);
    // Converted after the region has changed, so the point belongs to the zoomed-out map, where
    // the views must end.
    const auto into = map->convertCoordinateToPoint(all->centroid());
    for (const auto& view : {pairView, loneView}) {
        // The views hold their end values as soon as the animation begins; only its completion
        // waits for the clock. So they are already transparent and in place, while their
        // annotations are still on the map.
        EXPECT_EQ(view->alpha(), 0);
        EXPECT_NEAR(view->center().x, into.x, 1e-6);
        EXPECT_NEAR(view->center().y, into.y, 1e-6);
    }
    EXPECT_EQ(screen->ourAnnotations().size(), 3u) << "the two leaving and the new cluster";
    env.advance(MapViewController::kClusterSlideDuration);
    // The completion takes the two old annotations away and only the new cluster is left.
    EXPECT_EQ(screen->ourAnnotations(), (std::vector<std::shared_ptr<platform::MapAnnotation>>{all}));

    // Zoomed in again, the big cluster goes at once and the new views end at their own places.
    map->setRegion({{40.4, -3.65}, {0.3, 0.5}}, false);
    env.advance(VQUMapLiveMarkers::kLoadDelay);
    ASSERT_TRUE(answered(2));
    // Nothing slides out this time: with the slide's time not yet passed, there are just the pair
    // and the lone pin.
    EXPECT_EQ(screen->ourAnnotations().size(), 2u);
    auto again = pairCluster(*screen);
    ASSERT_TRUE(again);
    EXPECT_EQ(map->viewForAnnotation(again)->alpha(), 1);
    EXPECT_EQ(map->viewForAnnotation(again)->center(), map->convertCoordinateToPoint(again->centroid()));
    // The switch is static and would hold up the animations of later cases.
    platform::View::setAnimationsRunOnClock(false);
    stack->setDownModel();
}

TEST_F(MapScreenTest, OnATabletAClusterListsItsSongsInAPopoverUntilTheUserClosesIt) {
    platform::Device::setUserInterfaceIdiom(platform::UserInterfaceIdiom::Pad);
    auto stack = seedOwnSearches();
    ASSERT_TRUE(stack);
    auto screen = std::make_shared<MapViewController>(VQUMapTypeUser);
    showOwnMap(screen);
    auto cluster = pairCluster(*screen);
    ASSERT_TRUE(cluster);
    auto nav = std::dynamic_pointer_cast<platform::NavigationController>(navigation);

    screen->map()->selectAnnotation(cluster, false);
    settle();
    auto first = screen->iPadItemListPopoverController();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isPopoverVisible());
    EXPECT_EQ(first->popoverContentSize(), (platform::Size{320, 480}));
    // The list stands in a navigation controller of its own inside the popover, so it gets a title
    // bar without being pushed onto the screen's own stack.
    auto holder = std::dynamic_pointer_cast<platform::NavigationController>(first->contentViewController());
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->navigationBar()->barStyle(), platform::BarStyle::Black);
    EXPECT_TRUE(std::dynamic_pointer_cast<VQUMapAnnotationListViewController>(holder->topViewController()));
    EXPECT_EQ(nav->viewControllers().size(), 1u) << "nothing is pushed";
    // Centred on the cluster, the size of its view.
    const auto rect = screen->popoverRectForMapAnnotation(cluster);
    const auto point =
        screen->map()->convertPointToView(screen->map()->convertCoordinateToPoint(cluster->coordinate()), screen->view().get());
    EXPECT_NEAR(rect.midX(), point.x, 1e-9);
    EXPECT_NEAR(rect.midY(), point.y, 1e-9);
    EXPECT_EQ(rect.size, screen->map()->viewForAnnotation(cluster)->frame().size);

    // A second tap replaces the shown popover; the user's close forgets it and the cluster.
    screen->map()->selectAnnotation(cluster, false);
    settle();
    EXPECT_FALSE(first->isPopoverVisible());
    auto second = screen->iPadItemListPopoverController();
    ASSERT_TRUE(second);
    // The list is built anew for each tap; the old popover is closed and not used again.
    EXPECT_NE(second, first);
    // Called as the popover does when the user touches outside it. Both the popover and the
    // remembered cluster must go, so that no later step takes them as still open.
    screen->popoverControllerDidDismissPopover(*second);
    EXPECT_FALSE(screen->iPadItemListPopoverController());
    EXPECT_FALSE(screen->currentSelectedGroupAnnotation());
    // The tablet setting is static and must not reach the cases that expect a phone.
    platform::Device::resetForTesting();
    stack->setDownModel();
}

TEST_F(MapScreenTest, TimeWindowsRunFromMidnightOrDaysBackToNow) {
    const platform::Calendar calendar;
    // The quarter second shows how the fraction is handled: hours, minutes and whole seconds are
    // taken off for midnight, and 0.25 stays.
    const platform::Date now = calendar.date({2026, 3, 15, 14, 30, 20}).addingTimeInterval(0.25);
    auto today = MapViewController::timeWindow(VQUMapTimeFilterToday, now);
    ASSERT_TRUE(today);
    EXPECT_DOUBLE_EQ(today->first.timeIntervalSinceReferenceDate(),
                     calendar.date({2026, 3, 15, 0, 0, 0}).timeIntervalSinceReferenceDate() + 0.25);
    EXPECT_EQ(today->second, now);
    auto week = MapViewController::timeWindow(VQUMapTimeFilterThisWeek, now);
    ASSERT_TRUE(week);
    const auto weekStart = calendar.components(week->first);
    // Seven days before 15 March is 8 March, at the same hour of 14 and not at midnight.
    EXPECT_EQ(weekStart.day, 8);
    EXPECT_EQ(weekStart.hour, 14);
    // A month back from 15 March falls in February.
    EXPECT_EQ(calendar.components(MapViewController::timeWindow(VQUMapTimeFilterThisMonth, now)->first).month, 2);
    // All time has no window, and the caller must read the empty result as no limit.
    EXPECT_FALSE(MapViewController::timeWindow(VQUMapTimeFilterAllTime, now));
}

TEST_F(MapScreenTest, MapLinksOpenTheWorldMapOfTheirIdOrTheUsersMap) {
    // Registers the routes and hooks that open map screens; without it the links below would find
    // no handler.
    MapScreensInstaller::install();
    auto home = PeravoNavigationController::initWithRootViewController(std::make_shared<platform::ViewController>());
    window->setRootViewController(home);
    window->makeKeyAndVisible();
    VarnelloController::sharedInstance()->setNavigationController(home);
    // Settles before it looks, since the screen may be pushed by queued work, and gives null when
    // the top screen is not a map.
    auto top = [&] {
        settle();
        return std::dynamic_pointer_cast<MapViewController>(home->topViewController());
    };
    ASSERT_TRUE(VarnelloController::sharedInstance()->handleUrlStr(
        "varnello://?page=map_page&type=top10&lat=40.4&lon=-3.7&lat_span=0.2&lon_span=0.3&map_title=Top"));
    auto world = top();
    ASSERT_TRUE(world);
    EXPECT_EQ(world->liveMapId(), "top10");
    EXPECT_EQ(world->title(), "Top");
    // Spans in the link make it a region; the next link gives only a point, which becomes the
    // screen's location.
    EXPECT_DOUBLE_EQ(world->region().span.longitudeDelta, 0.3);

    ASSERT_TRUE(VarnelloController::sharedInstance()->handleUrlStr("varnello://?page=map_page&type=recent&lat=1&lon=2"));
    auto placed = top();
    // Each link opens a new screen and does not change the one already shown.
    ASSERT_TRUE(placed && placed != world);
    EXPECT_EQ(placed->selectedMapType(), VQUMapTypeWorld);
    ASSERT_TRUE(placed->location());
    EXPECT_DOUBLE_EQ(placed->location()->longitude, 2);

    ASSERT_TRUE(VarnelloController::sharedInstance()->handleUrlStr("varnello://?page=mymap_page"));
    auto mine = top();
    ASSERT_TRUE(mine && mine != placed);
    EXPECT_EQ(mine->selectedMapType(), VQUMapTypeUser);
    EXPECT_EQ(mine->liveMapId(), "mymap");

    // A world link without a map id opens nothing.
    (void)VarnelloController::sharedInstance()->handleUrlStr("varnello://?page=map_page");
    EXPECT_EQ(top(), mine);
    VarnelloController::resetForTesting();
    // The routes and hooks installed above are shared by the whole process, so they are cleared by
    // name.
    for (const char* route : {"map_page", "mymap_page"}) VQDExternalLinkRoutes::setRoute(route, {});
    VQULocationCardController::setHooks({});
}

TEST_F(MapScreenTest, TheMapListEntryShowsOneClusterOfTheUsersMap) {
    auto stack = seedOwnSearches();
    ASSERT_TRUE(stack);
    MapScreensInstaller::install();
    auto home = PeravoNavigationController::initWithRootViewController(std::make_shared<platform::ViewController>());
    window->setRootViewController(home);
    window->makeKeyAndVisible();
    VarnelloController::sharedInstance()->setNavigationController(home);
    auto& catalogue = VQUScreenCatalogue::sharedInstance();
    // The cluster is an index, so a negative number, a fraction and a word are all refused before
    // any screen opens.
    for (const char* wrong : {"-1", "1.5", "x"}) EXPECT_FALSE(catalogue.open("map-list", {{"cluster", wrong}})) << wrong;

    // The newest search's cluster comes first: the two close searches.
    auto ready = catalogue.open("map-list", {{"lat", "40.4"}, {"lon", "-3.65"}, {"lat_span", "0.3"}, {"lon_span", "0.5"}});
    // The entry gives back a function that tells when the screen is ready, or nothing if it
    // refuses the parameters.
    ASSERT_TRUE(ready);
    // The clock moves 0.1 seconds a round, so the load delay passes and the answer can form the
    // clusters before the list opens.
    ASSERT_TRUE(env.runUntil([&] {
        settle();
        env.advance(0.1);
        return (*ready)();
    }));
    auto list = std::dynamic_pointer_cast<VQUMapAnnotationListViewController>(home->topViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->itemList()->count(), 2u);
    EXPECT_EQ(home->viewControllers().size(), 3u) << "home, the user's map, the list";
    VarnelloController::resetForTesting();
    for (const char* route : {"map_page", "mymap_page"}) VQDExternalLinkRoutes::setRoute(route, {});
    VQULocationCardController::setHooks({});
    stack->setDownModel();
}

} // namespace

namespace {

// A parameter of the last tap event on the element.
std::string lastTapParameter(const testsupport::LoggedEvents& events, const std::string& element, const std::string& key) {
    // Stays like this when no tap was logged, so a failure tells a missing event from one with an
    // empty parameter. The loop runs to the end, so the last match wins.
    std::string value = "<no event>";
    for (const auto& event : events.all())
        if (event["impression"] == "tap" && event["uiElement"] == element) value = event[key];
    return value;
}

// The query of the last marker request.
std::string lastMarkerQuery(const testsupport::LoopbackServer& server) {
    // Empty until a marker request has been made. Requests for ads share the path and are passed
    // over.
    std::string query;
    for (const auto& request : server.requests())
        if (request.query.find("method=getMapMarkers") != std::string::npos) query = request.query;
    return query;
}

TEST_F(MapScreenTest, FilterSheetShowsTheVisibleGenreAChoiceLoadsItAndADroppedOneFallsBackToAll) {
    // The filters are shared and may have been replaced by a list from the server, which would
    // shift the row numbers used here.
    VQDMapFilters::resetForTesting();
    auto screen = worldScreen();
    show(screen);
    // Nothing of the first load may still be on its way when the filter changes.
    ASSERT_TRUE(env.runUntil([&] {
        settle();
        return screen->markersAnswered();
    }));
    screen->rightSideNavButtons()->filterButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    auto panel = screen->mapConfigurationView();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(screen->mapConfigurationSheet() && screen->mapConfigurationSheet()->isShowing());
    // The world map offers genres only; the user's map has the time slider in this place.
    EXPECT_EQ(panel->arrayOfSections(), std::vector<std::uint64_t>{VQUMapConfigurationSectionGenreFilters});
    EXPECT_DOUBLE_EQ(panel->frame().height(), 82);
    EXPECT_DOUBLE_EQ(panel->frame().width(), 375);
    auto& grid = *panel->genreFiltersView();
    EXPECT_EQ(grid.indicesForSelectedGenreFilters(), std::vector<std::size_t>{0}); // "all"
    EXPECT_EQ(elements().back(), "mapWorld:mapSelectFilter");

    // Index 2 is rock in the built-in list, where 0 is all.
    grid.collectionView()->selectItemByUser(platform::IndexPath::forItem(2, 0)); // "rock"
    EXPECT_EQ(screen->visibleFilters(), std::set<std::string>{"rock"});
    EXPECT_EQ(grid.indicesForSelectedGenreFilters(), std::vector<std::size_t>{2});
    // Waits for the request and not only for the screen's own state, to show that the choice
    // reaches the server.
    ASSERT_TRUE(env.runUntil([&] {
        settle();
        return lastMarkerQuery(server).find("filter=rock") != std::string::npos;
    }));
    EXPECT_EQ(elements().back(), "mapWorld:selectGenre");
    EXPECT_EQ(lastTapParameter(events, "selectGenre", "extraParams"), "musicGenre:rock");

    // The server's new list has no rock: the screen shows all again rather than nothing.
    auto root = VQDDataElement::dataElementWithName("peravo");
    auto list = VQDDataElement::dataElementWithName("filters");
    for (const char* type : {"all", "pop"})
        list->addElement(VQDDataElement::dataElementWithName(
            "filter", platform::Dictionary{{"type", platform::Value(type)}, {"name", platform::Value(type)}}));
    root->addElement(list);
    // Gives the new list to the shared filters as a download would. The open sheet and the screen
    // must both follow it without being told.
    VQDMapFilters::sharedVQDMapFilters()->updateFiltersFromDataDocument(*VQDDataDocument::documentWithRootElement(root));
    ASSERT_TRUE(env.runUntil([&] {
        settle();
        return lastMarkerQuery(server).find("filter=all") != std::string::npos;
    }));
    EXPECT_EQ(screen->visibleFilters(), std::set<std::string>{"all"});
    // The grid now holds all and pop. Its old selection, index 2, would lie beyond the end, so it
    // moves to 0.
    EXPECT_EQ(grid.collectionView()->numberOfItemsInSection(0), 2);
    EXPECT_EQ(grid.indicesForSelectedGenreFilters(), std::vector<std::size_t>{0});
    EXPECT_NE(lastMarkerQuery(server).find("filter=all"), std::string::npos);

    screen->viewWillDisappear(false); // a leaving screen closes its sheets
    EXPECT_FALSE(screen->mapConfigurationSheet());
    VQDMapFilters::resetForTesting();
}

TEST_F(MapScreenTest, TimeSheetOnTheOwnMapFollowsEachStepAndLogsTheEndOnce) {
    auto stack = seedOwnSearches();
    ASSERT_TRUE(stack);
    auto screen = std::make_shared<MapViewController>(VQUMapTypeUser);
    showOwnMap(screen);
    screen->handleFilterButton();
    auto panel = screen->mapConfigurationView();
    ASSERT_TRUE(panel);
    EXPECT_DOUBLE_EQ(panel->frame().height(), 132);
    auto& slider = *panel->timeSliderFilterView();
    // Four steps run from 0, today, to 3, all time, the state in which a new screen opens.
    EXPECT_EQ(slider.selectedTimeTitleIndex(), 3);

    ASSERT_TRUE(slider.slider()->beginDrag());
    std::vector<std::uint64_t> seen;
    // The values fall on the nearest of four even steps: 0.6 times 3 is 1.8 and gives 2, 0.3 times
    // 3 is 0.9 and gives 1, and 0 gives 0.
    for (float value : {0.6f, 0.3f, 0.0f}) {
        slider.slider()->dragTo(value);
        seen.push_back(screen->selectedTimeFilter());
    }
    slider.slider()->endDrag();
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{2, 1, 0}));
    long logged = 0;
    for (const auto& element : elements()) logged += element == "mapMyMusic:selectTime";
    // The filter changes three times during the drag, but only its end is logged, with the value
    // it stopped at.
    EXPECT_EQ(logged, 1);
    EXPECT_EQ(lastTapParameter(events, "selectTime", "extraParams"), "mapTimeFilter:today");
    // Today's searches (all of them, a minute apart) come back on the map.
    ASSERT_TRUE(env.runUntil([&] {
        settle();
        return screen->markersAnswered() && !screen->mapClusteredAnnotationsArray().empty();
    }));
    stack->setDownModel();
}

TEST_F(MapScreenTest, TheMapEntryOpensTheFilterSheetAndRefusesAnUnknownSheet) {
    MapScreensInstaller::install();
    auto home = PeravoNavigationController::initWithRootViewController(std::make_shared<platform::ViewController>());
    window->setRootViewController(home);
    window->makeKeyAndVisible();
    VarnelloController::sharedInstance()->setNavigationController(home);
    auto& catalogue = VQUScreenCatalogue::sharedInstance();
    // An unknown sheet name must refuse the whole entry, not open the map without a sheet.
    EXPECT_FALSE(catalogue.open("map", {{"sheet", "places"}}));
    auto ready = catalogue.open("map", {{"type", "mine"}, {"sheet", "filter"}});
    ASSERT_TRUE(ready);
    ASSERT_TRUE(env.runUntil([&] {
        settle();
        env.advance(0.1);
        return (*ready)();
    }));
    auto screen = std::dynamic_pointer_cast<MapViewController>(home->topViewController());
    // The sheet opens only after the screen is up, so both are asserted before the panel is read.
    ASSERT_TRUE(screen && screen->mapConfigurationView());
    EXPECT_EQ(screen->mapConfigurationView()->arrayOfSections(),
              std::vector<std::uint64_t>{VQUMapConfigurationSectionTimeSlider});
    VarnelloController::resetForTesting();
    for (const char* route : {"map_page", "mymap_page"}) VQDExternalLinkRoutes::setRoute(route, {});
    VQULocationCardController::setHooks({});
}

} // namespace

namespace {

// A passing note over the map, by its text; none when it is gone.
// The overlay's box that shows the text: a view of the content holding a label of it.
platform::ViewPtr textOverlay(MapViewController& screen, const std::string& text) {
    // The notes are put into the content view where there is one, and into the screen's own view
    // otherwise.
    const auto content = screen.contentView() ? screen.contentView() : screen.view();
    // Looks exactly two levels down, at the labels directly inside each box. The result is the box
    // and not the label, so its fading and padding can be checked.
    for (const auto& view : content->subviews())
        for (const auto& inner : view->subviews())
            if (auto label = std::dynamic_pointer_cast<platform::Label>(inner); label && label->text() == text) return view;
    return nullptr;
}

// The text stands 12 points inside its box on every side, whole, as the toasts' does.
void expectPaddedOverlay(const platform::ViewPtr& box) {
    ASSERT_TRUE(box);
    ASSERT_EQ(box->subviews().size(), 1u);
    auto label = std::dynamic_pointer_cast<platform::Label>(box->subviews().front());
    ASSERT_TRUE(label);
    const auto inner = label->frame();
    const auto outer = box->bounds();
    EXPECT_EQ(inner.x(), MapViewController::kTextOverlayPadding);
    EXPECT_EQ(inner.y(), MapViewController::kTextOverlayPadding);
    // What is left to the right of the label: the box's width less the label's start and its
    // width. The next line does the same for the bottom.
    EXPECT_EQ(outer.width() - inner.x() - inner.width(), MapViewController::kTextOverlayPadding);
    EXPECT_EQ(outer.height() - inner.y() - inner.height(), MapViewController::kTextOverlayPadding);
    // Asks the label what height its text needs at this width with nearly no limit; more than the
    // frame's height would mean lost lines.
    EXPECT_LE(label->sizeThatFits({inner.width(), 10000}).height, inner.height()) << "the text is clipped";
    EXPECT_TRUE(box->backgroundColor());
    // The note must let touches through, so the map can be moved while it stands.
    EXPECT_FALSE(box->isUserInteractionEnabled());
}

TEST_F(MapScreenTest, PlaceSearchTakesTheTitleAndAPlaceRowClosesItAndMovesTheMap) {
    VQDMapPlaces::resetForTesting();
    // Both devices go through the same steps; the banner is the one difference expected between
    // them.
    for (const bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "tablet" : "phone");
        platform::Device::setUserInterfaceIdiom(pad ? platform::UserInterfaceIdiom::Pad : platform::UserInterfaceIdiom::Phone);
        // Drops the stored device type after the idiom changes, so that code asking for it sees
        // the new device.
        resetDeviceTypeForTesting();
        auto screen = worldScreen();
        show(screen);
        ASSERT_TRUE(env.runUntil([&] {
            settle();
            return screen->markersAnswered();
        }));
        screen->addBannerView(std::make_shared<VQUAdBannerView>(platform::Rect{0, 0, 320, 50}), false, false, 0);
        // The banner must be there first, or its leaving on the phone would prove nothing.
        ASSERT_TRUE(screen->bannerOnScreen());

        screen->rightSideNavButtons()->searchButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
        settle();
        EXPECT_TRUE(screen->isSearchViewVisible());
        EXPECT_EQ(screen->navigationItem().titleView, screen->searchView());
        EXPECT_TRUE(screen->navigationItem().hidesBackButton);
        // Cancel takes the place of the search and filter buttons, which come back as two items
        // when the search closes.
        EXPECT_EQ(screen->navigationItem().rightItems().size(), 1u); // Cancel
        EXPECT_GE(screen->searchView()->frame().width(), MapSearchView::kMinimumWidth);
        EXPECT_FALSE(screen->searchContentView()->isHidden());
        EXPECT_EQ(screen->searchContentView()->alpha(), 1);
        EXPECT_TRUE(screen->searchView()->textField()->textField()->isFirstResponder());
        EXPECT_EQ(screen->bannerOnScreen(), pad) << "a phone's banner leaves while the search is open";
        EXPECT_EQ(elements().back(), "mapWorld:mapSearchLocation");

        // The world map lists its places; a row closes the search and moves the map at once.
        auto& table = *screen->placesTableView();
        const auto places = VQDMapPlaces::sharedVQDMapPlaces()->mapPlaces();
        ASSERT_GE(places.size(), 2u);
        EXPECT_FALSE(table.isHidden());
        EXPECT_EQ(table.numberOfRowsInSection(0), static_cast<long>(places.size()));
        auto cell = screen->cellForRowAtIndexPath(table, {0, 1});
        EXPECT_EQ(cell->textLabel()->text(), places[1]->localizedName());
        EXPECT_EQ(cell->detailTextLabel()->text(), places[1]->localizedCountry());
        // An index past the places gives an empty cell and not a failure, which matters if the
        // list becomes shorter while the table is shown.
        EXPECT_EQ(screen->cellForRowAtIndexPath(table, {0, 999})->textLabel()->text(), "");
        const auto requests = markerRequests();
        table.selectRowByUser({0, 1});
        settle();
        EXPECT_FALSE(screen->isSearchViewVisible());
        EXPECT_TRUE(screen->searchContentView()->isHidden());
        EXPECT_EQ(screen->navigationItem().titleView, screen->mapKindChooserButton());
        EXPECT_EQ(screen->navigationItem().rightItems().size(), 2u);
        EXPECT_TRUE(screen->bannerOnScreen());
        EXPECT_NEAR(screen->map()->region().center.latitude, places[1]->region().center.latitude, 1e-6);
        // The map has moved but the count is unchanged: the request comes from the ordinary
        // movement delay, which the next step lets pass.
        EXPECT_EQ(markerRequests(), requests) << "the movement rule loads, not the row";
        env.advance(VQUMapLiveMarkers::kLoadDelay);
        EXPECT_TRUE(env.runUntil([&] {
            settle();
            return markerRequests() > requests;
        }));

        // The own map offers only typed search, over a dark cover.
        screen->selectMapKindChooserIndex(1);
        screen->handleSearchButton();
        // The table of places belongs to the world map only, so switching maps must hide it again.
        EXPECT_TRUE(table.isHidden());
        EXPECT_EQ(*screen->searchContentView()->backgroundColor(), *platform::Color::colorWithWhite(0.1, 0.1));
        screen->handleSearchCancelButton();
        EXPECT_FALSE(screen->isSearchViewVisible());
        // A second cancel finds the search closed and must leave the title and the buttons as they
        // are.
        screen->handleSearchCancelButton(); // closed already: nothing
        EXPECT_FALSE(screen->isSearchViewVisible());
    }
    platform::Device::resetForTesting();
}

TEST_F(MapScreenTest, ATypedPlaceMovesTheMapAndLoadsOrSaysItIsNotFound) {
    server.handle("/search", [](const testsupport::LoopbackServer::Request& request) {
        // Only London is known. Any other text gets an empty list, a valid answer that means
        // nothing was found.
        if (request.query.find("q=London") == std::string::npos)
            return testsupport::LoopbackServer::Response{200, "[]", "application/json"};
        return testsupport::LoopbackServer::Response{
            200,
            R"([{"lat":"51.5","lon":"-0.12","boundingbox":["51.3","51.7","-0.5","0.3"],)"
            R"("address":{"road":"Trafalgar Square","postcode":"WC2N 5DN","city":"London","country":"United Kingdom"}}])",
            "application/json"};
    });
    // Sends the geocoder to the loopback server, so the place lookups never leave the machine.
    platform::Geocoder::setBaseURL(server.url("/"));
    auto screen = worldScreen();
    show(screen);
    ASSERT_TRUE(env.runUntil([&] {
        settle();
        return screen->markersAnswered();
    }));
    // Lets the note's waiting and fading be stepped by the clock; otherwise it could be gone
    // before it is looked at.
    platform::View::setAnimationsRunOnClock(true);
    screen->handleSearchButton();
    auto& bar = *screen->searchView()->textField();
    // Types and confirms in one step, through the same call the keyboard makes.
    auto type = [&](const std::string& text) {
        bar.setText(text);
        (void)bar.textFieldShouldReturn(*bar.textField()); // the keyboard's search key
    };

    // Unknown: the note stands 1.5 s, fades over 1 s and goes; the search stays open.
    type("Atlantis");
    const std::string notFound = "No place found for \"Atlantis\"";
    ASSERT_TRUE(env.runUntil([&] { return textOverlay(*screen, notFound) != nullptr; }));
    EXPECT_TRUE(screen->isSearchViewVisible());
    // The lookup has been let go after its answer, so a new search can start.
    EXPECT_FALSE(screen->geocoder());
    expectPaddedOverlay(textOverlay(*screen, notFound));
    env.advance(MapViewController::kTextOverlayWait - 0.01);
    ASSERT_TRUE(textOverlay(*screen, notFound));
    // A hundredth of a second before the wait ends the note is still fully opaque.
    EXPECT_EQ(textOverlay(*screen, notFound)->alpha(), 1);
    // The remaining hundredth ends the wait and the fade follows; the box is removed only when the
    // fade completes.
    env.advance(0.01 + MapViewController::kTextOverlayFade);
    env.drain();
    EXPECT_FALSE(textOverlay(*screen, notFound));

    // Found: the map moves to the place's box, loads at once and shows the address.
    const auto requests = markerRequests();
    type("London");
    // The address takes three lines: the road, then the postcode with the city, then the country.
    const std::string address = "Trafalgar Square\nWC2N 5DN London\nUnited Kingdom";
    ASSERT_TRUE(env.runUntil([&] { return textOverlay(*screen, address) != nullptr; }));
    EXPECT_FALSE(screen->isSearchViewVisible() && screen->searchPresent());
    expectPaddedOverlay(textOverlay(*screen, address));
    // The place's box runs from 51.3 to 51.7, and its middle is 51.5.
    EXPECT_NEAR(screen->map()->region().center.latitude, 51.5, 0.01);
    EXPECT_TRUE(env.runUntil([&] {
        env.drain();
        return markerRequests() > requests;
    })) << "at once, without the movement's wait";
    env.advance(MapViewController::kTextOverlayWait + MapViewController::kTextOverlayFade);
    env.drain();
    EXPECT_FALSE(textOverlay(*screen, address));
    platform::View::setAnimationsRunOnClock(false);
}

} // namespace

namespace {

TEST_F(MapScreenTest, TheSignInPromptCoversTheOwnMapUntilASignInThroughIt) {
    // Undoes the sign-in made by SetUp before any screen is made, so the prompt is due on the
    // user's map.
    setSignedIn(false);
    // The searches exist from the start, so the empty map below is due to the prompt and not to
    // missing data.
    auto stack = seedOwnSearches();
    ASSERT_TRUE(stack);
    auto screen = worldScreen();
    screen->setRegion({{40.4, -3.65}, {0.3, 0.5}});
    show(screen);
    VQSession::resetForTesting(); // the flow shows from the application's navigation
    VarnelloController::sharedInstance()->setNavigationController(
        std::dynamic_pointer_cast<platform::NavigationController>(navigation));
    // References into the same screen, so they show the buttons' present state after each switch
    // of map.
    auto& search = *screen->rightSideNavButtons()->searchButton();
    auto& filter = *screen->rightSideNavButtons()->filterButton();

    screen->selectMapKindChooserIndex(1);
    ASSERT_TRUE(screen->registrationBlockView());
    EXPECT_FALSE(search.isEnabled());
    EXPECT_FALSE(filter.isEnabled());
    EXPECT_TRUE(screen->mapClusteredAnnotationsArray().empty()) << "nothing loads under the prompt";
    EXPECT_EQ(elements("display"), std::vector<std::string>{"mapMyMusic:mapShowAccountWarning"});
    EXPECT_FALSE(screen->placeholderView()) << "the prompt comes first";
    // Never on the world map.
    screen->selectMapKindChooserIndex(0);
    EXPECT_FALSE(screen->registrationBlockView());
    EXPECT_TRUE(search.isEnabled() && filter.isEnabled());
    // Appearing again runs the check for the prompt once more, and on the world map it must still
    // decide against it.
    screen->viewDidAppear(false);
    EXPECT_FALSE(screen->registrationBlockView());
    screen->selectMapKindChooserIndex(1);
    ASSERT_TRUE(screen->registrationBlockView());

    // Signing in through the prompt: when the flow ends the prompt goes and the searches load.
    screen->registrationBlockView()->signInButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    settle();
    EXPECT_EQ(elements().back(), "mapMyMusic:accountSignIn");
    ASSERT_TRUE(navigation->presentedViewController()) << "the sign-in flow shows";
    // The account appears while the flow is still open, as in a real sign-in; the prompt is looked
    // at again when the flow closes.
    setSignedIn(true);
    // The flow closes signed in and the map shows again.
    navigation->dismissViewControllerAnimated(false);
    ASSERT_TRUE(env.runUntil([&] {
        settle();
        return !screen->mapClusteredAnnotationsArray().empty();
    }));
    EXPECT_FALSE(screen->registrationBlockView());
    EXPECT_TRUE(search.isEnabled() && filter.isEnabled());
    // The navigation controller was given to shared objects, which must let go of it before the
    // next case.
    VarnelloController::resetForTesting();
    VQSession::resetForTesting();
    VQUAccountCreationSignInManager::resetForTesting();
    stack->setDownModel();
}

TEST_F(MapScreenTest, TheSyncingCoverStandsUntilTheFirstSyncBringsSearches) {
    // No searches are stored and the user is signed in, so the cover shows instead of the sign-in
    // prompt.
    auto screen = std::make_shared<MapViewController>(VQUMapTypeUser);
    show(screen);
    auto cover = screen->placeholderView();
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->mainText(), VQULocalizedString::accountMsgSyncingTitleStringKey());
    EXPECT_TRUE(cover->isSpinning());
    EXPECT_FALSE(screen->rightSideNavButtons()->filterButton()->isEnabled());
    // A sync state change that brings nothing leaves it.
    platform::NotificationCenter::defaultCenter().post(kVQDSyncCenterStateChangedNotification);
    // The same object must stay, since a new cover at each state change would start its spinner
    // again.
    EXPECT_EQ(screen->placeholderView(), cover);

    auto stack = seedOwnSearches(); // what the first sync stored
    ASSERT_TRUE(stack);
    // Moves the map over the searches, so that the load following the cover's removal finds
    // something to gather.
    screen->map()->setRegion({{40.4, -3.65}, {0.3, 0.5}}, false);
    platform::NotificationCenter::defaultCenter().post(kVQDSyncCenterStateChangedNotification);
    EXPECT_FALSE(screen->placeholderView());
    EXPECT_TRUE(screen->rightSideNavButtons()->filterButton()->isEnabled());
    ASSERT_TRUE(env.runUntil([&] {
        settle();
        return !screen->mapClusteredAnnotationsArray().empty();
    }));

    // Never on the world map, and not after the screen has gone from view.
    stack->setDownModel();
    screen->selectMapKindChooserIndex(0);
    // With the searches gone again the cover would be due on the user's map; on the world map the
    // notification must not bring it.
    platform::NotificationCenter::defaultCenter().post(kVQDSyncCenterStateChangedNotification);
    EXPECT_FALSE(screen->placeholderView());
}

} // namespace

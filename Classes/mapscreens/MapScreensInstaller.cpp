/*
 * Builds map screens from text parameters and registers the ways to reach them: external links,
 * the location card and the screen catalogue. A link's handler makes its screen and gives it to
 * mapScreenPush, which answers false when nothing could be pushed. A catalogue entry works in two
 * steps: it refuses parameters that don't fit, or returns a check that pushes the screen and
 * answers true once the screen is ready. The progress of such a check lives in shared flags, so
 * repeated calls carry on where the last one stopped.
 */
#include "Classes/mapscreens/MapScreensInstaller.h"

#include "Classes/Model/PeravoItemList.h"
#include "Classes/accountui/VQUAccountCreationSignInManager.h"
#include "Classes/app/VQDExternalLinkRequest.h"
#include "Classes/app/VQDExternalLinkRoutes.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/map/VQDClusteredMapAnnotation.h"
#include "Classes/mapscreens/MapSearchView.h"
#include "Classes/mapscreens/MapViewController.h"
#include "Classes/mapscreens/VQULocationCardController.h"
#include "Classes/mapscreens/VQUMapAnnotationListViewController.h"
#include "Classes/mapscreens/VQUMapMarkerTableCell.h"
#include "Classes/mapscreens/VQUMapRequestRegistrationBlockScreenView.h"
#include "Classes/pages/VQUDarkTableCell.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUScreenCatalogue.h"
#include "Classes/ui/VQViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

namespace {

using MapScreenParameters = std::map<std::string, std::string>;

// Reads the whole text as one finite number, or gives nothing. from_chars stops at the first
// character it can't use, so the end test turns down "12abc"; the error test covers empty and
// out-of-range text, and isfinite drops "inf" and "nan", which from_chars accepts.
std::optional<double> mapScreenNumber(const MapScreenParameters& parameters, const std::string& key) {
    auto found = parameters.find(key);
    if (found == parameters.end()) return std::nullopt;
    double value = 0;
    const auto& text = found->second;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The link's place: a region when both spans are given, else one location.
void mapScreenApplyPlace(MapViewController& screen, const MapScreenParameters& parameters) {
    const auto lat = mapScreenNumber(parameters, "lat");
    const auto lon = mapScreenNumber(parameters, "lon");
    // Both coordinates are needed: with one missing or malformed the screen keeps its own place
    // and the spans are not read.
    if (!lat || !lon) return;
    const auto latSpan = mapScreenNumber(parameters, "lat_span");
    const auto lonSpan = mapScreenNumber(parameters, "lon_span");
    // One span alone is not enough: lat=10, lon=20 and lat_span=5 without lon_span set the
    // location 10, 20 and ignore the 5.
    if (latSpan && lonSpan)
        screen.setRegion({{*lat, *lon}, {*latSpan, *lonSpan}});
    else
        screen.setLocation(platform::LocationCoordinate2D{*lat, *lon});
}

// "map_page": the world map of the link's map id; none without a map id.
std::shared_ptr<MapViewController> mapScreenForWorldLink(const MapScreenParameters& parameters) {
    auto type = parameters.find("type");
    if (type == parameters.end() || type->second.empty()) return nullptr;
    // The id "recent" picks the world type, and any other id goes to a screen made with the
    // default constructor. Both get the id as their live map id.
    auto screen =
        type->second == "recent" ? std::make_shared<MapViewController>(VQUMapTypeWorld) : std::make_shared<MapViewController>();
    screen->setLiveMapId(type->second);
    mapScreenApplyPlace(*screen, parameters);
    if (auto title = parameters.find("map_title"); title != parameters.end()) screen->setTitle(title->second);
    return screen;
}

// The user's map needs both its type and its fixed live map id, so the link, the location card and
// the catalogue all make it here.
std::shared_ptr<MapViewController> mapScreenForUserMap() {
    auto screen = std::make_shared<MapViewController>(VQUMapTypeUser);
    screen->setLiveMapId(std::string(MapViewController::kUserMapId));
    return screen;
}

// Accepts a null screen, so a world link without a map id ends here as false. The answer is also
// false while there is no navigation controller. True means the screen was handed over, not that
// its view is in a window yet.
bool mapScreenPush(const std::shared_ptr<MapViewController>& screen, bool animated) {
    auto navigation = VarnelloController::sharedInstance()->navigationController();
    if (!screen || !navigation) return false;
    navigation->pushViewController(screen, animated);
    return true;
}

// A request without a URL gives an empty map rather than a failure; mapScreenForWorldLink then
// finds no type and returns null.
MapScreenParameters mapScreenLinkParameters(VQDExternalLinkRequest& request) {
    return request.url() ? request.url()->query : MapScreenParameters{};
}

// The catalogue's screen: "type=world|mine", "live=ID" (world map), the place,
// "time=today|week|month|all", "filter=A,B", "sheet=kind|filter" and "search=TEXT" (the place
// search open, with the text looked up when there is one).
std::shared_ptr<MapViewController> mapScreenForCatalogue(const MapScreenParameters& parameters) {
    const auto type = parameters.count("type") ? parameters.at("type") : std::string("world");
    // A missing type falls back to "world", but an unknown one gives null, and the catalogue entry
    // then turns the request down.
    if (type != "world" && type != "mine") return nullptr;
    std::shared_ptr<MapViewController> screen;
    if (type == "mine") {
        screen = mapScreenForUserMap();
    } else {
        screen = std::make_shared<MapViewController>(VQUMapTypeWorld);
        screen->setLiveMapId(parameters.count("live") ? parameters.at("live") : std::string("recent"));
    }
    mapScreenApplyPlace(*screen, parameters);
    if (auto time = parameters.find("time"); time != parameters.end()) {
        static const std::map<std::string, std::uint64_t> kMapScreenTimes{{"today", VQUMapTimeFilterToday},
                                                                          {"week", VQUMapTimeFilterThisWeek},
                                                                          {"month", VQUMapTimeFilterThisMonth},
                                                                          {"all", VQUMapTimeFilterAllTime}};
        auto known = kMapScreenTimes.find(time->second);
        // An unknown time refuses the whole screen, which is dropped here before anyone has pushed
        // it.
        if (known == kMapScreenTimes.end()) return nullptr;
        screen->setSelectedTimeFilter(known->second);
    }
    if (auto filter = parameters.find("filter"); filter != parameters.end()) {
        // The set drops repeats and the loop skips empty parts: "A,,B,A" gives A and B.
        std::set<std::string> names;
        std::istringstream list(filter->second);
        for (std::string name; std::getline(list, name, ',');)
            if (!name.empty()) names.insert(name);
        // A list without names, such as "," or an empty value, leaves the screen's filters as they
        // are instead of setting an empty set.
        if (!names.empty()) screen->setVisibleFilters(std::move(names));
    }
    return screen;
}

// A cluster's list as a tap shows it; a cluster of one shows as a pin, so it is listed as it is.
void mapScreenPresentCluster(MapViewController& screen, const std::shared_ptr<VQDClusteredMapAnnotation>& cluster) {
    if (screen.presentListOfMarkersFromClusterAnnotation(cluster)) return;
    // The vector starts with one empty slot per annotation, since transform writes into existing
    // elements. An annotation that is not a PeravoItem casts to null and is erased afterwards: 3
    // annotations of which 2 are items give a list of 2.
    PeravoItemList::Items members(cluster->mapAnnotations().size());
    std::transform(cluster->mapAnnotations().begin(), cluster->mapAnnotations().end(), members.begin(),
                   [](const auto& annotation) { return std::dynamic_pointer_cast<PeravoItem>(annotation); });
    std::erase(members, nullptr);
    screen.presentListOfMarkers(PeravoItemList::initWithArray(std::move(members)), {}, screen.view());
}

// The sign-in panel on a page of its own, as the user's map shows it over its map: below the
// navigation bar and above the bottom bar, whose buttons would otherwise cover the panel's own.
class MapSignInPromptPage : public VQViewController, public VQUMapRequestRegistrationBlockScreenViewDelegate {
public:
    void viewDidLoad() override {
        VQViewController::viewDidLoad();
        setTitle(VQULocalizedString::mapsMapKindTitleUserMap());
        view()->setBackgroundColor(VQUIAppearanceFactory::defaultVCBackgroundColor());
        const platform::ViewPtr content = contentView() ? contentView() : view();
        // The panel takes the height that is left under the top guide: with a guide of 64 and
        // content 568 high it sits at y = 64 and is 504 high. The flexible masks let it follow
        // later changes of the content's size.
        const double top = topLayoutGuideLength();
        const platform::Size size = content->bounds().size;
        auto panel = VQUMapRequestRegistrationBlockScreenView::make({0, top, size.width, size.height - top});
        panel->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
        // shared_from_this needs the page to be owned by a shared_ptr before its view loads; the
        // catalogue entry makes it with make_shared.
        panel->setDelegate(std::dynamic_pointer_cast<VQUMapRequestRegistrationBlockScreenViewDelegate>(shared_from_this()));
        content->addSubview(panel);
    }
    // Both choices start the same flow with an empty completion, and the flag selects creating an
    // account or signing in. MapViewController passes a completion instead, because it has covers
    // to update afterwards.
    void mapRequestRegistrationBlockScreenUserChoseCreateAccount(VQUMapRequestRegistrationBlockScreenView&) override {
        VQUAccountCreationSignInManager::sharedInstance()->doCreateSignInFlowWithoutIntroScreenWithCreateAccount(true, {});
    }
    void mapRequestRegistrationBlockScreenUserChoseSignIn(VQUMapRequestRegistrationBlockScreenView&) override {
        VQUAccountCreationSignInManager::sharedInstance()->doCreateSignInFlowWithoutIntroScreenWithCreateAccount(false, {});
    }
};

} // namespace

// The routes, the hook and the catalogue entries below are callbacks: their map screens are made
// when one of them runs, not during install.
void MapScreensInstaller::install() {
    VQULocationCardController::install();
    VQUMapMarkerTableCell::registerRowKind();
    VQDExternalLinkRoutes::setRoute("map_page", [](VQDExternalLinkRequest& request) -> std::optional<std::string> {
        if (!mapScreenPush(mapScreenForWorldLink(mapScreenLinkParameters(request)), true)) return std::nullopt;
        return "opened the world map";
    });
    VQDExternalLinkRoutes::setRoute("mymap_page", [](VQDExternalLinkRequest&) -> std::optional<std::string> {
        if (!mapScreenPush(mapScreenForUserMap(), true)) return std::nullopt;
        return "opened the user's map";
    });
    VQULocationCardController::setHooks({.makeMapScreen = [](int mapType) -> std::shared_ptr<platform::ViewController> {
                                             // The user type goes through mapScreenForUserMap so
                                             // that the live map id is set too; other types are
                                             // cast and passed on as they are.
                                             if (mapType == VQUMapTypeUser) return mapScreenForUserMap();
                                             return std::make_shared<MapViewController>(static_cast<std::uint64_t>(mapType));
                                         },
                                         .openApplicationSettings = {}});

    VQUScreenCatalogue::sharedInstance().registerScreen(
        "map", [](const VQUScreenCatalogue::Parameters& parameters) -> std::optional<VQUScreenCatalogue::ReadyCheck> {
            auto screen = mapScreenForCatalogue(parameters);
            if (!screen) return std::nullopt;
            const std::string sheet = parameters.count("sheet") ? parameters.at("sheet") : std::string();
            // An unknown sheet is refused before anything is pushed, so the check below has just
            // "kind", "filter" or no sheet to deal with.
            if (!sheet.empty() && sheet != "kind" && sheet != "filter") return std::nullopt;
            // The optional keeps two cases apart: without "search" the place search stays closed,
            // while an empty "search=" opens it and looks nothing up.
            std::optional<std::string> search;
            if (auto text = parameters.find("search"); text != parameters.end()) search = text->second;
            auto pushed = std::make_shared<bool>(false);
            // Starts as true when no search was asked for, so the check has no search step to wait
            // for. The flags are shared pointers because the lambda captures by value: a plain
            // bool would be read-only in its body, and copies of the check would not share it.
            auto searched = std::make_shared<bool>(!search);
            return [screen, pushed, searched, sheet, search] {
                if (!*pushed) {
                    auto navigation = VarnelloController::sharedInstance()->navigationController();
                    // Nothing is pushed while another controller is presented over the navigation;
                    // the flag stays unset, so the next call tries again.
                    if (!navigation || navigation->presentedViewController()) return false;
                    *pushed = mapScreenPush(screen, false);
                    if (!*pushed) return false;
                    // The sheets are handled inside the push branch, so later calls don't open
                    // them again.
                    if (sheet == "kind" && screen->isViewLoaded()) screen->handleMapKindChooserButton();
                    if (sheet == "filter" && screen->isViewLoaded()) screen->handleFilterButton();
                }
                const bool shown = screen->isViewLoaded() && screen->view()->window() != nullptr && screen->markersAnswered();
                // The search waits for the markers to be answered, and the flag makes it run once
                // however often the check is called.
                if (shown && !*searched) {
                    *searched = true;
                    screen->handleSearchButton();
                    if (!search->empty() && screen->searchView()) {
                        screen->searchView()->textField()->setText(*search);
                        screen->runSearchForLocationString(*search);
                    }
                }
                const bool looking = screen->geocoder() && screen->geocoder()->isGeocoding();
                // The banner at the top is part of what the user sees: its ad is in, or none came.
                const bool adComing = screen->adSource() && screen->adSource()->isLoadingType(0);
                // The value of shown was taken before the search step, so markersAnswered is read
                // anew: should the search have started a load, the check holds back until that is
                // answered.
                return shown && *searched && !looking && !adComing && screen->markersAnswered();
            };
        });
    // One cluster's songs on the user's map ("cluster=N", the first by default), with the user
    // map's place and time parameters.
    VQUScreenCatalogue::sharedInstance().registerScreen(
        "map-list", [](const VQUScreenCatalogue::Parameters& parameters) -> std::optional<VQUScreenCatalogue::ReadyCheck> {
            // The copy lets the type be forced: a "type=world" in the request is overwritten, and
            // the other parameters pass through unchanged.
            auto mine = parameters;
            mine["type"] = "mine";
            auto screen = mapScreenForCatalogue(mine);
            const auto index = parameters.count("cluster") ? mapScreenNumber(parameters, "cluster") : 0.0;
            // The cluster must be a whole number from zero up: "2" gives index 2, while "-1",
            // "1.5" and "x" refuse the request.
            if (!screen || !index || *index < 0 || *index != std::floor(*index)) return std::nullopt;
            auto pushed = std::make_shared<bool>(false);
            auto listed = std::make_shared<bool>(false);
            const auto clusterIndex = static_cast<std::size_t>(*index);
            return [screen, pushed, listed, clusterIndex] {
                if (!*pushed) {
                    auto navigation = VarnelloController::sharedInstance()->navigationController();
                    if (!navigation || navigation->presentedViewController()) return false;
                    // A user who taps a cluster has been on the map before: its first visit's
                    // location prompt is behind them (in the registered defaults only, so the
                    // user's own record stays).
                    platform::UserDefaults::standardUserDefaults().registerDefaults(
                        {{MapViewController::kVisitedOnceKey, platform::Value(true)}});
                    *pushed = mapScreenPush(screen, false);
                    // The push ends this call; a later one opens the list, once the markers have
                    // been answered.
                    return false;
                }
                if (!*listed) {
                    if (!screen->isViewLoaded() || !screen->markersAnswered()) return false;
                    const auto& clusters = screen->mapClusteredAnnotationsArray();
                    // The index counts from zero: with 2 clusters, 0 and 1 are found, and
                    // cluster=2 is reported as "the user's map has 2 clusters, and cluster=2 is
                    // not one of them".
                    if (clusterIndex >= clusters.size()) {
                        // The markers are in: the cluster asked for is not there, nor will it come.
                        VQUScreenCatalogue::sharedInstance().cannotBeReady(
                            clusters.empty() ? std::string("the user's map has no cluster: no search in the history has a place")
                                             : "the user's map has " + std::to_string(clusters.size()) +
                                                   (clusters.size() == 1 ? " cluster" : " clusters") +
                                                   ", and cluster=" + std::to_string(clusterIndex) + " is not one of them");
                        return false;
                    }
                    mapScreenPresentCluster(*screen, clusters[clusterIndex]);
                    *listed = true;
                }
                auto navigation = VarnelloController::sharedInstance()->navigationController();
                // The list is looked for on top of the navigation stack; while something else is
                // there the cast gives null and the check answers false.
                auto list = std::dynamic_pointer_cast<VQUMapAnnotationListViewController>(
                    navigation ? navigation->topViewController() : nullptr);
                if (!list || !list->isViewLoaded() || list->view()->window() == nullptr) return false;
                // The cluster's rows are on screen and each row's art is in (or its load has ended):
                // the art is what a row shows behind its text.
                const auto rows = list->groupedFlatTable()->visibleCells();
                // The test for empty rows matters because none_of is true for an empty range. A
                // cell that is not a VQUDarkTableCell counts as having nothing left to load.
                return !rows.empty() && std::none_of(rows.begin(), rows.end(), [](const platform::TableViewCellPtr& cell) {
                    auto row = std::dynamic_pointer_cast<VQUDarkTableCell>(cell);
                    return row && row->outstandingImageRequests() > 0;
                });
            };
        });
    VQUScreenCatalogue::sharedInstance().registerScreen(
        "map-sign-in-prompt", [](const VQUScreenCatalogue::Parameters&) -> std::optional<VQUScreenCatalogue::ReadyCheck> {
            // The page is made once, when the entry is asked for, and the check keeps it alive;
            // further calls of the check don't push it again.
            auto page = std::make_shared<MapSignInPromptPage>();
            auto pushed = std::make_shared<bool>(false);
            return [page, pushed] {
                if (!*pushed) {
                    auto navigation = VarnelloController::sharedInstance()->navigationController();
                    if (!navigation || navigation->presentedViewController()) return false;
                    navigation->pushViewController(page, false);
                    *pushed = true;
                }
                // Being in a window is enough here, as the page has no markers or row art to wait
                // for.
                return page->isViewLoaded() && page->view()->window() != nullptr;
            };
        });
}

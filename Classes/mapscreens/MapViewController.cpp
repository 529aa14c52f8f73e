/*
 * Drives a map screen that shows either the world map or the user's own map, or a single pinned
 * place when no live map id is set. viewDidLoad builds the bar items, the map and the search
 * cover, and from then on the map's delegate calls arrive here: clusters and the locate-me state
 * are handled by the screen itself, the rest goes on to the live markers object, which also does
 * the loading. A choice in the kind chooser runs through selectMapKindChooserIndex, which clears
 * the pins, switches the type and starts a new load unless an account or syncing overlay has to
 * come first. The last chosen type is held for the whole process, so the next screen can open on
 * it. Callbacks hold the screen weakly, and the destructor detaches delegates and observers on the
 * sequence the screen belongs to.
 */
#include "Classes/mapscreens/MapViewController.h"

#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoMapMarker.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/analytics/VQDLogHelper.h"
#include "Classes/app/PRVLocationManager.h"
#include "Classes/map/SimpleMapAnnotation.h"
#include "Classes/map/VQDClusteredMapAnnotation.h"
#include "Classes/map/VQDMapAnnotationAppearanceCoordinator.h"
#include "Classes/map/VQDMapFilter.h"
#include "Classes/map/VQDMapFilters.h"
#include "Classes/map/VQDMapPlaces.h"
#include "Classes/mapscreens/MapViewControllerNavigationBarItemsView.h"
#include "Classes/mapscreens/VQUMapKindChooserButton.h"
#include "Classes/mapscreens/VQUMapLiveMarkers.h"
#include "Classes/sync/VQDSyncCenter.h"
#include "Classes/ui/UIImage+VQImageEffects.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQUKeyboardStateMonitor.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUOverlayTutorialMessageViewWithArrow.h"
#include "Classes/ui/VQUTextUnits.h"
#include "Classes/ui/VQUWindowOverlayController.h"
#include "library/VQFoundation/UIDevice+VQF.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Toolbar.h"

#include <atomic>

namespace {

// A function-local static is built on the first call, with thread-safe initialization, so it does
// not depend on the start-up order of other statics. One value is shared by all map screens in the
// process.
std::atomic<std::uint64_t>& mapScreenLastMapType() {
    static std::atomic<std::uint64_t> type{VQUMapTypeWorld};
    return type;
}

// Held in memory only, so the flag starts as false again in each run of the application.
std::atomic<bool>& mapScreenReminderOffered() {
    static std::atomic<bool> offered{false};
    return offered;
}

} // namespace

std::uint64_t MapViewController::lastMapType() { return mapScreenLastMapType().load(); }

// Both values outlive every screen, so without this reset the map choice of one test would decide
// how the screen of the next one opens.
void MapViewController::resetForTesting() {
    mapScreenLastMapType() = VQUMapTypeWorld;
    mapScreenReminderOffered() = false;
}

bool MapViewController::locationReminderOffered() { return mapScreenReminderOffered().load(); }

void MapViewController::setLocationReminderOffered() { mapScreenReminderOffered() = true; }

// Serves both the bar button and the rows of the chooser sheet, which keeps their wording the
// same. A type that is neither world nor user gives an empty title.
std::string MapViewController::mapKindChooserButtonTitleForMapType(std::uint64_t type) {
    switch (type) {
    case VQUMapTypeWorld: return VQULocalizedString::mapsMapKindTitleWorldMap();
    case VQUMapTypeUser: return VQULocalizedString::mapsMapKindTitleUserMap();
    default: return {};
    }
}

// Opens on the type left by the screen before: once switchToUserMap has stored the user type, the
// next screen made this way starts on the user's map. In a fresh process it is the world map.
MapViewController::MapViewController() : MapViewController(lastMapType()) {}

// Nothing here may call self(), as no shared pointer owns the object during construction. Whatever
// needs self(), such as delegates and observers, waits for viewDidLoad.
MapViewController::MapViewController(std::uint64_t initialMapType) {
    initializeMapController(initialMapType, VQUMapTimeFilterAllTime);
}

// Goes through the normal constructor and then overwrites what was saved. The constructor also
// records the type, so restoring a screen changes the process-wide last map type.
std::shared_ptr<MapViewController> MapViewController::initWithCoder(platform::KeyedUnarchiver& coder) {
    // The cast to 32 bits unsigned comes before the widening, so the sign is not spread: a stored
    // -1 is read as 4294967295, not as the largest 64-bit number. A missing key gives 0.
    const std::uint64_t type =
        coder.containsValueForKey("selectedMapType") ? static_cast<std::uint32_t>(coder.decodeInt32("selectedMapType")) : 0;
    const std::uint64_t time = coder.containsValueForKey("selectedTimeFilter")
                                   ? static_cast<std::uint32_t>(coder.decodeInt32("selectedTimeFilter"))
                                   : std::uint64_t{VQUMapTimeFilterAllTime};
    auto screen = std::make_shared<MapViewController>(type);
    // Has to follow construction, since the constructor sets the all-time filter.
    screen->selectedTimeFilter_ = time;
    // Always the decoded value, also none on a user's map.
    screen->liveMapId_ = coder.decodeString("liveMapId");
    // Expects latitude and then longitude, the order encodeWithCoder writes. A missing value or an
    // array of another size leaves location_ as the constructor left it.
    const platform::Value location = coder.decodeValue("location");
    if (location.isArray() && location.array().size() == 2)
        screen->location_ = platform::LocationCoordinate2D{location.array()[0].doubleValue(), location.array()[1].doubleValue()};
    screen->exact_ = coder.decodeBool("exact");
    return screen;
}

// Keys, types and the order inside the location array must stay in step with initWithCoder. The
// location key is written only when there is a location. The visible filters and the map's region
// are not saved.
void MapViewController::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeString(liveMapId_, "liveMapId");
    if (location_)
        coder.encodeValue(
            platform::Value(platform::Array{platform::Value(location_->latitude), platform::Value(location_->longitude)}),
            "location");
    coder.encodeBool(exact_, "exact");
    // Stored in 32 bits. The unsigned read in initWithCoder brings back the same number as long as
    // it fits in 32 bits.
    coder.encodeInt32(static_cast<std::int32_t>(selectedMapType_), "selectedMapType");
    coder.encodeInt32(static_cast<std::int32_t>(selectedTimeFilter_), "selectedTimeFilter");
}

// Sets plain state before any view exists. The chooser index is derived from the type, so the
// marked row and the shown map agree from the start.
void MapViewController::initializeMapController(std::uint64_t type, std::uint64_t timeFilter) {
    setTitle(VQULocalizedString::mapPageTitleStringKey());
    setPageName(std::string("map"));
    defaultSpan_ = kDefaultSpanMetres;
    visibleFilters_ = {VQDMapFilter::allFilter()->name()};
    selectedMapKindChooserIndex_ = mapKindChooserIndexForMapType(type);
    selectedMapType_ = type;
    selectedTimeFilter_ = timeFilter;
    // Only the user's map gets its id here; for other types the member keeps its initial value. A
    // restored screen replaces it with the decoded id, and setInitialRegion uses its absence to
    // recognise the single-place mode.
    if (type == VQUMapTypeUser) liveMapId_ = kUserMapId;
    mapScreenLastMapType() = type;
}

MapViewController::~MapViewController() {
    // The map and field delegates go before the screen does: on the main thread, where the
    // screen lives, without waiting on anything.
    sequence_.checkCalledOnValidSequence();
    // Walks the map, the live markers and the cluster arrays, so it must run in the destructor
    // body, while those members still exist.
    destroyAllAnnotationDelegates();
    if (map_) map_->setDelegate({});
    if (placesTableView_) {
        placesTableView_->setDelegate({});
        placesTableView_->setDataSource({});
    }
    // The scheduled block holds the screen weakly and would return without doing anything;
    // cancelling just drops the pending work.
    if (kindSheetClose_) kindSheetClose_->cancel();
    if (geocoder_) geocoder_->cancelGeocode();
    if (searchView_) searchView_->textField()->setDelegate({});
    // The filter and place observers last from viewDidLoad to this point. The sync observer
    // normally goes in viewWillDisappear, and is removed here for a screen destroyed without that
    // call.
    platform::NotificationCenter::defaultCenter().removeObserver(filtersObserver_);
    platform::NotificationCenter::defaultCenter().removeObserver(placesObserver_);
    platform::NotificationCenter::defaultCenter().removeObserver(syncObserver_);
}

// Needs a living shared pointer to the screen. In the constructor and the destructor there is
// none, and shared_from_this throws.
std::shared_ptr<MapViewController> MapViewController::self() {
    return std::static_pointer_cast<MapViewController>(shared_from_this());
}

// Returns a copy, so a caller can keep or sort the names without changing the screen's filter
// choice.
std::vector<std::string> MapViewController::visibleFilterNames() const {
    return {visibleFilters_.begin(), visibleFilters_.end()};
}

// The order of the steps matters: the live markers and the map delegate must exist before the
// first region is set, and the search cover before the screen is prepared for its map type.
void MapViewController::viewDidLoad() {
    VQViewController::viewDidLoad();
    ::setLogGAEventPageIdentity(*this, std::string("mapWorld"));
    // The map sits below the bar; the strip above it takes the application's own background.
    view()->setBackgroundColor(VQUIAppearanceFactory::defaultVCBackgroundColor());
    view()->setTintColor(VQUIAppearanceFactory::cardSystemColorNavigationButtonTint());
    buildNavigationItems();

    // The base class may supply a content view; the screen's own view stands in when it does not.
    // The locate-me and search builders make the same choice, so that all of them share one parent
    // and one coordinate system.
    const platform::ViewPtr content = contentView() ? contentView() : view();
    map_ = std::make_shared<platform::MapView>(platform::Rect{{0, 0}, content->bounds().size});
    map_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    content->addSubview(map_);
    // Created before the map gets its delegate, so that a region change or a request for an
    // annotation view finds an object to be passed on to.
    liveMarkers_ = std::make_shared<VQUMapLiveMarkers>(map_, std::static_pointer_cast<VQUMapLiveMarkersHost>(self()));
    liveMarkers_->setDefaultSpan(defaultSpan_);
    map_->setDelegate(std::static_pointer_cast<platform::MapViewDelegate>(self()));
    // May move the map or start a load at once, which is why the delegate and the live markers are
    // set first.
    setInitialRegion();
    buildLocateMeControl();
    buildSearchContentView();
    // Puts the map under everything in the content view, including subviews that were there before
    // it was added. Otherwise it could hide them.
    content->sendSubviewToBack(map_);
    // Does nothing without the search cover, so it has to come after buildSearchContentView.
    prepareViewControllerForMapType(selectedMapType_);
    // The server's filter list is posted on the main thread.
    std::weak_ptr<MapViewController> weak = self();
    // The block holds the screen weakly. A strong reference would keep the screen alive through
    // the notification centre, and the destructor that removes the observer would never run.
    filtersObserver_ = platform::NotificationCenter::defaultCenter().addObserver(kVQDMapFiltersChangedNotification, nullptr,
                                                                                 [weak](const platform::Notification&) {
                                                                                     if (auto screen = weak.lock())
                                                                                         screen->filtersChanged();
                                                                                 });
    placesObserver_ = platform::NotificationCenter::defaultCenter().addObserver(kVQDMapPlacesChangedNotification, nullptr,
                                                                                [weak](const platform::Notification&) {
                                                                                    if (auto screen = weak.lock())
                                                                                        screen->placesChanged();
                                                                                });
    keyboardMonitor_ = VQUKeyboardStateMonitor::keyboardMonitorWithView(view());
    (void)varnelloAccountController();
}

// Runs before the map is built and reads only state set by the constructor or by decoding, so a
// restored screen gets the right title at once.
void MapViewController::buildNavigationItems() {
    const bool pad = isPad();
    mapKindChooserButton_ = VQUMapKindChooserButton::make(platform::Rect{0, 0, pad ? 300.0 : 180.0, 40});
    auto& text = *mapKindChooserButton_->textButton();
    text.setTitle(mapKindChooserButtonTitleForMapType(selectedMapType_), platform::ControlStateNormal);
    text.titleLabel()->setFont(platform::Font::boldSystemFontOfSize(17));
    text.setTitleColor(VQUIAppearanceFactory::cardSystemColorNavigationButtonTint(), platform::ControlStateNormal);
    // The same weak pointer serves the chooser, search and filter buttons. The buttons are owned
    // by the screen, so a strong capture would form a cycle.
    std::weak_ptr<MapViewController> weak = self();
    mapKindChooserButton_->actionButton()->addTarget(
        this,
        [weak](platform::Control&) {
            if (auto screen = weak.lock()) screen->handleMapKindChooserButton();
        },
        platform::ControlEventTouchUpInside);
    mapKindChooserButton_->setIndicatorTintColor(VQUIAppearanceFactory::globalTintColor());
    mapKindChooserButton_->setBackgroundColor(platform::Color::clearColor());
    navigationItem().titleView = mapKindChooserButton_;

    rightSideNavButtons_ =
        MapViewControllerNavigationBarItemsView::make(platform::Rect{0, 0, pad ? 98.0 : 74.0, 40}, pad ? 5 : 0);
    auto& search = *rightSideNavButtons_->searchButton();
    search.setImage(platform::Image::imageNamed("ios7_icon-navigationbar-search"), platform::ControlStateNormal);
    search.setAccessibilityLabel(VQULocalizedString::mapsSearchButtonAccessibilityLabelStringKey());
    search.addTarget(
        this,
        [weak](platform::Control&) {
            if (auto screen = weak.lock()) screen->handleSearchButton();
        },
        platform::ControlEventTouchUpInside);
    // Both filter images are kept as members because the icon changes with the filter sheet:
    // sheetViewDidDismiss puts the off image back. The on image is tinted once here.
    filterButtonOffImage_ = platform::Image::imageNamed("ios7_icon-navigationbar-filter-off");
    filterButtonOnImage_ = vq_imageWithTintColor(platform::Image::imageNamed("ios7_icon-navigationbar-filter-on"),
                                                 VQUIAppearanceFactory::globalTintColor());
    auto& filter = *rightSideNavButtons_->filterButton();
    filter.setImage(filterButtonOffImage_, platform::ControlStateNormal);
    filter.setAccessibilityLabel(VQULocalizedString::mapsFilterButtonAccessibilityLabelStringKey());
    filter.addTarget(
        this,
        [weak](platform::Control&) {
            if (auto screen = weak.lock()) screen->handleFilterButton();
        },
        platform::ControlEventTouchUpInside);
    for (auto* button : {&search, &filter}) {
        button->setBackgroundImage(VQUIAppearanceFactory::imageForBlackNavigationBarButtonItemWithControlState(0),
                                   platform::ControlStateNormal);
        button->setBackgroundImage(VQUIAppearanceFactory::imageForBlackNavigationBarButtonItemWithControlState(1),
                                   platform::ControlStateHighlighted);
    }
    navigationItem().rightBarButtonItems = arrayOfBarButtonItemsForRightItemsOfNavigationBar();
}

platform::BarButtonItems MapViewController::arrayOfBarButtonItemsForRightItemsOfNavigationBar() const {
    // On a phone the negative space pulls the buttons 15 points towards the screen edge, against
    // the bar's own margin. On a tablet the space is 0 and they stay in place.
    return {platform::BarButtonItem::fixedSpace(isPad() ? 0 : -15),
            std::make_shared<platform::BarButtonItem>(rightSideNavButtons_)};
}

// Picks the first start that applies: the single place, a valid stored region, the given location,
// the last known position of the device, and finally a load without a place. Only the last branch
// starts a load from here.
void MapViewController::setInitialRegion() {
    // Without a live map id this method is done after the optional pin, and nothing is loaded.
    if (!liveMapId_) {
        // One place to show: a close span, one pin, no loads on movements.
        if (location_) {
            map_->setRegion({*location_, {kSinglePlaceSpanDegrees, kSinglePlaceSpanDegrees}}, false);
            map_->addAnnotation(std::make_shared<SimpleMapAnnotation>(*location_));
        }
        return;
    }
    // A valid stored region wins over the location because it holds the zoom as well; the branches
    // below fall back to the default span.
    if (validRegion()) {
        map_->setRegion(region_, false);
    } else if (location_) {
        map_->setRegion(platform::coordinateRegionMakeWithDistance(*location_, defaultSpan_, defaultSpan_), false);
    } else if (auto last = PRVLocationManager::sharedPRVLocationManager()->lastKnownLocation()) {
        map_->setRegion(platform::coordinateRegionMakeWithDistance({last->latitude, last->longitude}, defaultSpan_, defaultSpan_),
                        false);
    } else {
        // The default region reports no movement: the first load asks without a place and
        // zooms to its answer.
        startApiHit();
    }
}

void MapViewController::buildLocateMeControl() {
    const platform::ViewPtr content = contentView() ? contentView() : view();
    const platform::Rect mapFrame = map_->frame();
    // The square is 44 points wide and sits 10 points from the right and bottom edges. With
    // content 320 wide and a map from 0 to 500 high, it starts at 320 - 54 = 266 and 500 - 54 =
    // 446, and ends at 310 and 490.
    const platform::Rect frame{content->bounds().size.width - 54, mapFrame.y() + mapFrame.height() - 54, 44, 44};
    // Flexible left and top margins keep the distance to the right and bottom edges when the view
    // is resized or turned.
    const unsigned pinned = platform::AutoresizingFlexibleLeftMargin | platform::AutoresizingFlexibleTopMargin;
    // The toolbar serves only as a backdrop in the bar's style. The button is a sibling with the
    // same frame and mask, added afterwards so that it lies on top and gets the touches.
    locateMeBackground_ = std::make_shared<platform::Toolbar>(frame);
    locateMeBackground_->setAutoresizingMask(pinned);
    // Clipping goes with the corner radius set below; without it the bar's background would still
    // be drawn with square corners.
    locateMeBackground_->setClipsToBounds(true);
    locateMeBackground_->setBarStyle(static_cast<platform::BarStyle>(VQUIAppearanceFactory::navigationBarStyle()));
    locateMeBackground_->setBarTintColor(VQUIAppearanceFactory::navigationBarTintColor());
    locateMeBackground_->setCornerRadius(10);
    content->addSubview(locateMeBackground_);
    locateMeButton_ = std::make_shared<platform::Button>(frame, platform::ButtonType::System);
    locateMeButton_->setAutoresizingMask(pinned);
    locateMeButton_->setImage(platform::Image::imageNamed("ios7_mapnav_off"), platform::ControlStateNormal);
    locateMeButton_->setAccessibilityLabel(VQULocalizedString::mapsLocateMeButtonAccessibilityLabelStringKey());
    // The tag holds the locate-me state. The region callbacks read it to tell a move made to reach
    // the user from a later one.
    locateMeButton_->setTag(kLocateMeOff);
    std::weak_ptr<MapViewController> weak = self();
    locateMeButton_->addTarget(
        this,
        [weak](platform::Control&) {
            if (auto screen = weak.lock()) screen->handleLocateMeButton();
        },
        platform::ControlEventTouchUpInside);
    content->addSubview(locateMeButton_);
}

// Builds the cover hidden and above the map and the locate-me button. The clear button fills it
// and goes in first, so views added to the cover later lie above it and keep their own touches.
void MapViewController::buildSearchContentView() {
    const platform::ViewPtr content = contentView() ? contentView() : view();
    const unsigned stretch = platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight;
    searchContentView_ = std::make_shared<platform::View>(content->bounds());
    searchContentView_->setHidden(true);
    searchContentView_->setBackgroundColor(platform::Color::whiteColor());
    searchContentView_->setAutoresizingMask(stretch);
    auto cancel = std::make_shared<platform::Button>(searchContentView_->bounds(), platform::ButtonType::Custom);
    cancel->setAutoresizingMask(stretch);
    cancel->setBackgroundColor(platform::Color::clearColor());
    // A tap on the cover outside the list closes the search.
    std::weak_ptr<MapViewController> weak = self();
    cancel->addTarget(
        this,
        [weak](platform::Control&) {
            if (auto screen = weak.lock()) screen->handleSearchCancelButton();
        },
        platform::ControlEventTouchUpInside);
    searchContentView_->addSubview(cancel);
    content->addSubview(searchContentView_);
}

void MapViewController::prepareViewControllerForMapType(std::uint64_t type) {
    // Without the cover there is nothing to prepare. viewDidLoad calls this again for the selected
    // type once the cover exists.
    if (!searchContentView_) return;
    // On the user's map the list is hidden and the cover is a dark tint with an alpha of 0.1, so
    // the map stays visible behind a search. The world map shows the list of places on opaque
    // white.
    if (type == VQUMapTypeUser) {
        placesTableView()->setHidden(true);
        searchContentView_->setBackgroundColor(platform::Color::colorWithWhite(0.1, 0.1));
    } else if (type == VQUMapTypeWorld) {
        placesTableView()->setHidden(false);
        searchContentView_->setBackgroundColor(platform::Color::whiteColor());
    }
}

void MapViewController::setSearchAndFilterButtonsEnabled(bool enabled) {
    if (!rightSideNavButtons_) return;
    rightSideNavButtons_->searchButton()->setEnabled(enabled);
    rightSideNavButtons_->filterButton()->setEnabled(enabled);
}

void MapViewController::startApiHit() {
    if (liveMarkers_) liveMarkers_->startApiHit();
}

// Tells whether there is still a marker load to wait for. A single place loads nothing and so
// counts as answered.
bool MapViewController::markersAnswered() const {
    if (!liveMapId_) return true;
    if (selectedMapType_ == VQUMapTypeUser) return userMapAnswered_;
    // A failed load counts as an answer, so a caller waiting for markers is not held up by an
    // error. Before the live markers exist the result is false.
    return liveMarkers_ && (liveMarkers_->mapItemList() || liveMarkers_->lastAnswerFailed());
}

// Picks out markers and clusters by type. Other annotations, such as the platform's own one for
// the user's position, are left out and so survive removeAllAnnotations.
std::vector<std::shared_ptr<platform::MapAnnotation>> MapViewController::ourAnnotations() const {
    std::vector<std::shared_ptr<platform::MapAnnotation>> ours;
    if (!map_) return ours;
    for (const auto& annotation : map_->annotations())
        if (std::dynamic_pointer_cast<PeravoMapMarker>(annotation) ||
            std::dynamic_pointer_cast<VQDClusteredMapAnnotation>(annotation))
            ours.push_back(annotation);
    return ours;
}

void MapViewController::removeAllAnnotations() {
    // Works on a copy of the list, so the removal below cannot disturb the loop. Marker delegates
    // are cleared first, because another owner may keep a marker alive after it has left the map.
    const auto ours = ourAnnotations();
    for (const auto& annotation : ours)
        if (auto marker = std::dynamic_pointer_cast<PeravoMapMarker>(annotation)) marker->setDelegate({});
    if (map_) map_->removeAnnotations(ours);
}

namespace {

// Recurses because a cluster can hold further clusters. For a cluster of two markers and an inner
// cluster of three, it clears five markers and the coordinator of each cluster that has one.
void mapScreenDestroyDelegatesOf(const std::shared_ptr<platform::MapAnnotation>& annotation) {
    if (auto marker = std::dynamic_pointer_cast<PeravoMapMarker>(annotation)) {
        marker->setDelegate({});
    } else if (auto cluster = std::dynamic_pointer_cast<VQDClusteredMapAnnotation>(annotation)) {
        // The cast is not checked at run time: whatever is stored under this key must be an
        // appearance coordinator. A cluster without one is passed over, but its inner annotations
        // are still visited.
        if (auto coordinator =
                std::static_pointer_cast<VQDMapAnnotationAppearanceCoordinator>(cluster->userInfoObject("coordinator")))
            coordinator->setDelegate({});
        for (const auto& inner : cluster->mapAnnotations()) mapScreenDestroyDelegatesOf(inner);
    }
}

} // namespace

// The same marker can be on the map, in the loaded list and inside a cluster. All three places are
// walked, since a marker hidden in a cluster is not itself on the map; clearing a delegate twice
// does no harm.
void MapViewController::destroyAllAnnotationDelegates() {
    if (map_)
        for (const auto& annotation : map_->annotations()) mapScreenDestroyDelegatesOf(annotation);
    if (liveMarkers_ && liveMarkers_->mapItemList())
        for (const auto& item : liveMarkers_->mapItemList()->array())
            if (auto marker = std::dynamic_pointer_cast<PeravoMapMarker>(item)) marker->setDelegate({});
    for (const auto* clusters : {&oldMapClusteredAnnotationArray_, &mapClusteredAnnotationsArray_})
        for (const auto& cluster : *clusters) mapScreenDestroyDelegatesOf(cluster);
}

// Goes from row to type to title, so the row reads the same as the button does after it is chosen.
std::string MapViewController::mapKindChooserTitleForIndex(VQUMapKindChooserListView&, std::size_t index) {
    return mapKindChooserButtonTitleForMapType(mapTypeForMapKindChooserIndex(index));
}

void MapViewController::handleMapKindChooserButton() {
    // Closes a sheet that is still up before a new one replaces it. This comes before the button
    // is selected, since the dismissal callback takes the selection away.
    if (mapKindChooserSheet_) mapKindChooserSheet_->dismissSheetAnimated(false);
    mapKindChooserButton_->setSelected(true);
    const double width = isPad() ? 320 : view()->bounds().size.width;
    auto list = VQUMapKindChooserListView::make({0, 0, width, VQUMapKindChooserListView::requiredHeight()});
    list->setBackgroundColor(platform::Color::colorWithWhite(0.1, 1));
    list->setDelegate(std::static_pointer_cast<VQUMapKindChooserListViewDelegate>(self()));
    list->setSelectedIndex(selectedMapKindChooserIndex_);
    mapKindChooserSheet_ = VQUSheet::initWithContentView(list);
    mapKindChooserSheet_->setDelegate(std::static_pointer_cast<VQUSheetDelegate>(self()));
    // Under the title on a tablet; across the screen under its title bar on a phone.
    const platform::ViewPtr anchor = view();
    // On a phone the sheet starts at the left edge, just below the top layout guide. On a tablet
    // the origin is the button's own, converted from its parent's coordinates to the view's;
    // without a parent the phone position is kept.
    platform::Rect from{{0, topLayoutGuideLength()}, mapKindChooserButton_->frame().size};
    if (auto bar = mapKindChooserButton_->superview(); isPad() && bar)
        from.origin = bar->convertPointToView(mapKindChooserButton_->frame().origin, anchor.get());
    mapKindChooserSheet_->presentSheetFromRect(from, anchor, 1, 0, true);
}

// The filter and chooser sheets share this delegate and are told apart by address. A late call
// from a chooser sheet that has been replaced matches neither member and leaves the new sheet and
// the button alone.
void MapViewController::sheetViewDidDismiss(VQUSheet& sheet) {
    if (mapConfigurationSheet_.get() == &sheet && rightSideNavButtons_)
        rightSideNavButtons_->filterButton()->setImage(filterButtonOffImage_, platform::ControlStateNormal);
    if (mapKindChooserSheet_.get() != &sheet) return;
    mapKindChooserSheet_.reset();
    mapKindChooserButton_->setSelected(false);
}

void MapViewController::mapKindChooserDidSelectItemAtIndex(VQUMapKindChooserListView&, std::size_t index) {
    selectMapKindChooserIndex(index);
}

void MapViewController::selectMapKindChooserIndex(std::uint64_t index) {
    sequence_.checkCalledOnValidSequence();
    // Only the index changes at this point. selectedMapType_ must keep its old value until the
    // comparison at the end, which decides whether a switch is needed.
    selectedMapKindChooserIndex_ = index;
    if (mapKindChooserButton_) {
        // The title is derived from the new index, because selectedMapType_ still names the map
        // being left.
        mapKindChooserButton_->textButton()->setTitle(mapKindChooserButtonTitleForMapType(mapTypeForMapKindChooserIndex(index)),
                                                      platform::ControlStateNormal);
        navigationItem().titleView = mapKindChooserButton_;
    }
    if (mapKindChooserSheet_ && mapKindChooserSheet_->isShowing()) {
        // A second choice within the delay cancels the first timer and starts a new one, so only
        // one closing is pending at a time.
        if (kindSheetClose_) kindSheetClose_->cancel();
        std::weak_ptr<MapViewController> weak = self();
        kindSheetClose_ = platform::RunLoop::main().schedule(kKindSheetCloseDelay, [weak] {
            auto screen = weak.lock();
            if (!screen || !screen->mapKindChooserSheet_) return;
            // This local copy keeps the sheet alive: sheetViewDidDismiss resets the member, which
            // may be the last other owner, while the sheet is still in use here.
            auto sheet = screen->mapKindChooserSheet_;
            sheet->dismissSheetAnimated(true);
            // Called directly so that the cleanup does not depend on the delegate call. If that
            // call comes as well, the second pass finds the member empty and returns.
            screen->sheetViewDidDismiss(*sheet);
        });
    }
    // Choosing the map that is already shown closes the sheet but neither clears the pins nor
    // loads again. The rows are fixed as 0 for world and 1 for user, and must agree with
    // mapTypeForMapKindChooserIndex.
    if (index == 1 && selectedMapType_ != VQUMapTypeUser)
        switchToUserMap();
    else if (index == 0 && selectedMapType_ != VQUMapTypeWorld)
        switchToWorldMap();
}

void MapViewController::switchToUserMap() {
    // Logged before the type changes, because logAction takes the page from selectedMapType_: the
    // event names the map being left as its page and the user's map as its destination.
    logAction("navMapMyMusic", std::nullopt, std::nullopt, std::string("mapMyMusic"));
    removeAllAnnotations();
    selectedMapType_ = VQUMapTypeUser;
    mapScreenLastMapType() = VQUMapTypeUser;
    prepareViewControllerForMapType(VQUMapTypeUser);
    // The account check comes before the syncing check, and either one stops the load and turns
    // off search and filter. Only the last branch loads markers and offers the location reminder.
    if (shouldShowRegistrationBlockScreenView()) {
        LOG_GAEvent_UiEvent::logPageName("mapMyMusic", "mapShowAccountWarning", "display", "none");
        setSearchAndFilterButtonsEnabled(false);
        showRegistrationBlockScreenView();
    } else if (shouldShowSyncingAnimationOverlay()) {
        setSearchAndFilterButtonsEnabled(false);
        showSyncingAnimationOverlay();
    } else {
        setSearchAndFilterButtonsEnabled(true);
        startApiHit();
        offerLocationReminderIfNecessary();
    }
    VQDLogHelper::sharedVQDLogHelper()->enterPage(std::string("mapMyMusic"));
}

void MapViewController::switchToWorldMap() {
    logAction("navWorldMap", std::nullopt, std::nullopt, std::string("mapWorld"));
    // Undoes what switchToUserMap may have put up: disabled buttons, the account screen or the
    // syncing overlay. The world map has no such checks, so its load starts every time.
    setSearchAndFilterButtonsEnabled(true);
    hideRegistrationBlockScreenView();
    hideSyncingAnimationOverlay();
    removeAllAnnotations();
    selectedMapType_ = VQUMapTypeWorld;
    mapScreenLastMapType() = VQUMapTypeWorld;
    prepareViewControllerForMapType(VQUMapTypeWorld);
    startApiHit();
    VQDLogHelper::sharedVQDLogHelper()->enterPage(std::string("mapWorld"));
}

// Gives the tip of the tutorial arrow in the window view's coordinates, 10 points below the middle
// of the button. A button at 70, 2 with a size of 180 by 40 gives 160, 32 in its parent, which is
// then converted by way of the window.
platform::Point MapViewController::tutorialArrowPoint() const {
    auto window = VQUIAssistant::assistant()->appWideWindowViewController();
    auto windowView = window ? window->windowView() : nullptr;
    const platform::Rect f = mapKindChooserButton_->frame();
    platform::Point point{f.midX(), f.midY() + 10};
    auto superview = mapKindChooserButton_->superview();
    if (superview) point = superview->convertPointToView(point, nullptr);
    return windowView ? windowView->convertPointFromView(point, nullptr) : point;
}

void MapViewController::showTutorialOverlayForMapKindChooserIfNecessary() {
    // The bubble is meant for someone who is still on the world map; on the user's map the chooser
    // has already been found.
    if (selectedMapType_ == VQUMapTypeUser || !mapKindChooserButton_) return;
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    const std::int64_t count = defaults.integerForKey(kTutorialCountKey);
    // The first pass reads 0 and stores 1, and each later pass returns here. The count is kept in
    // the user defaults, so this also holds after a restart.
    if (count > 0) return;
    // Counted before it shows: a bubble that fails to show is not tried again.
    defaults.setInteger(count + 1, kTutorialCountKey);
    (void)defaults.synchronize();
    auto window = VQUIAssistant::assistant()->appWideWindowViewController();
    auto windowView = window ? window->windowView() : nullptr;
    if (!window || !windowView) return;
    auto message = VQUOverlayTutorialMessageViewWithArrow::create(windowView->bounds());
    message->setArrowDirection(0);
    message->setArrowLength(20);
    message->setArrowPointsTo(tutorialArrowPoint());
    message->setArrowMessageBoxAlignment(VQUOverlayTutorialMessageViewWithArrow::AlignCentre);
    message->messageText()->setTextColor(VQUIAppearanceFactory::tutorialTextColor());
    message->messageText()->setBackgroundColor(VQUIAppearanceFactory::tutorialTextBackgroundColor());
    message->messageText()->setFont(VQUIAppearanceFactory::homePageTutorialTextFont());
    message->messageText()->setTextAlignment(platform::TextAlignment::Left);
    message->messageText()->setText(vqu_upper(VQULocalizedString::overlayTutorialMapPageMapKindChooserButtonTipTextStringKey()));
    message->messageText()->setEdgeInsets({4, 8, 4, -8});
    LOG_GAEvent_UiEvent::logPageName("mapWorld", "mapTutorial", "display", "none");
    // The bubble's view spans the window: a touch anywhere reaches the map below and closes it
    // (the window controller reads the rules from the overlay's controller).
    auto item = VQUOverlayItem::itemWithView(message);
    item->setPassthroughTouches(true);
    // Both objects are kept as members: the overlay calls back to the screen when it is laid out
    // again, and hideTutorialOverlayMapKindChooser needs the controller to dismiss it.
    mapKindChooserTutorialOverlay_ = std::make_shared<VQUWindowViewControllerOverlay>(
        std::vector<std::shared_ptr<VQUOverlayItem>>{item},
        std::static_pointer_cast<VQUWindowViewControllerOverlayDelegate>(self()), 2);
    tutorialOverlayController_ = std::make_shared<VQUWindowOverlayController>(mapKindChooserTutorialOverlay_);
    window->presentOverlay(tutorialOverlayController_, false, std::string(kTutorialCountKey), nullptr);
}

// The arrow's target was computed from the button's position when the bubble was made. It is
// worked out again here, so that the arrow follows the button when the layout changes.
void MapViewController::overlayWillRepositionOverlayItem(VQUWindowViewControllerOverlay& overlay, VQUOverlayItem&,
                                                         platform::Rect&, platform::ViewPtr&) {
    if (overlay.overlayItems().empty() || !mapKindChooserButton_) return;
    if (auto message =
            std::dynamic_pointer_cast<VQUOverlayTutorialMessageViewWithArrow>(overlay.overlayItems().front()->overlayItemView()))
        message->setArrowPointsTo(tutorialArrowPoint());
}

void MapViewController::hideTutorialOverlayMapKindChooser() {
    // The block below holds this copy to check that the bubble it dismissed is still the current
    // one. If another has been shown before the block runs, the members belong to that one and are
    // left alone.
    auto shown = tutorialOverlayController_;
    auto window = VQUIAssistant::assistant()->appWideWindowViewController();
    if (!shown || !window) return;
    std::weak_ptr<MapViewController> weak = self();
    window->dismissOverlay(shown, false, [weak, shown] {
        auto screen = weak.lock();
        if (!screen || screen->tutorialOverlayController_ != shown) return;
        screen->tutorialOverlayController_.reset();
        screen->mapKindChooserTutorialOverlay_.reset();
    });
}

void MapViewController::logAction(const std::string& action, const std::optional<std::string>& detail,
                                  const std::optional<std::string>& trackId, const std::optional<std::string>& destination) {
    // Stays a null value when the type is neither user nor world.
    platform::Value page;
    if (selectedMapType_ == VQUMapTypeUser)
        page = "mapMyMusic";
    else if (selectedMapType_ == VQUMapTypeWorld)
        page = "mapWorld";
    platform::Dictionary extra;
    // The meaning of the detail depends on the map: "x" is sent as mapTimeFilter on the user's map
    // and as musicGenre on the world map. Callers must therefore log before they change the type.
    if (detail) extra[selectedMapType_ == VQUMapTypeUser ? "mapTimeFilter" : "musicGenre"] = platform::Value(*detail);
    const auto value = [](const std::optional<std::string>& text) { return text ? platform::Value(*text) : platform::Value(); };
    // The extra dictionary is passed as a pointer to a local, valid only during this call, and as
    // null when there is no detail. Missing texts go out as null values, not as empty strings.
    LOG_GAEvent_UiEvent::logPageName(page, action, "tap", trackId ? "track" : "none", value(trackId), {}, {}, {}, {}, {}, {},
                                     value(destination), {}, {}, {}, detail ? &extra : nullptr);
}

void MapViewController::logAction(const std::string& action, const std::optional<std::string>& trackId) {
    logAction(action, std::nullopt, trackId, std::nullopt);
}

// Works as a pair with regionDidChangeAnimated. While the state is locating, this method leaves it
// alone, and the end of that move turns it into following; the start of the next move then turns
// it off.
void MapViewController::regionWillChangeAnimated(platform::MapView& map, bool animated) {
    // Moving the map ends following the user.
    if (locateMeButton_ && locateMeButton_->tag() == kLocateMeFollowing) setLocateMeState(kLocateMeOff);
    if (liveMarkers_) liveMarkers_->regionWillChangeAnimated(map, animated);
}

void MapViewController::regionDidChangeAnimated(platform::MapView& map, bool animated) {
    if (locateMeButton_ && locateMeButton_->tag() == kLocateMeLocating) setLocateMeState(kLocateMeFollowing);
    if (liveMarkers_) liveMarkers_->regionDidChangeAnimated(map, animated);
}

std::shared_ptr<platform::MapAnnotationView>
MapViewController::viewForAnnotation(platform::MapView& map, const std::shared_ptr<platform::MapAnnotation>& annotation) {
    // Clusters are drawn by the screen itself and must be caught first; all other annotations go
    // to the live markers. A null result leaves the choice of view to the map.
    if (auto cluster = std::dynamic_pointer_cast<VQDClusteredMapAnnotation>(annotation)) return clusterView(cluster);
    return liveMarkers_ ? liveMarkers_->viewForAnnotation(map, annotation) : nullptr;
}

void MapViewController::didSelectAnnotationView(platform::MapView& map,
                                                const std::shared_ptr<platform::MapAnnotationView>& view) {
    // A true result means the tap was on a cluster and has been dealt with, so the live markers
    // must not handle it a second time.
    if (didSelectCluster(view)) return;
    if (liveMarkers_) liveMarkers_->didSelectAnnotationView(map, view);
}

void MapViewController::annotationViewCalloutAccessoryControlTapped(platform::MapView& map,
                                                                    const std::shared_ptr<platform::MapAnnotationView>& view,
                                                                    const platform::ViewPtr& control) {
    if (liveMarkers_) liveMarkers_->annotationViewCalloutAccessoryControlTapped(map, view, control);
}

void MapViewController::setUp() { (void)VQViewController::setUp(); }

void MapViewController::setDown() {
    // The base class decides whether there is anything to take down; on false, the delegates, the
    // markers and the geocoder are all left as they are.
    if (!VQViewController::setDown()) return;
    // Comes before the live markers are set down, because it walks the item list they hold.
    destroyAllAnnotationDelegates();
    if (liveMarkers_) liveMarkers_->setDown();
    if (geocoder_) geocoder_->cancelGeocode();
    geocoder_.reset();
}

void MapViewController::viewWillAppear(bool animated) {
    VQViewController::viewWillAppear(animated);
    // The sync centre posts on the main thread.
    std::weak_ptr<MapViewController> weak = self();
    auto& center = platform::NotificationCenter::defaultCenter();
    // The screen can appear again without having disappeared, for example after a cancelled back
    // swipe. Removing the old observer first keeps one notification from being handled twice.
    center.removeObserver(syncObserver_);
    syncObserver_ = center.addObserver(kVQDSyncCenterStateChangedNotification, nullptr, [weak](const platform::Notification&) {
        if (auto screen = weak.lock()) screen->syncStateChanged();
    });
}

void MapViewController::viewDidAppear(bool animated) {
    VQViewController::viewDidAppear(animated);
    // One thing at a time: the first visit's location prompt comes first, the bubble on a later visit.
    if (!locationPermissionPromptDue()) showTutorialOverlayForMapKindChooserIfNecessary();
    // Back on a tablet: the selected cluster's list pops up again.
    if (isPad() && currentSelectedGroupAnnotation_ && !presentListOfMarkersFromClusterAnnotation(currentSelectedGroupAnnotation_))
        currentSelectedGroupAnnotation_.reset();
    // Checked on each appearance, since the account and the sync may have changed while the screen
    // was hidden and its sync observer was removed.
    reloadOrBlockUserMapIfNecessaryBasedOnRegistrationStatus();
    showOrHideSyncingAnimationOverlayIfNecessaryBasedOnRegistrationAndSyncingStatus();
    requestLocationPermissionOnFirstVisitIfNecessary();
}

// Closes everything that could outlast the visible screen: the sheets, the list popover and the
// tutorial bubble, which lives in the application's window and not in this view.
void MapViewController::viewWillDisappear(bool animated) {
    VQViewController::viewWillDisappear(animated);
    platform::NotificationCenter::defaultCenter().removeObserver(syncObserver_);
    // Emptied so that the next viewWillAppear and the destructor do not hold on to a registration
    // that has ended.
    syncObserver_ = {};
    if (liveMarkers_) liveMarkers_->setDown();
    if (mapKindChooserSheet_) {
        mapKindChooserSheet_->dismissSheetAnimated(false);
        mapKindChooserSheet_.reset();
        // Done by hand because the member is already reset: a dismissal call arriving later no
        // longer matches the sheet and would leave the button selected.
        if (mapKindChooserButton_) mapKindChooserButton_->setSelected(false);
    }
    dismissFilterSheet();
    dismissListPopover();
    hideTutorialOverlayMapKindChooser();
}

void MapViewController::viewDidDisappear(bool animated) {
    VQViewController::viewDidDisappear(animated);
    // Waits until the screen is gone, then stops the map from showing the user's position, so that
    // it does not keep location updates running in the background.
    if (map_) map_->setShowsUserLocation(false);
    acceptLocateMeTaps();
}

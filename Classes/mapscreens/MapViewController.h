#pragma once

#include "Classes/account/VQAccountControllerDelegate.h"
#include "Classes/app/PRVLocationManagerRequest.h"
#include "Classes/app/PeravoNavigationController.h"
#include "Classes/map/VQDMapAnnotationAppearanceCoordinator.h"
#include "Classes/mapscreens/VQUMapConfigurationView.h"
#include "Classes/mapscreens/VQUMapKindChooserListView.h"
#include "Classes/mapscreens/VQUMapLiveMarkersHost.h"
#include "Classes/mapscreens/VQUMapRequestRegistrationBlockScreenView.h"
#include "Classes/ui/VQUSheet.h"
#include "Classes/ui/VQUWindowViewControllerOverlay.h"
#include "Classes/ui/VQViewController.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/system/Geocoder.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/MapView.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

class MapSearchView;
class PeravoItemList;
class VQDAsyncUserLocalMapDataSource;
class VQDClusteredMapAnnotation;
class MapViewControllerNavigationBarItemsView;
class VQUMapKindChooserButton;
class VQUKeyboardStateMonitor;
class VQUPlaceholderView;
class VQVarnelloAccountController;
class VQUMapLiveMarkers;
namespace platform {
class Button;
class Image;
class KeyedArchiver;
class KeyedUnarchiver;
class TableView;
class Timer;
class Toolbar;
} // namespace platform

enum VQUMapType : std::uint64_t { VQUMapTypeWorld = 0, VQUMapTypeUser = 1 };
enum VQUMapTimeFilter : std::uint64_t {
    VQUMapTimeFilterToday = 0,
    VQUMapTimeFilterThisWeek = 1,
    VQUMapTimeFilterThisMonth = 2,
    VQUMapTimeFilterAllTime = 3,
};

// The music map: the world map of the server's live markers or the user's own map, switched
// with the kind chooser in the title; a banner below, search and filter buttons on the right,
// locate-me at the bottom right. Opened by the map links and the location card. Main thread.
class MapViewController : public VQViewController,
                          public VQUMapLiveMarkersHost,
                          public platform::MapViewDelegate,
                          public VQUMapKindChooserListViewDelegate,
                          public VQUMapConfigurationViewDelegate,
                          public VQUMapConfigurationGenreFiltersViewDelegate,
                          public VQUSheetDelegate,
                          public VQUWindowViewControllerOverlayDelegate,
                          public PeravoNavigationSetUp,
                          public PRVLocationManagerRequestDelegate,
                          public platform::AlertViewDelegate,
                          public platform::PopoverControllerDelegate,
                          public VQDMapAnnotationAppearanceCoordinatorDelegate,
                          public platform::SearchBarDelegate,
                          public platform::TableViewDataSource,
                          public platform::TableViewDelegate,
                          public VQUMapRequestRegistrationBlockScreenViewDelegate,
                          public VQAccountControllerDelegate {
public:
    static constexpr const char* kUserMapId = "mymap";
    static constexpr const char* kTutorialCountKey = "count_map_mpkndchsr_overlay_tutorial";
    static constexpr double kDefaultSpanMetres = 50000;
    static constexpr double kSinglePlaceSpanDegrees = 0.03;
    static constexpr double kKindSheetCloseDelay = 0.25;
    // Locate-me states, kept in the button's tag.
    static constexpr long kLocateMeOff = 1;
    static constexpr long kLocateMeLocating = 2;
    static constexpr long kLocateMeFollowing = 3;
    // Taps are taken again when no fix came this long after a locate request.
    static constexpr double kLocateMeGiveUp = 20;
    static constexpr double kZoomToUserDelay = 1.0;
    static constexpr long kLocationReminderAlertTag = 1;
    static constexpr const char* kVisitedOnceKey = "maps_page_visited_once";
    static constexpr const char* kPermissionAskedOnceKey = "location_permission_asked_once";
    static constexpr const char* kStopRemindingKey = "mymap_remind_enable_location";
    static constexpr const char* kLocationPermissionLink = "varnello://www.varnello.net/?permissionRequest=location";

    // With the process-wide last map type.
    MapViewController();
    explicit MapViewController(std::uint64_t initialMapType);
    // The restored screen: type and time filter, then the live map id, location and exact flag.
    static std::shared_ptr<MapViewController> initWithCoder(platform::KeyedUnarchiver& coder);
    void encodeWithCoder(platform::KeyedArchiver& coder) const;
    ~MapViewController() override;
    std::string className() const override { return "MapViewController"; }

    // The type the last screen was made with or switched to (not kept across runs).
    static std::uint64_t lastMapType();
    static void resetForTesting();

    // Conversions between types, kind chooser rows and titles.
    static std::uint64_t mapTypeForMapKindChooserIndex(std::uint64_t index) { return index ? 1 : 0; }
    static std::uint64_t mapKindChooserIndexForMapType(std::uint64_t type) { return type ? 1 : 0; }
    static std::string mapKindChooserButtonTitleForMapType(std::uint64_t type);

    // Set by the opener before the view loads.
    void setLiveMapId(std::optional<std::string> id) { liveMapId_ = std::move(id); }
    void setRegion(platform::CoordinateRegion region) override { region_ = region; }
    void setLocation(std::optional<platform::LocationCoordinate2D> location) { location_ = location; }
    void setExact(bool exact) { exact_ = exact; }
    void setDefaultSpan(double metres) { defaultSpan_ = metres; }
    void setVisibleFilters(std::set<std::string> names) { visibleFilters_ = std::move(names); }

    std::uint64_t selectedMapType() const { return selectedMapType_; }
    std::uint64_t selectedMapKindChooserIndex() const { return selectedMapKindChooserIndex_; }
    std::uint64_t selectedTimeFilter() const { return selectedTimeFilter_; }
    double defaultSpan() const { return defaultSpan_; }
    const std::set<std::string>& visibleFilters() const { return visibleFilters_; }
    bool validRegion() const { return region_.span.latitudeDelta != 0 && region_.span.longitudeDelta != 0; }

    // Made when the view loads.
    const std::shared_ptr<platform::MapView>& map() const { return map_; }
    const std::shared_ptr<VQUMapLiveMarkers>& liveMarkers() const { return liveMarkers_; }
    const std::shared_ptr<VQUMapKindChooserButton>& mapKindChooserButton() const { return mapKindChooserButton_; }
    const std::shared_ptr<MapViewControllerNavigationBarItemsView>& rightSideNavButtons() const { return rightSideNavButtons_; }
    const std::shared_ptr<platform::Button>& locateMeButton() const { return locateMeButton_; }
    const platform::ViewPtr& searchContentView() const { return searchContentView_; }
    const std::shared_ptr<VQUSheet>& mapKindChooserSheet() const { return mapKindChooserSheet_; }
    const std::shared_ptr<VQUWindowViewControllerOverlay>& mapKindChooserTutorialOverlay() const {
        return mapKindChooserTutorialOverlay_;
    }
    // The place search: the search field takes the title over a cover that holds the places
    // list (world map) or only darkens the map (own map); a typed place goes to the geocoder.
    static constexpr const char* kPlaceCellIdentifier = "CityCellIdentifier";
    static constexpr double kTextOverlayWait = 1.5;
    static constexpr double kTextOverlayFade = 1.0;
    static constexpr double kTextOverlayPadding = 12;
    void handleSearchButton();
    void handleSearchCancelButton();
    void setSearchPresent(bool present) { setSearchPresent(present, false, 0); }
    void setSearchPresent(bool present, bool animated, double duration);
    bool searchPresent() const { return searchPresent_; }
    bool isSearchViewVisible() const { return isSearchViewVisible_; }
    const std::shared_ptr<MapSearchView>& searchView() const { return searchView_; }
    // The places list, made on first read.
    const std::shared_ptr<platform::TableView>& placesTableView();
    const std::shared_ptr<platform::Geocoder>& geocoder() const { return geocoder_; }
    void runSearchForLocationString(const std::string& text);
    // A passing note in the middle of the map: 1.5 s, then a 1 s fade.
    void showTextOverlayWithString(const std::string& text);
    void placesChanged();
    void searchBarSearchButtonClicked(platform::SearchBar& bar) override;
    long numberOfRowsInSection(platform::TableView& table, long section) override;
    platform::TableViewCellPtr cellForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath) override;
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;

    // Loads the markers of the shown type.
    void startApiHit();
    // The shown type's first answer came (at once for a screen of one place).
    bool markersAnswered() const;
    void prepareViewControllerForMapType(std::uint64_t type);
    void setSearchAndFilterButtonsEnabled(bool enabled);

    // Annotation housekeeping: the markers and clusters on the map, and their removal.
    std::vector<std::shared_ptr<platform::MapAnnotation>> ourAnnotations() const;
    void removeAllAnnotations();
    void destroyAllAnnotationDelegates();

    // The title's kind chooser.
    void handleMapKindChooserButton();
    std::size_t mapKindChooserNumberOfListItems(VQUMapKindChooserListView&) override { return 2; }
    std::string mapKindChooserTitleForIndex(VQUMapKindChooserListView&, std::size_t index) override;
    void mapKindChooserDidSelectItemAtIndex(VQUMapKindChooserListView& list, std::size_t index) override;
    void selectMapKindChooserIndex(std::uint64_t index);
    void sheetViewDidDismiss(VQUSheet& sheet) override;

    // The filter button's panel: genre pills on the world map, time steps on the user's map.
    static constexpr double kFilterPanelProposedHeight = 500;
    void handleFilterButton();
    const std::shared_ptr<VQUMapConfigurationView>& mapConfigurationView() const { return mapConfigurationView_; }
    const std::shared_ptr<VQUSheet>& mapConfigurationSheet() const { return mapConfigurationSheet_; }
    long configurationGenreFiltersViewNumberOfGenreFilters(VQUMapConfigurationGenreFiltersView& view) override;
    std::string configurationGenreFiltersTitleForGenreFilterAtIndex(VQUMapConfigurationGenreFiltersView& view,
                                                                    std::size_t index) override;
    void configurationGenreFiltersDidSelectGenreFilterAtIndex(VQUMapConfigurationGenreFiltersView& view,
                                                              std::size_t index) override;
    void mapConfigurationTimeFilterTimeChanged(VQUMapConfigurationView& panel, std::uint64_t time) override;
    void mapConfigurationtimeFilterTimeChangeEnded(VQUMapConfigurationView& panel) override;
    // The server's filter list changed: the visible set keeps the names still offered, else all.
    void filtersChanged();
    static std::optional<std::string> timeFilterLogName(std::uint64_t filter);

    // The first-visit bubble under the title, once per installation, on the world map only.
    void showTutorialOverlayForMapKindChooserIfNecessary();
    void hideTutorialOverlayMapKindChooser();
    void overlayWillRepositionOverlayItem(VQUWindowViewControllerOverlay& overlay, VQUOverlayItem& item, platform::Rect& rect,
                                          platform::ViewPtr& inView) override;

    // Locate-me and the location questions.
    void handleLocateMeButton();
    void updateUserLocation();
    bool locateMeButtonTapIgnored() const { return locateMeButtonTapIgnored_; }
    void locationManagerRequestDidComplete(PRVLocationManagerRequest& request) override;
    void didUpdateUserLocation(platform::MapView& map, const platform::MapUserLocation& location) override;
    void didFailToLocateUser(platform::MapView& map) override;
    void requestLocationPermissionOnFirstVisitIfNecessary();
    // The first visit's location prompt is still to come.
    static bool locationPermissionPromptDue();
    void offerLocationReminderIfNecessary();
    void alertViewDidDismissWithButtonIndex(platform::AlertView& alert, long index) override;
    // The reminder was offered in this run.
    static bool locationReminderOffered();
    static void setLocationReminderOffered();

    // The covers of the user's map: the sign-in prompt while nobody is signed in, else the
    // syncing cover while nothing is stored or synced yet. Either turns the search and filter
    // buttons off; when one goes on the user's map, the map loads at once.
    bool shouldShowRegistrationBlockScreenView() const;
    void showRegistrationBlockScreenView();
    void hideRegistrationBlockScreenView();
    void reloadOrBlockUserMapIfNecessaryBasedOnRegistrationStatus();
    void presentCreateSignInViewController(bool createAccount);
    void mapRequestRegistrationBlockScreenUserChoseCreateAccount(VQUMapRequestRegistrationBlockScreenView& view) override;
    void mapRequestRegistrationBlockScreenUserChoseSignIn(VQUMapRequestRegistrationBlockScreenView& view) override;
    void accountControllerIsLoggedInChanged(VQAccountController& controller) override;
    bool shouldShowSyncingAnimationOverlay() const;
    void showSyncingAnimationOverlay();
    void hideSyncingAnimationOverlay();
    void showOrHideSyncingAnimationOverlayIfNecessaryBasedOnRegistrationAndSyncingStatus();
    void syncStateChanged();
    const std::shared_ptr<VQUMapRequestRegistrationBlockScreenView>& registrationBlockView() const {
        return registrationBlockView_;
    }
    const std::shared_ptr<VQUPlaceholderView>& placeholderView() const { return placeholderView_; }
    const std::shared_ptr<VQVarnelloAccountController>& varnelloAccountController();

    // The user's map: the stored searches of the region and time window, clustered.
    static constexpr const char* kClusterReuseIdentifier = "ClusteredAnnotation";
    static constexpr double kClusterRadiusFactor = 0.2;
    static constexpr double kClusterSlideDuration = 0.2;
    using Clusters = std::vector<std::shared_ptr<VQDClusteredMapAnnotation>>;
    void setSelectedTimeFilter(std::uint64_t filter) { selectedTimeFilter_ = filter; }
    void populateMarkersForUserLocalHistory() override;
    // The window's start and end for a time filter; none for all time.
    static std::optional<std::pair<platform::Date, platform::Date>> timeWindow(std::uint64_t filter, platform::Date now);
    void updateMapWithNewClusteredMapAnnotations(Clusters clusters);
    bool userLastActionWasZoomOut() const;
    // Zooming in, new cluster views slide out of the old cluster that held them.
    void didAddAnnotationViews(platform::MapView& map,
                               const std::vector<std::shared_ptr<platform::MapAnnotationView>>& views) override;
    const Clusters& mapClusteredAnnotationsArray() const { return mapClusteredAnnotationsArray_; }
    void annotationAppearanceCoordinatorDidFetchImage(VQDMapAnnotationAppearanceCoordinator& coordinator) override;
    const std::shared_ptr<VQDClusteredMapAnnotation>& currentSelectedGroupAnnotation() const {
        return currentSelectedGroupAnnotation_;
    }

    // A cluster's song list: pushed on a phone, in a popover at the cluster on a tablet. YES when
    // a list was shown.
    static constexpr double kListPopoverWidth = 320;
    static constexpr double kListPopoverHeight = 480;
    bool presentListOfMarkersFromClusterAnnotation(const std::shared_ptr<VQDClusteredMapAnnotation>& cluster);
    bool presentListOfMarkersFromClusteredAnnotation(const std::shared_ptr<VQDClusteredMapAnnotation>& cluster,
                                                     const std::shared_ptr<platform::MapAnnotationView>& view);
    // The view's size centred on the annotation's point in the content view; zero without a view.
    platform::Rect popoverRectForMapAnnotation(const std::shared_ptr<platform::MapAnnotation>& annotation);
    platform::Rect popoverRectForMapAnnotation(const std::shared_ptr<platform::MapAnnotation>& annotation,
                                               const std::shared_ptr<platform::MapAnnotationView>& view);
    void presentListOfMarkers(const std::shared_ptr<PeravoItemList>& list, platform::Rect rect, const platform::ViewPtr& inView);
    const std::shared_ptr<platform::PopoverController>& iPadItemListPopoverController() const {
        return iPadItemListPopoverController_;
    }
    void popoverControllerDidDismissPopover(platform::PopoverController& popover) override;
    void popoverControllerWillRepositionPopoverToRect(platform::PopoverController& popover, platform::Rect& rect,
                                                      platform::ViewPtr& inView) override;

    void logAction(const std::string& action, const std::optional<std::string>& detail, const std::optional<std::string>& trackId,
                   const std::optional<std::string>& destination);

    // What the live markers ask of the screen.
    std::optional<std::string> liveMapId() const override { return liveMapId_; }
    std::uint64_t mapType() const override { return selectedMapType_; }
    platform::CoordinateRegion region() const override { return region_; }
    std::optional<platform::LocationCoordinate2D> location() const override { return location_; }
    bool exact() const override { return exact_; }
    std::vector<std::string> visibleFilterNames() const override;
    bool adjustRegionToFitMarkers() const override { return adjustRegionToFitMarkers_; }
    void setAdjustRegionToFitMarkers(bool adjust) override { adjustRegionToFitMarkers_ = adjust; }
    void logAction(const std::string& action, const std::optional<std::string>& trackId) override;
    bool shouldLogEventDisplay(const std::string& event, const std::optional<std::string>& itemID) override {
        return VQViewController::shouldLogEventDisplay(event, itemID);
    }

    // The map's movements and views go to the markers of the shown type.
    void regionWillChangeAnimated(platform::MapView& map, bool animated) override;
    void regionDidChangeAnimated(platform::MapView& map, bool animated) override;
    std::shared_ptr<platform::MapAnnotationView>
    viewForAnnotation(platform::MapView& map, const std::shared_ptr<platform::MapAnnotation>& annotation) override;
    void didSelectAnnotationView(platform::MapView& map, const std::shared_ptr<platform::MapAnnotationView>& view) override;
    void annotationViewCalloutAccessoryControlTapped(platform::MapView& map,
                                                     const std::shared_ptr<platform::MapAnnotationView>& view,
                                                     const platform::ViewPtr& control) override;

    bool adEnabled() const override { return true; }
    // Pushed and popped by the application's navigation: the banner's set-up, then on leaving
    // the markers' delegates, the request and the place search go.
    void setUp() override;
    void setDown() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void initializeMapController(std::uint64_t type, std::uint64_t timeFilter);
    void buildNavigationItems();
    platform::BarButtonItems arrayOfBarButtonItemsForRightItemsOfNavigationBar() const;
    void buildLocateMeControl();
    void buildSearchContentView();
    void updateSearchViewAnimated(bool animated, double duration);
    void addSearchViewAnimated(bool animated, double duration);
    void removeSearchViewAnimated(bool animated, double duration);
    void geocoderDidAnswer(const std::string& text, const std::optional<std::vector<platform::Placemark>>& placemarks);
    double searchAnimationDuration() const;
    // The bar takes the navigation item's new title and buttons at once.
    void refreshNavigationBar();
    void selectVisibleGenrePills();
    void dismissFilterSheet();
    void setInitialRegion();
    void switchToUserMap();
    void switchToWorldMap();
    platform::Point tutorialArrowPoint() const;
    void setLocateMeState(long tag);
    std::shared_ptr<platform::MapAnnotationView> clusterView(const std::shared_ptr<VQDClusteredMapAnnotation>& cluster);
    bool didSelectCluster(const std::shared_ptr<platform::MapAnnotationView>& view);
    void acceptLocateMeTaps();
    void dismissListPopover();
    void removeOldAnnotation(const std::shared_ptr<platform::MapAnnotation>& annotation, bool zoomedOut);
    std::shared_ptr<MapViewController> self();

    std::uint64_t selectedMapType_ = VQUMapTypeWorld;
    std::uint64_t selectedMapKindChooserIndex_ = 0;
    std::uint64_t selectedTimeFilter_ = VQUMapTimeFilterAllTime;
    std::optional<std::string> liveMapId_;
    platform::CoordinateRegion region_{};
    std::optional<platform::LocationCoordinate2D> location_;
    bool exact_ = false;
    double defaultSpan_ = kDefaultSpanMetres;
    std::set<std::string> visibleFilters_;
    bool adjustRegionToFitMarkers_ = false;

    std::shared_ptr<platform::MapView> map_;
    std::shared_ptr<VQUMapLiveMarkers> liveMarkers_;
    std::shared_ptr<VQUMapKindChooserButton> mapKindChooserButton_;
    std::shared_ptr<MapViewControllerNavigationBarItemsView> rightSideNavButtons_;
    std::shared_ptr<const platform::Image> filterButtonOffImage_;
    std::shared_ptr<const platform::Image> filterButtonOnImage_;
    std::shared_ptr<platform::Toolbar> locateMeBackground_;
    std::shared_ptr<platform::Button> locateMeButton_;
    platform::ViewPtr searchContentView_;
    std::shared_ptr<platform::TableView> placesTableView_;
    std::shared_ptr<MapSearchView> searchView_;
    std::shared_ptr<platform::Geocoder> geocoder_;
    std::unique_ptr<VQUKeyboardStateMonitor> keyboardMonitor_;
    platform::ObserverToken placesObserver_{};
    bool searchPresent_ = false;
    std::shared_ptr<VQVarnelloAccountController> varnelloAccountController_;
    std::shared_ptr<VQUMapRequestRegistrationBlockScreenView> registrationBlockView_;
    std::shared_ptr<VQUPlaceholderView> placeholderView_;
    platform::ObserverToken syncObserver_{};
    bool isSearchViewVisible_ = false;
    std::shared_ptr<VQUSheet> mapKindChooserSheet_;
    std::shared_ptr<VQUMapConfigurationView> mapConfigurationView_;
    std::shared_ptr<VQUSheet> mapConfigurationSheet_;
    platform::ObserverToken filtersObserver_{};
    std::shared_ptr<platform::Timer> kindSheetClose_;
    std::shared_ptr<VQUWindowViewControllerOverlay> mapKindChooserTutorialOverlay_;
    platform::ViewControllerPtr tutorialOverlayController_;
    bool locateMeButtonTapIgnored_ = false;
    bool adjustScale_ = false;
    std::shared_ptr<platform::Timer> locateMeGiveUp_;
    std::shared_ptr<platform::Timer> zoomToUser_;
    std::shared_ptr<PRVLocationManagerRequest> locationRequest_;
    std::shared_ptr<VQDAsyncUserLocalMapDataSource> userLocalMapDataSource_;
    Clusters mapClusteredAnnotationsArray_;
    Clusters oldMapClusteredAnnotationArray_;
    std::shared_ptr<VQDClusteredMapAnnotation> currentSelectedGroupAnnotation_;
    std::shared_ptr<platform::PopoverController> iPadItemListPopoverController_;
    // Each answer's clusters and art carry its number: art of an older answer is dropped.
    std::uint64_t clusterGeneration_ = 0;
    bool userMapAnswered_ = false;
    platform::SequenceChecker sequence_;
};

/*
 * Runs a page with two tables, searches and favourites, that take turns carrying one header view
 * with its tab strip; tableView_ points at the table on show. Rows come from searchSource_ and
 * bookmarkSource_, which are replaced whole, on a refresh by short lists first and full ones
 * later. Tab changes, source changes and sync notifications end in shared helpers that update
 * counts, placeholder and spinner. Sync is reached through the functions in syncStatus_, and item
 * pages are opened through VQUHistoryHooks. The rest turns rows into playlists and holds the tab
 * strip in view while a table scrolls.
 */
#include "Classes/history/ProfileViewControllerNew.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoSearchTerm.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQFQuilloCommand.h"
#include "Classes/account/VQVarnelloAccountController.h"
#include "Classes/ads/VQLAdView.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/history/PendingSearchesViewController.h"
#include "Classes/history/PeravoBookmark.h"
#include "Classes/history/ProfileHeaderView.h"
#include "Classes/history/ProfileHeaderViewManager.h"
#include "Classes/history/ProfileStatusView.h"
#include "Classes/history/ProfileTableContentTabbedView.h"
#include "Classes/history/VQUHistoryHooks.h"
#include "Classes/history/VQUPUSAsyncCoreDataDataSource.h"
#include "Classes/history/VQUPUSCoreDataBookmarksCellProvider.h"
#include "Classes/history/VQUPUSCoreDataSearchHistoryCellProvider.h"
#include "Classes/history/VQUPendingSearchResender.h"
#include "Classes/net/VQLApplicationNotifications.h"
#include "Classes/pages/PRVQueryTableCell.h"
#include "Classes/pages/VQUGroupPendingSearchesTableCell.h"
#include "Classes/pages/VQUTrackTableCell.h"
#include "Classes/sync/VQDBookSyncRepresentative.h"
#include "Classes/sync/VQDSearchHistorySyncRepresentative.h"
#include "Classes/sync/VQDSyncCenter.h"
#include "Classes/sync/VQDSyncVarnelloUserController.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQUActivityIndicatorView.h"
#include "Classes/ui/VQUAdHost.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUTableSectionHeaderView.h"
#include "PlayerSDK/VQDGenericPlaylist.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "library/VQFoundation/VQFApplicationFacts.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageCanvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StatusBar.h"

#include <algorithm>
#include <cairo.h>

namespace {

constexpr long kHistorySearchesTab = 1;
constexpr long kHistoryFavoritesTab = 2;

std::string historyText(const std::string& key) { return VQULocalizedString::localizedStringForKey(key); }

void logHistoryUIEvent(const std::optional<std::string>& page, const char* element, const char* impression,
                       const platform::Value& extra = {}) {
    // A page without an identity is logged with an empty value in place of its name.
    LOG_GAEvent_UiEvent::logPageName(page ? platform::Value(*page) : platform::Value(), platform::Value(element),
                                     platform::Value(impression), platform::Value("none"), {}, {}, {}, {}, {}, platform::Value(0),
                                     platform::Value(0), {}, {}, platform::Value(0), {}, extra);
}

// The swipe's delete button: grey as high as the row, a light trash can drawn in its middle.
std::shared_ptr<const platform::Image> positionedImage(double rowHeight) {
    constexpr double kWidth = 83;
    platform::ImageCanvas canvas({kWidth, rowHeight}, 2);
    cairo_t* cr = canvas.context();
    // With no drawing context the result is null, and editActionsForRowAtIndexPath() falls back to
    // a flat grey.
    if (!cr) return nullptr;
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_paint(cr);
    // Everything is drawn relative to the centre, so the can stays in the middle at any row
    // height. In a row 60 high the centre is (41.5, 30) and the bin runs from y = 24 to y = 42.
    const double x = kWidth / 2, y = rowHeight / 2;
    cairo_set_source_rgb(cr, 0.75, 0.75, 0.75);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_rectangle(cr, x - 4, y - 13, 8, 3); // the handle
    cairo_move_to(cr, x - 11, y - 9.5);       // the lid
    cairo_line_to(cr, x + 11, y - 9.5);
    cairo_move_to(cr, x - 8, y - 6); // the bin
    cairo_line_to(cr, x - 6.5, y + 12);
    cairo_line_to(cr, x + 6.5, y + 12);
    cairo_line_to(cr, x + 8, y - 6);
    // The three ribs lean inwards with the sides of the bin: one that starts 3 points from the
    // centre ends 2.7 points from it.
    for (double line : {-3.0, 0.0, 3.0}) {
        cairo_move_to(cr, x + line, y - 2);
        cairo_line_to(cr, x + line * 0.9, y + 8);
    }
    // The calls above only add to the current path; this single stroke draws them all with the
    // same colour and width.
    cairo_stroke(cr);
    return canvas.image();
}

// The empty or syncing message over an empty tab.
class HistoryPlaceholderView : public platform::View {
public:
    HistoryPlaceholderView(platform::Rect frame, const std::string& title, const std::string& secondary, bool loading)
        : platform::View(frame), loading_(loading) {
        setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
        title_ = std::make_shared<platform::Label>(platform::Rect{0, 40, frame.width(), 24});
        title_->setText(title);
        title_->setTextColor(VQUIAppearanceFactory::cardSystemColorPageTitle());
        title_->setTextAlignment(platform::TextAlignment::Center);
        addSubview(title_);
        secondary_ = std::make_shared<platform::Label>(platform::Rect{kMargin, 70, frame.width() - 2 * kMargin, 18});
        secondary_->setText(secondary);
        secondary_->setFont(platform::Font::systemFontOfSize(12));
        secondary_->setTextColor(platform::Color::colorWithWhite(0.6, 1));
        secondary_->setTextAlignment(platform::TextAlignment::Center);
        secondary_->setNumberOfLines(0);
        addSubview(secondary_);
    }
    std::string className() const override { return loading_ ? "VQUPlaceholderView(loading)" : "VQUPlaceholderView"; }

    // The line under the title wraps within the margins, as many lines as it needs.
    void layoutSubviews() override {
        platform::View::layoutSubviews();
        const double width = bounds().width();
        title_->setFrame({0, 40, width, 24});
        // A view narrower than both margins together would give a negative width, so the text
        // width stops at 0.
        const double textWidth = std::max(0.0, width - 2 * kMargin);
        secondary_->setFrame({kMargin, 70, textWidth, secondary_->sizeThatFits({textWidth, 0}).height});
    }

private:
    static constexpr double kMargin = 20;
    bool loading_;
    std::shared_ptr<platform::Label> title_, secondary_;
};

} // namespace

ProfileViewControllerNew::ProfileViewControllerNew(bool showFavorites, std::optional<bool> showPUSView)
    : showsFavoritesFirst_(showFavorites),
      showPUSView_(showPUSView.value_or(isFreeEditionBuild())), tableViewInsets_{kStatusBarHeight + 44, 0, 0, 0},
      searchHistorySyncRepresentative_(std::make_shared<VQDSearchHistorySyncRepresentative>()),
      bookmarkSyncRepresentative_(std::make_shared<VQDBookSyncRepresentative>()),
      varnelloController_(std::make_shared<VQVarnelloAccountController>()) {
    setPageName(std::string("profile"));
    headerViewManager_ = ProfileHeaderViewManager::initShowPUSView(showPUSView_);
    headerHeight_ = headerViewManager_->headerHeight();
    // This has to follow the creation of varnelloController_, because the functions built here
    // capture a weak pointer to it.
    syncStatus_ = defaultSyncStatus();
}

ProfileViewControllerNew::~ProfileViewControllerNew() {
    if (bannerAdSource_) bannerAdSource_->setDown();
}

std::shared_ptr<ProfileViewControllerNew> ProfileViewControllerNew::initShowFavorites(bool showFavorites) {
    return std::make_shared<ProfileViewControllerNew>(showFavorites);
}

ProfileViewControllerNew::SyncStatus ProfileViewControllerNew::defaultSyncStatus() {
    // The login test holds the account controller weakly and answers false once it is gone. The
    // other functions look up the shared sync centre at each call and so keep no pointer to it.
    std::weak_ptr<VQVarnelloAccountController> account = varnelloController_;
    auto centre = [] { return VQDSyncCenter::sharedVQDSyncCenter(); };
    return {
        [account] {
            auto controller = account.lock();
            return controller && controller->isLoggedIn() && controller->isAuthorized();
        },
        [centre]() -> unsigned long {
            // A user controller of another type counts as having no successful sync, which makes
            // shouldShowSyncingIndicator() treat a signed-in user as still waiting for the first
            // one.
            auto user = std::dynamic_pointer_cast<VQDSyncVarnelloUserController>(centre()->userController());
            return user ? user->successfulSyncCount() : 0;
        },
        [centre] { return static_cast<int>(centre()->state()); },
        [centre] { return static_cast<int>(centre()->searchHistoryController().state()); },
        [centre] { return static_cast<int>(centre()->bookController().state()); },
        [centre](bool immediate) { centre()->requestSearchHistorySyncImmediate(immediate); },
        [centre](bool immediate) { centre()->requestBookmarkSyncImmediate(immediate); },
        [centre](bool on) {
            centre()->setAutosyncBookmarks(on);
            centre()->setAutosyncSearchHistory(on);
        },
    };
}

std::shared_ptr<ProfileTableContentTabbedView> ProfileViewControllerNew::tabControlView() const {
    // The strip belongs to the header view even while sticky mode has moved it into contentView_,
    // so callers can fetch it here in either state.
    return headerViewManager_->view()->tabControlView();
}

// --- View life cycle

void ProfileViewControllerNew::viewDidLoad() {
    VQViewController::viewDidLoad();
    auto self = std::static_pointer_cast<ProfileViewControllerNew>(shared_from_this());
    std::weak_ptr<ProfileViewControllerNew> weak = self;
    // The slot is the free edition's; the banner comes when the server's switch allows the zone.
    const VQUAdHooks ads = VQUAdHooks::current();
    // The hook is tested for presence before it is called; without it, or when it refuses the
    // zone, no ad source is made and bannerAdSource_ stays null.
    if (showPUSView_ && ads.adsAreEnabledForZone && ads.adsAreEnabledForZone(*adZone())) {
        bannerAdSource_ = VQLAdSource::initWithOwningViewController(weak_from_this());
        bannerAdSource_->setZone(adZone());
        bannerAdView_ = bannerAdSource_->adViewForType(0, {320, 50});
        bannerAdSource_->setDelegate(std::static_pointer_cast<VQLAdSourceDelegate>(self));
        bannerAdSource_->setUp();
        setAdSource(bannerAdSource_); // the base tells it when the page shows and hides
        if (bannerAdView_) headerViewManager_->view()->pusContainerView()->addSubview(bannerAdView_);
    }
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // The old value has to be read before the flag is set. historyPageVisitedOnce_ thus stays
    // false throughout the first visit, which the location prompt in cellForRowAtIndexPath()
    // depends on.
    historyPageVisitedOnce_ = defaults.boolForKey("history_page_visited_once");
    defaults.setBool(true, "history_page_visited_once");
    setTitle(historyText("historyPageTitleStringKey"));
    view()->setBackgroundColor(VQUIAppearanceFactory::defaultVCBackgroundColor());
    contentView_ = view();

    // Both tables are made alike and fill the same area, so a tab change needs no more than hiding
    // one and showing the other. The data source methods tell them apart by address.
    for (auto* table : {&searchHistoryTableView_, &bookmarksTableView_}) {
        *table = std::make_shared<platform::TableView>(contentView_->bounds(), platform::TableViewStyle::Grouped);
        (*table)->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
        (*table)->setDataSource(std::static_pointer_cast<platform::TableViewDataSource>(self));
        (*table)->setDelegate(std::static_pointer_cast<platform::TableViewDelegate>(self));
        (*table)->setBackgroundColor(platform::Color::clearColor());
        (*table)->setSeparatorColor(platform::Color::colorWithWhite(0.25, 0.75));
        (*table)->setSeparatorInset({0, 9, 0, 9});
        (*table)->setCanCancelContentTouches(true);
        // A short list still pulls down, to its pull-to-sync header.
        (*table)->setAlwaysBounceVertical(true);
        contentView_->addSubview(*table);
    }
    searchHistoryCellProvider_ = std::make_shared<VQUPUSCoreDataSearchHistoryCellProvider>(searchHistoryTableView_);
    searchHistoryCellProvider_->setDelegate(std::static_pointer_cast<VQUTableViewCellProviderDelegate>(self));
    bookmarkCellProvider_ = std::make_shared<VQUPUSCoreDataBookmarksCellProvider>(bookmarksTableView_);
    bookmarkCellProvider_->setDelegate(std::static_pointer_cast<VQUTableViewCellProviderDelegate>(self));
    // The searches table starts as the visible one, matching the tab strip, which selects searches
    // when it is created. layOutHeaderForVisibleTable() below needs tableView_ to be set already.
    tableView_ = searchHistoryTableView_;
    bookmarksTableView_->setHidden(true);

    // The block is held by a view that the page itself owns, so it captures the page weakly; a
    // strong pointer would keep both alive. A tap passes false and is therefore logged.
    tabControlView()->setTarget([weak](ProfileTableContentTabbedView&) {
        if (auto page = weak.lock()) page->handleCategoryChanged(false);
    });
    layOutHeaderForVisibleTable();

    // The view is one page height tall and starts at minus that height, so it ends where the
    // table's content begins and comes into sight when the list is pulled down.
    pullToRefreshHeaderView_ = std::make_shared<VQUPullToRefreshHeaderView>(
        platform::Rect{0, -view()->bounds().height(), view()->bounds().width(), view()->bounds().height()},
        platform::Color::lightGrayColor(), tableViewInsets_);
    pullToRefreshHeaderView_->setDelegate(std::static_pointer_cast<VQUPullToRefreshHeaderViewDelegate>(self));
    pullToRefreshHeaderView_->setBackgroundColor(platform::Color::clearColor());
    statusView_ = ProfileStatusView::initWithFrame({});
    statusView_->setTitle(historyText("accountMsgSyncingTitleStringKey"));
    varnelloController_->setDelegate(std::static_pointer_cast<VQVarnelloAccountControllerDelegate>(self));
    resender_ = std::make_shared<VQUPendingSearchResender>([weak] {
        if (auto page = weak.lock()) page->clearSelectionAnimated(true);
    });
    // The number of results found is logged as a small JSON text: 3 results give
    // {"numberOfResults":3}.
    resender_->setResultShown([weak](std::size_t found) {
        if (auto page = weak.lock())
            page->logInternalRowItemTapWithType("historyExecutePending", std::nullopt,
                                                "{\"numberOfResults\":" + std::to_string(found) + "}");
    });

    updateHeaderView();
    updateHeaderViewSectionCounts();
    for (const auto& table : {searchHistoryTableView_, bookmarksTableView_}) table->setContentInset(tableViewInsets_);
    logHistoryUIEvent(logGAEventPageIdentity(), "searches", "display");
    logHistoryUIEvent(logGAEventPageIdentity(), "favorite", "display");
    auto& center = platform::NotificationCenter::defaultCenter();
    // Going to the background ends row editing, so an open delete button does not wait there on
    // return. This observer lives as long as the page, unlike those set in viewWillAppear().
    backgroundObserver_ = platform::ScopedObserver(
        center, center.addObserver(kVQLApplicationDidEnterBackgroundNotification, nullptr, [weak](const auto&) {
            if (auto page = weak.lock(); page && page->tableView_) page->tableView_->setEditing(false);
        }));
    // This stands last because the switch works on the tables, the header and the counts that were
    // set up above.
    if (showsFavoritesFirst_) switchToFavoritesTab();
}

void ProfileViewControllerNew::viewWillAppear(bool animated) {
    VQViewController::viewWillAppear(animated);
    headerViewManager_->viewWillAppear(animated);
    // The table's width may have changed while the page was away, so the header is measured again
    // before it shows.
    layOutHeaderForVisibleTable();
    // Setting the tab from code does not run the strip's action, so the strip and currentCategory_
    // can differ here. The tables are then brought in line without logging a tap.
    if (tabControlView()->currentCategory() != currentCategory_) handleCategoryChanged(true);
    clearSelectionAnimated(animated);
    std::weak_ptr<ProfileViewControllerNew> weak = std::static_pointer_cast<ProfileViewControllerNew>(shared_from_this());
    auto& center = platform::NotificationCenter::defaultCenter();
    // Handled on the main queue whichever thread posts it.
    syncObserver_ = platform::ScopedObserver(center, center.addObserver(
                                                         kVQDSyncCenterStateChangedNotification, nullptr,
                                                         [weak](const auto&) {
                                                             if (auto page = weak.lock()) page->syncStateChanged();
                                                         },
                                                         platform::DispatchQueue::main()));
    // This and the sync observer live from here until viewWillDisappear(), so a page that is
    // covered does not react. Assigning to the members also replaces any observer left from an
    // earlier appearance.
    foregroundObserver_ = platform::ScopedObserver(
        center, center.addObserver(kVQLApplicationWillEnterForegroundNotification, nullptr, [weak](const auto&) {
            if (auto page = weak.lock()) page->privateReloadTableViewsIfNecessary();
        }));
    // The first load is left to viewDidAppear(); starting one here as well would load both lists
    // twice. Later appearances reload just the lists whose source asks for it.
    if (!isFirstTimeAppearance_) privateReloadTableViewsIfNecessary();
}

void ProfileViewControllerNew::viewDidAppear(bool animated) {
    VQViewController::viewDidAppear(animated);
    showOrHideSyncingIndicatorBasedOnRegistrationAndSyncingStatus();
    if (isFirstTimeAppearance_) {
        isFirstTimeAppearance_ = false;
        std::weak_ptr<ProfileViewControllerNew> weak = std::static_pointer_cast<ProfileViewControllerNew>(shared_from_this());
        // Searches first, then the favourites, whichever tab shows.
        reloadAll(true, [weak] {
            auto page = weak.lock();
            if (!page) return;
            // Each list is offered for automatic play as soon as it is complete. autoPlayTab()
            // lets through the one the page was opened on, so at most one of the two calls starts
            // the player.
            page->autoPlayTab(false);
            page->reloadAll(false, [weak] {
                if (auto loaded = weak.lock()) loaded->autoPlayTab(true);
            });
        });
    }
    // Automatic sync of both lists runs while the page is in view; viewWillDisappear() turns it
    // off again.
    if (syncStatus_.setAutosync) syncStatus_.setAutosync(true);
    if (searchSource_ && searchSource_->numberOfPendingSearches() > 0)
        logHistoryUIEvent(
            std::string("history"), "historyItem", "display",
            platform::Value(platform::Dictionary{
                {"numberOfResults", platform::Value(static_cast<std::int64_t>(searchSource_->numberOfPendingSearches()))}}));
}

void ProfileViewControllerNew::viewWillDisappear(bool animated) {
    VQViewController::viewWillDisappear(animated);
    headerViewManager_->viewWillDisappear(animated);
    // hide() may still wait out the strip's minimum time, so the strip can outlast the page's
    // disappearance for a moment.
    if (statusView_) statusView_->hide();
    syncObserver_.reset();
    foregroundObserver_.reset();
    if (syncStatus_.setAutosync) syncStatus_.setAutosync(false);
}

void ProfileViewControllerNew::setDown() {
    for (auto* source : {&searchSource_, &bookmarkSource_}) {
        // Delegates are cleared before the pointers are dropped: a source that a running load
        // still holds could otherwise report changes to a page that has been taken down.
        if (*source) (*source)->setDelegate({});
        source->reset();
    }
    for (auto* table : {&searchHistoryTableView_, &bookmarksTableView_}) {
        if (!*table) continue;
        (*table)->removeFromSuperview();
        (*table)->setDelegate({});
        (*table)->setDataSource({});
        table->reset();
    }
    // tableView_ shares ownership of one of the two tables, so it has to be reset as well for that
    // table to go. Methods that test it for null then do nothing.
    tableView_.reset();
}

std::shared_ptr<platform::ViewController> ProfileViewControllerNew::viewControllerForCellProvider(VQUTableViewCellProvider&) {
    return shared_from_this();
}

void ProfileViewControllerNew::layOutHeaderForVisibleTable() {
    if (!tableView_) return;
    auto header = headerViewManager_->view();
    // The frames are set before the header is attached, so the table receives it with its final
    // height. The test below spares the table from being given the same header twice.
    header->setIntialFrames({0, 0, tableView_->bounds().width(), headerHeight_});
    header->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleBottomMargin);
    if (tableView_->tableHeaderView() != header) tableView_->setTableHeaderView(header);
}

void ProfileViewControllerNew::clearSelectionAnimated(bool animated) {
    if (!tableView_) return;
    if (auto selected = tableView_->indexPathForSelectedRow()) {
        // The cell is reset separately from the table's own record of the selection, and just when
        // the row has a cell at the moment.
        tableView_->deselectRowAtIndexPath(*selected, animated);
        if (auto cell = tableView_->cellForRowAtIndexPath(*selected)) cell->setSelected(false, animated);
    }
}

// --- Tabs

void ProfileViewControllerNew::switchToFavoritesTab() {
    tabControlView()->setCurrentCategory(kHistoryFavoritesTab);
    // setCurrentCategory() runs no action, so the handler is called directly; true keeps this
    // switch from being logged as a tap.
    handleCategoryChanged(true);
}

long ProfileViewControllerNew::currentTableCategory() const { return tabControlView()->currentCategory(); }

void ProfileViewControllerNew::handleCategoryChanged(bool supressLogging) {
    currentCategory_ = tabControlView()->currentCategory();
    // This must come before tableView_ moves on, since it is the table being left that may have a
    // row open for deletion.
    if (tableView_) tableView_->setEditing(false);
    std::shared_ptr<platform::TableView> shown, hidden;
    if (currentCategory_ == kHistorySearchesTab) {
        if (!supressLogging) logHistoryUIEvent(logGAEventPageIdentity(), "searches", "tap");
        shown = searchHistoryTableView_, hidden = bookmarksTableView_;
    } else if (currentCategory_ == kHistoryFavoritesTab) {
        if (!supressLogging) logHistoryUIEvent(logGAEventPageIdentity(), "favorite", "tap");
        shown = bookmarksTableView_, hidden = searchHistoryTableView_;
    }
    if (shown && hidden) {
        // One header view serves both tables. It is taken off the table being hidden before
        // layOutHeaderForVisibleTable() gives it to the other, which by then is tableView_.
        hidden->setTableHeaderView(nullptr);
        tableView_ = shown;
        shown->setHidden(false);
        hidden->setHidden(true);
    }
    // From here on the steps also run when no tab is selected. In that case neither table was
    // picked above and the one on show stays.
    layOutHeaderForVisibleTable();
    if (tableView_) tableView_->reloadData();
    // A tab change asks for an immediate sync of both lists, not just of the one coming into view.
    if (syncStatus_.requestSearchHistorySync) syncStatus_.requestSearchHistorySync(true);
    if (syncStatus_.requestBookmarkSync) syncStatus_.requestBookmarkSync(true);
    updateHeaderViewSectionCounts();
    managePlaceholderWithAnimation(true);
    // The scroll position is settled last, because it depends on the content height of the table
    // that was reloaded above.
    handleTabStickinessCategoryChange();
}

// --- Loading

std::shared_ptr<VQUPUSAsyncCoreDataDataSource> ProfileViewControllerNew::makeSource(std::uint64_t type, std::int64_t limit) {
    // A factory, when one is set, replaces the standard source for both kinds and for short and
    // full lists alike.
    return sourceFactory_ ? sourceFactory_(type, limit) : VQUPUSAsyncCoreDataDataSource::initWithDataSourceType(type, limit);
}

void ProfileViewControllerNew::reloadSearches(std::int64_t limit, std::function<void()> completion) {
    // The new source is installed before it has loaded, so the table can be empty for a moment. It
    // gets no delegate, and the caller reloads the table in the completion. The completion runs
    // whether or not the load succeeded, as the result flag is ignored; reloadBookmarks() works
    // the same way.
    searchSource_ = makeSource(VQUPUSAsyncCoreDataDataSourceTypeSearchHistoryGroupingPending, limit);
    searchSource_->reloadDataSourceWithCallbackBlock([completion](bool, const auto&) {
        if (completion) completion();
    });
}

void ProfileViewControllerNew::reloadBookmarks(std::int64_t limit, std::function<void()> completion) {
    bookmarkSource_ = makeSource(VQUPUSAsyncCoreDataDataSourceTypeBookmarks, limit);
    bookmarkSource_->reloadDataSourceWithCallbackBlock([completion](bool, const auto&) {
        if (completion) completion();
    });
}

// A full source is installed only once loaded, so the table never shows it empty; only full
// sources get the page as their delegate.
void ProfileViewControllerNew::reloadAll(bool searches, std::function<void()> completion) {
    auto source = makeSource(searches ? VQUPUSAsyncCoreDataDataSourceTypeSearchHistoryGroupingPending
                                      : VQUPUSAsyncCoreDataDataSourceTypeBookmarks,
                             -1);
    std::weak_ptr<ProfileViewControllerNew> weak = std::static_pointer_cast<ProfileViewControllerNew>(shared_from_this());
    // The block holds the source strongly, because until the load ends nothing on the page refers
    // to it. The page is held weakly, and if it has gone the completion is not called, which also
    // ends a chain of loads.
    source->reloadDataSourceWithCallbackBlock([weak, source, searches, completion](bool, const auto&) {
        auto page = weak.lock();
        if (!page) return;
        (searches ? page->searchSource_ : page->bookmarkSource_) = source;
        if (auto table = searches ? page->searchHistoryTableView_ : page->bookmarksTableView_) table->reloadData();
        // The delegate is set after the source is installed, since
        // asyncTableViewDataSourceDidChangeContent() compares the sender with the installed
        // sources and would reload no table for an unknown one.
        source->setDelegate(std::static_pointer_cast<VQUAsyncTableViewDataSourceDelegateProtocol>(page));
        page->updateHeaderViewSectionCounts();
        if (completion) completion();
    });
}

void ProfileViewControllerNew::privateReloadTableViewsShouldForce(bool force) {
    // A list is reloaded when forced, when it has no source yet, or when its source says it is out
    // of date. The two lists are judged separately, so one can be left untouched.
    const bool searches = force || !searchSource_ || searchSource_->shouldReload();
    const bool bookmarks = force || !bookmarkSource_ || bookmarkSource_->shouldReload();
    if (!searches && !bookmarks) return;
    if (searches) {
        // The old source is detached and dropped, and the table reloaded at once. With no source
        // the table reports 0 sections, so it cannot ask for rows of a list that has gone.
        if (searchSource_) searchSource_->setDelegate({});
        searchSource_.reset();
        if (searchHistoryTableView_) searchHistoryTableView_->reloadData();
    }
    if (bookmarks) {
        if (bookmarkSource_) bookmarkSource_->setDelegate({});
        bookmarkSource_.reset();
        if (bookmarksTableView_) bookmarksTableView_->reloadData();
    }
    std::weak_ptr<ProfileViewControllerNew> weak = std::static_pointer_cast<ProfileViewControllerNew>(shared_from_this());
    // From here the code speaks of the visible list and the other one. With favourites visible and
    // only searches out of date, first is false and second is true, and the last branch loads
    // searches in full.
    const bool searchesFirst = !tableView_ || tableView_ == searchHistoryTableView_;
    const bool first = searchesFirst ? searches : bookmarks;
    const bool second = searchesFirst ? bookmarks : searches;
    // The visible tab's top rows, the other's top rows, then a second later the visible tab's
    // full list and the other's.
    auto topOf = [weak](bool ofSearches, std::function<void()> then) {
        // Each step takes the page anew from the weak pointer, so the chain stops by itself once
        // the page has gone.
        auto page = weak.lock();
        if (!page) return;
        auto reloaded = [weak, ofSearches, then] {
            auto page = weak.lock();
            if (!page) return;
            if (auto table = ofSearches ? page->searchHistoryTableView_ : page->bookmarksTableView_) table->reloadData();
            page->updateHeaderViewSectionCounts();
            if (then) then();
        };
        if (ofSearches)
            page->reloadSearches(kTopItemsCount, reloaded);
        else
            page->reloadBookmarks(kTopItemsCount, reloaded);
    };
    auto allOf = [weak](bool ofSearches, std::function<void()> then) {
        if (auto page = weak.lock()) page->reloadAll(ofSearches, std::move(then));
    };
    // The short lists are on screen by now, so the full load is put off and does not compete with
    // the first drawing.
    auto later = [](std::function<void()> work) { platform::DispatchQueue::main()->after(kFullLoadDelay, std::move(work)); };
    if (first) {
        // Each load starts in the completion of the one before it, so they do not overlap. When
        // the other list is up to date its two steps are left out and just the visible one gets
        // its full load.
        topOf(searchesFirst, [=] {
            if (second) {
                topOf(!searchesFirst, [=] { later([=] { allOf(searchesFirst, [=] { allOf(!searchesFirst, nullptr); }); }); });
            } else {
                later([=] { allOf(searchesFirst, nullptr); });
            }
        });
    } else {
        // The visible list is current, so the other is hidden and needs no quick short list: it is
        // loaded in full straight away.
        allOf(!searchesFirst, nullptr);
    }
}

void ProfileViewControllerNew::asyncTableViewDataSourceDidChangeContent(VQUPUSAsyncCoreDataDataSource& source) {
    // The sender is matched by address, so a late report from a source that has been replaced
    // reloads no table.
    if (&source == searchSource_.get() && searchHistoryTableView_) searchHistoryTableView_->reloadData();
    if (&source == bookmarkSource_.get() && bookmarksTableView_) bookmarksTableView_->reloadData();
    updateHeaderViewSectionCounts();
    // A table with no sections never asks for its placeholder: the last row deleted would leave
    // the page blank until the next sync or tab change.
    managePlaceholderWithAnimation(true);
}

// --- Placeholder and counts

void ProfileViewControllerNew::managePlaceholderWithAnimation(bool animated) {
    const long category = currentTableCategory();
    if (category != kHistorySearchesTab && category != kHistoryFavoritesTab) return;
    const bool searches = category == kHistorySearchesTab;
    const auto& source = searches ? searchSource_ : bookmarkSource_;
    // The stored count covers the time when a source is not there or still loading. With no source
    // and 12 stored items the sum is 12, so the page does not claim to be empty.
    const std::size_t stored =
        searches ? searchHistorySyncRepresentative_->countOfItems() : bookmarkSyncRepresentative_->countOfItems();
    // A reference picks the state of the current tab. At most one of the two states is set at a
    // time, because removing a placeholder clears both, so a set state means that this tab's
    // message is the one on screen.
    int& state = searches ? historyPlaceholderState_ : bookmarksPlaceholderState_;
    if ((source ? source->numberOfSections() : 0) + static_cast<long>(stored) != 0) {
        removePlaceholderWithAnimation(animated);
        return;
    }
    if (shouldShowSyncingIndicator()) {
        // The right message is already up; building it again at each sync notification would make
        // it flicker.
        if (state == PlaceholderSyncing) return;
        removePlaceholderWithAnimation(false);
        addPlaceholder(historyText("historySyncingPrimary"), "", true);
        // The state is written after the removal and not before, since
        // removePlaceholderWithAnimation() resets it.
        state = PlaceholderSyncing;
        return;
    }
    if (state == PlaceholderEmpty) return;
    removePlaceholderWithAnimation(false);
    addPlaceholder(historyText(searches ? "historyEmptySearchesPrimary" : "historyEmptyBookmarksPrimary"),
                   historyText(searches ? "historyEmptySecondarySearches" : "historyEmptySecondaryBookmarks"), false);
    state = PlaceholderEmpty;
}

void ProfileViewControllerNew::addPlaceholder(const std::string& title, const std::string& secondary, bool loading) {
    // An existing placeholder is not replaced, so callers remove the old one first. The new one
    // starts below the header: with a table 568 high and a header of 144 it begins at y = 144 and
    // is 424 high.
    if (placeholderView_ || !tableView_) return;
    const platform::Rect bounds = tableView_->bounds();
    placeholderView_ = std::make_shared<HistoryPlaceholderView>(
        platform::Rect{0, headerHeight_, bounds.width(), bounds.height() - headerHeight_}, title, secondary, loading);
    tableView_->addSubview(placeholderView_);
}

void ProfileViewControllerNew::removePlaceholderWithAnimation(bool animated) {
    historyPlaceholderState_ = bookmarksPlaceholderState_ = PlaceholderNone;
    if (!placeholderView_) return;
    // Moving the pointer out empties placeholderView_ at once, so a new message can be added while
    // the old one is still fading. The animation blocks keep the old view alive until it has been
    // removed.
    auto placeholder = std::move(placeholderView_);
    if (!animated) {
        placeholder->removeFromSuperview();
        return;
    }
    platform::View::animateWithDuration(
        0.2, [placeholder] { placeholder->setAlpha(0); }, [placeholder](bool) { placeholder->removeFromSuperview(); });
}

std::string ProfileViewControllerNew::searchCountBucket(std::size_t count) {
    // The tests run upwards, so each one needs just its upper bound: 4 gives "2-4", 5 gives "5-9"
    // and 20 gives "20+".
    if (count == 0) return "0";
    if (count == 1) return "1";
    if (count < 5) return "2-4";
    if (count < 10) return "5-9";
    if (count < 20) return "10-19";
    return "20+";
}

void ProfileViewControllerNew::updateHeaderViewSectionCounts() {
    auto tabs = tabControlView();
    // The counts come from the stored items and not from the table sources, so they do not drop
    // while a source holds just the top rows. The singular title is used for exactly 1; 0 takes
    // the plural.
    const std::size_t searches = searchHistorySyncRepresentative_->countOfItems();
    tabs->setTitle(historyText(searches == 1 ? "accountCardDiscovery" : "accountCardDiscoveries"), kHistorySearchesTab);
    tabs->setNumItems(static_cast<long>(searches), kHistorySearchesTab);
    const std::size_t favourites = bookmarkSyncRepresentative_->countOfItems();
    tabs->setTitle(historyText(favourites == 1 ? "accountCardFavorite" : "accountCardFavorites"), kHistoryFavoritesTab);
    tabs->setNumItems(static_cast<long>(favourites), kHistoryFavoritesTab);
    // The search count is saved as a range such as "10-19", not as the exact number.
    platform::UserDefaults::standardUserDefaults().setObject(platform::Value(searchCountBucket(searches)),
                                                             "localytics_custom_dimension_1");
}

// --- Tables

std::shared_ptr<VQUPUSAsyncCoreDataDataSource> ProfileViewControllerNew::sourceFor(const platform::TableView& table) const {
    // A table other than the favourites table is answered with the search source. The result may
    // be null during a refresh or before the first load, so callers test it.
    return &table == bookmarksTableView_.get() ? bookmarkSource_ : searchSource_;
}

bool ProfileViewControllerNew::isGroupedPendingRow(const platform::TableView& table, const platform::IndexPath& indexPath) {
    // Pending searches share one row when there are at least two of them. A single one is shown,
    // opened and deleted as an ordinary row.
    return &table == searchHistoryTableView_.get() && searchSource_ &&
           searchSource_->dataSourceType() == VQUPUSAsyncCoreDataDataSourceTypeSearchHistoryGroupingPending &&
           searchSource_->isSectionWithIndexAPendingSearchesSection(indexPath.section) &&
           searchSource_->numberOfPendingSearches() > 1;
}

long ProfileViewControllerNew::numberOfSectionsInTableView(platform::TableView& table) {
    auto source = sourceFor(table);
    const long sections = source ? source->numberOfSections() : 0;
    // Once the visible table has sections its placeholder has to go, and this is the first point
    // where that is known. The hidden table is passed over because the placeholder belongs to the
    // current tab.
    if (sections > 0 && &table == tableView_.get()) managePlaceholderWithAnimation(false);
    return sections;
}

long ProfileViewControllerNew::numberOfRowsInSection(platform::TableView& table, long section) {
    auto source = sourceFor(table);
    // A section past the end counts as empty, which covers a source that has shrunk since the
    // table last asked.
    if (!source || section >= source->numberOfSections()) return 0;
    return source->numberOfRowsInSection(section);
}

platform::TableViewCellPtr ProfileViewControllerNew::cellForRowAtIndexPath(platform::TableView& table,
                                                                           const platform::IndexPath& indexPath) {
    auto source = sourceFor(table);
    platform::TableViewCellPtr cell;
    // The grouped row stands for several searches, so it has no data object of its own and takes
    // its number from the source. It also gets no play button data.
    if (isGroupedPendingRow(table, indexPath)) {
        auto group = std::dynamic_pointer_cast<VQUGroupPendingSearchesTableCell>(
            table.dequeueReusableCellWithIdentifier(VQUGroupPendingSearchesTableCell::kClassName));
        if (!group) group = VQUGroupPendingSearchesTableCell::initWithItemListHost();
        group->setNumberOfPendingSearchesInGroup(searchSource_->numberOfPendingSearches());
        group->textLabel()->setText("Pending Searches");
        cell = group;
    } else {
        auto object = source ? asyncDataObjectPointer(source->dataObjectForRowAtIndexPath(indexPath)) : nullptr;
        // The cell provider is told whether the table can be seen, as cells are also configured
        // for the hidden one.
        const bool visible = !table.isHidden();
        cell = &table == bookmarksTableView_.get() ? bookmarkCellProvider_->configuredCellForObject(object, visible)
                                                   : searchHistoryCellProvider_->configuredCellForObject(object, visible);
        // A favourite of a kind no row shows still takes its place in the list.
        if (!cell) cell = std::make_shared<platform::TableViewCell>(platform::TableViewCellStyle::Default, "");
        attachPlaylistSource(cell, indexPath);
    }
    if (&table == searchHistoryTableView_.get()) {
        // The location prompt: once per installation, never after an update.
        auto& defaults = platform::UserDefaults::standardUserDefaults();
        if (defaults.integerForKey("current_run_type") != 1 && !historyPageVisitedOnce_ &&
            !defaults.boolForKey("location_permission_asked_once")) {
            // historyPageVisitedOnce_ holds the value from before this visit, so the prompt is
            // confined to the first one. The flag written next stops the other search rows of the
            // same visit from asking again.
            if (const auto& submit = VQUHistoryHooks::current().submitOwnAppLink) submit("?permissionRequest=location");
            defaults.setBool(true, "location_permission_asked_once");
        }
    }
    auto selected = std::make_shared<platform::View>(cell->contentView()->bounds());
    selected->setBackgroundColor(platform::Color::colorWithRed(64 / 255.0, 64 / 255.0, 64 / 255.0, 1));
    cell->setSelectedBackgroundView(selected);
    return cell;
}

std::optional<double> ProfileViewControllerNew::heightForRowAtIndexPath(platform::TableView& table,
                                                                        const platform::IndexPath& indexPath) {
    auto source = sourceFor(table);
    if (!source) return 0.0;
    // The height of a favourite depends on the object in the row, so it is asked for one by one.
    // Searches take one height per section from heightForRowsInSection().
    if (&table == bookmarksTableView_.get())
        return bookmarkCellProvider_->cellHeightForObject(asyncDataObjectPointer(source->dataObjectForRowAtIndexPath(indexPath)));
    return heightForRowsInSection(table, indexPath.section);
}

std::optional<double> ProfileViewControllerNew::heightForRowsInSection(platform::TableView& table, long section) {
    auto source = sourceFor(table);
    // No value means that the rows differ in height and must be asked for separately, as those of
    // the favourites table do.
    if (!source || &table == bookmarksTableView_.get()) return std::nullopt;
    // The searches of the pending section, and only those, are pending: a section's rows are
    // alike, so no row is read (nor its result list decoded) to lay the table out.
    return VQUPUSCoreDataSearchHistoryCellProvider::cellHeightForSearch(
        source->isSectionWithIndexAPendingSearchesSection(section));
}

platform::ViewPtr ProfileViewControllerNew::viewForHeaderInSection(platform::TableView& table, long section) {
    const double height = VQUTableSectionHeaderView::preferredHeight();
    auto header = VQUTableSectionHeaderView::create(
        section == 0 ? platform::Rect{0, kSectionZeroExtra, table.bounds().width(), height + kSectionZeroExtra}
                     : platform::Rect{0, 0, table.bounds().width(), height});
    auto source = sourceFor(table);
    if (source && source->numberOfSections() > 0) header->setTitle(source->titleForHeaderInSection(section).value_or(""));
    return header;
}

std::optional<double> ProfileViewControllerNew::heightForHeaderInSection(platform::TableView& table, long section) {
    // The grouped row names itself, so its section gets no header space. Row 0 is enough to ask
    // about, because the test looks at the section alone.
    if (isGroupedPendingRow(table, {section, 0})) return 0.0;
    return VQUTableSectionHeaderView::preferredHeight() + (section == 0 ? kSectionZeroExtra : 0);
}

// --- Row actions

void ProfileViewControllerNew::pushPage(const platform::ViewControllerPtr& page) {
    if (!page) return;
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

void ProfileViewControllerNew::didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath) {
    if (&table == bookmarksTableView_.get()) {
        // Without a source an empty object stands in, so the type test below fails and the tap
        // does nothing.
        auto object = bookmarkSource_ ? bookmarkSource_->dataObjectForRowAtIndexPath(indexPath) : VQUAsyncDataObject{};
        auto* bookmark = std::get_if<std::shared_ptr<PeravoBookmark>>(&object);
        if (bookmark && *bookmark && VQUHistoryHooks::current().viewControllerForItem)
            pushPage(VQUHistoryHooks::current().viewControllerForItem((*bookmark)->blobItem(), std::nullopt));
        return;
    }
    if (isGroupedPendingRow(table, indexPath)) {
        // Several pending searches open a page of their own; the code below handles a single
        // search.
        pushPage(std::make_shared<PendingSearchesViewController>());
        return;
    }
    if (searchSource_ && searchSource_->isSectionWithIndexAPendingSearchesSection(indexPath.section))
        logHistoryUIEvent(std::string("history"), "historyItem", "tap",
                          platform::Value(platform::Dictionary{{"numberOfResults", platform::Value(1)}}));
    performActionForSearchRow(indexPath);
}

std::optional<std::string> ProfileViewControllerNew::searchTextFromItemList(const std::shared_ptr<PeravoItemList>& given) {
    auto list = given;
    // A list of content type 9 holds further lists, and the first of these is used. If its first
    // element is not a list the cast gives null and the result is no text.
    if (list && list->contentType() == 9 && list->count() > 0)
        list = std::dynamic_pointer_cast<PeravoItemList>(list->objectAtIndex(0));
    if (!list || list->count() == 0) return std::nullopt;
    auto first = list->objectAtIndex(0);
    if (auto track = std::dynamic_pointer_cast<PeravoTrack>(first)) return track->title();
    if (auto artist = std::dynamic_pointer_cast<PeravoArtist>(first)) return artist->name();
    return std::nullopt;
}

void ProfileViewControllerNew::performActionForSearchRow(const platform::IndexPath& indexPath) {
    if (!searchSource_) return;
    auto object = searchSource_->dataObjectForRowAtIndexPath(indexPath);
    auto* found = std::get_if<std::shared_ptr<PeravoQuery>>(&object);
    if (!found || !*found) return;
    auto query = *found;
    // A result count of -1 marks a search still pending: a tap sends it again, and the callbacks
    // given to resender_ clear the selection and log the outcome. A count of 0 has nothing to
    // open.
    if (query->numResults() == -1) {
        resender_->resend(query, query->syncID());
        return;
    }
    if (query->numResults() == 0) return;
    const auto& hooks = VQUHistoryHooks::current();
    auto list = query->results();
    if (!list) return;
    platform::ViewControllerPtr page;
    // A single result is judged by its content type first, even when the query type is 4. Types 1
    // and 12 pass the search id along with the item, while 2, 3 and 15 open without one.
    if (list->count() == 1) {
        auto item = list->objectAtIndex(0);
        switch (list->contentType()) {
        case 1:
        case 12:
            if (hooks.viewControllerForItem) page = hooks.viewControllerForItem(item, list->searchId());
            break;
        case 2:
        case 3:
        case 15:
            if (hooks.viewControllerForItem) page = hooks.viewControllerForItem(item, std::nullopt);
            break;
        case 8:
            if (auto term = std::dynamic_pointer_cast<PeravoSearchTerm>(item); term && hooks.openTextSearch)
                hooks.openTextSearch(term->text().value_or(""));
            // A text search is opened by the hook itself, so no page is left to title or push.
            return;
        default: return;
        }
    } else if (query->format3QueryType() == 4) {
        // Queries of type 4 with several results run a new text search for the first result's
        // title or name. For a first track called "Blue" the text is "Blue"; if the first result
        // gives no text, nothing opens.
        if (auto text = searchTextFromItemList(list); text && hooks.openTextSearch) hooks.openTextSearch(*text);
        return;
    } else if (hooks.listControllerForResults) {
        page = hooks.listControllerForResults(list);
    }
    // page is still null when a hook is not set. The title is skipped then, and pushPage() ignores
    // a null page.
    if (page) page->setTitle(historyText("resultsPageTitleStringKey"));
    pushPage(page);
}

bool ProfileViewControllerNew::canEditRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath) {
    // Deleting works on a single item at an index path, which the grouped row does not stand for.
    return !isGroupedPendingRow(table, indexPath);
}

std::vector<platform::TableViewRowAction>
ProfileViewControllerNew::editActionsForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath) {
    std::weak_ptr<ProfileViewControllerNew> weak = std::static_pointer_cast<ProfileViewControllerNew>(shared_from_this());
    platform::TableView* target = &table;
    // The picture is drawn for this row's height because it is used as a pattern colour: a shorter
    // one would repeat within the button. The title is blank, so the picture is all that shows.
    auto image = positionedImage(table.rectForRowAtIndexPath(indexPath).height());
    return {{std::string(11, ' '),
             [weak, target](const platform::IndexPath& path) {
                 // The button leads to the same method as the table's own delete action, with
                 // style 1, so logging and the placeholder are handled in one place.
                 if (auto page = weak.lock()) page->commitEditingStyleForRowAtIndexPath(*target, 1, path);
             },
             image ? platform::Color::colorWithPatternImage(image) : platform::Color::colorWithWhite(0.2, 1)}};
}

void ProfileViewControllerNew::commitEditingStyleForRowAtIndexPath(platform::TableView& table, int style,
                                                                   const platform::IndexPath& indexPath) {
    if (style != 1) return;
    if (&table == bookmarksTableView_.get()) {
        if (bookmarkSource_) bookmarkSource_->deleteItemAtIndexPath(indexPath);
    } else if (searchSource_) {
        // The query is read before the deletion, while the index path still points to it. Searches
        // with results and pending ones are logged differently; a search with 0 results is deleted
        // without a log entry.
        auto object = searchSource_->dataObjectForRowAtIndexPath(indexPath);
        auto* query = std::get_if<std::shared_ptr<PeravoQuery>>(&object);
        if (query && *query && (*query)->numResults() > 0) {
            logHistoryUIEvent(logGAEventPageIdentity(), "historyDeleteItemConfirm", "tap");
        } else if (query && *query && (*query)->numResults() == -1) {
            logInternalRowItemTapWithType("historyDeletePendingItem", std::nullopt, std::string("{\"numberOfResults\":0}"));
        }
        searchSource_->deleteItemAtIndexPath(indexPath);
    }
    // Deleting the last item can leave the tab empty, and then the message has to appear at once.
    managePlaceholderWithAnimation(false);
}

namespace {

// The block's tracks for the source's rows from `from` on, at most `limit`.
std::vector<std::shared_ptr<PeravoTrack>> historyTracksFrom(VQUPUSAsyncCoreDataDataSource& source, platform::IndexPath from,
                                                            const ProfileViewControllerNew::TrackBlock& trackBlock,
                                                            std::size_t limit) {
    std::vector<std::shared_ptr<PeravoTrack>> tracks;
    const long sections = source.numberOfSections();
    // The start row applies to the first section alone; later sections begin at row 0. From {1,
    // 2}, with 4 rows in section 1 and 3 in section 2, the rows read are (1,2), (1,3), (2,0),
    // (2,1) and (2,2). Rows without a track are skipped and do not count towards the limit, which
    // both loops test.
    for (long s = from.section; s < sections && tracks.size() < limit; ++s) {
        const long rows = source.numberOfRowsInSection(s);
        for (long r = s == from.section ? from.row : 0; r < rows && tracks.size() < limit; ++r)
            if (auto track = trackBlock(source.dataObjectForRowAtIndexPath({s, r}))) tracks.push_back(std::move(track));
    }
    return tracks;
}

} // namespace

std::shared_ptr<PeravoTrack> ProfileViewControllerNew::trackOfDataObject(const VQUAsyncDataObject& object) {
    std::shared_ptr<PeravoItem> item;
    // A search stands for its first result and a favourite for its own item. Anything that is not
    // a track, such as an artist, ends as null in the cast below and is left out of playlists.
    if (auto* query = std::get_if<std::shared_ptr<PeravoQuery>>(&object);
        query && *query && (*query)->results() && (*query)->results()->count() > 0)
        item = (*query)->results()->objectAtIndex(0);
    if (auto* bookmark = std::get_if<std::shared_ptr<PeravoBookmark>>(&object); bookmark && *bookmark)
        item = (*bookmark)->blobItem();
    return std::dynamic_pointer_cast<PeravoTrack>(item);
}

std::vector<std::shared_ptr<PeravoTrack>>
ProfileViewControllerNew::playlistFromIndexPath(const std::optional<platform::IndexPath>& indexPath) {
    if (!indexPath) return {};
    // The list follows the tab on show, so play buttons continue through the rows the user can
    // see. A tab other than searches means favourites here.
    auto source = currentTableCategory() == kHistorySearchesTab ? searchSource_ : bookmarkSource_;
    if (!source) return {};
    return historyTracksFrom(*source, *indexPath, trackOfDataObject, kMaxPlaylistTracks);
}

std::vector<std::shared_ptr<PeravoTrack>> ProfileViewControllerNew::playlistWithDataSource(VQUPUSAsyncCoreDataDataSource* source,
                                                                                           const TrackBlock& trackBlock) {
    if (!source || !trackBlock) return {};
    return historyTracksFrom(*source, {0, 0}, trackBlock, kMaxPlaylistTracks);
}

void ProfileViewControllerNew::playlist(VQDPlayerPlayPauseButtonInterface& button,
                                        std::function<void(std::optional<std::vector<VQDPlayerItem>>)> completionBlock) {
    // The path was stored by attachPlaylistSource() under the same key, which is what makes the
    // unchecked cast valid. A button without one gets no playlist at all, as opposed to an empty
    // one.
    auto indexPath = std::static_pointer_cast<platform::IndexPath>(button.view()->attachedObject(kPlayButtonIndexPathKey));
    if (!indexPath) return completionBlock(std::nullopt);
    std::vector<VQDPlayerItem> items;
    for (auto& track : playlistFromIndexPath(*indexPath)) items.emplace_back(std::static_pointer_cast<PeravoItem>(track));
    completionBlock(std::move(items));
}

void ProfileViewControllerNew::attachPlaylistSource(const platform::TableViewCellPtr& cell,
                                                    const platform::IndexPath& indexPath) {
    auto track = std::dynamic_pointer_cast<VQUTrackTableCell>(cell);
    // A search cell wraps the cell that draws its result, so the play button has to be looked for
    // inside it. A wrapped cell of another kind gives null and nothing is attached.
    if (auto query = std::dynamic_pointer_cast<PRVQueryTableCell>(cell))
        track = std::dynamic_pointer_cast<VQUTrackTableCell>(query->cell());
    auto button = track ? std::dynamic_pointer_cast<VQDPlayerPlayPauseButton>(track->previewPlayButton()) : nullptr;
    if (!button) return;
    // The path is written each time a cell is configured, because the button has to start from the
    // row it now shows. playlist() reads it back when the button asks.
    button->setAttachedObject(kPlayButtonIndexPathKey, std::make_shared<platform::IndexPath>(indexPath));
    button->setPlaylistDataSource(std::static_pointer_cast<ProfileViewControllerNew>(shared_from_this()));
}

void ProfileViewControllerNew::loadAndPlayTracks(const std::vector<std::shared_ptr<PeravoTrack>>& tracks, bool shuffle,
                                                 std::optional<std::int64_t> loopMode, std::function<void()> completion) {
    const std::vector<std::shared_ptr<PeravoItem>> items(tracks.begin(), tracks.end());
    // Playback is started from the load's completion, so the first item exists by then. The loop
    // mode is set just before it; a raw value that matches no mode leaves the player's mode as it
    // is.
    VQDPlayerCoordinator::sharedInstance()->loadPlaylist(
        VQDGenericPlaylist::initWithItems(items, std::nullopt), shuffle, false, [loopMode, completion] {
            auto coordinator = VQDPlayerCoordinator::sharedInstance();
            if (loopMode)
                if (auto mode = VQDPlayerCoordinator::loopModeFromRawValue(*loopMode)) coordinator->setLoopMode(*mode);
            coordinator->playItemAtIndex(0, [completion](bool) {
                if (completion) completion();
            });
        });
}

void ProfileViewControllerNew::autoPlayTab(bool favorites) {
    // This is called once for each list, but just the tab the page was opened on passes. A page
    // opened on favourites returns at the call for searches and plays at the second.
    if (!autoPlayPlaylist(*this) || favorites != showsFavoritesFirst_) return;
    auto tracks = playlistWithDataSource((favorites ? bookmarkSource_ : searchSource_).get(), trackOfDataObject);
    if (tracks.empty()) return;
    // Without a repeat setting the mode becomes 0, whereas a command in executeQuilloCommand()
    // leaves the player's mode alone.
    loadAndPlayTracks(tracks, shufflePlaylist(*this), playlistRepeatMode(*this).value_or(0), nullptr);
}

std::optional<bool> ProfileViewControllerNew::supportsQuilloCommand(const VQFQuilloCommand& command) const {
    if (command.type() == VQFQuilloCommandType::DoPlayerCommand && command.subtype() == VQFQuilloCommandSubtype::play)
        return true;
    // No value, rather than false, leaves the question open for other commands.
    // executeQuilloCommand() tests whether there is a value, so this counts as not supported
    // there.
    return std::nullopt;
}

bool ProfileViewControllerNew::executeQuilloCommand(const VQFQuilloCommand& command, std::function<void()> completion) {
    if (!supportsQuilloCommand(command)) return false;
    const long category = currentTableCategory();
    if (category != kHistorySearchesTab && category != kHistoryFavoritesTab) {
        // With no tab selected there is nothing to play, but the command still counts as handled,
        // and the completion runs so that its sender does not wait.
        if (completion) completion();
        return true;
    }
    // The tracks start at the top of the visible tab and are gathered first, because whether any
    // were found decides which text is spoken.
    auto tracks =
        playlistWithDataSource((category == kHistorySearchesTab ? searchSource_ : bookmarkSource_).get(), trackOfDataObject);
    auto argument = [&command](const char* name) -> std::optional<std::string> {
        auto arg = command.argWithName(name);
        return arg ? arg->stringValue() : std::nullopt;
    };
    const auto say =
        argument(tracks.empty() ? VQFQuilloCommandArg::sayUponFailureArgName : VQFQuilloCommandArg::sayUponSuccessArgName);
    const auto& hooks = VQUHistoryHooks::current();
    if (tracks.empty() && hooks.showWrittenResponse) hooks.showWrittenResponse(say);
    // Shuffle needs an argument that reads as true; leaving it out means in order. For repeat, a
    // word other than "all" or "single_song" leaves loopMode without a value.
    const bool shuffle = argument("option_shuffle").has_value() && platform::Value(*argument("option_shuffle")).boolValue();
    const auto repeat = argument("option_repeat");
    std::optional<std::int64_t> loopMode;
    if (repeat == "all") loopMode = VQDPlayerCoordinator::LoopModeAll;
    if (repeat == "single_song") loopMode = VQDPlayerCoordinator::LoopModeSingleSong;
    // The block takes copies because it may run after this method has returned, once speaking is
    // over. Either way the completion is called: directly when there are no tracks, otherwise
    // after playback has been started.
    auto afterSpeaking = [tracks, shuffle, loopMode, completion] {
        if (tracks.empty()) {
            if (completion) completion();
            return;
        }
        loadAndPlayTracks(tracks, shuffle, loopMode, completion);
    };
    if (hooks.speak)
        hooks.speak(say, std::move(afterSpeaking));
    else
        afterSpeaking();
    return true;
}

// --- Sync feedback

bool ProfileViewControllerNew::isPullToRefreshEnabled() const {
    if (!showPUSView_) return false;
    const long category = currentTableCategory();
    // Each tab depends on the state of its own sync controller, which must be 1. If that state
    // cannot be asked for, pulling stays off; with no tab selected it is on.
    if (category == kHistoryFavoritesTab) return syncStatus_.bookmarksState && syncStatus_.bookmarksState() == 1;
    if (category == kHistorySearchesTab) return syncStatus_.searchHistoryState && syncStatus_.searchHistoryState() == 1;
    return true;
}

void ProfileViewControllerNew::updateHeaderView() {
    if (!pullToRefreshHeaderView_ || !tableView_) return;
    const bool signedIn = syncStatus_.isLoggedInAndAuthorized && syncStatus_.isLoggedInAndAuthorized();
    if (isPullToRefreshEnabled() && signedIn) {
        // The test looks at the parent and not just at whether there is one, so the first call
        // after a tab change moves the view to the table now on show.
        if (pullToRefreshHeaderView_->superview() != tableView_) tableView_->addSubview(pullToRefreshHeaderView_);
    } else {
        pullToRefreshHeaderView_->removeFromSuperview();
    }
}

bool ProfileViewControllerNew::shouldShowSyncingIndicator() const {
    // Signed-out users see no indicator, whatever else holds. For the others it shows after a pull
    // until the request is taken up, and also for as long as no sync has succeeded.
    if (!syncStatus_.isLoggedInAndAuthorized || !syncStatus_.isLoggedInAndAuthorized()) return false;
    if (didUserRequestSync_) return true;
    return syncStatus_.successfulSyncCount && syncStatus_.successfulSyncCount() == 0;
}

void ProfileViewControllerNew::showOrHideSyncingIndicatorBasedOnRegistrationAndSyncingStatus() {
    if (shouldShowSyncingIndicator()) {
        // The speed is chosen when the indicator first appears and kept until it stops, 2 for a
        // sync the user asked for and 1 otherwise. A pull during a running indicator does not
        // change it.
        if (syncIndicatorSpeed_ == 0) syncIndicatorSpeed_ = didUserRequestSync_ ? 2 : 1;
        // The spinner in the navigation bar says that the sync asked for is under way.
        if (!syncActivityIndicatorView_) {
            syncActivityIndicatorView_ = VQUActivityIndicatorView::activityIndicatorWithStyle(3, syncIndicatorSpeed_, nullptr);
            if (syncActivityIndicatorView_) {
                navigationItem().rightBarButtonItems = {platform::BarButtonItem::fixedSpace(-10),
                                                        std::make_shared<platform::BarButtonItem>(syncActivityIndicatorView_)};
                // The bar has to be told about the new items, because they are set while the page
                // may already be on screen.
                if (auto navigation = navigationController()) navigation->refreshNavigationBar();
            }
        }
        if (syncActivityIndicatorView_ && !syncActivityIndicatorView_->isAnimating())
            syncActivityIndicatorView_->startAnimating();
    } else {
        syncIndicatorSpeed_ = 0;
        // Stopped, it hides; its bar item stays in place.
        if (syncActivityIndicatorView_) syncActivityIndicatorView_->stopAnimating();
        // Dropping the pointer makes the next showing build a new spinner, which can then have
        // another speed and takes the old one's place in the bar.
        syncActivityIndicatorView_ = nullptr;
    }
}

void ProfileViewControllerNew::syncStateChanged() {
    // The order matters here: the spinner is updated while didUserRequestSync_ is still set, and
    // state 2 then clears the flag. The next notification therefore stops the spinner, unless no
    // sync has succeeded yet.
    showOrHideSyncingIndicatorBasedOnRegistrationAndSyncingStatus();
    updateHeaderView();
    const int state = syncStatus_.centreState ? syncStatus_.centreState() : 0;
    if (state != 2) {
        if (statusView_) statusView_->hide();
    } else if (didUserRequestSync_) {
        didUserRequestSync_ = false;
    }
    managePlaceholderWithAnimation(true);
}

void ProfileViewControllerNew::pullToRefreshHeaderViewDidTriggerRefresh(VQUPullToRefreshHeaderView&) {
    // The flag is set first because the indicator reads it for both its visibility and its speed.
    didUserRequestSync_ = true;
    showOrHideSyncingIndicatorBasedOnRegistrationAndSyncingStatus();
    const bool favourites = currentTableCategory() == kHistoryFavoritesTab;
    // Both lists are synced, but just the one on show at once: on the searches tab the bookmarks
    // request gets false and the search request true.
    if (syncStatus_.requestBookmarkSync) syncStatus_.requestBookmarkSync(favourites);
    if (syncStatus_.requestSearchHistorySync) syncStatus_.requestSearchHistorySync(!favourites);
}

void ProfileViewControllerNew::accountControllerIsAuthorizedChanged(VQAccountController&) {
    // Signing in or out changes whether pulling is offered at all, so both displays are worked out
    // again.
    updateHeaderView();
    showOrHideSyncingIndicatorBasedOnRegistrationAndSyncingStatus();
}

void ProfileViewControllerNew::scrollViewDidScroll(platform::ScrollView& scrollView) {
    const bool signedIn = syncStatus_.isLoggedInAndAuthorized && syncStatus_.isLoggedInAndAuthorized();
    if (isPullToRefreshEnabled() && signedIn && pullToRefreshHeaderView_)
        pullToRefreshHeaderView_->scrollViewDidScroll(scrollView);
    // Sticky mode also sets the hidden table's offset, and that can report scrolling too; its
    // position must not decide about the strip.
    if (&scrollView == tableView_.get()) handleTabStickinessScroll();
}

void ProfileViewControllerNew::scrollViewDidEndDragging(platform::ScrollView& scrollView, bool) {
    const bool signedIn = syncStatus_.isLoggedInAndAuthorized && syncStatus_.isLoggedInAndAuthorized();
    if (isPullToRefreshEnabled() && signedIn && pullToRefreshHeaderView_)
        pullToRefreshHeaderView_->scrollViewDidEndDragging(scrollView);
}

// --- Sticky tab strip

void ProfileViewControllerNew::handleTabStickinessScroll() {
    // Entering and leaving sticky mode moves the tables, which can call back here before the first
    // call is done. The flags stop such nested calls, also those caused by a tab change.
    if (handlingScrollStickiness_ || handlingCategoryChangeStickiness_ || !tableView_) return;
    handlingScrollStickiness_ = true;
    const double tab = static_cast<float>(tabControlView()->bounds().height());
    // The threshold is the strip's place in the header. With a header of 144, a strip of 44 and an
    // inset of 64 it is 100, so the strip sticks from offset 36. While stuck the offsets are 44
    // larger, so it is let go at 80 or below, the same place in the content.
    const double threshold = static_cast<float>(headerViewManager_->view()->bounds().height() - tab);
    const double inset = tableView_->contentInset().top;
    const double offset = tableView_->contentOffset().y;
    if (headersStuck_) {
        if (offset <= threshold + tab - inset) leaveTabStickyMode();
    } else if (offset >= threshold - inset) {
        enterTabStickyMode();
    }
    handlingScrollStickiness_ = false;
}

void ProfileViewControllerNew::enterTabStickyMode() {
    // Content that fits the table has nothing to scroll past the strip, so the strip stays in the
    // header.
    if (headersStuck_ || !tableView_ || tableView_->contentSize().height <= tableView_->frame().height()) return;
    auto strip = tabControlView();
    const double tab = strip->bounds().height();
    // The header gives up the strip before it is moved; leaveTabStickyMode() hands it back after
    // it has been returned.
    headerViewManager_->view()->setTabStripManaged(false);
    strip->removeFromSuperview();
    // The strip is placed at the top inset, just under the bars, and belongs to contentView_, so
    // it no longer moves with the rows.
    strip->setFrame({0, searchHistoryTableView_->contentInset().top, contentView_->bounds().width(), tab});
    contentView_->addSubview(strip);
    // The offset is read before the frames change. Each table then starts lower by the strip's
    // height and scrolls further by the same amount, so the rows stay where they were: at offset
    // 36 and a strip of 44, the table moves down 44 and the offset becomes 80. Both tables are
    // changed to keep them interchangeable.
    const double offset = tableView_->contentOffset().y;
    for (const auto& table : {searchHistoryTableView_, bookmarksTableView_}) {
        const platform::Rect frame = table->frame();
        table->setFrame({0, tab, frame.width(), frame.height() - tab});
        table->setContentOffset({0, offset + tab});
    }
    headersStuck_ = true;
}

void ProfileViewControllerNew::leaveTabStickyMode() {
    if (!headersStuck_) return;
    auto strip = tabControlView();
    auto header = headerViewManager_->view();
    const double tab = strip->bounds().height();
    // The header still has its full height, as the strip's space in it was kept, so the strip
    // returns to the bottom of the header.
    const double threshold = header->bounds().height() - tab;
    strip->removeFromSuperview();
    strip->setFrame({0, threshold, tableView_->bounds().width(), tab});
    header->containerView()->addSubview(strip);
    header->setTabStripManaged(true);
    const platform::Rect frame = searchHistoryTableView_->frame();
    searchHistoryTableView_->setFrame({0, 0, frame.width(), frame.height() + tab});
    // The tables get their height back and go to the offset where sticking begins, 36 in a header
    // of 144 with a strip of 44 and an inset of 64. The strip thus reappears in the header at the
    // place where it was held. The favourites table copies frame and offset from this one.
    searchHistoryTableView_->setContentOffset({0, threshold - searchHistoryTableView_->contentInset().top});
    bookmarksTableView_->setFrame(searchHistoryTableView_->frame());
    bookmarksTableView_->setContentOffset(searchHistoryTableView_->contentOffset());
    headersStuck_ = false;
    layOutHeaderForVisibleTable();
}

void ProfileViewControllerNew::handleTabStickinessCategoryChange() {
    if (!tableView_) return;
    // The offsets set below would otherwise reach handleTabStickinessScroll() and switch the mode
    // halfway through. The flag is cleared at the end.
    handlingCategoryChangeStickiness_ = true;
    const double inset = tableView_->contentInset().top;
    if (headersStuck_) {
        const double tab = tabControlView()->bounds().height();
        // While the strip is stuck a tab change starts the new list near its top. With an ad
        // height of 50, a strip of 44 and an inset of 64 both tables go to offset 30.
        for (const auto& table : {searchHistoryTableView_, bookmarksTableView_})
            table->setContentOffset({0, heightOfAdView() + tab - inset});
    } else {
        const auto& other = tableView_ == searchHistoryTableView_ ? bookmarksTableView_ : searchHistoryTableView_;
        // With the strip in the header, the new table takes over the old one's offset, so the
        // shared header does not jump when it changes tables.
        tableView_->setContentOffset(other->contentOffset());
    }
    // The table was reloaded just before, so its layout has to be brought up to date before its
    // content height is read.
    tableView_->layoutIfNeeded();
    if (tableView_->contentSize().height < tableView_->frame().height()) {
        // A list too short to scroll could never bring the strip back by itself, so sticky mode
        // ends here and the list goes to its top, which is the negative inset.
        leaveTabStickyMode();
        tableView_->setContentOffset({0, -inset});
    }
    handlingCategoryChangeStickiness_ = false;
}

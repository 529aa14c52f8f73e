#pragma once

#include "Classes/account/VQAccountControllerDelegate.h"
#include "Classes/ads/VQLAdSource.h"
#include "Classes/cards/VQUQuilloCommandHandling.h"
#include "Classes/cards/VQUTableViewCellProviderDelegate.h"
#include "Classes/history/VQUAsyncTableViewDataSourceDelegateProtocol.h"
#include "Classes/history/VQUAsyncTableViewDataSourceProtocol.h"
#include "Classes/history/VQUPullToRefreshHeaderView.h"
#include "Classes/playerscreens/buttons/VQDPlayerPlayPauseButton.h"
#include "Classes/ui/VQViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PeravoTrack;
class ProfileHeaderViewManager;
class ProfileStatusView;
class ProfileTableContentTabbedView;
class VQUPendingSearchResender;
class VQUPUSAsyncCoreDataDataSource;
class VQUPUSCoreDataBookmarksCellProvider;
class VQUPUSCoreDataSearchHistoryCellProvider;
class VQVarnelloAccountController;
class VQDSearchHistorySyncRepresentative;
class VQDBookSyncRepresentative;
class VQFQuilloCommand;
class VQUActivityIndicatorView;

// The History tab's page: the searches and the favourites in two tables switched by the header's
// tab strip. The visible tab is filled from a 20-row source first and from full sources a second
// later; rows open what a search found, resend a pending search, delete by swipe and play a tab
// as a playlist; a signed-in user pulls to sync, and the tab strip stays pinned above the tables
// while the list scrolls. Main thread.
class ProfileViewControllerNew : public VQViewController,
                                 public platform::TableViewDataSource,
                                 public platform::TableViewDelegate,
                                 public VQUAsyncTableViewDataSourceDelegateProtocol,
                                 public VQUTableViewCellProviderDelegate,
                                 public VQUPullToRefreshHeaderViewDelegate,
                                 public VQVarnelloAccountControllerDelegate,
                                 public VQDPlayerPlayPauseButtonPlaylistDataSource,
                                 public VQUQuilloCommandHandling,
                                 public VQLAdSourceDelegate {
public:
    // Makes the list sources (tests record what is asked for).
    using SourceFactory = std::function<std::shared_ptr<VQUPUSAsyncCoreDataDataSource>(std::uint64_t type, std::int64_t limit)>;
    // What the sync feedback reads; the defaults read the own account and the sync centre.
    struct SyncStatus {
        std::function<bool()> isLoggedInAndAuthorized;
        std::function<unsigned long()> successfulSyncCount;
        std::function<int()> centreState;        // 0 none, 1 waiting, 2 syncing
        std::function<int()> searchHistoryState; // the channels' states, same numbering
        std::function<int()> bookmarksState;
        std::function<void(bool immediate)> requestSearchHistorySync;
        std::function<void(bool immediate)> requestBookmarkSync;
        std::function<void(bool on)> setAutosync;
    };
    enum PlaceholderState : int { PlaceholderNone = 0, PlaceholderSyncing = 1, PlaceholderEmpty = 2 };
    static constexpr long kTopItemsCount = 20;
    static constexpr std::size_t kMaxPlaylistTracks = 20;
    static constexpr double kFullLoadDelay = 1.0;
    static constexpr double kStatusBarHeight = 20;
    static constexpr double kSectionZeroExtra = 7;
    static constexpr double kFooterHeight = 7;

    explicit ProfileViewControllerNew(bool showFavorites = false, std::optional<bool> showPUSView = std::nullopt);
    ~ProfileViewControllerNew() override;
    static std::shared_ptr<ProfileViewControllerNew> initShowFavorites(bool showFavorites);
    std::string className() const override { return "ProfileViewControllerNew"; }

    void setSourceFactory(SourceFactory factory) { sourceFactory_ = std::move(factory); }
    void setSyncStatus(SyncStatus status) { syncStatus_ = std::move(status); }

    // Views and state, for the shell and tests.
    bool showPUSView() const { return showPUSView_; }
    double heightOfAdView() const { return showPUSView_ ? 50 : 0; }
    // The banner of the zone "history" in the header's slot; made when the view loads, when the
    // page has the slot and the zone's ads are switched on.
    std::optional<std::string> adZone() const override { return std::string("history"); }
    unsigned adOptions() const override { return AdOptionBottom; }
    const std::shared_ptr<VQLAdSource>& bannerAdSource() const { return bannerAdSource_; }
    const std::shared_ptr<VQLAdView>& bannerAdView() const { return bannerAdView_; }
    // VQLAdSourceDelegate: the banner's slot keeps its place; nothing to switch off.
    void adSourceNeedsNavigationDisabled(VQLAdSource&) override {}
    void adSourceNavigationCanBeReenabled(VQLAdSource&) override {}
    double headerHeight() const { return headerHeight_; }
    const platform::EdgeInsets& tableViewInsets() const { return tableViewInsets_; }
    const std::shared_ptr<platform::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<platform::TableView>& searchHistoryTableView() const { return searchHistoryTableView_; }
    const std::shared_ptr<platform::TableView>& bookmarksTableView() const { return bookmarksTableView_; }
    const std::shared_ptr<VQUPUSAsyncCoreDataDataSource>& searchHistoryAsyncDataSource() const { return searchSource_; }
    const std::shared_ptr<VQUPUSAsyncCoreDataDataSource>& bookmarkAsyncDataSource() const { return bookmarkSource_; }
    const std::shared_ptr<ProfileHeaderViewManager>& headerViewManager() const { return headerViewManager_; }
    const std::shared_ptr<ProfileStatusView>& statusView() const { return statusView_; }
    const std::shared_ptr<VQUPullToRefreshHeaderView>& pullToRefreshHeaderView() const { return pullToRefreshHeaderView_; }
    const std::shared_ptr<VQUPendingSearchResender>& resender() const { return resender_; }
    std::shared_ptr<ProfileTableContentTabbedView> tabControlView() const;
    platform::ViewPtr placeholderView() const { return placeholderView_; }
    int historyPlaceholderState() const { return historyPlaceholderState_; }
    int bookmarksPlaceholderState() const { return bookmarksPlaceholderState_; }
    bool headersStuck() const { return headersStuck_; }
    bool didUserRequestSync() const { return didUserRequestSync_; }
    // The navigation-bar indicator: present, and its speed (2 after a pull, else 1).
    bool isSyncIndicatorShown() const { return syncIndicatorSpeed_ != 0; }
    int syncIndicatorSpeed() const { return syncIndicatorSpeed_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void setDown();

    // Tabs.
    void switchToFavoritesTab();
    long currentTableCategory() const;
    void handleCategoryChanged(bool supressLogging);

    // Loading.
    void privateReloadTableViewsShouldForce(bool force);
    void privateReloadTableViewsIfNecessary() { privateReloadTableViewsShouldForce(false); }

    // Placeholder and counts.
    void managePlaceholderWithAnimation(bool animated);
    void updateHeaderViewSectionCounts();
    // "0", "1", "2-4", "5-9", "10-19" or "20+".
    static std::string searchCountBucket(std::size_t count);

    // Table data source and delegate (both tables).
    long numberOfSectionsInTableView(platform::TableView& table) override;
    long numberOfRowsInSection(platform::TableView& table, long section) override;
    platform::TableViewCellPtr cellForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath) override;
    std::optional<double> heightForRowsInSection(platform::TableView& table, long section) override;
    platform::ViewPtr viewForHeaderInSection(platform::TableView& table, long section) override;
    std::optional<double> heightForHeaderInSection(platform::TableView& table, long section) override;
    std::optional<double> heightForFooterInSection(platform::TableView&, long) override { return kFooterHeight; }
    void didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath) override;
    std::vector<platform::TableViewRowAction> editActionsForRowAtIndexPath(platform::TableView& table,
                                                                           const platform::IndexPath& indexPath) override;
    void commitEditingStyleForRowAtIndexPath(platform::TableView& table, int style,
                                             const platform::IndexPath& indexPath) override;
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate) override;

    // Row actions.
    static std::optional<std::string> searchTextFromItemList(const std::shared_ptr<class PeravoItemList>& list);
    // Tracks from that row to the end of the visible tab, at most 20 (none without a row).
    std::vector<std::shared_ptr<PeravoTrack>> playlistFromIndexPath(const std::optional<platform::IndexPath>& indexPath);
    // A row's play button asks for the tracks from its row on (the row it was given under
    // kPlayButtonIndexPathKey); a button without a row gets none.
    static constexpr const char* kPlayButtonIndexPathKey = "indexPath";
    void playlist(VQDPlayerPlayPauseButtonInterface& button,
                  std::function<void(std::optional<std::vector<VQDPlayerItem>>)> completionBlock) override;
    // The tracks the block makes of the source's rows from the first on, at most 20.
    using TrackBlock = std::function<std::shared_ptr<PeravoTrack>(const VQUAsyncDataObject&)>;
    static std::vector<std::shared_ptr<PeravoTrack>> playlistWithDataSource(VQUPUSAsyncCoreDataDataSource* source,
                                                                            const TrackBlock& trackBlock);
    // Each search's first result and each favourite's item, when it is a track.
    static std::shared_ptr<PeravoTrack> trackOfDataObject(const VQUAsyncDataObject& object);

    // The assistant's "play" plays the visible tab; other commands are the caller's.
    std::optional<bool> supportsQuilloCommand(const VQFQuilloCommand& command) const override;
    // False when the command is not the page's own (nothing is done and the completion not called).
    bool executeQuilloCommand(const VQFQuilloCommand& command, std::function<void()> completion) override;

    // Sync feedback.
    bool isPullToRefreshEnabled() const;
    void updateHeaderView();
    bool shouldShowSyncingIndicator() const;
    void showOrHideSyncingIndicatorBasedOnRegistrationAndSyncingStatus();
    void syncStateChanged();
    void pullToRefreshHeaderViewDidTriggerRefresh(VQUPullToRefreshHeaderView&) override;
    bool pullToRefreshHeaderViewDataSourceIsLoading(VQUPullToRefreshHeaderView&) override { return false; }
    void accountControllerIsLoggedInChanged(VQAccountController&) override { updateHeaderView(); }
    void accountControllerIsAuthorizedChanged(VQAccountController&) override;

    // Sticky tab strip.
    void handleTabStickinessScroll();
    void enterTabStickyMode();
    void leaveTabStickyMode();
    void handleTabStickinessCategoryChange();

    void asyncTableViewDataSourceDidChangeContent(VQUPUSAsyncCoreDataDataSource& source) override;
    std::shared_ptr<platform::ViewController> viewControllerForCellProvider(VQUTableViewCellProvider&) override;

private:
    std::shared_ptr<VQUPUSAsyncCoreDataDataSource> makeSource(std::uint64_t type, std::int64_t limit);
    void reloadSearches(std::int64_t limit, std::function<void()> completion);
    void reloadBookmarks(std::int64_t limit, std::function<void()> completion);
    void reloadAll(bool searches, std::function<void()> completion);
    std::shared_ptr<VQUPUSAsyncCoreDataDataSource> sourceFor(const platform::TableView& table) const;
    bool isGroupedPendingRow(const platform::TableView& table, const platform::IndexPath& indexPath);
    void performActionForSearchRow(const platform::IndexPath& indexPath);
    void pushPage(const platform::ViewControllerPtr& page);
    void attachPlaylistSource(const platform::TableViewCellPtr& cell, const platform::IndexPath& indexPath);
    void autoPlayTab(bool favorites);
    // Queues the tracks (stopping what plays), then applies the loop mode and plays the first.
    static void loadAndPlayTracks(const std::vector<std::shared_ptr<PeravoTrack>>& tracks, bool shuffle,
                                  std::optional<std::int64_t> loopMode, std::function<void()> completion);
    void addPlaceholder(const std::string& title, const std::string& secondary, bool loading);
    void removePlaceholderWithAnimation(bool animated);
    void layOutHeaderForVisibleTable();
    void clearSelectionAnimated(bool animated);
    SyncStatus defaultSyncStatus();

    bool showsFavoritesFirst_;
    bool showPUSView_;
    std::shared_ptr<VQLAdSource> bannerAdSource_;
    std::shared_ptr<VQLAdView> bannerAdView_;
    platform::EdgeInsets tableViewInsets_;
    bool isFirstTimeAppearance_ = true;
    bool historyPageVisitedOnce_ = false;
    long currentCategory_ = -1;
    int historyPlaceholderState_ = PlaceholderNone;
    int bookmarksPlaceholderState_ = PlaceholderNone;
    double headerHeight_ = 0;
    bool headersStuck_ = false;
    bool handlingScrollStickiness_ = false;
    bool handlingCategoryChangeStickiness_ = false;
    bool didUserRequestSync_ = false;
    int syncIndicatorSpeed_ = 0;
    std::shared_ptr<VQUActivityIndicatorView> syncActivityIndicatorView_;
    SourceFactory sourceFactory_;
    SyncStatus syncStatus_;
    std::shared_ptr<ProfileHeaderViewManager> headerViewManager_;
    std::shared_ptr<ProfileStatusView> statusView_;
    std::shared_ptr<VQUPullToRefreshHeaderView> pullToRefreshHeaderView_;
    std::shared_ptr<platform::TableView> tableView_, searchHistoryTableView_, bookmarksTableView_;
    std::shared_ptr<VQUPUSAsyncCoreDataDataSource> searchSource_, bookmarkSource_;
    std::shared_ptr<VQUPUSCoreDataSearchHistoryCellProvider> searchHistoryCellProvider_;
    std::shared_ptr<VQUPUSCoreDataBookmarksCellProvider> bookmarkCellProvider_;
    std::shared_ptr<VQDSearchHistorySyncRepresentative> searchHistorySyncRepresentative_;
    std::shared_ptr<VQDBookSyncRepresentative> bookmarkSyncRepresentative_;
    std::shared_ptr<VQVarnelloAccountController> varnelloController_;
    std::shared_ptr<VQUPendingSearchResender> resender_;
    platform::ViewPtr placeholderView_;
    platform::ViewPtr contentView_;
    platform::ScopedObserver syncObserver_, foregroundObserver_, backgroundObserver_;
};

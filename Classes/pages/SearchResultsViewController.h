/*
 * Declares a list controller that keeps a query beside the inherited list, together with two
 * optional message views and the state of a no-results screen. Giving it a list also rebuilds the
 * message views. The controller is the delegate of such views, so their button presses come back
 * to it as calls that name the sending view. The no-results tile has its own ad source and banner
 * here, apart from the inherited ad switch, which this class answers with false.
 */
#pragma once

#include "Classes/pages/PeravoListController.h"
#include "Classes/pages/SearchResultMessageView.h"

#include "platform/foundation/NotificationCenter.h"

#include <memory>

// The result list of a music search that is not shown as one item's page, with the server's
// inline messages above and below it; their buttons save the search or listen again. Main thread.
class SearchResultsViewController : public PeravoListController, public SearchResultMessageViewDelegate {
public:
    static constexpr double kListenAgainTabletDelay = 0.5;
    static constexpr unsigned long kNoResultQueryType = 9;
    static constexpr unsigned long kTextQueryType = 5;
    static constexpr const char* kNoResultsAdZone = "no_results";
    static constexpr std::size_t kTileAdType = 2;
    // The area is the tile's height with the top gap above and below it: 10 + 250 + 10 = 270.
    static constexpr double kTileAdWidth = 300, kTileAdHeight = 250, kTileAdTop = 10, kTileAdArea = 270;

    SearchResultsViewController() = default;
    ~SearchResultsViewController() override;
    std::string className() const override { return "SearchResultsViewController"; }
    // The default constructor is public as well, but an object made that way has a null query
    // until setQuery is called.
    static std::shared_ptr<SearchResultsViewController> initWithQuery(std::shared_ptr<PeravoQuery> query,
                                                                      std::shared_ptr<PeravoItemList> list);

    // The reference is to the member itself, so it shows the new query after setQuery; copy the
    // pointer to hold on to the old one.
    const std::shared_ptr<PeravoQuery>& query() const { return query_; }
    // Replaces the stored pointer and does nothing else: unlike setItemList, it does not touch the
    // message views or the rows.
    void setQuery(std::shared_ptr<PeravoQuery> query) { query_ = std::move(query); }
    // Rebuilds the message views.
    void setItemList(std::shared_ptr<PeravoItemList> list, bool exposeUserRenditions) override;
    using PeravoListController::setItemList;
    // Null as long as no header view has been made, and the same holds for the footer.
    const std::shared_ptr<SearchResultMessageView>& resultHeaderView() const { return resultHeaderView_; }
    const std::shared_ptr<SearchResultMessageView>& resultFooterView() const { return resultFooterView_; }
    bool isNoResultsScreen() const { return noResults_; }
    bool showTileNoResultsAd() const { return showTileNoResultsAd_; }
    const std::shared_ptr<VQUAdHost>& noResultsAdSource() const { return noResultsAdSource_; }
    const std::shared_ptr<VQUAdBannerView>& noResultsAdView() const { return noResultsAdView_; }

    // Constant, whatever the no-results state is; the tile is held separately in
    // noResultsAdSource_ and noResultsAdView_.
    bool adEnabled() const override { return false; }
    double contentViewReservedSpaceFromBottom() const override { return 50; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    long numberOfRowsInSection(platform::TableView& tableView, long section) override;
    std::optional<std::string> headerTitleForSection(long section) const override;
    // The message views' new heights: they go back into the table.
    void handleMessageFrameChanged();
    // The tile keeps its size when it is 300 or 320 wide, else it is scaled to the screen's width.
    void adHostAdViewDidResize(VQUAdHost& source) override;

    void searchResultMessageViewSaveButtonPressed(SearchResultMessageView& view) override;
    void searchResultMessageViewRetryButtonPressed(SearchResultMessageView& view) override;
    void searchResultMessageViewActionURLNeedsOpening(SearchResultMessageView& view) override;
    void searchResultMessageViewInfoButtonPressed(SearchResultMessageView& view) override;

private:
    bool messagesTakeTheEmptyRow(long section) const;
    std::shared_ptr<SearchResultMessageView> makeMessageView(const std::shared_ptr<VQDPeravoServerInlineMessage>& message);
    void logTextSearchWithoutResults();
    void markQueryUnmatched();
    // Private here, yet still reached through the base class, since access is checked on the type
    // the call is made through.
    void addObservers() override;
    void removeObservers() override;
    void setUpNoResultsAd();
    void installTableHeader();

    std::shared_ptr<PeravoQuery> query_;
    std::shared_ptr<SearchResultMessageView> resultHeaderView_;
    std::shared_ptr<SearchResultMessageView> resultFooterView_;
    bool noResults_ = false;
    bool showTileNoResultsAd_ = false;
    std::shared_ptr<VQUAdHost> noResultsAdSource_;
    std::shared_ptr<VQUAdBannerView> noResultsAdView_;
    // Members are destroyed in reverse order of declaration, so both observers go before the views
    // and ad objects above them.
    platform::ScopedObserver frameObserver_;
    platform::ScopedObserver loadObserver_;
};

#pragma once

#include "Classes/Model/VQDItemPresentation.h"
#include "Classes/cards/VQUMastheadView.h"
#include "Classes/net/PeravoGrabberDelegate.h"
#include "Classes/pages/InfoViewController.h"

#include "platform/foundation/RunLoop.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

class PeravoExternalLink;
class PeravoItemList;
class PeravoGrabber;
class VQUDarkTableCell;

// The older table screen of one item list: a section per sub-list (or one), three rows until the
// section's show-more row is tapped, further pages from the server, an empty-list message and
// optional section headers and an optional masthead banner above the list. A tap hands the row
// its action. Main thread.
class PeravoListController : public InfoViewController, public PeravoGrabberDelegate, public VQUMastheadViewDelegate {
public:
    static constexpr long kCollapsedRows = 3;
    static constexpr double kShowMoreRowHeight = 43;
    static constexpr double kPendingReloadDelay = 1.0;

    PeravoListController() = default;
    ~PeravoListController() override;
    std::string className() const override { return "PeravoListController"; }
    static std::shared_ptr<PeravoListController> initWithItemList(std::shared_ptr<PeravoItemList> list, bool exposeUserRenditions,
                                                                  bool deferred);

    const std::shared_ptr<PeravoItemList>& itemList() const { return itemList_; }
    void setItemList(std::shared_ptr<PeravoItemList> list) { setItemList(std::move(list), exposeUserRenditions_); }
    virtual void setItemList(std::shared_ptr<PeravoItemList> list, bool exposeUserRenditions);
    void reloadWithItemList(std::shared_ptr<PeravoItemList> list);
    std::shared_ptr<PeravoItemList> itemListAtIndexPath(const platform::IndexPath& indexPath) const;

    bool isDeferred() const { return isDeferred_; }
    bool showNoResultsRow() const { return showNoResultsRow_; }
    bool exposeUserRenditions() const { return exposeUserRenditions_; }
    bool isTextSearchResults() const { return isTextSearchResults_; }
    void setIsTextSearchResults(bool value) { isTextSearchResults_ = value; }
    bool isPopularitySupported() const { return isPopularitySupported_; }
    void setIsPopularitySupported(bool value) { isPopularitySupported_ = value; }
    bool autoplayPreviews() const { return autoplayPreviews_; }
    void setAutoplayPreviews(bool value) { autoplayPreviews_ = value; }
    bool hideITMSBuyButtons() const { return hideITMSBuyButtons_; }
    void setHideITMSBuyButtons(bool value) { hideITMSBuyButtons_ = value; }
    const VQDItemPresentation& itemPresentation() const { return itemPresentation_; }
    void setItemPresentation(const VQDItemPresentation& presentation) { itemPresentation_ = presentation; }
    const std::optional<std::string>& logItemId() const { return logItemId_; }
    void setLogItemId(std::optional<std::string> id) { logItemId_ = std::move(id); }
    bool isSectionExpanded(long section) const;
    const std::shared_ptr<VQUDarkTableCell>& moreProgressRow() const { return moreProgressRow_; }
    bool isShowingMoreProgress() const { return moreProgress_ != nullptr; }
    const std::shared_ptr<PeravoGrabber>& moreGrabber() const { return moreGrabber_; }
    // A show-more tap waits a second for its page before reloading anyway.
    bool isReloadPending() const { return reloadPending_; }
    void reloadDataIfNeeded();

    // The banner above the list, set before the view loads; one without an image shows nothing.
    const std::shared_ptr<PeravoExternalLink>& masthead() const { return masthead_; }
    void setMasthead(std::shared_ptr<PeravoExternalLink> masthead) { masthead_ = std::move(masthead); }
    const std::shared_ptr<VQUMastheadView>& mastheadView() const { return mastheadView_; }
    void mastHeadViewDidTap(VQUMastheadView& view) override;

    // The selected row and the scroll offset, as a caller keeps them to restore later.
    void getSelection(std::optional<platform::IndexPath>* indexPath, platform::Point* contentOffset);
    void setContentOffset(platform::Point offset);
    void setTableHeaderView(platform::ViewPtr view);
    void setTableFooterView(platform::ViewPtr view);

    void viewDidLoad() override;
    // On a tablet, a video list leaving for good empties its rows' players first.
    void viewWillDisappear(bool animated) override;
    // Empties the visible video rows, which stops their players.
    void clearVideos();
    void encodeWithCoder(platform::KeyedArchiver& coder) override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void handleLocationNotificationWithQuery(const PeravoQuery* query) override;
    VQUAdHost::Targets adTargets() const override;
    virtual void scrollToTop() {}

    void grabberFinished(const std::shared_ptr<PeravoGrabber>& grabber) override;

    long numberOfSectionsInTableView(platform::TableView& tableView) override;
    long numberOfRowsInSection(platform::TableView& tableView, long section) override;
    platform::TableViewCellPtr cellForRowAtIndexPath(platform::TableView& tableView,
                                                     const platform::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(platform::TableView& tableView, long section) override;
    platform::ViewPtr viewForHeaderInSection(platform::TableView& tableView, long section) override;
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    virtual std::optional<std::string> headerTitleForSection(long section) const;

protected:
    // initWithItemList's work, for the screens built on this one.
    void setUpWithItemList(std::shared_ptr<PeravoItemList> list, bool exposeUserRenditions, bool deferred);

private:
    enum class RowKind { Empty, ShowMore, Item };
    RowKind rowKind(const platform::IndexPath& indexPath) const;
    platform::TableViewCellPtr itemRow(platform::TableView& tableView, const platform::IndexPath& indexPath);
    platform::TableViewCellPtr emptyRow(platform::TableView& tableView);
    void tapShowMore(const platform::IndexPath& indexPath, const std::shared_ptr<PeravoItemList>& list);
    void removeMoreProgress();
    void showMasthead();

    std::shared_ptr<PeravoItemList> itemList_;
    bool exposeUserRenditions_ = false;
    bool isDeferred_ = false;
    bool showNoResultsRow_ = false;
    bool isTextSearchResults_ = false;
    bool isPopularitySupported_ = false;
    bool autoplayPreviews_ = false;
    bool hideITMSBuyButtons_ = false;
    VQDItemPresentation itemPresentation_;
    std::optional<std::string> logItemId_;
    double defaultRowHeight_ = 61;
    std::optional<std::map<std::string, bool>> sectionDictionary_;
    std::shared_ptr<platform::View> moreProgress_;
    std::shared_ptr<VQUDarkTableCell> moreProgressRow_;
    std::shared_ptr<PeravoGrabber> moreGrabber_;
    std::shared_ptr<PeravoExternalLink> masthead_;
    std::shared_ptr<VQUMastheadView> mastheadView_;
    // Per screen: a page arriving on one list must not drop another list's reload.
    bool reloadPending_ = false;
};

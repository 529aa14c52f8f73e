#pragma once

#include "Classes/cards/VQFCardIdentifier.h"
#include "Classes/cards/VQUCardAppearanceDescriptor.h"
#include "Classes/cards/VQUCardBaseDelegate.h"
#include "Classes/cards/VQUCardDataSource.h"
#include "Classes/cards/VQUCardTableViewDataSource.h"
#include "Classes/cards/VQUCardTableViewDelegate.h"
#include "Classes/cards/VQUCardTableViewInternalCard.h"
#include "Classes/cards/VQUCardTableViewInternalTableView.h"
#include "Classes/cards/VQUCardTableViewInternalUpdateRequest.h"
#include "Classes/cards/VQUCardTitleRowHeightCache.h"
#include "library/VQFoundation/VQFQueue.h"
#include "platform/ui/TableView.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class VQUCardRow;

// The cards of a page in one plain table: each card is a table section holding its title row,
// the rows of its card sections and its sponsor row, with a gap above every card and a larger
// one under the last. Cards speak in card coordinates (card identifier, card section, row); the
// view maps them to table index paths. Changes run as queued update requests, one at a time,
// each to the end of its animations. Main thread only.
class VQUCardTableView : public platform::View, public platform::TableViewDataSource, public platform::TableViewDelegate {
    struct Passkey {};

public:
    static std::shared_ptr<VQUCardTableView> initWithFrame(platform::Rect frame);
    VQUCardTableView(Passkey, platform::Rect frame);
    ~VQUCardTableView() override;
    std::string className() const override { return "VQUCardTableView"; }

    // The descriptor of every card that has none of its own, made once per process.
    static const VQUCardAppearanceDescriptorPtr& defaultAppearanceDescriptor();
    // The reuse identifier of the gap views above and below the cards.
    static constexpr const char* kSpacingHeaderFooterIdentifier = "CardSpacingHeaderFooter";

    void setDataSource(std::weak_ptr<VQUCardTableViewDataSource> dataSource) { dataSource_ = std::move(dataSource); }
    std::shared_ptr<VQUCardTableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDelegate(std::weak_ptr<VQUCardTableViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<VQUCardTableViewDelegate> delegate() const { return delegate_.lock(); }
    // Hears the scroll events of the table, after the view.
    void setScrollDelegate(std::weak_ptr<platform::ScrollViewDelegate> delegate) { scrollDelegate_ = std::move(delegate); }

    const std::shared_ptr<VQUCardTableViewInternalTableView>& tableView() const { return tableView_; }
    double interCardGap() const { return interCardGap_; }
    void setInterCardGap(double gap) { interCardGap_ = gap; }
    double bottomGap() const { return bottomGap_; }
    void setBottomGap(double gap) { bottomGap_ = gap; }
    bool tableViewIsLoading() const { return tableViewIsLoading_; }
    // 1: the content moves up (towards the end of the page); 0: towards the top.
    unsigned long tableScrollDirection() const { return tableScrollDirection_; }
    bool isCorrectingOffset() const { return isCorrectingOffset_; }

    void reloadCardTableView();

    // Model and mapping.
    VQUCardTableViewInternalCardPtr internalCardContainerWithIndex(long section) const;
    // The row at card coordinates (section = card section, row = row index); none for a card or
    // row that is not there.
    VQUCardTableViewInternalCardRowPtr cardRowFromCardContentIndexPath(const platform::IndexPath& indexPath,
                                                                       const VQFCardIdentifierPtr& cardIdentifier) const;
    double tableViewHeightForRowWithSectionIndex(long section, long rowIndex);
    // Builds one card's sections from its clients; writes the row count and title/sponsor flags.
    // Row objects of `previous` at the same places are filled anew instead of made.
    static std::vector<VQUCardTableViewInternalCardSection>
    arrayOfInternalCardSectionsInTable(VQUCardTableView& table, const std::shared_ptr<VQUCardDataSource>& cardDataSource,
                                       const std::shared_ptr<VQUCardBaseDelegate>& cardDelegate,
                                       const VQFCardIdentifierPtr& cardIdentifier, long* numberOfRows, bool* hasCardTitleSection,
                                       bool* hasCardSponsorSection,
                                       const std::vector<VQUCardTableViewInternalCardSection>* previous = nullptr);
    static double heightForRowInCardTableView(VQUCardTableView& table, const VQFCardIdentifierPtr& cardIdentifier,
                                              const VQUCardAppearanceDescriptorPtr& descriptor,
                                              VQUCardTableViewInternalCardRow& row, double tableCellWidth,
                                              const std::shared_ptr<VQUCardDataSource>& cardDataSource,
                                              const std::shared_ptr<VQUCardBaseDelegate>& cardDelegate,
                                              const std::shared_ptr<VQUCardTitleConfiguration>& titleConfiguration = nullptr);

    // Update requests.
    void performBatchUpdatesWithDuration(double duration, std::function<void()> dataBlock, std::function<void()> updates,
                                         std::function<void()> completion);
    // The same, for updates that may turn out to change nothing: when `changesTable` answers false
    // at the request's turn, `updates` runs outside a table batch and the table is not asked again.
    void performBatchUpdatesIfChangedWithDuration(double duration, std::function<bool()> changesTable,
                                                  std::function<void()> updates, std::function<void()> completion);
    void requestCardDataReload(const VQFCardIdentifierPtr& cardIdentifier, std::function<void()> dataBlock);
    void requestCardReconfiguration(const VQFCardIdentifierPtr& cardIdentifier, std::function<void()> dataBlock,
                                    double animationDuration);
    // Row changes in card coordinates, inside an updates block.
    void insertRowsAtIndexPaths(const std::vector<platform::IndexPath>& indexPaths, platform::TableViewRowAnimation animation,
                                const VQFCardIdentifierPtr& cardIdentifier);
    void deleteRowsAtIndexPaths(const std::vector<platform::IndexPath>& indexPaths, platform::TableViewRowAnimation animation,
                                const VQFCardIdentifierPtr& cardIdentifier);
    void reloadRowsAtIndexPaths(const std::vector<platform::IndexPath>& indexPaths, platform::TableViewRowAnimation animation,
                                const VQFCardIdentifierPtr& cardIdentifier);
    void pushPosition();
    void popPosition();
    // The last table change's consistency check (a mismatch reloaded the table).
    const platform::Status& lastUpdateStatus() const { return lastUpdateStatus_; }
    const VQUCardTitleRowHeightCache& titleRowHeights() const { return titleRowHeights_; }

    // Rows on screen.
    std::shared_ptr<VQUCardRow> rowForIndexPath(const platform::IndexPath& indexPath,
                                                const VQFCardIdentifierPtr& cardIdentifier) const;
    std::vector<platform::IndexPath> visibleRowIndicesForCardIdentifier(const VQFCardIdentifierPtr& cardIdentifier) const;
    std::vector<platform::TableViewCellPtr> visibleRowCellsForCardIdentifier(const VQFCardIdentifierPtr& cardIdentifier) const;
    bool isCardVisible(const VQFCardIdentifierPtr& cardIdentifier) const;
    void highlightCardForCardIdentifier(const VQFCardIdentifierPtr& cardIdentifier, bool animated);
    void unhighlightCardForCardIdentifier(const VQFCardIdentifierPtr& cardIdentifier, bool animated);
    void scrollToCardRowAtIndexPath(const platform::IndexPath& indexPath, const VQFCardIdentifierPtr& cardIdentifier);

    // Deselection asked by a card.
    void deselectCardRowAtIndexPath(const platform::IndexPath& indexPath, const VQFCardIdentifierPtr& cardIdentifier,
                                    bool animated);
    void deselectCardTitleRowWithCardIdentifier(const VQFCardIdentifierPtr& cardIdentifier, bool animated);
    void deselectCardSponsorRowWithCardIdentifier(const VQFCardIdentifierPtr& cardIdentifier, bool animated);
    // The buttons a swipe on a row's cell reveals; none for direction 0.
    std::optional<std::vector<platform::ViewPtr>> swipeButtonsForCell(platform::TableViewCell& cell, long direction,
                                                                      VQUCardSwipeSettings& swipeSettings,
                                                                      VQUCardSwipeExpansionSettings& expansionSettings);

    // The table's data source.
    long numberOfSectionsInTableView(platform::TableView&) override;
    long numberOfRowsInSection(platform::TableView&, long section) override;
    platform::TableViewCellPtr cellForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;

    // The table's delegate.
    std::optional<double> heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;
    std::optional<double> heightForHeaderInSection(platform::TableView&, long section) override;
    std::optional<double> heightForFooterInSection(platform::TableView&, long section) override;
    platform::ViewPtr viewForHeaderInSection(platform::TableView&, long section) override;
    platform::ViewPtr viewForFooterInSection(platform::TableView&, long section) override;
    void willDisplayCell(platform::TableView&, platform::TableViewCell&, const platform::IndexPath&) override;
    void didEndDisplayingCell(platform::TableView&, platform::TableViewCell&, const platform::IndexPath&) override;
    bool shouldHighlightRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;
    void didHighlightRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;
    void didUnhighlightRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;
    void didSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;
    std::optional<platform::IndexPath> willDeselectRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;
    void didDeselectRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;

    // Scroll events of the table, passed on to the scroll delegate.
    void scrollViewWillBeginDragging(platform::ScrollView&) override;
    void scrollViewDidScroll(platform::ScrollView&) override;
    void scrollViewWillEndDragging(platform::ScrollView&, platform::Point velocity, platform::Point& target) override;
    void scrollViewDidEndDragging(platform::ScrollView&, bool willDecelerate) override;
    void scrollViewWillBeginDecelerating(platform::ScrollView&) override;
    void scrollViewDidEndDecelerating(platform::ScrollView&) override;
    void scrollViewDidEndScrollingAnimation(platform::ScrollView&) override;

    void layoutSubviews() override;

private:
    void setUp();
    void enqueueBatchUpdates(double duration, std::function<void()> dataBlock, std::function<bool()> changesTable,
                             std::function<void()> updates, std::function<void()> completion);
    void performNextBatchUpdateRequestIfPossible();
    void changeRows(const std::vector<platform::IndexPath>& indexPaths, platform::TableViewRowAnimation animation,
                    const VQFCardIdentifierPtr& cardIdentifier, bool insertion,
                    platform::Status (platform::TableView::*change)(const std::vector<platform::IndexPath>&,
                                                                    platform::TableViewRowAnimation));
    // The container of a current card; none for a nil identifier or one out of range.
    VQUCardTableViewInternalCardPtr currentCard(const VQFCardIdentifierPtr& cardIdentifier) const;
    // The card and row behind a table index path; false when there is none.
    bool rowAt(const platform::IndexPath& indexPath, VQUCardTableViewInternalCardPtr& card,
               VQUCardTableViewInternalCardRowPtr& row) const;
    std::vector<std::pair<platform::IndexPath, VQUCardTableViewInternalCardRowPtr>>
    visibleRowsOfCard(const VQUCardTableViewInternalCard& card) const;
    void forwardScroll(const std::function<void(platform::ScrollViewDelegate&)>& forward);

    platform::TableViewCellPtr contentCell(const VQUCardTableViewInternalCard& card, VQUCardTableViewInternalCardRow& row,
                                           long section);
    platform::TableViewCellPtr titleCell(const VQUCardTableViewInternalCard& card, VQUCardTableViewInternalCardRow& row);
    platform::TableViewCellPtr sponsorCell(const VQUCardTableViewInternalCard& card, VQUCardTableViewInternalCardRow& row);

    bool tableViewIsLoading_ = false;
    unsigned long tableScrollDirection_ = 1;
    platform::Point currentScrollViewOffset_{-1000000, -1000000};
    bool isCorrectingOffset_ = false;
    std::weak_ptr<VQUCardTableViewDataSource> dataSource_;
    std::weak_ptr<VQUCardTableViewDelegate> delegate_;
    std::weak_ptr<platform::ScrollViewDelegate> scrollDelegate_;
    std::shared_ptr<VQUCardTableViewInternalTableView> tableView_;
    double interCardGap_ = 8.0;
    double bottomGap_ = 40.0;
    std::vector<VQUCardTableViewInternalCardPtr> arrayOfCardContainers_;
    // The cards' identifiers in order, made with the containers: every header asks for them.
    std::vector<VQFCardIdentifierPtr> cardIdentifiers_;
    VQFQueue<VQUCardTableViewInternalUpdateRequestPtr> updateRequestsQueue_;
    VQUCardTableViewInternalUpdateRequestPtr currentUpdateRequestBeingPerformed_;
    std::shared_ptr<VQUCardTableViewDataSource> strongCardTableViewDataSourceForAnimatedBatchUpdates_;
    platform::TableViewCellPtr pushPositionCell_;
    double pushPositionCellOffset_ = 0;
    double pushPositionTableBottomOffset_ = 0;
    platform::Status lastUpdateStatus_ = platform::Status::success();
    // Title heights kept across model builds while the titles stay the same.
    VQUCardTitleRowHeightCache titleRowHeights_;
    // A default title configuration, made once per count of the cards and copied for each card.
    std::shared_ptr<const VQUCardTitleConfiguration> titleConfigurationOfThisCount_;
};

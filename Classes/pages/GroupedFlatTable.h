#pragma once

#include "Classes/pages/TouchCancellingTableView.h"

#include "platform/foundation/SequenceChecker.h"

#include <memory>
#include <optional>
#include <vector>

// A sectioned table drawn as one plain section: each section's header becomes a row in front of
// its rows, and every section after the first starts with a 10-point gap inside that header row.
// The owner's data source and delegate speak outer paths (their own sections) and are asked with
// the inner table; the inner table sees one section of header and item rows. Main thread.
class GroupedFlatTable : public platform::View {
public:
    static constexpr const char* kHeaderCellIdentifier = "GFT_HeaderCell";
    static constexpr int kHeaderViewTag = 0x67667468; // "gfth"
    static constexpr double kSectionGap = 10;

    explicit GroupedFlatTable(platform::Rect frame = {});
    ~GroupedFlatTable() override;
    std::string className() const override { return "GroupedFlatTable"; }

    const std::shared_ptr<TouchCancellingTableView>& innerTable() const { return innerTable_; }
    void setDataSource(std::weak_ptr<platform::TableViewDataSource> dataSource) { dataSource_ = std::move(dataSource); }
    void setDelegate(std::weak_ptr<platform::TableViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<platform::TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    std::shared_ptr<platform::TableViewDelegate> delegate() const { return delegate_.lock(); }

    // Outer path to inner row and back; row -1 of a section is its header row. Past the last
    // section the answer is (rest, section count).
    long innerRowForIndexPath(const platform::IndexPath& outer) const;
    platform::IndexPath outerIndexPathForInnerRow(long innerRow) const;

    platform::TableViewCellPtr gftCellForRowAtIndexPath(const platform::IndexPath& indexPath) const;
    std::optional<platform::IndexPath> gftIndexPathForCell(const platform::TableViewCell& cell) const;
    // The inner path.
    std::optional<platform::IndexPath> indexPathForCell(const platform::TableViewCell& cell) const {
        return innerTable_->indexPathForCell(cell);
    }
    std::optional<platform::IndexPath> indexPathForSelectedRow() const;
    void selectRowAtIndexPath(const platform::IndexPath& indexPath, bool animated, platform::TableViewScrollPosition position);
    void deselectRowAtIndexPath(const platform::IndexPath& indexPath, bool animated);
    // A list row was pressed: it becomes the selection (the delegate is not asked again).
    void pressedCell(const platform::IndexPath& indexPath) {
        selectRowAtIndexPath(indexPath, false, platform::TableViewScrollPosition::None);
    }
    [[nodiscard]] platform::Status insertRowsAtIndexPaths(const std::vector<platform::IndexPath>& indexPaths,
                                                          platform::TableViewRowAnimation animation);
    [[nodiscard]] platform::Status deleteRowsAtIndexPaths(const std::vector<platform::IndexPath>& indexPaths,
                                                          platform::TableViewRowAnimation animation);
    // The inner section of that number: only 0 exists, and it is everything.
    [[nodiscard]] platform::Status reloadSection(long section, platform::TableViewRowAnimation animation);
    // The data source's count for the outer section.
    long numberOfRowsInSection(long section) const;
    // The visible item rows in order, without header rows.
    std::vector<platform::TableViewCellPtr> visibleCells() const;

    // Passed to the inner table as they are.
    platform::Point contentOffset() const { return innerTable_->contentOffset(); }
    void setContentOffset(platform::Point offset, bool animated = false) { innerTable_->setContentOffset(offset, animated); }
    platform::EdgeInsets contentInset() const { return innerTable_->contentInset(); }
    void setContentInset(platform::EdgeInsets inset) { innerTable_->setContentInset(inset); }
    platform::Size contentSize() const { return innerTable_->contentSize(); }
    int indicatorStyle() const { return indicatorStyle_; }
    void setIndicatorStyle(int style) { indicatorStyle_ = style; }
    double rowHeight() const { return innerTable_->rowHeight(); }
    void setRowHeight(double height) { innerTable_->setRowHeight(height); }
    double sectionHeaderHeight() const { return innerTable_->sectionHeaderHeight(); }
    void setSectionHeaderHeight(double height) { innerTable_->setSectionHeaderHeight(height); }
    double sectionFooterHeight() const { return innerTable_->sectionFooterHeight(); }
    void setSectionFooterHeight(double height) { innerTable_->setSectionFooterHeight(height); }
    const platform::ViewPtr& tableHeaderView() const { return innerTable_->tableHeaderView(); }
    void setTableHeaderView(platform::ViewPtr view) { innerTable_->setTableHeaderView(std::move(view)); }
    const platform::ViewPtr& tableFooterView() const { return innerTable_->tableFooterView(); }
    void setTableFooterView(platform::ViewPtr view) { innerTable_->setTableFooterView(std::move(view)); }
    platform::TableViewCellPtr dequeueReusableCellWithIdentifier(const std::string& identifier) {
        return innerTable_->dequeueReusableCellWithIdentifier(identifier);
    }
    void reloadData() { innerTable_->reloadData(); }
    void beginUpdates() { innerTable_->beginUpdates(); }
    [[nodiscard]] platform::Status endUpdates() { return innerTable_->endUpdates(); }
    const std::vector<platform::TableViewUpdate>& lastAppliedUpdates() const { return innerTable_->lastAppliedUpdates(); }
    void flashScrollIndicators() {}

private:
    class Adapter;
    std::vector<long> sectionCounts() const;
    double headerGap(long section) const { return section > 0 ? kSectionGap : 0; }
    platform::TableViewCellPtr headerCell(long section);

    std::shared_ptr<TouchCancellingTableView> innerTable_;
    std::shared_ptr<Adapter> adapter_;
    std::weak_ptr<platform::TableViewDataSource> dataSource_;
    std::weak_ptr<platform::TableViewDelegate> delegate_;
    int indicatorStyle_ = 0;
    platform::SequenceChecker sequenceChecker_;
};

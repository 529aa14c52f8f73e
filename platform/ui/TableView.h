#pragma once

#include "platform/foundation/Result.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewHeaderFooterView.h"

#include <compare>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class TableView;

// Answers what the table shows. The table asks for the number of sections before the rows.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual long numberOfSectionsInTableView(TableView&) { return 1; }
    virtual long numberOfRowsInSection(TableView& tableView, long section) = 0;
    virtual TableViewCellPtr cellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) = 0;
};

// Told what the table displays and what the user does; every operation is optional. The table
// is a scroll view, and its delegate hears the scroll events too.
class TableViewDelegate : public ScrollViewDelegate {
public:
    // Nothing: the table's rowHeight.
    virtual std::optional<double> heightForRowAtIndexPath(TableView&, const IndexPath&) { return std::nullopt; }
    // Every row of the section this tall: no row's height is asked, so a long section lays out at
    // once. Nothing: each row's is asked.
    virtual std::optional<double> heightForRowsInSection(TableView&, long) { return std::nullopt; }
    // Nothing: the table's sectionHeaderHeight / sectionFooterHeight.
    virtual std::optional<double> heightForHeaderInSection(TableView&, long) { return std::nullopt; }
    virtual std::optional<double> heightForFooterInSection(TableView&, long) { return std::nullopt; }
    // Views shown in a section's header and footer space (none: the space stays empty).
    virtual ViewPtr viewForHeaderInSection(TableView&, long) { return nullptr; }
    virtual ViewPtr viewForFooterInSection(TableView&, long) { return nullptr; }
    virtual void willDisplayCell(TableView&, TableViewCell&, const IndexPath&) {}
    virtual void didEndDisplayingCell(TableView&, TableViewCell&, const IndexPath&) {}
    virtual bool shouldHighlightRowAtIndexPath(TableView&, const IndexPath&) { return true; }
    virtual void didHighlightRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual void didUnhighlightRowAtIndexPath(TableView&, const IndexPath&) {}
    // The row to select instead (nothing: the row is not selected).
    virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView&, const IndexPath& indexPath) { return indexPath; }
    virtual void didSelectRowAtIndexPath(TableView&, const IndexPath&) {}
    // The row to deselect instead (nothing: keep the selection).
    virtual std::optional<IndexPath> willDeselectRowAtIndexPath(TableView&, const IndexPath& indexPath) { return indexPath; }
    virtual void didDeselectRowAtIndexPath(TableView&, const IndexPath&) {}
    // Swipe actions of a row: whether it may be edited, the buttons its swipe shows (none: a
    // delete button that commits style 1), and the commit of an editing style.
    virtual bool canEditRowAtIndexPath(TableView&, const IndexPath&) { return false; }
    virtual void willBeginEditingRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual std::vector<struct TableViewRowAction> editActionsForRowAtIndexPath(TableView&, const IndexPath&);
    virtual void commitEditingStyleForRowAtIndexPath(TableView&, int /*style*/, const IndexPath&) {}
};

// A button a swipe shows on a row; its handler runs when the user taps it.
struct TableViewRowAction {
    std::string title;
    std::function<void(const IndexPath&)> handler;
    ColorPtr backgroundColor; // also a pattern colour
};

enum class TableViewStyle { Plain = 0, Grouped = 1 };
enum class TableViewCellSeparatorStyle { None = 0, SingleLine = 1 };
enum class TableViewScrollPosition { None = 0, Top = 1, Middle = 2, Bottom = 3 };
enum class TableViewRowAnimation { Fade = 0, Right = 1, Left = 2, Top = 3, Bottom = 4, None = 5, Middle = 6, Automatic = 100 };

// One change of a batch, as the table applied it.
struct TableViewUpdate {
    enum Kind { InsertRows, DeleteRows, ReloadRows, InsertSections, DeleteSections, ReloadSections } kind;
    std::vector<IndexPath> rows;
    std::vector<long> sections;
    TableViewRowAnimation animation = TableViewRowAnimation::Automatic;
};

// Rows in sections, each section between its header and footer space, stacked top down. A plain
// table pins a section's header at the top of the shown area, in front of the rows, while the
// section scrolls under it; a grouped table scrolls headers with their rows. Only
// the rows inside the bounds have cells; a cell that scrolls out goes to the reuse pool of its
// identifier, and the data source takes it back with dequeueReusableCellWithIdentifier.
// Heights are asked exactly, on every count. Main thread only.
class TableView : public ScrollView {
public:
    explicit TableView(Rect frame = {}, TableViewStyle style = TableViewStyle::Plain);
    std::string className() const override { return "UITableView"; }

    // In a run that shows no view (the headless launch), a reload or a batch asks the counts at
    // once and the heights and cells at the next layout, or when geometry, cells or the content
    // size are first read: a table nobody looks at measures no row. Off (the default): at once.
    static void setRowsMadeWhenRead(bool value);

    TableViewStyle style() const { return style_; }
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource) { dataSource_ = std::move(dataSource); }
    // Also the scroll delegate.
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);
    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height) {
        rowHeight_ = height;
        setNeedsLayout();
    }
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height) {
        sectionHeaderHeight_ = height;
        setNeedsDisplay();
    }
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height) {
        sectionFooterHeight_ = height;
        setNeedsDisplay();
    }
    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style) {
        separatorStyle_ = style;
        setNeedsDisplay();
    }
    EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(EdgeInsets insets) {
        separatorInset_ = insets;
        setNeedsDisplay();
    }
    const ColorPtr& separatorColor() const { return separatorColor_; }
    void setSeparatorColor(ColorPtr color) {
        separatorColor_ = std::move(color);
        setNeedsDisplay();
    }

    // Cell reuse.
    void registerCellFactory(const std::string& identifier, std::function<TableViewCellPtr()> factory);
    // A cell that scrolled away under this identifier, prepared for reuse; nothing when none waits.
    TableViewCellPtr dequeueReusableCellWithIdentifier(const std::string& identifier);
    // The same, else a new cell of the registered factory; nothing when none is registered.
    TableViewCellPtr dequeueReusableCellWithIdentifier(const std::string& identifier, const IndexPath& indexPath);
    // Header and footer views, reused the same way.
    void registerHeaderFooterViewFactory(const std::string& identifier,
                                         std::function<std::shared_ptr<TableViewHeaderFooterView>()> factory);
    std::shared_ptr<TableViewHeaderFooterView> dequeueReusableHeaderFooterViewWithIdentifier(const std::string& identifier);

    // Asks the data source again for everything; the visible cells go back to their pools.
    void reloadData();
    long numberOfSections();
    long numberOfRowsInSection(long section);

    // Batch updates: deletions are given in the numbering before the batch, insertions in the
    // numbering after it; a reloaded section is one deleted and inserted again. At the end the
    // counts are asked again and must agree; when they do not, the table reloads everything and
    // reports the mismatch (the platform would stop the program). Changes made outside a batch
    // apply at once. Animated changes (any animation but None) last as long as the view
    // animation they run in, else the platform's 0.3 s; an open animation transaction waits.
    Status performBatchUpdates(const std::function<void()>& updates);
    void beginUpdates();
    Status endUpdates();
    Status insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths,
                                  TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    Status deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths,
                                  TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    Status reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths,
                                  TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    Status insertSections(const std::vector<long>& sections, TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    Status deleteSections(const std::vector<long>& sections, TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    Status reloadSections(const std::vector<long>& sections, TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    // The changes of the last batch applied, in the order given.
    const std::vector<TableViewUpdate>& lastAppliedUpdates() const { return lastApplied_; }

    // Geometry and what is on screen.
    Rect rectForRowAtIndexPath(const IndexPath& indexPath);
    Rect rectForHeaderInSection(long section);
    Rect rectForFooterInSection(long section);
    std::optional<IndexPath> indexPathForRowAtPoint(Point point);
    // The rows (of some height) that reach into the rectangle, in order.
    std::vector<IndexPath> indexPathsForRowsInRect(const Rect& rect);
    // The cell shown for the row, nothing when it is off screen.
    TableViewCellPtr cellForRowAtIndexPath(const IndexPath& indexPath) const;
    // In index path order.
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    std::vector<TableViewCellPtr> visibleCells() const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    std::size_t reusableCellCount(const std::string& identifier) const;
    // Every cell the table holds, shown or waiting in a pool.
    std::size_t cellCount() const;
    ViewPtr headerViewForSection(long section) const;
    ViewPtr footerViewForSection(long section) const;

    void scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated = false);

    // Selection set by code tells the delegate nothing.
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    void selectRowAtIndexPath(const IndexPath& indexPath, bool animated, TableViewScrollPosition position);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);
    // A tap on a visible row, as the platform handles it: highlight as the delegate allows (a
    // row that may not highlight is not selected either), deselect the previous row as the
    // delegate agrees, unhighlight, select.
    void selectRowByUser(const IndexPath& indexPath);

    // A view above the first section, as wide as the table; the rows start below it.
    const ViewPtr& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(ViewPtr view);
    // A view below the last section, as wide as the table; the content grows with its height.
    const ViewPtr& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(ViewPtr view);
    bool isEditing() const { return editing_; }
    void setEditing(bool editing, bool animated = false);
    // The user swipes a row and taps the action at that index (tests and the driver): nothing
    // when the delegate does not let the row be edited. Answers whether an action ran.
    bool swipeRowAndTapAction(const IndexPath& indexPath, std::size_t actionIndex);
    // A drag this far to the left on a row shows its actions.
    static constexpr double kSwipeDistance = 30;
    static constexpr double kSwipeActionMinimumWidth = 83;
    // The row shows its actions as buttons over its right end (a tap on one runs it), staying in
    // place so its artwork and title still say which row they act on; false when the delegate
    // does not let the row be edited. Any other row's are put away first.
    bool revealSwipeActions(const IndexPath& indexPath);
    // The row back in place and its buttons gone; a reload, an update or a scroll does it too.
    void hideSwipeActions();
    std::optional<IndexPath> swipedRow() const { return swipedRow_; }
    const std::vector<ViewPtr>& swipeActionButtons() const { return swipeButtons_; }
    // A row keeps a drag to the left when it may show its actions, and any row keeps its touch
    // while actions are out (its end puts them away); any other drag the table cannot follow is
    // no tap.
    bool contentKeepsUnfollowedDrag(View& contentView, Point along) override;

    void layoutSubviews() override;
    void drawRect(cairo_t* cr, const Rect& rect) override;
    std::string dumpState() const override;

protected:
    void didMoveContent() override;
    void settleContent() const override;

private:
    struct SectionGeometry {
        double top = 0; // where the header starts
        double headerHeight = 0;
        long rows = 0;
        std::optional<double> rowHeight; // every row's, when they are alike
        std::vector<double> rowTops;     // otherwise the top of every row, then the end of the rows
        double footerHeight = 0;
        double rowTop(long row) const {
            return rowHeight ? top + headerHeight + *rowHeight * double(row) : rowTops[std::size_t(row)];
        }
        double rowsEnd() const { return rowTop(rows); }
        double end() const { return rowsEnd() + footerHeight; }
        // The first row whose bottom is below y (rows when none).
        long firstRowEndingBelow(double y) const;
    };

    std::vector<long> askCounts();
    void loadGeometry(const std::vector<long>& rows);
    void ensureLoaded();
    // Heights and cells for counts asked already: at once, or from the next layout or read on.
    void reloadLater(std::vector<long> rows);
    void settle();
    void updateVisibleCells();
    void updateSupplementaryViews(const Rect& shown);
    // Where the section's header shows: its place in the content, or pinned in a plain table.
    Rect displayedHeaderRect(long section);
    void retire(const IndexPath& indexPath, const TableViewCellPtr& cell);
    void retireSupplementary(std::map<long, ViewPtr>& shown, long section);
    Status record(TableViewUpdate update);
    Status applyUpdates(std::vector<TableViewUpdate> updates);

    void placeSwipeActions();

    TableViewStyle style_;
    std::optional<IndexPath> swipedRow_;
    std::vector<ViewPtr> swipeButtons_; // in the order of the delegate's actions, left to right
    ViewPtr tableHeaderView_;
    ViewPtr tableFooterView_;
    double laidOutFooterHeight_ = 0;
    bool editing_ = false;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    double rowHeight_ = 44;
    double sectionHeaderHeight_ = 0;
    double sectionFooterHeight_ = 0;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    EdgeInsets separatorInset_{0, 15, 0, 0};
    ColorPtr separatorColor_;

    bool loaded_ = false;
    std::optional<std::vector<long>> pendingRows_; // counts whose heights and cells wait
    std::vector<SectionGeometry> sections_;
    std::map<IndexPath, TableViewCellPtr> visible_;
    std::map<long, ViewPtr> headers_, footers_;
    std::map<std::string, std::vector<TableViewCellPtr>> reusePool_;
    std::map<std::string, std::function<TableViewCellPtr()>> factories_;
    std::map<std::string, std::vector<std::shared_ptr<TableViewHeaderFooterView>>> headerFooterPool_;
    std::map<std::string, std::function<std::shared_ptr<TableViewHeaderFooterView>()>> headerFooterFactories_;
    std::optional<IndexPath> selected_;
    int updateDepth_ = 0;
    std::vector<TableViewUpdate> pending_;
    std::vector<TableViewUpdate> lastApplied_;
};

} // namespace platform

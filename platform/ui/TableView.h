#pragma once

#include "platform/foundation/Result.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"

#include <compare>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class TableView;

struct IndexPath {
    long section = 0;
    long row = 0;
    auto operator<=>(const IndexPath&) const = default;
};

// Answers what the table shows. The table asks for the number of sections before the rows.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual long numberOfSectionsInTableView(TableView&) { return 1; }
    virtual long numberOfRowsInSection(TableView& tableView, long section) = 0;
    virtual TableViewCellPtr cellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) = 0;
};

// Told what the table displays and what the user does; every operation is optional.
class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    // Nothing: the table's rowHeight.
    virtual std::optional<double> heightForRowAtIndexPath(TableView&, const IndexPath&) { return std::nullopt; }
    virtual void willDisplayCell(TableView&, TableViewCell&, const IndexPath&) {}
    virtual void didEndDisplayingCell(TableView&, TableViewCell&, const IndexPath&) {}
    virtual bool shouldHighlightRowAtIndexPath(TableView&, const IndexPath&) { return true; }
    virtual void didSelectRowAtIndexPath(TableView&, const IndexPath&) {}
};

enum class TableViewStyle { Plain = 0, Grouped = 1 };
enum class TableViewCellSeparatorStyle { None = 0, SingleLine = 1 };
enum class TableViewScrollPosition { None = 0, Top = 1, Middle = 2, Bottom = 3 };

// Rows in sections, stacked top down. Only the rows inside the bounds have cells; a cell that
// scrolls out goes to the reuse pool of its identifier, and the data source takes it back with
// dequeueReusableCellWithIdentifier. Main thread only.
class TableView : public ScrollView {
public:
    explicit TableView(Rect frame = {}, TableViewStyle style = TableViewStyle::Plain);
    std::string className() const override { return "UITableView"; }

    TableViewStyle style() const { return style_; }
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource) { dataSource_ = std::move(dataSource); }
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height) { rowHeight_ = height; setNeedsLayout(); }
    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style) { separatorStyle_ = style; }
    EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(EdgeInsets insets) { separatorInset_ = insets; }

    // Cell reuse.
    void registerCellFactory(const std::string& identifier, std::function<TableViewCellPtr()> factory);
    // A cell that scrolled away under this identifier, prepared for reuse; nothing when none waits.
    TableViewCellPtr dequeueReusableCellWithIdentifier(const std::string& identifier);
    // The same, else a new cell of the registered factory; nothing when none is registered.
    TableViewCellPtr dequeueReusableCellWithIdentifier(const std::string& identifier, const IndexPath& indexPath);

    // Asks the data source again for everything; the visible cells go back to their pools.
    void reloadData();
    long numberOfSections();
    long numberOfRowsInSection(long section);

    // Batch updates: deletions are given in the numbering before the batch, insertions in the
    // numbering after it. The counts the data source answers afterwards must agree; when they do
    // not, the table reloads everything and reports the mismatch (the platform would stop the program).
    Status performBatchUpdates(const std::function<void()>& updates);
    void beginUpdates();
    Status endUpdates();
    Status insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths);
    Status deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths);
    Status reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths);
    Status insertSections(const std::vector<long>& sections);
    Status deleteSections(const std::vector<long>& sections);

    // Geometry and what is on screen.
    Rect rectForRowAtIndexPath(const IndexPath& indexPath);
    std::optional<IndexPath> indexPathForRowAtPoint(Point point);
    // The cell shown for the row, nothing when it is off screen.
    TableViewCellPtr cellForRowAtIndexPath(const IndexPath& indexPath) const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    std::vector<TableViewCellPtr> visibleCells() const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    std::size_t reusableCellCount(const std::string& identifier) const;

    void scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated = false);
    void setContentOffset(Point offset, bool animated = false) override;

    // A tap on a row: highlighting as the delegate allows, then selection.
    void selectRowByUser(const IndexPath& indexPath);

    void layoutSubviews() override;
    void drawRect(cairo_t* cr, const Rect& rect) override;
    std::string dumpState() const override;

private:
    struct Update {
        enum Kind { InsertRows, DeleteRows, ReloadRows, InsertSections, DeleteSections } kind;
        std::vector<IndexPath> rows;
        std::vector<long> sections;
    };

    void loadCounts();
    void ensureLoaded();
    void updateVisibleCells();
    void retire(const IndexPath& indexPath, const TableViewCellPtr& cell);
    Status record(Update update);
    Status applyUpdates(std::vector<Update> updates);

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    double rowHeight_ = 44;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    EdgeInsets separatorInset_{0, 15, 0, 0};

    bool loaded_ = false;
    std::vector<std::vector<double>> rowTops_; // per section: the top of every row, then the end
    std::map<IndexPath, TableViewCellPtr> visible_;
    std::map<std::string, std::vector<TableViewCellPtr>> reusePool_;
    std::map<std::string, std::function<TableViewCellPtr()>> factories_;
    int updateDepth_ = 0;
    std::vector<Update> pending_;
};

} // namespace platform

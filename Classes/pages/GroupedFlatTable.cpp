#include "Classes/pages/GroupedFlatTable.h"

#include "platform/ui/Color.h"

#include <numeric>

using namespace platform;

// Answers the inner table in the one-section numbering, asking the owner in its own.
class GroupedFlatTable::Adapter : public TableViewDataSource, public TableViewDelegate {
public:
    explicit Adapter(GroupedFlatTable* table) : table_(table) {}
    void detach() { table_ = nullptr; }

    long numberOfSectionsInTableView(TableView&) override { return 1; }
    long numberOfRowsInSection(TableView&, long section) override {
        if (!table_ || section != 0) return 0;
        const auto counts = table_->sectionCounts();
        return std::accumulate(counts.begin(), counts.end(), 0L) + long(counts.size());
    }
    TableViewCellPtr cellForRowAtIndexPath(TableView& tableView, const IndexPath& inner) override {
        if (!table_) return nullptr;
        const IndexPath outer = table_->outerIndexPathForInnerRow(inner.row);
        if (outer.row < 0) return table_->headerCell(outer.section);
        auto source = table_->dataSource();
        return source ? source->cellForRowAtIndexPath(tableView, outer) : nullptr;
    }
    std::optional<double> heightForRowAtIndexPath(TableView& tableView, const IndexPath& inner) override {
        if (!table_) return std::nullopt;
        const IndexPath outer = table_->outerIndexPathForInnerRow(inner.row);
        auto owner = table_->delegate();
        if (outer.row < 0) {
            std::optional<double> height = owner ? owner->heightForHeaderInSection(tableView, outer.section) : std::nullopt;
            return height.value_or(tableView.sectionHeaderHeight()) + table_->headerGap(outer.section);
        }
        return owner ? owner->heightForRowAtIndexPath(tableView, outer) : std::nullopt;
    }
    void didSelectRowAtIndexPath(TableView& tableView, const IndexPath& inner) override {
        if (!table_) return;
        const IndexPath outer = table_->outerIndexPathForInnerRow(inner.row);
        if (outer.row < 0) return;
        if (auto owner = table_->delegate()) owner->didSelectRowAtIndexPath(tableView, outer);
    }
    void didEndDisplayingCell(TableView& tableView, TableViewCell& cell, const IndexPath& inner) override {
        if (auto owner = table_ ? table_->delegate() : nullptr) owner->didEndDisplayingCell(tableView, cell, inner);
    }
    // The owner's delegate hears the scrolling of the table it sees.
    void scrollViewDidScroll(ScrollView& view) override {
        if (auto owner = table_ ? table_->delegate() : nullptr) owner->scrollViewDidScroll(view);
    }
    void scrollViewWillBeginDragging(ScrollView& view) override {
        if (auto owner = table_ ? table_->delegate() : nullptr) owner->scrollViewWillBeginDragging(view);
    }
    void scrollViewDidEndDragging(ScrollView& view, bool willDecelerate) override {
        if (auto owner = table_ ? table_->delegate() : nullptr) owner->scrollViewDidEndDragging(view, willDecelerate);
    }
    void scrollViewDidEndDecelerating(ScrollView& view) override {
        if (auto owner = table_ ? table_->delegate() : nullptr) owner->scrollViewDidEndDecelerating(view);
    }

private:
    GroupedFlatTable* table_;
};

GroupedFlatTable::GroupedFlatTable(Rect frame)
    : View(frame), innerTable_(std::make_shared<TouchCancellingTableView>(bounds(), TableViewStyle::Plain)),
      adapter_(std::make_shared<Adapter>(this)) {
    setBackgroundColor(Color::clearColor());
    innerTable_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    innerTable_->setBackgroundColor(Color::clearColor());
    innerTable_->setSeparatorColor(Color::clearColor());
    innerTable_->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    innerTable_->setCanCancelContentTouches(true);
    innerTable_->setDataSource(adapter_);
    innerTable_->setDelegate(adapter_);
    addSubview(innerTable_);
}

GroupedFlatTable::~GroupedFlatTable() {
    innerTable_->setDataSource({});
    innerTable_->setDelegate({});
    adapter_->detach();
}

std::vector<long> GroupedFlatTable::sectionCounts() const {
    sequenceChecker_.checkCalledOnValidSequence();
    std::vector<long> counts;
    auto source = dataSource();
    if (!source) return counts;
    const long sections = source->numberOfSectionsInTableView(*innerTable_);
    for (long s = 0; s < sections; ++s) counts.push_back(std::max(0L, source->numberOfRowsInSection(*innerTable_, s)));
    return counts;
}

long GroupedFlatTable::innerRowForIndexPath(const IndexPath& outer) const {
    const auto counts = sectionCounts();
    long row = outer.row + 1;
    for (long s = 0; s < outer.section && s < long(counts.size()); ++s) row += counts[std::size_t(s)] + 1;
    return row;
}

IndexPath GroupedFlatTable::outerIndexPathForInnerRow(long innerRow) const {
    const auto counts = sectionCounts();
    long rest = innerRow - 1;
    for (long s = 0; s < long(counts.size()); ++s) {
        if (rest < counts[std::size_t(s)]) return {s, rest};
        rest -= counts[std::size_t(s)] + 1;
    }
    return {long(counts.size()), rest};
}

TableViewCellPtr GroupedFlatTable::headerCell(long section) {
    auto cell = innerTable_->dequeueReusableCellWithIdentifier(kHeaderCellIdentifier);
    const double gap = headerGap(section);
    if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, kHeaderCellIdentifier);
    cell->setFrame({0, 0, bounds().width(), gap});
    cell->setBackgroundColor(Color::clearColor());
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    const auto& content = cell->contentView();
    if (auto old = content->viewWithTag(kHeaderViewTag); old && old != content) old->removeFromSuperview();
    auto owner = delegate();
    auto header = owner ? owner->viewForHeaderInSection(*innerTable_, section) : nullptr;
    if (!header) return cell;
    header->setTag(kHeaderViewTag);
    header->setAutoresizingMask(header->autoresizingMask() | AutoresizingFlexibleWidth);
    header->setFrame({header->frame().x(), gap, cell->frame().width(), header->frame().height()});
    cell->setFrame({0, 0, cell->frame().width(), header->frame().height() + gap});
    content->addSubview(header);
    return cell;
}

TableViewCellPtr GroupedFlatTable::gftCellForRowAtIndexPath(const IndexPath& indexPath) const {
    return innerTable_->cellForRowAtIndexPath({0, innerRowForIndexPath(indexPath)});
}

std::optional<IndexPath> GroupedFlatTable::gftIndexPathForCell(const TableViewCell& cell) const {
    auto inner = innerTable_->indexPathForCell(cell);
    if (!inner) return std::nullopt;
    return outerIndexPathForInnerRow(inner->row);
}

std::optional<IndexPath> GroupedFlatTable::indexPathForSelectedRow() const {
    auto inner = innerTable_->indexPathForSelectedRow();
    if (!inner) return std::nullopt;
    return outerIndexPathForInnerRow(inner->row);
}

void GroupedFlatTable::selectRowAtIndexPath(const IndexPath& indexPath, bool animated, TableViewScrollPosition position) {
    innerTable_->selectRowAtIndexPath({0, innerRowForIndexPath(indexPath)}, animated, position);
}

void GroupedFlatTable::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated) {
    innerTable_->deselectRowAtIndexPath({0, innerRowForIndexPath(indexPath)}, animated);
}

namespace {
std::vector<IndexPath> groupedFlatInnerPaths(const GroupedFlatTable& table, const std::vector<IndexPath>& outer) {
    std::vector<IndexPath> inner;
    inner.reserve(outer.size());
    for (const auto& path : outer) inner.push_back({0, table.innerRowForIndexPath(path)});
    return inner;
}
} // namespace

Status GroupedFlatTable::insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation) {
    return innerTable_->insertRowsAtIndexPaths(groupedFlatInnerPaths(*this, indexPaths), animation);
}

Status GroupedFlatTable::deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation) {
    return innerTable_->deleteRowsAtIndexPaths(groupedFlatInnerPaths(*this, indexPaths), animation);
}

Status GroupedFlatTable::reloadSection(long section, TableViewRowAnimation animation) {
    return innerTable_->reloadSections({section}, animation);
}

long GroupedFlatTable::numberOfRowsInSection(long section) const {
    auto source = dataSource();
    return source ? source->numberOfRowsInSection(*innerTable_, section) : 0;
}

std::vector<TableViewCellPtr> GroupedFlatTable::visibleCells() const {
    std::vector<TableViewCellPtr> items;
    const auto paths = innerTable_->indexPathsForVisibleRows();
    if (paths.empty()) return items;
    const auto counts = sectionCounts();
    IndexPath outer = outerIndexPathForInnerRow(paths.front().row);
    for (const auto& path : paths) {
        // Walk the outer numbering along the visible rows: a row -1 is a header.
        if (outer.row >= 0) {
            if (auto cell = innerTable_->cellForRowAtIndexPath(path)) items.push_back(cell);
        }
        ++outer.row;
        if (outer.section < long(counts.size()) && outer.row >= counts[std::size_t(outer.section)]) {
            ++outer.section;
            outer.row = -1;
        }
    }
    return items;
}

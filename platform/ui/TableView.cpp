#include "platform/ui/TableView.h"

#include <cairo.h>

#include <algorithm>
#include <set>
#include <sstream>

namespace platform {

namespace {

const char* const kInconsistency = "NSInternalInconsistencyException";

// The new position of each entry that survives: deleted entries (old numbering) drop out, and
// the survivors fill, in order, the places that are not insertions (new numbering).
std::vector<long> survivorPositions(long oldCount, const std::set<long>& deleted, const std::set<long>& inserted,
                                    long newCount) {
    std::vector<long> result(std::size_t(std::max(0L, oldCount)), -1);
    long next = 0;
    for (long i = 0; i < oldCount; ++i) {
        if (deleted.count(i)) continue;
        while (next < newCount && inserted.count(next)) ++next;
        if (next >= newCount) break;
        result[std::size_t(i)] = next++;
    }
    return result;
}

} // namespace

TableView::TableView(Rect frame, TableViewStyle style) : ScrollView(frame), style_(style) {}

void TableView::registerCellFactory(const std::string& identifier, std::function<TableViewCellPtr()> factory) {
    factories_[identifier] = std::move(factory);
}

TableViewCellPtr TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    auto it = reusePool_.find(identifier);
    if (it == reusePool_.end() || it->second.empty()) return nullptr;
    TableViewCellPtr cell = it->second.back();
    it->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

TableViewCellPtr TableView::dequeueReusableCellWithIdentifier(const std::string& identifier, const IndexPath&) {
    if (TableViewCellPtr cell = dequeueReusableCellWithIdentifier(identifier)) return cell;
    auto it = factories_.find(identifier);
    return it == factories_.end() ? nullptr : it->second();
}

void TableView::loadCounts() {
    rowTops_.clear();
    auto source = dataSource();
    double y = 0;
    if (source) {
        long sections = std::max(0L, source->numberOfSectionsInTableView(*this));
        auto del = delegate();
        for (long s = 0; s < sections; ++s) {
            long rows = std::max(0L, source->numberOfRowsInSection(*this, s));
            std::vector<double> tops;
            tops.reserve(std::size_t(rows) + 1);
            for (long r = 0; r < rows; ++r) {
                tops.push_back(y);
                std::optional<double> h = del ? del->heightForRowAtIndexPath(*this, {s, r}) : std::nullopt;
                y += std::max(0.0, h.value_or(rowHeight_));
            }
            tops.push_back(y);
            rowTops_.push_back(std::move(tops));
        }
    }
    loaded_ = true;
    setContentSize({bounds().width(), y});
}

void TableView::ensureLoaded() {
    if (!loaded_) loadCounts();
}

void TableView::retire(const IndexPath& indexPath, const TableViewCellPtr& cell) {
    cell->removeFromSuperview();
    cell->setHighlighted(false);
    if (!cell->reuseIdentifier().empty()) reusePool_[cell->reuseIdentifier()].push_back(cell);
    if (auto del = delegate()) del->didEndDisplayingCell(*this, *cell, indexPath);
}

void TableView::reloadData() {
    auto cells = std::exchange(visible_, {});
    for (auto& [indexPath, cell] : cells) retire(indexPath, cell);
    loadCounts();
    updateVisibleCells();
}

long TableView::numberOfSections() {
    ensureLoaded();
    return long(rowTops_.size());
}

long TableView::numberOfRowsInSection(long section) {
    ensureLoaded();
    if (section < 0 || section >= long(rowTops_.size())) return 0;
    return long(rowTops_[std::size_t(section)].size()) - 1;
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& ip) {
    if (ip.row < 0 || ip.row >= numberOfRowsInSection(ip.section)) return {};
    const auto& tops = rowTops_[std::size_t(ip.section)];
    double top = tops[std::size_t(ip.row)];
    return {0, top, bounds().width(), tops[std::size_t(ip.row) + 1] - top};
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) {
    ensureLoaded();
    for (long s = 0; s < long(rowTops_.size()); ++s) {
        const auto& tops = rowTops_[std::size_t(s)];
        for (std::size_t r = 0; r + 1 < tops.size(); ++r)
            if (point.y >= tops[r] && point.y < tops[r + 1]) return IndexPath{s, long(r)};
    }
    return std::nullopt;
}

TableViewCellPtr TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const {
    auto it = visible_.find(indexPath);
    return it == visible_.end() ? nullptr : it->second;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPath> result;
    for (const auto& entry : visible_) result.push_back(entry.first);
    return result;
}

std::vector<TableViewCellPtr> TableView::visibleCells() const {
    std::vector<TableViewCellPtr> result;
    for (const auto& entry : visible_) result.push_back(entry.second);
    return result;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
    for (const auto& [indexPath, shown] : visible_)
        if (shown.get() == &cell) return indexPath;
    return std::nullopt;
}

std::size_t TableView::reusableCellCount(const std::string& identifier) const {
    auto it = reusePool_.find(identifier);
    return it == reusePool_.end() ? 0 : it->second.size();
}

void TableView::updateVisibleCells() {
    ensureLoaded();
    const Rect shown = bounds();
    std::set<IndexPath> wanted;
    for (long s = 0; s < long(rowTops_.size()); ++s) {
        const auto& tops = rowTops_[std::size_t(s)];
        for (std::size_t r = 0; r + 1 < tops.size(); ++r) {
            if (tops[r + 1] <= tops[r]) continue; // a row of no height shows nothing
            if (tops[r] < shown.maxY() && tops[r + 1] > shown.minY()) wanted.insert({s, long(r)});
        }
    }
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (wanted.count(it->first)) { ++it; continue; }
        auto [indexPath, cell] = *it;
        it = visible_.erase(it);
        retire(indexPath, cell);
    }
    auto source = dataSource();
    for (const IndexPath& indexPath : wanted) {
        Rect frame = rectForRowAtIndexPath(indexPath);
        if (auto it = visible_.find(indexPath); it != visible_.end()) {
            it->second->setFrame(frame);
            continue;
        }
        if (!source) continue;
        TableViewCellPtr cell = source->cellForRowAtIndexPath(*this, indexPath);
        if (!cell) continue;
        cell->setFrame(frame);
        if (cell->superview().get() != this) insertSubview(cell, 0);
        visible_[indexPath] = cell;
        if (auto del = delegate()) del->willDisplayCell(*this, *cell, indexPath);
    }
}

void TableView::layoutSubviews() {
    const bool first = !loaded_;
    ensureLoaded();
    if (!first) setContentSize({bounds().width(), contentSize().height});
    updateVisibleCells();
}

void TableView::setContentOffset(Point offset, bool animated) {
    ScrollView::setContentOffset(offset, animated);
    if (loaded_) updateVisibleCells();
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated) {
    if (indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(indexPath.section)) return;
    Rect row = rectForRowAtIndexPath(indexPath);
    const double height = bounds().height();
    double y = contentOffset().y;
    switch (position) {
    case TableViewScrollPosition::Top: y = row.minY(); break;
    case TableViewScrollPosition::Middle: y = row.midY() - height / 2; break;
    case TableViewScrollPosition::Bottom: y = row.maxY() - height; break;
    case TableViewScrollPosition::None:
        if (row.minY() < y) y = row.minY();
        else if (row.maxY() > y + height) y = row.maxY() - height;
        break;
    }
    y = std::clamp(y, 0.0, maximumContentOffset().y);
    setContentOffset({contentOffset().x, y}, animated);
}

void TableView::selectRowByUser(const IndexPath& indexPath) {
    auto del = delegate();
    TableViewCellPtr cell = cellForRowAtIndexPath(indexPath);
    if (!cell) return;
    bool highlight = !del || del->shouldHighlightRowAtIndexPath(*this, indexPath);
    if (!highlight) return; // the platform neither highlights nor selects such a row
    cell->setHighlighted(true);
    if (del) del->didSelectRowAtIndexPath(*this, indexPath);
    cell->setHighlighted(false);
}

void TableView::beginUpdates() { ++updateDepth_; }

Status TableView::endUpdates() {
    if (updateDepth_ == 0) return Status::success();
    if (--updateDepth_ > 0) return Status::success();
    return applyUpdates(std::exchange(pending_, {}));
}

Status TableView::performBatchUpdates(const std::function<void()>& updates) {
    beginUpdates();
    if (updates) updates();
    return endUpdates();
}

Status TableView::record(Update update) {
    pending_.push_back(std::move(update));
    if (updateDepth_ > 0) return Status::success();
    return applyUpdates(std::exchange(pending_, {}));
}

Status TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& p) { return record({Update::InsertRows, p, {}}); }
Status TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& p) { return record({Update::DeleteRows, p, {}}); }
Status TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& p) { return record({Update::ReloadRows, p, {}}); }
Status TableView::insertSections(const std::vector<long>& s) { return record({Update::InsertSections, {}, s}); }
Status TableView::deleteSections(const std::vector<long>& s) { return record({Update::DeleteSections, {}, s}); }

Status TableView::applyUpdates(std::vector<Update> updates) {
    if (!loaded_) { // nothing shown yet: the next layout asks for everything
        setNeedsLayout();
        return Status::success();
    }
    std::vector<long> oldRows;
    for (const auto& tops : rowTops_) oldRows.push_back(long(tops.size()) - 1);
    std::set<long> deletedSections, insertedSections;
    std::map<long, std::set<long>> deletedRows, insertedRows, reloadedRows; // old, new, old numbering
    for (const Update& u : updates) {
        for (long s : u.sections) (u.kind == Update::DeleteSections ? deletedSections : insertedSections).insert(s);
        for (const IndexPath& ip : u.rows) {
            if (u.kind == Update::DeleteRows) deletedRows[ip.section].insert(ip.row);
            else if (u.kind == Update::InsertRows) insertedRows[ip.section].insert(ip.row);
            else reloadedRows[ip.section].insert(ip.row);
        }
    }

    auto source = dataSource();
    std::vector<long> newRows;
    if (source) {
        long sections = std::max(0L, source->numberOfSectionsInTableView(*this));
        for (long s = 0; s < sections; ++s) newRows.push_back(std::max(0L, source->numberOfRowsInSection(*this, s)));
    }
    const long oldSections = long(oldRows.size()), newSections = long(newRows.size());

    auto inconsistent = [&](std::string description) {
        reloadData();
        return Status(Error(kInconsistency, 1, "Invalid update: " + description));
    };
    if (oldSections - long(deletedSections.size()) + long(insertedSections.size()) != newSections) {
        std::ostringstream out;
        out << "invalid number of sections: " << newSections << " after the update, " << oldSections << " before, "
            << insertedSections.size() << " inserted, " << deletedSections.size() << " deleted";
        return inconsistent(out.str());
    }
    std::vector<long> sectionMap = survivorPositions(oldSections, deletedSections, insertedSections, newSections);
    std::map<long, std::vector<long>> rowMaps;
    for (long s = 0; s < oldSections; ++s) {
        long ns = sectionMap[std::size_t(s)];
        if (ns < 0) continue;
        long expected = oldRows[std::size_t(s)] - long(deletedRows[s].size()) + long(insertedRows[ns].size());
        if (expected != newRows[std::size_t(ns)]) {
            std::ostringstream out;
            out << "invalid number of rows in section " << ns << ": " << newRows[std::size_t(ns)] << " after the update, "
                << oldRows[std::size_t(s)] << " before, " << insertedRows[ns].size() << " inserted, "
                << deletedRows[s].size() << " deleted";
            return inconsistent(out.str());
        }
        rowMaps[s] = survivorPositions(oldRows[std::size_t(s)], deletedRows[s], insertedRows[ns], newRows[std::size_t(ns)]);
    }

    // Cells of rows that stay move to their new index paths; the others go back to their pools.
    auto cells = std::exchange(visible_, {});
    for (auto& [ip, cell] : cells) {
        long ns = ip.section < oldSections ? sectionMap[std::size_t(ip.section)] : -1;
        long nr = ns >= 0 && ip.row < long(rowMaps[ip.section].size()) ? rowMaps[ip.section][std::size_t(ip.row)] : -1;
        if (ns < 0 || nr < 0 || reloadedRows[ip.section].count(ip.row)) retire(ip, cell);
        else visible_[{ns, nr}] = cell;
    }
    loadCounts();
    updateVisibleCells();
    return Status::success();
}

void TableView::drawRect(cairo_t* cr, const Rect&) {
    if (separatorStyle_ != TableViewCellSeparatorStyle::SingleLine) return;
    cairo_save(cr);
    cairo_set_source_rgba(cr, 0.78, 0.78, 0.8, 1);
    cairo_set_line_width(cr, 0.5);
    for (const auto& [ip, cell] : visible_) {
        Rect f = cell->frame();
        cairo_move_to(cr, separatorInset_.left, f.maxY() - 0.25);
        cairo_line_to(cr, f.width() - separatorInset_.right, f.maxY() - 0.25);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

std::string TableView::dumpState() const {
    std::ostringstream out;
    out << ScrollView::dumpState() << " sections=" << rowTops_.size() << " visibleRows=" << visible_.size();
    return out.str();
}

} // namespace platform

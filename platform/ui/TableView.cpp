/*
 * Shows the rows, headers and footers that meet the visible bounds, out of sections whose counts
 * come from the data source and whose heights come from the delegate. loadGeometry turns counts
 * into offsets, and updateVisibleCells compares those with the bounds, retires cells that left and
 * asks for missing ones. Scrolling and layout repeat that second step; reloads and update batches
 * supply new counts through reloadLater, which may hold them in pendingRows_ until a layout or a
 * reader settles them. Batches are checked against the data source's new counts before existing
 * cells are moved to their new index paths.
 */
#include "platform/ui/TableView.h"

#include "platform/foundation/ResetRegistry.h"
#include "platform/ui/AnimationTransaction.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>
#include <sstream>
#include <utility>

namespace platform {

namespace {

const char* const kInconsistency = "NSInternalInconsistencyException";
// Process-wide choice: false builds the rows within the reload, true leaves them to the next
// layout or the first method that reads the content.
std::atomic<bool> rowsMadeWhenRead{false};
void rowsMadeAtOnceForTesting() { rowsMadeWhenRead = false; }
[[maybe_unused]] const bool rowsResetRegistered = ResetRegistry::add(&rowsMadeAtOnceForTesting);
// How long the platform's row animations take outside a view animation.
constexpr double kRowAnimationDuration = 0.3;

// Distinct section indices in order. A refresh names every section of a long table: a sorted
// vector costs one allocation where a set costs one per index.
std::vector<long> distinctSorted(std::vector<long> indices) {
    std::sort(indices.begin(), indices.end());
    // unique drops equal neighbours alone, hence the sort before it.
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    return indices;
}

bool contains(const std::set<long>& indices, long i) { return indices.count(i) != 0; }
bool contains(const std::vector<long>& sortedIndices, long i) {
    return std::binary_search(sortedIndices.begin(), sortedIndices.end(), i);
}

// The new position of each entry that survives: deleted entries (old numbering) drop out, and
// the survivors fill, in order, the places that are not insertions (new numbering).
template <typename Indices>
std::vector<long> survivorPositions(long oldCount, const Indices& deleted, const Indices& inserted, long newCount) {
    // -1 marks an entry without a new place. With 5 old rows, row 1 deleted, row 0 inserted and 5
    // new rows, the result is 1, -1, 2, 3, 4.
    std::vector<long> result(std::size_t(std::max(0L, oldCount)), -1);
    long next = 0;
    for (long i = 0; i < oldCount; ++i) {
        if (contains(deleted, i)) continue;
        while (next < newCount && contains(inserted, next)) ++next;
        // No places are left, so the remaining entries keep their -1.
        if (next >= newCount) break;
        result[std::size_t(i)] = next++;
    }
    return result;
}

} // namespace

void TableView::setRowsMadeWhenRead(bool value) { rowsMadeWhenRead = value; }

TableView::TableView(Rect frame, TableViewStyle style) : ScrollView(frame), style_(style) {}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    // Handed on before the move below, which would leave an empty pointer to pass.
    setScrollDelegate(delegate);
    delegate_ = std::move(delegate);
}

void TableView::registerCellFactory(const std::string& identifier, std::function<TableViewCellPtr()> factory) {
    factories_[identifier] = std::move(factory);
}

TableViewCellPtr TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    auto it = reusePool_.find(identifier);
    // Null tells the caller to make a cell itself; this overload does not turn to the registered
    // factories.
    if (it == reusePool_.end() || it->second.empty()) return nullptr;
    TableViewCellPtr cell = it->second.back();
    it->second.pop_back();
    // Runs after the cell has left the pool, so a dequeue made from within it cannot hand out the
    // same cell.
    cell->prepareForReuse();
    return cell;
}

TableViewCellPtr TableView::dequeueReusableCellWithIdentifier(const std::string& identifier, const IndexPath&) {
    // Pooled cells come first; the factory makes a new one when the pool is empty, and without a
    // factory the answer is null.
    if (TableViewCellPtr cell = dequeueReusableCellWithIdentifier(identifier)) return cell;
    auto it = factories_.find(identifier);
    return it == factories_.end() ? nullptr : it->second();
}

void TableView::registerHeaderFooterViewFactory(const std::string& identifier,
                                                std::function<std::shared_ptr<TableViewHeaderFooterView>()> factory) {
    headerFooterFactories_[identifier] = std::move(factory);
}

std::shared_ptr<TableViewHeaderFooterView>
TableView::dequeueReusableHeaderFooterViewWithIdentifier(const std::string& identifier) {
    // Works as for cells: the pool first, then the factory, else null.
    auto pool = headerFooterPool_.find(identifier);
    if (pool != headerFooterPool_.end() && !pool->second.empty()) {
        auto view = pool->second.back();
        pool->second.pop_back();
        view->prepareForReuse();
        return view;
    }
    auto it = headerFooterFactories_.find(identifier);
    return it == headerFooterFactories_.end() ? nullptr : it->second();
}

std::vector<long> TableView::askCounts() {
    std::vector<long> rows;
    auto source = dataSource();
    if (!source) return rows;
    // Negative counts are taken as 0, so later code can size vectors by them. Without a data
    // source the table has no sections.
    long sections = std::max(0L, source->numberOfSectionsInTableView(*this));
    for (long s = 0; s < sections; ++s) rows.push_back(std::max(0L, source->numberOfRowsInSection(*this, s)));
    return rows;
}

// Walks the table from top to bottom with y as the running offset. A table header 50 high, a
// section header of 20 and two rows of 44 give a section top of 50 and row tops 70, 114 and 158,
// the last being the end of the rows.
void TableView::loadGeometry(const std::vector<long>& rows) {
    sections_.clear();
    auto del = delegate();
    double y = tableHeaderView_ ? tableHeaderView_->bounds().height() : 0;
    for (long s = 0; s < long(rows.size()); ++s) {
        SectionGeometry section;
        section.top = y;
        std::optional<double> header = del ? del->heightForHeaderInSection(*this, s) : std::nullopt;
        // A height the delegate does not give falls back to the table's own setting, and a
        // negative one counts as 0.
        section.headerHeight = std::max(0.0, header.value_or(sectionHeaderHeight_));
        y += section.headerHeight;
        section.rows = rows[std::size_t(s)];
        // One height for the whole section spares a delegate call and a stored offset per row,
        // which matters for long sections.
        if (std::optional<double> alike = del ? del->heightForRowsInSection(*this, s) : std::nullopt) {
            section.rowHeight = std::max(0.0, *alike);
            y += *section.rowHeight * double(section.rows);
        } else {
            section.rowTops.reserve(std::size_t(section.rows) + 1);
            for (long r = 0; r < section.rows; ++r) {
                section.rowTops.push_back(y);
                std::optional<double> h = del ? del->heightForRowAtIndexPath(*this, {s, r}) : std::nullopt;
                y += std::max(0.0, h.value_or(rowHeight_));
            }
            // One entry more than there are rows, so that the last row's bottom can be read as the
            // top of the row after it.
            section.rowTops.push_back(y);
        }
        std::optional<double> footer = del ? del->heightForFooterInSection(*this, s) : std::nullopt;
        section.footerHeight = std::max(0.0, footer.value_or(sectionFooterHeight_));
        y += section.footerHeight;
        sections_.push_back(std::move(section));
    }
    // Remembered so that layoutSubviews can tell when the footer's height has changed.
    laidOutFooterHeight_ = tableFooterView_ ? tableFooterView_->bounds().height() : 0;
    if (tableFooterView_) tableFooterView_->setFrame({0, y, bounds().width(), laidOutFooterHeight_});
    y += laidOutFooterHeight_;
    // Set before the content size: didMoveContent ignores moves while this is false, and the
    // offsets are complete by now.
    loaded_ = true;
    setContentSize({bounds().width(), y});
}

void TableView::ensureLoaded() {
    // Counts already fetched for a reload are used rather than asked for again; settling them also
    // brings the cells up to date.
    if (pendingRows_)
        settle();
    else if (!loaded_)
        loadGeometry(askCounts());
}

void TableView::reloadLater(std::vector<long> rows) {
    if (!rowsMadeWhenRead) {
        // Drops counts left from a time when building was deferred; the new ones replace them.
        pendingRows_.reset();
        loadGeometry(rows);
        updateVisibleCells();
        return;
    }
    // A second reload before the next layout overwrites the first one's counts, so cells are built
    // once for both.
    pendingRows_ = std::move(rows);
    setNeedsLayout();
}

void TableView::settle() {
    if (!pendingRows_) return;
    const std::vector<long> rows = std::move(*pendingRows_);
    // Must be cleared before loading: updateVisibleCells calls ensureLoaded, which would otherwise
    // settle again without end. Moving the vector out does not by itself empty the optional.
    pendingRows_.reset();
    loadGeometry(rows);
    updateVisibleCells();
}

// Readers of what the table shows get it as a layout would leave it.
void TableView::settleContent() const { const_cast<TableView*>(this)->settle(); }

void TableView::retire(const IndexPath& indexPath, const TableViewCellPtr& cell) {
    cell->removeFromSuperview();
    // Highlight and selection are taken off before pooling, so that the next row to use the cell
    // does not inherit them.
    cell->setHighlighted(false);
    cell->setSelected(false);
    // A cell without a reuse identifier is not pooled and goes away with its last owner.
    if (!cell->reuseIdentifier().empty()) reusePool_[cell->reuseIdentifier()].push_back(cell);
    if (auto del = delegate()) del->didEndDisplayingCell(*this, *cell, indexPath);
}

void TableView::retireSupplementary(std::map<long, ViewPtr>& shown, long section) {
    auto it = shown.find(section);
    if (it == shown.end()) return;
    // This copy keeps the view alive once its map entry is erased.
    ViewPtr view = it->second;
    shown.erase(it);
    view->removeFromSuperview();
    // Other kinds of view, and those without an identifier, are dropped rather than pooled; the
    // delegate has to supply them again.
    if (auto reusable = std::dynamic_pointer_cast<TableViewHeaderFooterView>(view))
        if (!reusable->reuseIdentifier().empty()) headerFooterPool_[reusable->reuseIdentifier()].push_back(reusable);
}

void TableView::reloadData() {
    hideSwipeActions();
    // The map is emptied first, so a delegate called from retire finds no visible rows and cannot
    // disturb the loop.
    auto cells = std::exchange(visible_, {});
    for (auto& [indexPath, cell] : cells) retire(indexPath, cell);
    while (!headers_.empty()) retireSupplementary(headers_, headers_.begin()->first);
    while (!footers_.empty()) retireSupplementary(footers_, footers_.begin()->first);
    // A reload forgets the selection, and the delegate is not told.
    selected_.reset();
    reloadLater(askCounts());
}

long TableView::numberOfSections() {
    ensureLoaded();
    return long(sections_.size());
}

long TableView::numberOfRowsInSection(long section) {
    ensureLoaded();
    // Answering 0 for an unknown section lets other methods use row >= count as their whole range
    // check.
    if (section < 0 || section >= long(sections_.size())) return 0;
    return sections_[std::size_t(section)].rows;
}

// The first row whose bottom lies strictly below y, or rows when there is none. For rows of 44
// starting at 20, y = 64 gives row 1, because row 0 ends exactly there.
long TableView::SectionGeometry::firstRowEndingBelow(double y) const {
    if (rowHeight) {
        // Rows without height would mean dividing by zero: they end together at the header's
        // bottom, so the answer is the first row or none.
        if (*rowHeight <= 0) return y < top + headerHeight ? 0 : rows;
        // For y = 100 this is (100 - 20) / 44, about 1.8, which floors to row 1, covering 64 to
        // 108.
        const double inside = (y - top - headerHeight) / *rowHeight;
        return inside < 0 ? 0 : std::min(rows, long(std::floor(inside)));
    }
    // The search starts at the second entry, the bottom of row 0; taking 1 off the index found
    // turns a bottom back into its row.
    auto after = std::upper_bound(rowTops.begin() + 1, rowTops.end(), y);
    return long(after - rowTops.begin()) - 1;
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& ip) {
    // The count lookup also loads the geometry, so it has to come before sections_ is read. An
    // unknown row gives an empty rectangle.
    if (ip.row < 0 || ip.row >= numberOfRowsInSection(ip.section)) return {};
    const SectionGeometry& g = sections_[std::size_t(ip.section)];
    const double top = g.rowTop(ip.row);
    return {0, top, bounds().width(), g.rowTop(ip.row + 1) - top};
}

Rect TableView::rectForHeaderInSection(long section) {
    if (section < 0 || section >= numberOfSections()) return {};
    const SectionGeometry& g = sections_[std::size_t(section)];
    return {0, g.top, bounds().width(), g.headerHeight};
}

Rect TableView::rectForFooterInSection(long section) {
    if (section < 0 || section >= numberOfSections()) return {};
    const SectionGeometry& g = sections_[std::size_t(section)];
    // The footer starts where the rows end, whatever their heights.
    return {0, g.rowsEnd(), bounds().width(), g.footerHeight};
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) {
    ensureLoaded();
    for (long s = 0; s < long(sections_.size()); ++s) {
        const SectionGeometry& g = sections_[std::size_t(s)];
        // Points over headers and footers belong to no row. A row owns its top edge but not its
        // bottom edge, and x is not considered.
        if (point.y < g.rowTop(0) || point.y >= g.rowsEnd()) continue;
        const long r = g.firstRowEndingBelow(point.y);
        if (r < g.rows && point.y >= g.rowTop(r) && point.y < g.rowTop(r + 1)) return IndexPath{s, r};
    }
    return std::nullopt;
}

TableViewCellPtr TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const {
    settleContent();
    auto it = visible_.find(indexPath);
    // Null for a row that is scrolled out of sight, even if it exists.
    return it == visible_.end() ? nullptr : it->second;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    settleContent();
    std::vector<IndexPath> result;
    for (const auto& entry : visible_) result.push_back(entry.first);
    return result;
}

std::vector<TableViewCellPtr> TableView::visibleCells() const {
    settleContent();
    std::vector<TableViewCellPtr> result;
    for (const auto& entry : visible_) result.push_back(entry.second);
    return result;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
    settleContent();
    for (const auto& [indexPath, shown] : visible_)
        if (shown.get() == &cell) return indexPath;
    return std::nullopt;
}

std::size_t TableView::reusableCellCount(const std::string& identifier) const {
    // A waiting reload may take cells out of the pools, so it is settled before counting.
    settleContent();
    auto it = reusePool_.find(identifier);
    return it == reusePool_.end() ? 0 : it->second.size();
}

std::size_t TableView::cellCount() const {
    settleContent();
    std::size_t count = visible_.size();
    // A cell without an identifier is counted while it is visible and no longer once retired.
    for (const auto& [identifier, pool] : reusePool_) count += pool.size();
    return count;
}

ViewPtr TableView::headerViewForSection(long section) const {
    settleContent();
    auto it = headers_.find(section);
    return it == headers_.end() ? nullptr : it->second;
}

ViewPtr TableView::footerViewForSection(long section) const {
    settleContent();
    auto it = footers_.find(section);
    return it == footers_.end() ? nullptr : it->second;
}

// Rows that merely touch an edge are left out: with rows of 44 starting at 20, the span 64 to 108
// gives row 1 alone. The first section is found by binary search, so the cost depends little on
// how far down the table is scrolled.
std::vector<IndexPath> TableView::indexPathsForRowsInRect(const Rect& rect) {
    ensureLoaded();
    // The first section that reaches into the rectangle; sections lie top down.
    auto first = std::upper_bound(sections_.begin(), sections_.end(), rect.minY(),
                                  [](double y, const SectionGeometry& g) { return y < g.end(); });
    std::vector<IndexPath> result;
    for (auto it = first; it != sections_.end() && it->top < rect.maxY(); ++it) {
        const long s = long(it - sections_.begin());
        // Rows ending above the rectangle are passed over without a look.
        for (long r = it->firstRowEndingBelow(rect.minY()); r < it->rows; ++r) {
            const double top = it->rowTop(r), bottom = it->rowTop(r + 1);
            if (top >= rect.maxY()) break;
            if (bottom <= top) continue; // a row of no height shows nothing
            if (bottom > rect.minY()) result.push_back({s, r});
        }
    }
    return result;
}

void TableView::updateVisibleCells() {
    const Rect shown = bounds();
    std::vector<IndexPath> inRect = indexPathsForRowsInRect(shown);
    const std::set<IndexPath> wanted(inRect.begin(), inRect.end());
    // Cells that left the bounds are retired before new ones are asked for, so the data source can
    // dequeue them in the same pass. Scrolling thus gets by with about a screenful of cells.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        // Copies the pair rather than binding to it, as the entry is erased before the values are
        // used.
        auto [indexPath, cell] = *it;
        it = visible_.erase(it);
        retire(indexPath, cell);
    }
    auto source = dataSource();
    for (const IndexPath& indexPath : wanted) {
        Rect frame = rectForRowAtIndexPath(indexPath);
        if (auto it = visible_.find(indexPath); it != visible_.end()) {
            // A cell already shown is kept and just gets its frame, which may have changed with
            // the geometry or the table's width.
            it->second->setFrame(frame);
            continue;
        }
        // Without a data source the cells already there are still placed, but no new ones appear.
        if (!source) continue;
        TableViewCellPtr cell = source->cellForRowAtIndexPath(*this, indexPath);
        // A row for which the source returns null stays blank and is asked for again at the next
        // update.
        if (!cell) continue;
        cell->setFrame(frame);
        // retire cleared the cell's selection; the table's own record restores it when the
        // selected row scrolls back in.
        if (selected_ == indexPath) cell->setSelected(true);
        // Index 0 puts the cell behind the other subviews, so pinned headers and swipe buttons
        // stay over it.
        if (cell->superview().get() != this) insertSubview(cell, 0);
        cell->layoutIfNeeded();
        // Recorded before the delegate hears of it, so cellForRowAtIndexPath called from there
        // finds the cell.
        visible_[indexPath] = cell;
        if (auto del = delegate()) del->willDisplayCell(*this, *cell, indexPath);
    }
    updateSupplementaryViews(shown);
    // The swiped row may have a new rectangle, and its buttons follow.
    placeSwipeActions();
}

Rect TableView::displayedHeaderRect(long section) {
    Rect r = rectForHeaderInSection(section);
    if (style_ != TableViewStyle::Plain || r.height() <= 0) return r;
    // A plain table keeps the header at the top of the shown area while its section passes
    // under it; the section's end pushes it up.
    const double top = contentOffset().y + contentInset().top;
    const double last = sections_[std::size_t(section)].end() - r.height();
    // Take a 20 high header at 100 in a section ending at 400. Offset 50 leaves it at 100, offset
    // 250 pins it at 250, and offset 390 holds it at 380, so it leaves together with the section.
    r.origin.y = std::max(r.minY(), std::min(top, last));
    return r;
}

void TableView::updateSupplementaryViews(const Rect& shown) {
    auto del = delegate();
    // Pinned headers lie over the rows that scroll under them; cells always go to the back.
    const bool headersInFront = style_ == TableViewStyle::Plain;
    // Serves headers and footers alike: first retires views out of sight, then places or requests
    // those in sight.
    auto refresh = [&](std::map<long, ViewPtr>& views, bool header) {
        const auto place = [&](long s) { return header ? displayedHeaderRect(s) : rectForFooterInSection(s); };
        for (auto it = views.begin(); it != views.end();) {
            const long s = it->first;
            // Steps on before the view may be retired, since that erases the map entry the
            // iterator stood on.
            ++it;
            Rect r = place(s);
            if (r.height() <= 0 || r.maxY() <= shown.minY() || r.minY() >= shown.maxY()) retireSupplementary(views, s);
        }
        // Without a delegate nobody can supply views, so the pass ends after the clearing.
        if (!del) return;
        for (long s = 0; s < long(sections_.size()); ++s) {
            Rect r = place(s);
            if (r.maxY() <= shown.minY()) continue;
            // Sections lie top down, so the first one below the shown area ends the search.
            if (r.minY() >= shown.maxY()) break;
            if (r.height() <= 0) continue;
            if (auto it = views.find(s); it != views.end()) {
                it->second->setFrame(r);
                continue;
            }
            ViewPtr view = header ? del->viewForHeaderInSection(*this, s) : del->viewForFooterInSection(*this, s);
            // The delegate may give a section height without a view; the space then stays empty.
            if (!view) continue;
            view->setFrame(r);
            if (header && headersInFront)
                addSubview(view);
            else if (view->superview().get() != this)
                insertSubview(view, 0);
            views[s] = view;
        }
    };
    refresh(headers_, true);
    refresh(footers_, false);
}

// An empty list makes both swipe methods offer a single Delete action in its place.
std::vector<TableViewRowAction> TableViewDelegate::editActionsForRowAtIndexPath(TableView&, const IndexPath&) { return {}; }

void TableView::setTableHeaderView(ViewPtr view) {
    // The same view set again is not removed, and one that has since moved to another parent is
    // left there.
    if (tableHeaderView_ && tableHeaderView_ != view && tableHeaderView_->superview().get() == this)
        tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = std::move(view);
    if (tableHeaderView_) {
        Rect frame = tableHeaderView_->frame();
        tableHeaderView_->setFrame({0, 0, bounds().width(), frame.height()});
        addSubview(tableHeaderView_);
    }
    // The header's height shifts the rows below it, so the offsets are worked out anew at the next
    // layout, which asks the data source for its counts again.
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setTableFooterView(ViewPtr view) {
    if (tableFooterView_ && tableFooterView_ != view && tableFooterView_->superview().get() == this)
        tableFooterView_->removeFromSuperview();
    tableFooterView_ = std::move(view);
    // Added without a frame: its y is known once loadGeometry has passed the last section.
    if (tableFooterView_) addSubview(tableFooterView_);
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setEditing(bool editing, bool) {
    editing_ = editing;
    setNeedsDisplay();
}

// Carries out a swipe and a tap on an action in one call, without making buttons. False means that
// the row is unknown or not editable, or that no action with a handler has that index.
bool TableView::swipeRowAndTapAction(const IndexPath& indexPath, std::size_t actionIndex) {
    auto del = delegate();
    if (!del || indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(indexPath.section) ||
        !del->canEditRowAtIndexPath(*this, indexPath))
        return false;
    del->willBeginEditingRowAtIndexPath(*this, indexPath);
    // The table counts as editing while the delegate is asked for its actions, and no longer does
    // when the handler runs.
    editing_ = true;
    auto actions = del->editActionsForRowAtIndexPath(*this, indexPath);
    if (actions.empty()) {
        actions.push_back(
            {"Delete", [this, del](const IndexPath& path) { del->commitEditingStyleForRowAtIndexPath(*this, 1, path); }, {}});
    }
    editing_ = false;
    if (actionIndex >= actions.size() || !actions[actionIndex].handler) return false;
    actions[actionIndex].handler(indexPath);
    return true;
}

bool TableView::revealSwipeActions(const IndexPath& indexPath) {
    // One row at a time: buttons open on another row go first, even if this row turns out not to
    // be editable.
    hideSwipeActions();
    auto del = delegate();
    if (!del || indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(indexPath.section) ||
        !del->canEditRowAtIndexPath(*this, indexPath))
        return false;
    del->willBeginEditingRowAtIndexPath(*this, indexPath);
    auto actions = del->editActionsForRowAtIndexPath(*this, indexPath);
    if (actions.empty()) {
        // The button keeps this handler, so it holds the delegate weakly; a strong pointer would
        // keep the delegate alive as long as the button.
        actions.push_back({"Delete",
                           [weak = std::weak_ptr<TableViewDelegate>(del), this](const IndexPath& path) {
                               if (auto owner = weak.lock()) owner->commitEditingStyleForRowAtIndexPath(*this, 1, path);
                           },
                           Color::redColor()});
    }
    const double height = rectForRowAtIndexPath(indexPath).height();
    // Needs the table to be owned by a shared_ptr, or shared_from_this throws. The weak pointer
    // keeps the buttons from owning the table that owns them.
    std::weak_ptr<TableView> weakTable = std::static_pointer_cast<TableView>(shared_from_this());
    for (auto& action : actions) {
        auto button = std::make_shared<Button>();
        button->setTitle(action.title, ControlStateNormal);
        button->setTitleColor(Color::whiteColor(), ControlStateNormal);
        button->setBackgroundColor(action.backgroundColor ? action.backgroundColor : Color::redColor());
        const double textWidth = button->titleLabel() ? button->titleLabel()->sizeThatFits({1e6, height}).width : 0;
        // A title 62.3 wide gives 63 + 30 = 93, unless the minimum is larger. The x of 0 is
        // provisional until placeSwipeActions runs.
        button->setFrame({0, 0, std::max(kSwipeActionMinimumWidth, std::ceil(textWidth) + 30), height});
        // The buttons go before the handler runs: it may reload the table or end it.
        button->addTarget(
            this,
            [weakTable, handler = action.handler, indexPath](Control&) {
                if (auto table = weakTable.lock()) table->hideSwipeActions();
                if (handler) handler(indexPath);
            },
            ControlEventTouchUpInside);
        addSubview(button);
        swipeButtons_.push_back(std::move(button));
    }
    editing_ = true;
    // Has to be set before the call below, which does nothing without a swiped row.
    swipedRow_ = indexPath;
    placeSwipeActions();
    return true;
}

bool TableView::contentKeepsUnfollowedDrag(View& contentView, Point along) {
    // While a row's buttons are open the answer is yes whatever the direction; otherwise x has to
    // be positive and the touched row editable.
    if (swipedRow_) return true;
    if (along.x <= 0) return false;
    // Climbs from the touched view towards the table; the first cell on the way decides, and a
    // view outside a cell gives false.
    for (ViewPtr view = contentView.shared_from_this(); view && view.get() != this; view = view->superview()) {
        auto cell = std::dynamic_pointer_cast<TableViewCell>(view);
        if (!cell) continue;
        auto del = delegate();
        const auto indexPath = indexPathForCell(*cell);
        return del && indexPath && del->canEditRowAtIndexPath(*this, *indexPath);
    }
    return false;
}

void TableView::hideSwipeActions() {
    if (!swipedRow_) return;
    // Cleared first, so a nested call returns at once. The button list is likewise emptied before
    // its views are removed.
    swipedRow_.reset();
    editing_ = false;
    for (auto& button : std::exchange(swipeButtons_, {})) button->removeFromSuperview();
}

void TableView::placeSwipeActions() {
    if (!swipedRow_) return;
    const Rect row = rectForRowAtIndexPath(*swipedRow_);
    double x = row.maxX();
    // Goes from the last action to the first, starting at the right edge: in a row 320 wide,
    // buttons of 80 and 90 land at x = 150 and x = 230.
    for (auto it = swipeButtons_.rbegin(); it != swipeButtons_.rend(); ++it) {
        const double width = (*it)->frame().width();
        x -= width;
        (*it)->setFrame({x, row.minY(), width, row.height()});
    }
}

void TableView::layoutSubviews() {
    // A footer that grew or shrank moves the end of the content.
    if (tableFooterView_ && tableFooterView_->bounds().height() != laidOutFooterHeight_) loaded_ = false;
    // A first load has just set the content size itself. Later layouts refresh the width, which
    // follows the bounds, and keep the height.
    const bool first = !loaded_;
    ensureLoaded();
    if (!first) setContentSize({bounds().width(), contentSize().height});
    updateVisibleCells();
}

void TableView::didMoveContent() {
    // A drag by the user closes the open buttons; scrolling by code leaves them, and they are
    // placed anew below.
    if (swipedRow_ && isDragging()) hideSwipeActions();
    // Before the first load there are no offsets to work with, and the coming layout does this
    // instead.
    if (loaded_) updateVisibleCells();
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated) {
    if (indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(indexPath.section)) return;
    Rect row = rectForRowAtIndexPath(indexPath);
    const double height = bounds().height();
    double y = contentOffset().y;
    // A pinned header covers the top of the shown area: the row goes just under it.
    const double pinned = style_ == TableViewStyle::Plain ? sections_[std::size_t(indexPath.section)].headerHeight : 0;
    switch (position) {
    case TableViewScrollPosition::Top: y = row.minY() - pinned; break;
    case TableViewScrollPosition::Middle: y = row.midY() - height / 2; break;
    case TableViewScrollPosition::Bottom: y = row.maxY() - height; break;
    // Moves just far enough to bring the row in: with 400 shown from offset 100, a row from 490 to
    // 534 gives 134, and a row fully in view changes nothing.
    case TableViewScrollPosition::None:
        if (row.minY() < y)
            y = row.minY();
        else if (row.maxY() > y + height)
            y = row.maxY() - height;
        break;
    }
    // Rows near either end cannot reach the position asked for; the scroll view's limits win.
    y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset({contentOffset().x, y}, animated);
}

// Selection by code: the delegate is not told, unlike in selectRowByUser. A row out of sight is
// recorded too and is shown selected once its cell is made.
void TableView::selectRowAtIndexPath(const IndexPath& indexPath, bool animated, TableViewScrollPosition position) {
    if (indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(indexPath.section)) return;
    // One row is selected at a time, so the former one's cell, if visible, loses its look first.
    if (selected_ && *selected_ != indexPath)
        if (auto cell = cellForRowAtIndexPath(*selected_)) cell->setSelected(false, animated);
    selected_ = indexPath;
    if (auto cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(true, animated);
    if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(indexPath, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated) {
    // Another row's selection stays on record; the named row's cell is cleared either way.
    if (selected_ == indexPath) selected_.reset();
    if (auto cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(false, animated);
}

// Plays a user's tap through the delegate in a fixed order: highlight, choice of the row,
// deselection of the old row, unhighlight, selection. A row without a visible cell cannot be
// tapped, so nothing happens.
void TableView::selectRowByUser(const IndexPath& indexPath) {
    auto del = delegate();
    TableViewCellPtr cell = cellForRowAtIndexPath(indexPath);
    if (!cell) return;
    bool highlight = !del || del->shouldHighlightRowAtIndexPath(*this, indexPath);
    if (!highlight) return; // the platform neither highlights nor selects such a row
    cell->setHighlighted(true, false);
    if (del) del->didHighlightRowAtIndexPath(*this, indexPath);
    // The delegate may send the selection to another row or refuse it with none.
    std::optional<IndexPath> chosen = del ? del->willSelectRowAtIndexPath(*this, indexPath) : indexPath;
    TableViewCellPtr chosenCell = chosen ? cellForRowAtIndexPath(*chosen) : nullptr;
    // Refused, or sent to a row without a visible cell: the highlight is undone and the former
    // selection stays.
    if (!chosenCell) {
        cell->setHighlighted(false, false);
        if (del) del->didUnhighlightRowAtIndexPath(*this, indexPath);
        return;
    }
    if (selected_ && *selected_ != *chosen) {
        // The delegate may also name a different row to deselect; with none, the deselection and
        // its callback are skipped.
        std::optional<IndexPath> previous = del ? del->willDeselectRowAtIndexPath(*this, *selected_) : selected_;
        if (previous) {
            deselectRowAtIndexPath(*previous, false);
            if (del) del->didDeselectRowAtIndexPath(*this, *previous);
        }
    }
    cell->setHighlighted(false, false);
    if (del) del->didUnhighlightRowAtIndexPath(*this, indexPath);
    // Recorded before didSelectRowAtIndexPath, so the delegate finds the new selection in place
    // and may deselect it there.
    selected_ = *chosen;
    chosenCell->setSelected(true, false);
    if (del) del->didSelectRowAtIndexPath(*this, *chosen);
}

void TableView::beginUpdates() { ++updateDepth_; }

Status TableView::endUpdates() {
    // An end without a begin is accepted and changes nothing.
    if (updateDepth_ == 0) return Status::success();
    if (--updateDepth_ > 0) return Status::success();
    // Reached by the outermost end alone, so nested batches are applied as one. pending_ is
    // emptied first, and updates requested while applying start a batch of their own.
    return applyUpdates(std::exchange(pending_, {}));
}

Status TableView::performBatchUpdates(const std::function<void()>& updates) {
    beginUpdates();
    if (updates) updates();
    // Inside another batch this reports success, as the check of the counts waits for the outer
    // end.
    return endUpdates();
}

Status TableView::record(TableViewUpdate update) {
    pending_.push_back(std::move(update));
    // Outside a batch the update is applied at once as a batch of one, so the data source has to
    // reflect it already.
    if (updateDepth_ > 0) return Status::success();
    return applyUpdates(std::exchange(pending_, {}));
}

Status TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& p, TableViewRowAnimation a) {
    return record({TableViewUpdate::InsertRows, p, {}, a});
}
Status TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& p, TableViewRowAnimation a) {
    return record({TableViewUpdate::DeleteRows, p, {}, a});
}
Status TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& p, TableViewRowAnimation a) {
    return record({TableViewUpdate::ReloadRows, p, {}, a});
}
Status TableView::insertSections(const std::vector<long>& s, TableViewRowAnimation a) {
    return record({TableViewUpdate::InsertSections, {}, s, a});
}
Status TableView::deleteSections(const std::vector<long>& s, TableViewRowAnimation a) {
    return record({TableViewUpdate::DeleteSections, {}, s, a});
}
Status TableView::reloadSections(const std::vector<long>& s, TableViewRowAnimation a) {
    return record({TableViewUpdate::ReloadSections, {}, s, a});
}

// Turns a batch into maps from old to new positions, checks them against the data source and moves
// the surviving cells. Deletions and reloads name positions before the batch, insertions positions
// after it, so the order of the calls within the batch does not matter. The data source must hold
// its new content by now.
Status TableView::applyUpdates(std::vector<TableViewUpdate> updates) {
    hideSwipeActions();
    lastApplied_ = updates;
    if (!loaded_ && !pendingRows_) { // nothing counted yet: the batch is the first load
        reloadData();
        return Status::success();
    }
    std::vector<long> oldRows;
    // Waiting counts are newer than sections_, which still describes the table before the deferred
    // reload.
    if (pendingRows_)
        oldRows = *pendingRows_;
    else
        for (const auto& g : sections_) oldRows.push_back(g.rows);
    std::vector<long> deletedSections, insertedSections;
    std::map<long, std::set<long>> deletedRows, insertedRows, reloadedRows; // old, new, old numbering
    bool animated = false;
    for (const TableViewUpdate& u : updates) {
        animated = animated || u.animation != TableViewRowAnimation::None;
        for (long s : u.sections) {
            // A reloaded section passes both tests and counts as deleted and inserted at the same
            // index: its cells are replaced and the number of sections is unaffected.
            if (u.kind != TableViewUpdate::InsertSections) deletedSections.push_back(s);
            if (u.kind != TableViewUpdate::DeleteSections) insertedSections.push_back(s);
        }
        for (const IndexPath& ip : u.rows) {
            if (u.kind == TableViewUpdate::DeleteRows)
                deletedRows[ip.section].insert(ip.row);
            else if (u.kind == TableViewUpdate::InsertRows)
                insertedRows[ip.section].insert(ip.row);
            else
                reloadedRows[ip.section].insert(ip.row);
        }
    }
    deletedSections = distinctSorted(std::move(deletedSections));
    insertedSections = distinctSorted(std::move(insertedSections));
    // Announced when at least one update asks for an animation, with the surrounding view
    // animation's duration if there is one.
    if (animated) AnimationTransaction::animationBegan(View::currentAnimationDuration().value_or(kRowAnimationDuration));

    std::vector<long> newRows = askCounts();
    const long oldSections = long(oldRows.size()), newSections = long(newRows.size());

    // On a mismatch the table reloads from the data source and returns the error, so it ends up
    // showing the source's state. The checks run before visible_ is touched, so no half-moved
    // cells are left.
    auto inconsistent = [&](std::string description) {
        reloadData();
        return Status(Error(kInconsistency, 1, "Invalid update: " + description));
    };
    // With 3 sections before, 1 deleted and 2 inserted, the data source has to report 4.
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
        // Rows of a deleted section are not checked, since they have no new counterpart.
        if (ns < 0) continue;
        // Deletions are looked up by the section's old number and insertions by its new one: when
        // a section is inserted at 0, rows added to old section 0 are named under section 1.
        // Reloaded rows leave the count as it is and do not enter here.
        long expected = oldRows[std::size_t(s)] - long(deletedRows[s].size()) + long(insertedRows[ns].size());
        if (expected != newRows[std::size_t(ns)]) {
            std::ostringstream out;
            out << "invalid number of rows in section " << ns << ": " << newRows[std::size_t(ns)] << " after the update, "
                << oldRows[std::size_t(s)] << " before, " << insertedRows[ns].size() << " inserted, " << deletedRows[s].size()
                << " deleted";
            return inconsistent(out.str());
        }
        rowMaps[s] = survivorPositions(oldRows[std::size_t(s)], deletedRows[s], insertedRows[ns], newRows[std::size_t(ns)]);
    }
    auto moved = [&](const IndexPath& ip) -> std::optional<IndexPath> {
        long ns = ip.section >= 0 && ip.section < oldSections ? sectionMap[std::size_t(ip.section)] : -1;
        // A reloaded row is treated as gone, so its cell is retired and the data source is asked
        // for a fresh one.
        if (ns < 0 || reloadedRows[ip.section].count(ip.row)) return std::nullopt;
        const auto& rowMap = rowMaps[ip.section];
        long nr = ip.row >= 0 && ip.row < long(rowMap.size()) ? rowMap[std::size_t(ip.row)] : -1;
        if (nr < 0) return std::nullopt;
        return IndexPath{ns, nr};
    };

    // Cells of rows that stay move to their new index paths; the others go back to their pools.
    auto cells = std::exchange(visible_, {});
    // visible_ was emptied above and is refilled under the new paths; writing into the old map
    // could overwrite a cell not yet moved.
    for (auto& [ip, cell] : cells) {
        if (auto to = moved(ip))
            visible_[*to] = cell;
        else
            retire(ip, cell);
    }
    // The selection follows its row and is lost if that row was deleted or reloaded.
    if (selected_) selected_ = moved(*selected_);
    while (!headers_.empty()) retireSupplementary(headers_, headers_.begin()->first);
    while (!footers_.empty()) retireSupplementary(footers_, footers_.begin()->first);
    // Headers and footers were let go because section numbers may have shifted. The update that
    // follows requests them again and gives the moved cells their frames.
    reloadLater(std::move(newRows));
    return Status::success();
}

void TableView::drawRect(cairo_t* cr, const Rect&) {
    if (separatorStyle_ != TableViewCellSeparatorStyle::SingleLine) return;
    cairo_save(cr);
    double r = 0, g = 0, b = 0, a = 0;
    // Without a colour, or with one that cannot give its components, the lines are light grey.
    if (separatorColor_ && separatorColor_->getRed(&r, &g, &b, &a)) {
        cairo_set_source_rgba(cr, r, g, b, a);
    } else {
        cairo_set_source_rgba(cr, 0.78, 0.78, 0.8, 1);
    }
    cairo_set_line_width(cr, 0.5);
    for (const auto& [ip, cell] : visible_) {
        Rect f = cell->frame();
        // The line is 0.5 wide, so its centre goes 0.25 above the row's bottom: a row ending at 44
        // gets a line from 43.5 to 44, within its own frame.
        cairo_move_to(cr, separatorInset_.left, f.maxY() - 0.25);
        cairo_line_to(cr, f.width() - separatorInset_.right, f.maxY() - 0.25);
    }
    // The segments were gathered into one path, so a single stroke draws them.
    cairo_stroke(cr);
    cairo_restore(cr);
}

std::string TableView::dumpState() const {
    settleContent();
    std::ostringstream out;
    out << ScrollView::dumpState() << " sections=" << sections_.size() << " visibleRows=" << visible_.size();
    for (const auto& [ip, cell] : visible_) {
        Rect f = cell->frame();
        // A row 1 of section 0 at 64 with height 44 reads [0,1]@64+44.
        out << " [" << ip.section << "," << ip.row << "]@" << f.minY() << "+" << f.height();
    }
    return out.str();
}

} // namespace platform

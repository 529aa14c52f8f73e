/*
 * Shows a data source's items as cells, holding cells only for the items the layout places inside
 * the bounds and recycling the rest through a pool per reuse identifier. Loading is lazy:
 * reloadData marks the counts stale, and the next use reads them again and prepares the layout.
 * Each layout pass or move of the content then retires cells that left and fetches those that
 * came. Selection is kept by index path apart from the cells, so it survives scrolling.
 */
#include "platform/ui/CollectionView.h"

#include <algorithm>

namespace platform {

// A null layout is replaced by a default one, which is why the methods below use layout_ without
// testing it.
CollectionView::CollectionView(Rect frame, std::shared_ptr<CollectionViewFlowLayout> layout)
    : ScrollView(frame), layout_(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>()) {
    layout_->setCollectionView(this);
}

CollectionView::~CollectionView() {
    // The layout is shared and may by now point to another collection view, whose link must stay.
    if (layout_ && layout_->collectionView() == this) layout_->setCollectionView(nullptr);
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate) {
    delegate_ = delegate;
    // The scroll view keeps its own reference for scrolling calls, so both must be set together.
    setScrollDelegate(std::move(delegate));
}

std::shared_ptr<CollectionViewDelegateFlowLayout> CollectionView::flowDelegate() const {
    return std::dynamic_pointer_cast<CollectionViewDelegateFlowLayout>(delegate_.lock());
}

void CollectionView::registerCellFactory(const std::string& identifier, CellFactory factory) {
    factories_[identifier] = std::move(factory);
}

// Takes a pooled cell first and otherwise asks the registered factory; the result is null if the
// identifier has no factory or the factory makes nothing. Either way the cell comes back with the
// item's layout attributes applied.
CollectionViewCellPtr CollectionView::dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
                                                                             const IndexPath& indexPath) {
    auto& pool = reusePool_[identifier];
    if (!pool.empty()) {
        auto cell = std::move(pool.back());
        pool.pop_back();
        cell->prepareForReuse();
        apply(*cell, layout_->layoutAttributesForItemAtIndexPath(indexPath));
        return cell;
    }
    auto factory = factories_.find(identifier);
    if (factory == factories_.end()) return nullptr;
    auto cell = factory->second(layout_->layoutAttributesForItemAtIndexPath(indexPath).frame);
    if (!cell) return nullptr;
    // retire files the cell under this identifier; a cell without one is not pooled.
    cell->setReuseIdentifier(identifier);
    apply(*cell, layout_->layoutAttributesForItemAtIndexPath(indexPath));
    return cell;
}

void CollectionView::reloadData() {
    // Loops over a copy because retire erases from visible_. The cells go to their pools, ready
    // for the next load.
    for (auto& [path, cell] : std::map<IndexPath, CollectionViewCellPtr>(visible_)) retire(path, cell);
    visible_.clear();
    loaded_ = false;
    // Now, not at the lazy reload: a selection made right after reloadData stays.
    selected_.clear();
    setNeedsLayout();
}

void CollectionView::ensureLoaded() {
    if (loaded_) return;
    // Set before the data source and layout are called, so that a call back to numberOfSections
    // from either does not start the load again. The counts come before prepareLayout, which may
    // ask for them. Negative counts become zero.
    loaded_ = true;
    counts_.clear();
    auto source = dataSource();
    const long sections = source ? std::max(0L, source->numberOfSectionsInCollectionView(*this)) : 0;
    for (long section = 0; section < sections; ++section)
        counts_.push_back(std::max(0L, source->numberOfItemsInSection(*this, section)));
    layout_->prepareLayout();
    setContentSize(layout_->collectionViewContentSize());
}

long CollectionView::numberOfSections() {
    ensureLoaded();
    return long(counts_.size());
}

long CollectionView::numberOfItemsInSection(long section) {
    ensureLoaded();
    // An unknown section has no items, so callers that compare a row with this count also reject a
    // bad section.
    return section >= 0 && section < long(counts_.size()) ? counts_[std::size_t(section)] : 0;
}

std::vector<CollectionViewCellPtr> CollectionView::visibleCells() const {
    std::vector<CollectionViewCellPtr> cells;
    for (const auto& [path, cell] : visible_) cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const {
    std::vector<IndexPath> paths;
    for (const auto& [path, cell] : visible_) paths.push_back(path);
    return paths;
}

CollectionViewCellPtr CollectionView::cellForItemAtIndexPath(const IndexPath& indexPath) const {
    auto it = visible_.find(indexPath);
    return it == visible_.end() ? nullptr : it->second;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const View& cell) const {
    for (const auto& [path, shown] : visible_)
        if (shown.get() == &cell) return path;
    return std::nullopt;
}

std::size_t CollectionView::reusableCellCount(const std::string& identifier) const {
    auto it = reusePool_.find(identifier);
    return it == reusePool_.end() ? 0 : it->second.size();
}

std::optional<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForItemAtIndexPath(const IndexPath& indexPath) {
    if (indexPath.row < 0 || indexPath.row >= numberOfItemsInSection(indexPath.section)) return std::nullopt;
    return layout_->layoutAttributesForItemAtIndexPath(indexPath);
}

void CollectionView::scrollToItemAtIndexPathCentredHorizontally(const IndexPath& indexPath, bool animated) {
    ensureLoaded();
    // ensureLoaded prepares the layout only when it loads. If the layout was invalidated since,
    // the item's frame and the maximum offset would be out of date without this.
    if (!layout_->isPrepared()) {
        layout_->prepareLayout();
        setContentSize(layout_->collectionViewContentSize());
    }
    const auto attributes = layoutAttributesForItemAtIndexPath(indexPath);
    if (!attributes) return;
    // Puts the item's middle in the middle of the view, then keeps the offset in range. In a view
    // 320 wide, an item centred at 500 asks for 340; one centred at 50 asks for -110 and is held
    // at the minimum.
    const double x = attributes->frame.midX() - bounds().width() / 2;
    const Point min = minimumContentOffset(), max = maximumContentOffset();
    setContentOffset({std::clamp(x, min.x, max.x), contentOffset().y}, animated);
}

// Asks the layout for one item after another, so the cost grows with the item count; where frames
// overlap, the lowest index path wins.
std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point point) {
    for (long section = 0; section < numberOfSections(); ++section)
        for (long row = 0; row < numberOfItemsInSection(section); ++row)
            if (layout_->layoutAttributesForItemAtIndexPath({section, row}).frame.contains(point)) return IndexPath{section, row};
    return std::nullopt;
}

// Selection made by code: the delegate is not told. The path is recorded even when no cell shows
// it, and updateVisibleCells marks the cell once it appears. The others are copied first because
// deselecting erases from selected_.
void CollectionView::selectItemAtIndexPath(const IndexPath& indexPath, bool) {
    if (!allowsMultipleSelection_) {
        for (const IndexPath& other : std::vector<IndexPath>(selected_.begin(), selected_.end()))
            if (other != indexPath) deselectItemAtIndexPath(other, false);
    }
    selected_.insert(indexPath);
    if (auto cell = cellForItemAtIndexPath(indexPath)) cell->setSelected(true);
}

void CollectionView::deselectItemAtIndexPath(const IndexPath& indexPath, bool) {
    selected_.erase(indexPath);
    if (auto cell = cellForItemAtIndexPath(indexPath)) cell->setSelected(false);
}

// Selection made by the user: the delegate may refuse it before anything changes, and hears of the
// result once selected_ is up to date.
void CollectionView::selectItemByUser(const IndexPath& indexPath) {
    if (indexPath.row < 0 || indexPath.row >= numberOfItemsInSection(indexPath.section)) return;
    auto delegate = this->delegate();
    if (delegate &&
        (!delegate->shouldHighlightItemAtIndexPath(*this, indexPath) || !delegate->shouldSelectItemAtIndexPath(*this, indexPath)))
        return;
    // Collected before selecting, which removes them. With row 1 selected and row 3 tapped, the
    // delegate hears that 1 was deselected and then that 3 was selected.
    std::vector<IndexPath> replaced;
    if (!allowsMultipleSelection_)
        for (const IndexPath& other : selected_)
            if (other != indexPath) replaced.push_back(other);
    selectItemAtIndexPath(indexPath, false);
    if (delegate)
        for (const IndexPath& other : replaced) delegate->didDeselectItemAtIndexPath(*this, other);
    if (delegate) delegate->didSelectItemAtIndexPath(*this, indexPath);
}

void CollectionView::setFrame(const Rect& frame) {
    // Read before the base class changes it. Only a new size calls for a layout pass here; a mere
    // move leaves the same items in view.
    const Rect old = bounds();
    ScrollView::setFrame(frame);
    if (bounds().size != old.size) {
        if (layout_->shouldInvalidateLayoutForBoundsChange(bounds())) layout_->invalidateLayout();
        setNeedsLayout();
    }
}

void CollectionView::layoutSubviews() {
    ScrollView::layoutSubviews();
    ensureLoaded();
    if (!layout_->isPrepared()) {
        layout_->prepareLayout();
        setContentSize(layout_->collectionViewContentSize());
    }
    updateVisibleCells();
}

void CollectionView::didMoveContent() {
    // A layout that depends on the position is prepared again for each move; with any other, only
    // the set of visible cells changes.
    if (layout_->shouldInvalidateLayoutForBoundsChange(bounds())) layout_->invalidateLayout();
    if (!layout_->isPrepared()) layout_->prepareLayout();
    updateVisibleCells();
}

Point CollectionView::targetContentOffsetForDragEnd(Point proposed, Point velocity) {
    return layout_->targetContentOffsetForProposedContentOffset(proposed, velocity);
}

void CollectionView::apply(CollectionViewCell& cell, const CollectionViewLayoutAttributes& attributes) {
    // A frame set while a scale is in force would be taken as the scaled size, so the old
    // transform goes first and the new one last. A cell 100 wide with scale 1.2 thus shows 120
    // wide on each pass instead of drifting.
    cell.setTransform(AffineTransform::identity());
    cell.setFrame(attributes.frame);
    if (attributes.scale != 1) cell.setTransform(AffineTransform::scale(attributes.scale, attributes.scale));
    cell.setAlpha(attributes.alpha);
}

void CollectionView::updateVisibleCells() {
    ensureLoaded();
    auto source = dataSource();
    const auto shown = layout_->layoutAttributesForElementsInRect(bounds());
    std::set<IndexPath> wanted;
    for (const auto& attributes : shown) wanted.insert(attributes.indexPath);
    // Retiring comes before fetching, so cells that just left are already pooled when the data
    // source dequeues.
    for (auto& [path, cell] : std::map<IndexPath, CollectionViewCellPtr>(visible_))
        if (!wanted.count(path)) retire(path, cell);
    for (const auto& attributes : shown) {
        auto& cell = visible_[attributes.indexPath];
        if (!cell) {
            cell = source ? source->cellForItemAtIndexPath(*this, attributes.indexPath) : nullptr;
            if (!cell) {
                // The lookup above made an empty slot; removing it keeps null cells out of
                // visible_, and the item is asked for again on the next pass.
                visible_.erase(attributes.indexPath);
                continue;
            }
            // Set both ways, since a reused cell may still carry the state of its former item.
            cell->setSelected(selected_.count(attributes.indexPath) != 0);
            if (cell->superview().get() != this) addSubview(cell);
        }
        // Kept cells need this too, as their frame, scale or alpha may have changed.
        apply(*cell, attributes);
    }
}

// The path and cell must not be references into visible_ itself, as the erase would destroy them;
// callers pass those of a copy. The delegate is told while the cell is still in the view but no
// longer found by cellForItemAtIndexPath.
void CollectionView::retire(const IndexPath& indexPath, const CollectionViewCellPtr& cell) {
    visible_.erase(indexPath);
    if (!cell) return;
    if (auto delegate = this->delegate()) delegate->didEndDisplayingCell(*this, *cell, indexPath);
    cell->removeFromSuperview();
    if (!cell->reuseIdentifier().empty()) reusePool_[cell->reuseIdentifier()].push_back(cell);
}

std::string CollectionView::dumpState() const {
    std::string state = ScrollView::dumpState();
    long items = 0;
    // Sums the counts of the last load without starting a new one, so a dump does not call the
    // data source.
    for (long count : counts_) items += count;
    if (!state.empty()) state += " ";
    return state + "items=" + std::to_string(items) + " visible=" + std::to_string(visible_.size());
}

} // namespace platform

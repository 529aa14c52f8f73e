/*
 * Computes the frames of a collection's items in one pass and answers later queries from that
 * stored list. The pass takes counts from the collection view and sizes and insets from its flow
 * delegate, falling back on the layout's own values. Both queries run the pass first when the
 * layout is not prepared, so an invalidated layout is rebuilt on the next query.
 */
#include "platform/ui/CollectionViewFlowLayout.h"

#include "platform/ui/CollectionView.h"

#include <algorithm>

namespace platform {

void CollectionViewFlowLayout::prepareLayout() {
    items_.clear();
    contentSize_ = {};
    // Set before the delegate is asked, so a layout query made from inside one of its answers does
    // not start the pass again.
    prepared_ = true;
    if (!collectionView_) return;
    auto& view = *collectionView_;
    auto flow = view.flowDelegate();
    const bool horizontal = scrollDirection_ == CollectionViewScrollDirection::Horizontal;
    double along = 0;
    double across = 0;
    const long sections = view.numberOfSections();
    for (long section = 0; section < sections; ++section) {
        EdgeInsets inset = sectionInset_;
        if (flow)
            if (auto answer = flow->insetForSectionAtIndex(view, *this, section)) inset = *answer;
        along += horizontal ? inset.left : inset.top;
        const long count = view.numberOfItemsInSection(section);
        double deepest = 0;
        for (long item = 0; item < count; ++item) {
            const IndexPath path{section, item};
            Size size = itemSize_;
            if (flow)
                if (auto answer = flow->sizeForItemAtIndexPath(view, *this, path)) size = *answer;
            const Rect frame =
                horizontal ? Rect{along, inset.top, size.width, size.height} : Rect{inset.left, along, size.width, size.height};
            items_.push_back({path, frame});
            // Spacing goes between items of one section, not after its last. Horizontally, three
            // items 50 wide with spacing 10 and left and right insets of 5 start at 5, 65 and 125,
            // and the section ends at 180.
            along += (horizontal ? size.width : size.height) + (item + 1 < count ? minimumLineSpacing_ : 0);
            deepest = std::max(deepest, horizontal ? size.height : size.width);
        }
        along += horizontal ? inset.right : inset.bottom;
        across = std::max(across, deepest + (horizontal ? inset.top + inset.bottom : inset.left + inset.right));
    }
    contentSize_ = horizontal ? Size{along, across} : Size{across, along};
}

std::vector<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForElementsInRect(const Rect& rect) {
    if (!prepared_) prepareLayout();
    std::vector<CollectionViewLayoutAttributes> found;
    for (const auto& attributes : items_)
        if (attributes.frame.intersects(rect)) found.push_back(attributes);
    return found;
}

CollectionViewLayoutAttributes CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(const IndexPath& indexPath) {
    if (!prepared_) prepareLayout();
    auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& a) { return a.indexPath == indexPath; });
    // An unknown index path yields an empty frame rather than an error.
    return it == items_.end() ? CollectionViewLayoutAttributes{indexPath, {}} : *it;
}

} // namespace platform

#pragma once

#include "platform/ui/CollectionViewLayoutAttributes.h"

#include <vector>

namespace platform {

class CollectionView;

enum class CollectionViewScrollDirection { Vertical = 0, Horizontal = 1 };

// Places a collection's items one after another along the scroll direction, each section between
// its insets, items minimumLineSpacing apart; a strip one item deep (what the card strips use).
// Sizes and insets come from the collection's flow delegate when it answers, else from the
// layout. Subclasses change the attributes they hand out. Main thread only.
class CollectionViewFlowLayout {
public:
    virtual ~CollectionViewFlowLayout() = default;

    CollectionViewScrollDirection scrollDirection() const { return scrollDirection_; }
    void setScrollDirection(CollectionViewScrollDirection direction) { scrollDirection_ = direction; }
    double minimumLineSpacing() const { return minimumLineSpacing_; }
    void setMinimumLineSpacing(double spacing) { minimumLineSpacing_ = spacing; }
    Size itemSize() const { return itemSize_; }
    void setItemSize(Size size) { itemSize_ = size; }
    EdgeInsets sectionInset() const { return sectionInset_; }
    void setSectionInset(EdgeInsets inset) { sectionInset_ = inset; }

    // The collection view it lays out (set by the collection; none before).
    CollectionView* collectionView() const { return collectionView_; }
    void setCollectionView(CollectionView* view) { collectionView_ = view; }

    // Asks the collection for its counts, sizes and insets again.
    virtual void prepareLayout();
    void invalidateLayout() { prepared_ = false; }
    bool isPrepared() const { return prepared_; }
    Size collectionViewContentSize() const { return contentSize_; }

    // The items that reach into the rectangle, in index order.
    virtual std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const Rect& rect);
    virtual CollectionViewLayoutAttributes layoutAttributesForItemAtIndexPath(const IndexPath& indexPath);
    // Whether a change of the collection's bounds (a scroll) lays it out again.
    virtual bool shouldInvalidateLayoutForBoundsChange(const Rect&) { return false; }
    // Where a drag that would end at proposed stops.
    virtual Point targetContentOffsetForProposedContentOffset(Point proposed, Point) { return proposed; }

private:
    CollectionViewScrollDirection scrollDirection_ = CollectionViewScrollDirection::Vertical;
    double minimumLineSpacing_ = 10;
    Size itemSize_{50, 50};
    EdgeInsets sectionInset_;
    CollectionView* collectionView_ = nullptr;
    bool prepared_ = false;
    Size contentSize_;
    std::vector<CollectionViewLayoutAttributes> items_;
};

} // namespace platform

#include "Classes/cards/VQUPartialItemsCollectionView.h"

#include <cmath>

VQUPartialItemsCollectionView::VQUPartialItemsCollectionView(platform::Rect frame, double itemWidth)
    : platform::CollectionView(frame, std::make_shared<VQUPartialItemsCollectionViewLayout>()), itemWidth_(itemWidth) {}

long VQUPartialItemsCollectionView::indexFromContentOffsetX(double x) const {
    const double step = itemWidth_ + collectionViewLayout()->minimumLineSpacing();
    return step > 0 ? std::lround(x / step) : 0;
}

double VQUPartialItemsCollectionView::contentOffsetXFromIndex(long index) const {
    return static_cast<double>(index) * (itemWidth_ + collectionViewLayout()->minimumLineSpacing());
}

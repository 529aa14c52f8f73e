/*
 * Shows a horizontal row of items with part of each neighbour in view. One fixed item width, taken
 * from the screen, feeds both the layout pass and the pitch that converts between scroll offsets
 * and item indexes, so both must use the same spacing formula.
 */
#include "Classes/cards/VQUPartialItemsCollectionView.h"

#include "platform/ui/Screen.h"

#include <cmath>

std::shared_ptr<VQUPartialItemsCollectionView> VQUPartialItemsCollectionView::create(platform::Rect frame) {
    auto layout = std::make_shared<VQUPartialItemsCollectionViewLayout>();
    layout->setScrollDirection(platform::CollectionViewScrollDirection::Horizontal);
    auto view = std::make_shared<VQUPartialItemsCollectionView>(frame, std::move(layout));
    view->setDecelerationRate(platform::ScrollView::kDecelerationRateFast);
    return view;
}

VQUPartialItemsCollectionView::VQUPartialItemsCollectionView(platform::Rect frame,
                                                             std::shared_ptr<VQUPartialItemsCollectionViewLayout> layout)
    : platform::CollectionView(frame, std::move(layout)) {}

// A screen width of 320 gives artwork of 118.8, a halo of 2.97 on each side and an item width of
// 124.74.
double VQUPartialItemsCollectionView::itemWidthForScreenWidth(double screenWidth) {
    const double artwork = screenWidth * 9 / 16 * 0.66;
    const double halo = artwork * 0.05 * 0.5;
    return artwork + 2 * halo;
}

double VQUPartialItemsCollectionView::itemWidth() {
    // Computed once, at the first call, and then shared by all views.
    static const double width = itemWidthForScreenWidth(platform::Screen::bounds().width());
    return width;
}

// The gap that leaves the side fractions of both neighbours in view: I + 2 x 0.35 I + 2 S = W.
double VQUPartialItemsCollectionView::pitch() const {
    const double item = itemWidth();
    return item + (bounds().width() - 1.7 * item) * 0.5;
}

long VQUPartialItemsCollectionView::indexFromContentOffsetX(double x) const {
    const double step = pitch();
    // Rounds to the nearest item: with a pitch of 178.7, offset 300 is 1.68 steps and gives index
    // 2.
    return step > 0 ? long(std::round(x / step)) : 0;
}

double VQUPartialItemsCollectionView::contentOffsetXFromIndex(long index) const { return pitch() * double(index); }

void VQUPartialItemsCollectionView::layoutSubviews() {
    const double item = itemWidth();
    const double spacing = (bounds().width() - 1.7 * item) * 0.5;
    const auto& layout = collectionViewLayout();
    layout->setMinimumLineSpacing(spacing);
    // At a side fraction of 0.35 this equals half of what the item leaves free, which centres the
    // first and last items.
    const double side = sideItemsWidthInPercent_ * item + spacing;
    layout->setSectionInset({0, side, 0, side});
    layout->setItemSize({item, bounds().height()});
    platform::CollectionView::layoutSubviews();
}

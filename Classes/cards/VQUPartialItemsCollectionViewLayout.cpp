/*
 * Turns a tile's distance from the middle of the strip into its scale, opacity and halo strength,
 * on top of the flow layout's attributes. A bounds change invalidates the layout, so this is
 * worked out again while the strip scrolls. Where a throw ends is settled by turning the proposed
 * offset into an item index and that index back into an offset.
 */
#include "Classes/cards/VQUPartialItemsCollectionViewLayout.h"

#include "platform/ui/CollectionView.h"

#include <cmath>

std::vector<platform::CollectionViewLayoutAttributes>
VQUPartialItemsCollectionViewLayout::layoutAttributesForElementsInRect(const platform::Rect& rect) {
    auto attributes = platform::CollectionViewFlowLayout::layoutAttributesForElementsInRect(rect);
    auto* view = collectionView();
    if (!view) return attributes;
    for (auto& copy : attributes) {
        // The scale that stays when modifyLayoutAttributes returns early for want of a positive
        // middle.
        copy.scale = 5.0 / 6.0;
        auto cell = view->cellForItemAtIndexPath(copy.indexPath);
        // Subtracting the content offset turns the tile's place in the content into its place on
        // screen.
        modifyLayoutAttributes(copy, cell.get(), copy.center().x - view->contentOffset().x);
    }
    return attributes;
}

void VQUPartialItemsCollectionViewLayout::modifyLayoutAttributes(platform::CollectionViewLayoutAttributes& attributes,
                                                                 platform::View* cell, double centerX) const {
    auto* view = collectionView();
    if (!view) return;
    const double middle = view->center().x;
    if (middle <= 0) return;
    const double distance = std::fabs(middle - centerX);
    // 1 at the middle, 0 at a distance of one whole middle: with middle 160, a tile at 80 gets
    // 0.5, so scale 0.917 and alpha 0.85.
    const double f = (middle - distance) / middle;
    attributes.scale = 5.0 / 6.0 + f / 6.0;
    attributes.alpha = 0.7 + 0.3 * f;
    if (auto* halo = dynamic_cast<VQUPartialItemsHaloCell*>(cell))
        if (auto glow = halo->haloView()) glow->setAlpha(f);
}

platform::Point VQUPartialItemsCollectionViewLayout::targetContentOffsetForProposedContentOffset(platform::Point proposed,
                                                                                                 platform::Point) {
    const auto* offsets = dynamic_cast<const VQUPartialItemsCollectionViewOffsets*>(collectionView());
    if (!offsets) return {proposed.x, 0};
    return {offsets->contentOffsetXFromIndex(offsets->indexFromContentOffsetX(proposed.x)), 0};
}

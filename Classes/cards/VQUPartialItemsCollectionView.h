#pragma once

#include "Classes/cards/VQUPartialItemsCollectionViewLayout.h"
#include "platform/ui/CollectionView.h"

#include <memory>

// The centred carousel: a horizontal strip whose side items show partly; whole items of one
// width apart, so an offset names an item and an item an offset.
class VQUPartialItemsCollectionView : public platform::CollectionView, public VQUPartialItemsCollectionViewOffsets {
public:
    VQUPartialItemsCollectionView(platform::Rect frame, double itemWidth);
    std::string className() const override { return "VQUPartialItemsCollectionView"; }

    double itemWidth() const { return itemWidth_; }
    // x / (item width + spacing), halves away from zero.
    long indexFromContentOffsetX(double x) const override;
    double contentOffsetXFromIndex(long index) const override;

private:
    double itemWidth_;
};

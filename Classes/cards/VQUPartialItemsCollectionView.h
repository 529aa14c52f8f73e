#pragma once

#include "Classes/cards/VQUPartialItemsCollectionViewLayout.h"
#include "platform/ui/CollectionView.h"

#include <memory>

// A horizontally paging strip that centres one item and shows 35 % of each neighbour; a throw
// stops on a whole item. Made by create(), which sets up its layout and fast deceleration.
class VQUPartialItemsCollectionView : public platform::CollectionView, public VQUPartialItemsCollectionViewOffsets {
public:
    static constexpr const char* kClassName = "VQUPartialItemsCollectionView";

    static std::shared_ptr<VQUPartialItemsCollectionView> create(platform::Rect frame);
    // The item width for a screen this wide: the artwork (9/16 of the width, times 0.66) with a
    // halo of 2.5 % of it on each side.
    static double itemWidthForScreenWidth(double screenWidth);
    // Of the main screen, fixed at the first use.
    static double itemWidth();

    VQUPartialItemsCollectionView(platform::Rect frame, std::shared_ptr<VQUPartialItemsCollectionViewLayout> layout);
    std::string className() const override { return kClassName; }

    double sideItemsWidthInPercent() const { return sideItemsWidthInPercent_; }
    long indexFromContentOffsetX(double x) const override;
    double contentOffsetXFromIndex(long index) const override;
    void layoutSubviews() override;

private:
    double pitch() const;

    double sideItemsWidthInPercent_ = 0.35;
};

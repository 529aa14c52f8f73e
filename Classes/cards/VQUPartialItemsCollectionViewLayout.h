#pragma once

#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/View.h"

// What the centred carousels' collection view offers its layout: the item a content offset
// shows and the offset that centres an item.
class VQUPartialItemsCollectionViewOffsets {
public:
    virtual ~VQUPartialItemsCollectionViewOffsets() = default;
    virtual long indexFromContentOffsetX(double x) const = 0;
    virtual double contentOffsetXFromIndex(long index) const = 0;
};

// A carousel cell's glow, brightest while the cell is centred.
class VQUPartialItemsHaloCell {
public:
    virtual ~VQUPartialItemsHaloCell() = default;
    virtual platform::ViewPtr haloView() = 0;
};

// The paging layout of the centred carousels: tiles shrink to 5/6 and fade towards the edges,
// the centred tile full size with its halo lit, and a throw always stops on a whole item.
class VQUPartialItemsCollectionViewLayout : public platform::CollectionViewFlowLayout {
public:
    static constexpr const char* kClassName = "VQUPartialItemsCollectionViewLayout";

    std::vector<platform::CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const platform::Rect& rect) override;
    bool shouldInvalidateLayoutForBoundsChange(const platform::Rect&) override { return true; }
    // The velocity is ignored; without the carousel's offsets the proposal stands (y 0).
    platform::Point targetContentOffsetForProposedContentOffset(platform::Point proposed, platform::Point velocity) override;
    void modifyLayoutAttributes(platform::CollectionViewLayoutAttributes& attributes, platform::View* cell, double centerX) const;
};

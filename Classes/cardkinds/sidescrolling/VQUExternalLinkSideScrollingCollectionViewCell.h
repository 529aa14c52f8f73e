#pragma once

#include "Classes/cardkinds/sidescrolling/VQUGenericSideScrollingCollectionViewCell.h"

// The small link tile: a 44-point icon centred near the top and a one-line centred title.
class VQUExternalLinkSideScrollingCollectionViewCell : public VQUGenericSideScrollingCollectionViewCell {
public:
    static constexpr const char* kClassName = "VQUExternalLinkSideScrollingCollectionViewCell";

    explicit VQUExternalLinkSideScrollingCollectionViewCell(platform::Rect frame);
    std::string className() const override { return kClassName; }

    void layoutSubviews() override;
};

#pragma once

#include "Classes/cardkinds/sidescrolling/VQUGenericSideScrollingCollectionViewCell.h"

// The artist tile: the picture a 112-point circle 6 points in from the top left.
class VQUArtistSideScrollingCollectionViewCell : public VQUGenericSideScrollingCollectionViewCell {
public:
    static constexpr const char* kClassName = "VQUArtistSideScrollingCollectionViewCell";
    static constexpr double kArtistImageSide = 112;

    explicit VQUArtistSideScrollingCollectionViewCell(platform::Rect frame);
    std::string className() const override { return kClassName; }

    void layoutSubviews() override;
};

#pragma once

#include "Classes/cards/VQUPartialItemsCollectionViewLayout.h"
#include "platform/ui/CollectionViewCell.h"

#include <memory>

class VQUTransitionImageView;

// One queue entry of the full-screen player's carousel: its artwork as a circle inside a
// slightly larger translucent white circle, the halo that the layout lights for the centred item.
class VQUPartialItemsCollectionViewCell : public platform::CollectionViewCell, public VQUPartialItemsHaloCell {
public:
    static constexpr const char* kReuseIdentifier = "CellID";

    // The carousel's sizes for a main screen of this width.
    static double carouselArtworkSide(double screenWidth);
    static double carouselHaloInset(double screenWidth);
    static double carouselItemWidth(double screenWidth);
    // The same for the main screen.
    static double carouselItemWidth();

    explicit VQUPartialItemsCollectionViewCell(platform::Rect frame = {});
    std::string className() const override { return "VQUPartialItemsCollectionViewCell"; }

    const std::shared_ptr<VQUTransitionImageView>& artworkImgView() const { return artworkImgView_; }
    platform::ViewPtr haloView() override;

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<VQUTransitionImageView> artworkImgView_;
    // A plain view: a colour-only view fades without an offscreen pass.
    platform::ViewPtr haloView_;
};

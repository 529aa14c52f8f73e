/*
 * Reuses the parent's album styling and supplies just two things to it: a square cover side and a
 * fixed row height.
 */
#pragma once

#include "Classes/cardkinds/lists/VQUAlbumListCardIconAlbumArtistYearTracksVariantPresenter.h"

// Compact album rows 83 high with a 65-point cover.
class VQUAlbumListCardLargeIconAlbumArtistYearTracksVariantPresenter
    : public VQUAlbumListCardIconAlbumArtistYearTracksVariantPresenter {
public:
    static constexpr const char* kClassName = "VQUAlbumListCardLargeIconAlbumArtistYearTracksVariantPresenter";

    using VQUAlbumListCardIconAlbumArtistYearTracksVariantPresenter::VQUAlbumListCardIconAlbumArtistYearTracksVariantPresenter;
    std::string className() const override { return kClassName; }

    double rowHeightForItem(const std::shared_ptr<PeravoItem>& item) override;

protected:
    std::optional<double> albumImageSide() const override { return size_.width; }

private:
    // Leaves 83 - 65 = 18 points of the row's height free of the cover.
    double height_ = 83.0;
    // Only the width is read, and the parent uses it for both sides of the image.
    platform::Size size_{65.0, 65.0};
};

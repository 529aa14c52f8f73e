/*
 * Reuses the parent's album styling and supplies a smaller square cover side together with a fixed
 * row height for album items.
 */
#pragma once

#include "Classes/cardkinds/lists/VQUAlbumListCardIconAlbumArtistYearTracksVariantPresenter.h"

// Compact album rows 60 high with a 48-point cover.
class VQUAlbumListCardSmallIconAlbumArtistYearTracksVariantPresenter
    : public VQUAlbumListCardIconAlbumArtistYearTracksVariantPresenter {
public:
    static constexpr const char* kClassName = "VQUAlbumListCardSmallIconAlbumArtistYearTracksVariantPresenter";

    using VQUAlbumListCardIconAlbumArtistYearTracksVariantPresenter::VQUAlbumListCardIconAlbumArtistYearTracksVariantPresenter;
    std::string className() const override { return kClassName; }

    double rowHeightForItem(const std::shared_ptr<PeravoItem>& item) override;

protected:
    std::optional<double> albumImageSide() const override { return kAlbumSmallIconImageViewSize.width; }

private:
    // Leaves 60 - 48 = 12 points of the row's height free of the cover.
    double kAlbumSmallIconPresenterRowHeight = 60.0;
    // Only the width is read: the parent's prepareRowWithItem() applies it to both sides and asks
    // for an image of that size.
    platform::Size kAlbumSmallIconImageViewSize{48.0, 48.0};
};

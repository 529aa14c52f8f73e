#pragma once

#include "Classes/cardkinds/lists/VQUListCardPresenter.h"

#include <optional>

// Compact album rows: a one-line small bold title, the artist's name under it and a third line
// with the release year and track count. This variant keeps the base's image; the small- and
// large-icon variants give it their own size and height.
class VQUAlbumListCardIconAlbumArtistYearTracksVariantPresenter : public VQUListCardPresenter {
public:
    static constexpr const char* kClassName = "VQUAlbumListCardIconAlbumArtistYearTracksVariantPresenter";

    using VQUListCardPresenter::VQUListCardPresenter;
    std::string className() const override { return kClassName; }

    void prepareRowWithItem(const std::shared_ptr<PeravoItem>& item, VQUCardRow& row, long section, long rowIndex) override;

protected:
    // The image side this variant sets on an album row; none keeps the base's.
    virtual std::optional<double> albumImageSide() const { return std::nullopt; }
};

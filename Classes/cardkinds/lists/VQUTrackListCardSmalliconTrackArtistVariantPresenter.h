#pragma once

#include "Classes/cardkinds/lists/VQUListCardPresenter.h"

// The small-icon track rows of custom track cards: 60 points high; other items as the base.
class VQUTrackListCardSmalliconTrackArtistVariantPresenter : public VQUListCardPresenter {
public:
    static constexpr const char* kClassName = "VQUTrackListCardSmalliconTrackArtistVariantPresenter";
    static constexpr const char* kTrackRowClassName = "VQURecommendedSongSmallIconCardRow";

    using VQUListCardPresenter::VQUListCardPresenter;
    std::string className() const override { return kClassName; }

    const VQUCardRowClass* rowClassForItem(const std::shared_ptr<PeravoItem>& item) override;
    double rowHeightForItem(const std::shared_ptr<PeravoItem>& item) override;
};

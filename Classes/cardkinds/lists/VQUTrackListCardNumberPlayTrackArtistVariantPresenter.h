#pragma once

#include "Classes/cardkinds/lists/VQUListCardPresenter.h"

// Numbered track rows with a play button, or, when none of the card's tracks has a preview,
// without artwork nor play button. Other items as the base.
class VQUTrackListCardNumberPlayTrackArtistVariantPresenter : public VQUListCardPresenter {
public:
    static constexpr const char* kClassName = "VQUTrackListCardNumberPlayTrackArtistVariantPresenter";

    VQUTrackListCardNumberPlayTrackArtistVariantPresenter(std::weak_ptr<VQUListCardController> parent, bool showPlayButton);
    std::string className() const override { return kClassName; }
    // True when at least one item is a track with a preview address.
    static bool anyItemHasPreview(const Items& items);

    bool showPlayButton() const { return showPlayButton_; }

    const VQUCardRowClass* rowClassForItem(const std::shared_ptr<PeravoItem>& item) override;
    double rowHeightForItem(const std::shared_ptr<PeravoItem>& item) override;
    void prepareRowWithItem(const std::shared_ptr<PeravoItem>& item, VQUCardRow& row, long section, long rowIndex) override;

private:
    bool showPlayButton_ = false;
};

#pragma once

#include "Classes/cardkinds/sidescrolling/VQUGenericSideScrollingCollectionViewCell.h"

// The last tile of a strip with more items on the server: the all-items picture over a hairline
// and a centred "View all" label.
class VQUViewAllSideScrollingCollectionViewCell : public VQUGenericSideScrollingCollectionViewCell {
public:
    static constexpr const char* kClassName = "VQUViewAllSideScrollingCollectionViewCell";
    static constexpr long kLabelTag = 1;

    explicit VQUViewAllSideScrollingCollectionViewCell(platform::Rect frame);
    std::string className() const override { return kClassName; }

    const std::shared_ptr<platform::Label>& viewAllLabel();
    void layoutSubviews() override;

private:
    void buildViewAllIfNeeded();

    platform::ViewPtr separator_;
    std::shared_ptr<platform::Label> viewAllLabel_;
};

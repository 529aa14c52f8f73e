#pragma once

#include "Classes/cardkinds/sidescrolling/VQUInnerCardCollectionViewCell.h"
#include "platform/ui/Label.h"

#include <memory>

class VQUTransitionImageView;

// The tile of tracks, artists, links and the view-all cell: a square picture on top, then a
// two-line title, a subtitle and a tag line under it. Dims the picture while selected.
class VQUGenericSideScrollingCollectionViewCell : public VQUInnerCardCollectionViewCell {
public:
    static constexpr const char* kClassName = "VQUGenericSideScrollingCollectionViewCell";
    static constexpr double kImageSide = 122;

    explicit VQUGenericSideScrollingCollectionViewCell(platform::Rect frame);
    std::string className() const override { return kClassName; }

    const std::shared_ptr<VQUTransitionImageView>& itemImageView();
    const std::shared_ptr<platform::Label>& titleLabel();
    const std::shared_ptr<platform::Label>& subtitleLabel();
    const std::shared_ptr<platform::Label>& tagLabel();

    void setSelected(bool value) override;
    void setHighlighted(bool value) override;
    void layoutSubviews() override;

private:
    void buildLabelsIfNeeded();

    std::shared_ptr<VQUTransitionImageView> itemImageView_;
    std::shared_ptr<platform::Label> titleLabel_;
    std::shared_ptr<platform::Label> subtitleLabel_;
    std::shared_ptr<platform::Label> tagLabel_;
};

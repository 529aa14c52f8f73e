#pragma once

#include "Classes/cards/VQUCardRow.h"
#include "Classes/ui/VQUSegmentedLabelAttributes.h"
#include "platform/ui/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class VQUSegmentedLabel;
class VQUTransitionImageView;

namespace platform {
class Label;
}

// Title, subtitle and content text on the left, a 100 x 100 picture at the right edge centred
// vertically; never less than 100 points high.
class VQUCustomRightImageCardRow : public VQUCardRow {
public:
    static constexpr const char* kClassName = "VQUCustomRightImageCardRow";
    static constexpr double kImageSide = 100;
    static double estimatedHeight() { return 100; }
    static bool rowHeightNeedsToBeDeterminedInDisplayTime() { return true; }
    static double rowHeightWithContentTitle(const std::optional<std::string>& title, const std::optional<std::string>& subtitle,
                                            const std::optional<std::string>& content, double rowWidth);

    using VQUCardRow::VQUCardRow;
    std::string className() const override { return kClassName; }

    const std::shared_ptr<VQUTransitionImageView>& imageView() const { return imageView_; }
    std::shared_ptr<platform::Label> titleLabel() const;
    std::shared_ptr<platform::Label> subtitleLabel() const;
    std::shared_ptr<platform::Label> contentLabel() const;
    platform::EdgeInsets labelInsets() const { return labelInsets_; }
    // Loads the picture at the row's current width.
    void setImageURL(const std::optional<std::string>& url);
    // Corners of the picture to round (1 top left, 2 top right, 4 bottom left, 8 bottom right).
    std::int32_t imageRoundedCorners() const { return imageRoundedCorners_; }
    void setImageRoundedCorners(std::int32_t corners);

    void layoutSubviews() override;
    void setRowSelected(bool selected, bool animated) override;
    void setRowHighlighted(bool highlighted, bool animated) override;

protected:
    void setUp() override;

private:
    static const std::shared_ptr<const std::vector<VQUSegmentedLabelAttributesPtr>>& classLabelAttributes();
    static double topInset();
    void applyCornerMask();

    std::int32_t imageRoundedCorners_ = 0;
    std::shared_ptr<VQUSegmentedLabel> labels_;
    std::shared_ptr<VQUTransitionImageView> imageView_;
    platform::EdgeInsets labelInsets_;
};

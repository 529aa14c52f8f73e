#pragma once

#include "Classes/cards/VQUCardRow.h"

#include <memory>

class PeravoExternalLink;
class VQUSegmentedLabel;
class VQUTransitionImageView;

// A full-width picture from a link, with the link's title and subtitle centred over it, the
// link's background colour and corners rounded as the card asks. Main thread only.
class VQUImageCardRow : public VQUCardRow {
public:
    static constexpr const char* kClassName = "VQUImageCardRow";
    static bool rowHeightNeedsToBeDeterminedInDisplayTime() { return true; }

    using VQUCardRow::VQUCardRow;
    std::string className() const override { return kClassName; }

    // With a masthead link a picture already in the image cache shows at once.
    void setExternalLink(const std::shared_ptr<PeravoExternalLink>& link, bool hadMastHeadExternalLink);
    void layoutSubviews() override;
    void setRowSelected(bool selected, bool animated) override;
    void setRowHighlighted(bool highlighted, bool animated) override;

    const std::shared_ptr<VQUTransitionImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<VQUSegmentedLabel>& segmentedLabels() const { return segmentedLabels_; }
    const platform::ColorPtr& defaultBackgroundColor() const { return defaultBackgroundColor_; }
    unsigned cornersToMask() const { return cornersToMask_; }
    void setCornersToMask(unsigned corners);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);

protected:
    void setUp() override;

private:
    void createSegmentedLabelIfNeeded();

    std::shared_ptr<VQUTransitionImageView> imageView_;
    platform::ColorPtr defaultBackgroundColor_;
    bool hasSavedDefaultBackgroundColor_ = false;
    std::shared_ptr<VQUSegmentedLabel> segmentedLabels_;
    unsigned cornersToMask_ = 0;
    double cornerRadius_ = 0;
};

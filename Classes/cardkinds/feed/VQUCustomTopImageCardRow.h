#pragma once

#include "Classes/cards/VQUCardRow.h"
#include "Classes/ui/VQUSegmentedLabelAttributes.h"

#include <memory>
#include <optional>
#include <string>

class VQUSegmentedLabel;
class VQUTransitionImageView;

namespace platform {
class Label;
}

// A full-width picture 100 points high with a one-line title and subtitle below it.
class VQUCustomTopImageCardRow : public VQUCardRow {
public:
    static constexpr const char* kClassName = "VQUCustomTopImageCardRow";
    static double estimatedHeight() { return 160; }
    static bool rowHeightNeedsToBeDeterminedInDisplayTime() { return true; }
    static VQUSegmentedLabelAttributesPtr classTitleAttributes();
    static VQUSegmentedLabelAttributesPtr classSubtitleAttributes();

    using VQUCardRow::VQUCardRow;
    std::string className() const override { return kClassName; }

    const std::shared_ptr<VQUTransitionImageView>& imageView() const { return imageView_; }
    std::shared_ptr<platform::Label> titleLabel() const;
    std::shared_ptr<platform::Label> subtitleLabel() const;
    // Loads the picture at the row's current width.
    void setImageURL(const std::optional<std::string>& url);
    // Fit: the whole picture shows and the texts keep a 120-point margin; fill otherwise.
    void setImageContentModeToFit(bool fit);
    bool isFitMode() const { return fitMode_; }

    // Selected and highlighted custom rows show their picture at 40 %.
    static void dimPicture(const std::shared_ptr<platform::View>& picture, bool dimmed, bool animated);

    void layoutSubviews() override;
    void setRowSelected(bool selected, bool animated) override;
    void setRowHighlighted(bool highlighted, bool animated) override;

protected:
    void setUp() override;

private:
    std::shared_ptr<VQUTransitionImageView> imageView_;
    std::shared_ptr<VQUSegmentedLabel> labels_;
    bool fitMode_ = false;
};

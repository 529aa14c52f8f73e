#pragma once

#include "Classes/cards/VQUCardRow.h"

#include <memory>
#include <string>

class VQUTransitionImageView;
namespace platform {
class Label;
}

// One artist: the picture on the left (a 68-point circle or a 100-point square of full row
// height), the name and a description beside it; the description sits under the name (track
// style) or from the row's top (feed style). Main thread only.
class VQUSingleArtistCardRow : public VQUCardRow {
public:
    static constexpr const char* kClassName = "VQUSingleArtistCardRow";
    static double estimatedHeight() { return 112; }
    enum LayoutStyle : unsigned long { LayoutStyleTrack = 0, LayoutStyleFeed = 1 };
    enum ImageShape : unsigned long { ImageShapeCircle = 0, ImageShapeSquare = 1 };
    static constexpr double kImageViewWidth = 100;
    static constexpr double kCircularImageViewWidth = 68;

    using VQUCardRow::VQUCardRow;
    std::string className() const override { return kClassName; }

    void layoutSubviews() override;
    void setRowSelected(bool selected, bool animated) override;
    void setRowHighlighted(bool highlighted, bool animated) override;

    const std::shared_ptr<VQUTransitionImageView>& artistImageView() const { return artistImageView_; }
    const std::shared_ptr<platform::Label>& artistLabel() const { return artistLabel_; }
    const std::shared_ptr<platform::Label>& descriptionLabel() const { return descriptionLabel_; }
    const std::string& artistName() const { return artistName_; }
    void setArtistName(const std::string& name);
    const std::string& descriptionText() const { return descriptionText_; }
    void setDescriptionText(const std::string& text);
    unsigned long layoutStyle() const { return layoutStyle_; }
    void setLayoutStyle(unsigned long style);
    unsigned long artistImageViewShape() const { return artistImageViewShape_; }
    // Shapes other than circle and square keep the image where it is.
    void setArtistImageViewShape(unsigned long shape);
    unsigned maskRoundedCorners() const { return maskRoundedCorners_; }
    // The corners are rounded with a 2-point radius at the next layout.
    void setMaskRoundedCorners(unsigned corners);

protected:
    void setUp() override;

private:
    void updateImageAlpha(bool animated);

    std::shared_ptr<VQUTransitionImageView> artistImageView_;
    std::shared_ptr<platform::Label> artistLabel_;
    std::shared_ptr<platform::Label> descriptionLabel_;
    std::string artistName_;
    std::string descriptionText_;
    unsigned long layoutStyle_ = LayoutStyleTrack;
    unsigned long artistImageViewShape_ = ImageShapeCircle;
    unsigned maskRoundedCorners_ = 0;
    bool cornerMaskDue_ = false;
};

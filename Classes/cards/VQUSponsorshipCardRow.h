#pragma once

#include "Classes/cards/VQUCardRow.h"
#include "Classes/net/VQFImageManagerDelegate.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <memory>
#include <optional>
#include <string>

// A card's sponsor row: the sponsor's text, right-aligned, and its logo at the right edge.
// Main thread only; the image manager answers on the main queue.
class VQUSponsorshipCardRow : public VQUCardRow, public VQFImageManagerDelegate {
public:
    static constexpr const char* kClassName = "VQUSponsorshipCardRow";
    static double estimatedHeight() { return 45.0; }
    static bool rowHeightNeedsToBeDeterminedInDisplayTime() { return false; }
    static double imageMaxHeight() { return 32.0; }
    // Logos wider than this are cut.
    static constexpr double kImageMaxWidth = 142.0;

    using VQUCardRow::VQUCardRow;
    ~VQUSponsorshipCardRow() override;
    std::string className() const override { return kClassName; }

    const std::shared_ptr<platform::Label>& sponsorTextLabel() const { return sponsorTextLabel_; }
    std::string sponsorText() const { return sponsorTextLabel_->text(); }
    void setSponsorText(const std::string& text) { sponsorTextLabel_->setText(text); }
    const std::shared_ptr<const platform::Image>& sponsorImage() const { return sponsorImage_; }
    // A different image replaces the shown one; the view is made with the first image.
    void setSponsorImage(std::shared_ptr<const platform::Image> image);
    const std::optional<std::string>& sponsorImageURL() const { return sponsorImageURL_; }
    // Another URL stops the deliveries pending for this row, clears the image and fetches it.
    void setSponsorImageURL(std::optional<std::string> url);
    double sponsorImageMaxHeight() const { return sponsorImageMaxHeight_; }
    void setSponsorImageMaxHeight(double height);
    const std::shared_ptr<platform::ImageView>& sponsorImageView() const { return sponsorImageView_; }

    void layoutSubviews() override;

    void imageManagerDidDownloadImage(VQFImageManager& manager, std::shared_ptr<const platform::Image> image,
                                      const std::string& url, bool cached) override;
    void imageManagerDidFailToDownloadImageFromURL(VQFImageManager& manager, const std::string& url,
                                                   const platform::Error& error) override;

protected:
    void setUp() override;

private:
    std::shared_ptr<VQUSponsorshipCardRow> self() {
        return std::static_pointer_cast<VQUSponsorshipCardRow>(View::shared_from_this());
    }

    std::shared_ptr<platform::Label> sponsorTextLabel_;
    std::shared_ptr<platform::ImageView> sponsorImageView_;
    std::shared_ptr<const platform::Image> sponsorImage_;
    std::optional<std::string> sponsorImageURL_;
    double sponsorImageMaxHeight_ = imageMaxHeight();
};

#pragma once

#include "Classes/pages/VQUPeravoTableCell.h"

#include <memory>
#include <string>

// The base of the rows with a featured picture behind their texts: on a phone the picture spans
// the row, on a tablet it fills the right 450 points; highlighting dims it. Main thread.
class VQUFeaturedImageTableCell : public VQUPeravoTableCell {
public:
    static constexpr const char* kClassName = "VQUFeaturedImageTableCell";
    static constexpr double kHighlightedImageAlpha = 0.3;
    static constexpr double kCrossfadeDuration = 1.0;

    explicit VQUFeaturedImageTableCell(std::weak_ptr<PeravoItemListHost> host, std::string reuseIdentifier = kClassName,
                                       platform::TableViewCellStyle style = platform::TableViewCellStyle::Default);
    std::string className() const override { return kClassName; }

    static double featuredRowHeight();
    double preferredHeight() const override { return featuredRowHeight(); }
    unsigned imageWidth() const override { return 200; }
    bool useSolidBackground() const { return false; }
    // The picture's width: the row's on a phone.
    double artworkWidth() const;

    const std::string& backgroundItemID() const { return backgroundItemID_; }
    void setBackgroundItemID(std::string id) { backgroundItemID_ = std::move(id); }
    const std::string& lastImageURL() const { return lastImageURL_; }
    void setLastImageURL(std::string url) { lastImageURL_ = std::move(url); }

    // A missing image changes nothing.
    void setCellImage(std::shared_ptr<const platform::Image> image) override { setCellImage(std::move(image), false); }
    void setCellImage(std::shared_ptr<const platform::Image> image, bool isDefault);
    // The new image fades in over the old one, which is then taken away.
    void crossfadeToImage(std::shared_ptr<const platform::Image> image);

    void setHighlighted(bool value, bool animated) override;
    void setSelected(bool value, bool animated) override;
    void doSubviewLayout() override;

private:
    void dimFeaturedImage();

    std::string backgroundItemID_;
    std::string lastImageURL_;
};

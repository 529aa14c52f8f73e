#pragma once

#include "Classes/cards/VQUCardRow.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "platform/ui/Color.h"

#include <memory>
#include <optional>
#include <string>

// One large picture centred in a feed card's row, over a blurred, darkened copy of itself that
// fills the row once the picture has downloaded (when asked to). The base of the feed track and
// video rows. Main thread only; the blur runs on a global queue and a row reused meanwhile
// drops it.
class VQUFeedImageCardRow : public VQUCardRow, public VQUTransitionImageViewDelegate {
public:
    static constexpr const char* kClassName = "VQUFeedImageCardRow";
    static constexpr const char* kBlurTintColor = "ch,4c4c4c";
    // 375 on a tablet, 156 on a phone.
    static double estimatedHeight();
    static bool rowHeightNeedsToBeDeterminedInDisplayTime() { return false; }

    explicit VQUFeedImageCardRow(std::string reuseIdentifier);
    std::string className() const override { return kClassName; }

    const std::shared_ptr<VQUTransitionImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<VQUTransitionImageView>& blurBackgroundImageView() const { return blurBackgroundImageView_; }
    bool showBackgroundBlurImageAfterImageDownload() const { return showBackgroundBlur_; }
    void setShowBackgroundBlurImageAfterImageDownload(bool show);
    // Kept for the feed item card; the blur uses its own tint.
    const platform::ColorPtr& blurTintColor() const { return blurTintColor_; }
    void setBlurTintColor(platform::ColorPtr color) { blurTintColor_ = std::move(color); }
    platform::Size imageViewSize() const { return imageViewSize_; }
    void setImageViewSize(platform::Size size) { imageViewSize_ = size; }

    // No picture, or no blur asked for, clears the background.
    void setBlurredBackgroundOfImage(const std::shared_ptr<const platform::Image>& image, const std::optional<std::string>& url);

    void layoutSubviews() override;
    void setRowSelected(bool selected, bool animated) override;
    void setRowHighlighted(bool highlighted, bool animated) override;

    void imageViewDidDownloadImage(VQUTransitionImageView& view, const std::shared_ptr<const platform::Image>& image,
                                   const std::string& url, bool cached) override;
    void imageViewDidFailToDownloadImageFromURL(VQUTransitionImageView& view, const std::string& url,
                                                const platform::Error& error) override;

protected:
    void setUp() override;

private:
    void fadeForSelection(bool dimmed, bool animated);

    std::shared_ptr<VQUTransitionImageView> blurBackgroundImageView_;
    std::shared_ptr<VQUTransitionImageView> imageView_;
    bool showBackgroundBlur_ = false;
    platform::ColorPtr blurTintColor_;
    platform::Size imageViewSize_;
};

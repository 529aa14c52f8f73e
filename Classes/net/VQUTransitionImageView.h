#pragma once

#include "Classes/net/VQFImageManagerDelegate.h"
#include "platform/ui/ImageView.h"

#include <memory>
#include <optional>
#include <string>

class VQUTransitionImageView;

// Told about each finished load; both optional.
class VQUTransitionImageViewDelegate {
public:
    virtual ~VQUTransitionImageViewDelegate() = default;
    virtual void imageViewDidDownloadImage(VQUTransitionImageView& view, const std::shared_ptr<const platform::Image>& image,
                                           const std::string& url, bool cached) {}
    virtual void imageViewDidFailToDownloadImageFromURL(VQUTransitionImageView& view, const std::string& url,
                                                        const platform::Error& error) {}
};

// The image view of artwork from the server: loads a URL through the image manager at the
// view's pixel width, shows a fallback while there is nothing, cross-dissolves to an image
// from the network and fills its bounds without distortion by re-scaling (never resampling)
// the image. Main thread only; the image manager answers on the main queue.
class VQUTransitionImageView : public platform::ImageView, public VQFImageManagerDelegate {
public:
    explicit VQUTransitionImageView(platform::Rect frame = {});
    std::string className() const override { return "VQUTransitionImageView"; }

    const std::optional<std::string>& imageURL() const { return imageURL_; }
    // A different URL cancels this view's request for the old one, shows the empty state and
    // requests the new one; the URL already held does nothing.
    void setImageURL(std::optional<std::string> url);
    // The URL of the variant for the view's width in pixels at the screen's scale.
    void setImageURL(const std::optional<std::string>& url, long imageWidth);
    // Shows the image at once and forgets any URL (cancelling its request).
    void setImage(std::shared_ptr<const platform::Image> image);
    void animateToImage(std::shared_ptr<const platform::Image> image, double duration = 0.2);

    const std::shared_ptr<const platform::Image>& fallbackImage() const { return fallbackImage_; }
    void setFallbackImage(std::shared_ptr<const platform::Image> image) { fallbackImage_ = std::move(image); }
    bool resizeAndAlignImage() const { return resizeAndAlignImage_; }
    void setResizeAndAlignImage(bool value);
    // Recorded, so switching re-scaling off applies it again.
    void setImageContentMode(platform::ContentMode mode);
    const std::shared_ptr<const platform::Image>& originalImage() const { return originalImage_; }
    // The download of the URL held failed: the fallback stays, nothing more is coming.
    bool imageLoadFailed() const { return imageURL_ && failedURL_ == imageURL_; }
    std::weak_ptr<VQUTransitionImageViewDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<VQUTransitionImageViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // A width change shows the image again for the new bounds and asks for the URL at that width.
    void setFrame(const platform::Rect& frame) override;
    // The showing step: store, re-scale when asked, then show (cross-dissolving when the image
    // came from the network); no image shows the fallback.
    void setAndResizeAlignImageIfNeeded(std::shared_ptr<const platform::Image> image);

    // Mask 0 or radius 0 removes the mask; the all-corners mask (every bit) cuts a circle of twice
    // the radius; other masks, the four corner bits too, round those corners of the bounds.
    void maskRoundCorners(unsigned corners, double radius);
    void removeRoundedCornerMask();

    void imageManagerDidDownloadImage(VQFImageManager& manager, std::shared_ptr<const platform::Image> image,
                                      const std::string& url, bool cached) override;
    void imageManagerDidFailToDownloadImageFromURL(VQFImageManager& manager, const std::string& url,
                                                   const platform::Error& error) override;

    bool animatedImageChange() const { return animatedImageChange_; }

private:
    void cancelRequest();
    std::shared_ptr<VQUTransitionImageView> self() {
        return std::static_pointer_cast<VQUTransitionImageView>(View::shared_from_this());
    }

    std::optional<std::string> imageURL_;
    std::shared_ptr<const platform::Image> fallbackImage_;
    bool resizeAndAlignImage_ = true;
    std::weak_ptr<VQUTransitionImageViewDelegate> delegate_;
    std::shared_ptr<const platform::Image> originalImage_;
    std::optional<std::string> failedURL_;
    platform::ContentMode previousContentMode_ = platform::ContentMode::ScaleToFill;
    bool animatedImageChange_ = false;
};

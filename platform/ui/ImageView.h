#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <vector>

namespace platform {

class CachedImageSurface;
class Image;

// Shows an image (or its highlighted image) placed in the bounds by the content mode.
class ImageView : public View {
public:
    explicit ImageView(Rect frame = {});
    explicit ImageView(std::shared_ptr<const Image> image); // sized to the image
    ~ImageView() override;
    std::string className() const override { return "UIImageView"; }

    const std::shared_ptr<const Image>& image() const { return image_; }
    void setImage(std::shared_ptr<const Image> image);
    const std::shared_ptr<const Image>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::shared_ptr<const Image> image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) {
        highlighted_ = highlighted;
        setNeedsDisplay();
    }
    // Stretchable drawing: the caps keep their size and the middle stretches (zero: no caps).
    EdgeInsets capInsets() const { return capInsets_; }
    void setCapInsets(EdgeInsets insets) {
        capInsets_ = insets;
        setNeedsDisplay();
    }

    // Frame animation: the images shown in turn, one pass per duration, repeated repeatCount
    // times (0: forever). Headless, the running state is kept and the still image is shown.
    const std::vector<std::shared_ptr<const Image>>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<std::shared_ptr<const Image>> images) { animationImages_ = std::move(images); }
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
    long animationRepeatCount() const { return animationRepeatCount_; }
    void setAnimationRepeatCount(long count) { animationRepeatCount_ = count; }
    void startAnimating() { animating_ = !animationImages_.empty(); }
    void stopAnimating() { animating_ = false; }
    bool isAnimating() const { return animating_; }

    // The image shown now.
    const std::shared_ptr<const Image>& currentImage() const;

    Size sizeThatFits(Size size) const override;
    void drawRect(cairo_t* cr, const Rect& rect) override;
    std::string dumpState() const override;

private:
    std::shared_ptr<const Image> image_;
    std::shared_ptr<const Image> highlightedImage_;
    bool highlighted_ = false;
    std::vector<std::shared_ptr<const Image>> animationImages_;
    double animationDuration_ = 0;
    long animationRepeatCount_ = 0;
    bool animating_ = false;
    EdgeInsets capInsets_;
    // The shown image as drawn last, kept for the next draw.
    std::unique_ptr<CachedImageSurface> surface_;
};

} // namespace platform

#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace platform {

class Image;

// Shows an image (or its highlighted image) placed in the bounds by the content mode.
class ImageView : public View {
public:
    explicit ImageView(Rect frame = {});
    explicit ImageView(std::shared_ptr<const Image> image); // sized to the image
    std::string className() const override { return "UIImageView"; }

    const std::shared_ptr<const Image>& image() const { return image_; }
    void setImage(std::shared_ptr<const Image> image) { image_ = std::move(image); setNeedsDisplay(); }
    const std::shared_ptr<const Image>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::shared_ptr<const Image> image) { highlightedImage_ = std::move(image); }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    // The image shown now.
    const std::shared_ptr<const Image>& currentImage() const;

    Size sizeThatFits(Size size) const override;
    void drawRect(cairo_t* cr, const Rect& rect) override;
    std::string dumpState() const override;

private:
    std::shared_ptr<const Image> image_;
    std::shared_ptr<const Image> highlightedImage_;
    bool highlighted_ = false;
};

} // namespace platform

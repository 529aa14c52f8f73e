#include "platform/ui/ImageView.h"

#include "platform/ui/ImageDrawing.h"

namespace platform {

ImageView::ImageView(Rect frame) : View(frame) { setUserInteractionEnabled(false); }

ImageView::ImageView(std::shared_ptr<const Image> image) : ImageView(Rect{}) {
    image_ = std::move(image);
    setFrame({{0, 0}, imageSize(image_.get())});
}

const std::shared_ptr<const Image>& ImageView::currentImage() const {
    return highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
}

Size ImageView::sizeThatFits(Size) const { return imageSize(currentImage().get()); }

void ImageView::drawRect(cairo_t* cr, const Rect& rect) {
    if (const auto& image = currentImage()) drawImage(cr, *image, bounds(), contentMode());
}

std::string ImageView::dumpState() const {
    const auto& image = currentImage();
    if (!image) return "image=none";
    return "image=" + describeImage(*image) + (highlighted_ ? " highlighted" : "");
}

} // namespace platform

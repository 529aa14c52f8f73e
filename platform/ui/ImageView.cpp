/*
 * Shows one of two images and caches its converted surface between draws. Replacing either image
 * drops the cache at once, while a change of highlight or cap insets is noticed at the next
 * drawRect, which rebuilds a surface that no longer matches.
 */
#include "platform/ui/ImageView.h"

#include "platform/ui/CachedImageSurface.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageDrawing.h"

namespace platform {

ImageView::ImageView(Rect frame) : View(frame) { setUserInteractionEnabled(false); }

ImageView::ImageView(std::shared_ptr<const Image> image) : ImageView(Rect{}) {
    image_ = std::move(image);
    // The image must already be stored, as its size sets the frame; a null image gives a zero
    // size.
    setFrame({{0, 0}, imageSize(image_.get())});
}

// Defined here because the header only forward-declares CachedImageSurface, which unique_ptr needs
// complete to delete.
ImageView::~ImageView() = default;

// The drawn copy goes with the image, so a replaced image is not kept alive.
void ImageView::setImage(std::shared_ptr<const Image> image) {
    image_ = std::move(image);
    surface_.reset();
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(std::shared_ptr<const Image> image) {
    highlightedImage_ = std::move(image);
    surface_.reset();
    setNeedsDisplay();
}

const std::shared_ptr<const Image>& ImageView::currentImage() const {
    // Without a highlighted image, a highlighted view falls back to the normal one.
    return highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
}

Size ImageView::sizeThatFits(Size) const { return imageSize(currentImage().get()); }

void ImageView::drawRect(cairo_t* cr, const Rect& rect) {
    const auto& image = currentImage();
    if (!image) return;
    if (!surface_ || !surface_->isFor(image.get(), capInsets_))
        surface_ = std::make_unique<CachedImageSurface>(image, capInsets_);
    // With any cap inset set, the content mode plays no part.
    if (capInsets_ == EdgeInsets{})
        surface_->draw(cr, bounds(), contentMode());
    else
        surface_->drawStretched(cr, bounds());
}

std::string ImageView::dumpState() const {
    const auto& image = currentImage();
    if (!image) return "image=none";
    return "image=" + describeImage(*image) + (highlighted_ ? " highlighted" : "");
}

} // namespace platform

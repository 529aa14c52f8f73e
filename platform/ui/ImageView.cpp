#include "platform/ui/ImageView.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageDrawing.h"

#include <cairo.h>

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

namespace {

// Nine pieces: the corners keep their size, the edges stretch along their side, the middle both ways.
void drawStretched(cairo_t* cr, const Image& image, const Rect& to, const EdgeInsets& caps) {
    cairo_surface_t* surface = createImageSurface(image);
    if (!surface) return;
    const Size size = image.size();
    const double sx[4] = {0, caps.left, size.width - caps.right, size.width};
    const double sy[4] = {0, caps.top, size.height - caps.bottom, size.height};
    const double dx[4] = {to.minX(), to.minX() + caps.left, to.maxX() - caps.right, to.maxX()};
    const double dy[4] = {to.minY(), to.minY() + caps.top, to.maxY() - caps.bottom, to.maxY()};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const double sw = sx[col + 1] - sx[col], sh = sy[row + 1] - sy[row];
            const double dw = dx[col + 1] - dx[col], dh = dy[row + 1] - dy[row];
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            cairo_save(cr);
            cairo_rectangle(cr, dx[col], dy[row], dw, dh);
            cairo_clip(cr);
            cairo_translate(cr, dx[col], dy[row]);
            cairo_scale(cr, dw / sw / image.scale(), dh / sh / image.scale());
            // Each piece samples only its own pixels, repeating its edges: filtering a stretched
            // middle must not smear the caps' border into it, nor fade at the image's edges.
            cairo_surface_t* piece = cairo_surface_create_for_rectangle(
                surface, sx[col] * image.scale(), sy[row] * image.scale(), sw * image.scale(), sh * image.scale());
            cairo_set_source_surface(cr, piece, 0, 0);
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_paint(cr);
            cairo_surface_destroy(piece);
            cairo_restore(cr);
        }
    cairo_surface_destroy(surface);
}

} // namespace

void ImageView::drawRect(cairo_t* cr, const Rect& rect) {
    const auto& image = currentImage();
    if (!image) return;
    if (capInsets_ == EdgeInsets{}) drawImage(cr, *image, bounds(), contentMode());
    else drawStretched(cr, *image, bounds(), capInsets_);
}

std::string ImageView::dumpState() const {
    const auto& image = currentImage();
    if (!image) return "image=none";
    return "image=" + describeImage(*image) + (highlighted_ ? " highlighted" : "");
}

} // namespace platform

/*
 * Shows a text label over a box image that is painted in code, 15 points square, and stretched to
 * the view's size. A change of colour or corners repaints that small image, while a change of
 * insets only asks for a new layout. The image view cuts the picture into nine cells, so the
 * rounded corners stay the same at every size.
 */
#include "Classes/ui/VQUOverlayTutorialMessageView.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageCanvas.h"
#include "platform/ui/ImageDrawing.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextLayout.h"

#include <cairo.h>

#include <cmath>

using namespace platform;

namespace {

// Shows its image stretched from the middle: corners of the cap size keep their shape.
class StretchableImageView : public ImageView {
public:
    using ImageView::ImageView;
    // An upper limit only: the 15-point box gives min(8, floor(14 / 2)) = 7, which still covers
    // the 6-point corner radius and leaves a 1-point middle to stretch.
    double cap = 8;
    void drawRect(cairo_t* cr, const Rect&) override {
        const auto& image = currentImage();
        if (!image || image->pixelWidth() == 0) return;
        const Size size = image->size();
        // Caps meeting in the middle leave at least a point to stretch.
        const double cx = std::min(cap, std::floor((size.width - 1) / 2)), cy = std::min(cap, std::floor((size.height - 1) / 2));
        const Rect b = bounds();
        // The s arrays cut the image and the d arrays cut the bounds, both in points. Each
        // neighbouring pair of entries bounds one column or row: fixed cap, stretched middle,
        // fixed cap.
        const double sx[4] = {0, cx, size.width - cx, size.width};
        const double dx[4] = {b.minX(), b.minX() + cx, b.maxX() - cx, b.maxX()};
        const double sy[4] = {0, cy, size.height - cy, size.height};
        const double dy[4] = {b.minY(), b.minY() + cy, b.maxY() - cy, b.maxY()};
        cairo_surface_t* surface = createImageSurface(*image);
        // The surface is measured in pixels and the cuts in points, so source offsets are
        // multiplied by this and the drawing scale is divided by it.
        const double scale = image->scale();
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                const double sw = sx[i + 1] - sx[i], sh = sy[j + 1] - sy[j];
                const double dw = dx[i + 1] - dx[i], dh = dy[j + 1] - dy[j];
                // Also guards the divisions below. Bounds narrower than two caps give the middle
                // column a negative width, and it is left out.
                if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
                cairo_save(cr);
                // cairo_paint fills the whole clip, so the clip is what confines each pass to its
                // own cell.
                cairo_rectangle(cr, dx[i], dy[j], dw, dh);
                cairo_clip(cr);
                cairo_translate(cr, dx[i], dy[j]);
                cairo_scale(cr, dw / sw / scale, dh / sh / scale);
                cairo_set_source_surface(cr, surface, -sx[i] * scale, -sy[j] * scale);
                // Sampling past the surface's edge repeats the border pixels; without it a scaled
                // cell would fade to transparent along the outer edges.
                cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
                cairo_paint(cr);
                cairo_restore(cr);
            }
        cairo_surface_destroy(surface);
    }
};

} // namespace

std::shared_ptr<VQUOverlayTutorialMessageView> VQUOverlayTutorialMessageView::create(Rect frame, unsigned roundedCorners,
                                                                                     ColorPtr backgroundColor) {
    auto view = std::make_shared<VQUOverlayTutorialMessageView>(Private{}, frame, roundedCorners, std::move(backgroundColor));
    view->addSubview(view->imageView_);
    view->addSubview(view->textLabel_);
    return view;
}

VQUOverlayTutorialMessageView::VQUOverlayTutorialMessageView(Private, Rect frame, unsigned roundedCorners,
                                                             ColorPtr backgroundColor)
    : View(frame), backColorHolder_(std::move(backgroundColor)), roundedCorners_(roundedCorners) {
    // The qualified call matters: this class's own setBackgroundColor would take the clear colour
    // as the box colour.
    View::setBackgroundColor(Color::clearColor());
    imageView_ = std::make_shared<StretchableImageView>(Rect(0, 0, frame.width(), frame.height()));
    imageView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    // Needs the image view made just above, since it hands the new image straight to it.
    rebuildBackground();
    textLabel_ = std::make_shared<Label>(Rect(0, 0, frame.width(), frame.height()));
    textLabel_->setTextAlignment(TextAlignment::Left);
    textLabel_->setNumberOfLines(0);
    textLabel_->setLineBreakMode(LineBreakMode::ByWordWrapping);
    textLabel_->setBackgroundColor(Color::clearColor());
    textLabel_->setTextColor(Color::whiteColor());
    textLabel_->setFont(Font::systemFontOfSize(17));
}

std::shared_ptr<const Image> VQUOverlayTutorialMessageView::backgroundImage(const ColorPtr& color, unsigned corners) {
    ImageCanvas canvas({15, 15}, Screen::scale());
    cairo_t* cr = canvas.context();
    if (!cr) return nullptr;
    const double r = 6, s = 15;
    // A corner whose bit is missing gets radius 0, and its arc shrinks to the square corner point.
    // With corners = 3 the top two are round: the top right arc is centred at (9, 6), while the
    // bottom right one collapses to (15, 15).
    auto radius = [&](unsigned corner) { return (corners & corner) ? r : 0.0; };
    cairo_new_sub_path(cr);
    cairo_arc(cr, s - radius(TopRight), radius(TopRight), radius(TopRight), -M_PI / 2, 0);
    cairo_arc(cr, s - radius(BottomRight), s - radius(BottomRight), radius(BottomRight), 0, M_PI / 2);
    cairo_arc(cr, radius(BottomLeft), s - radius(BottomLeft), radius(BottomLeft), M_PI / 2, M_PI);
    cairo_arc(cr, radius(TopLeft), radius(TopLeft), radius(TopLeft), M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    // A null colour paints a black box.
    Color::RGBA c = (color ? color : Color::blackColor())->rgba();
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
    cairo_fill(cr);
    return canvas.image();
}

void VQUOverlayTutorialMessageView::rebuildBackground() {
    background_ = backgroundImage(backColorHolder_, roundedCorners_);
    imageView_->setImage(background_);
}

void VQUOverlayTutorialMessageView::setBackgroundColor(ColorPtr color) {
    if (color == backColorHolder_) return;
    backColorHolder_ = std::move(color);
    if (imageView_) rebuildBackground();
}

void VQUOverlayTutorialMessageView::setRoundedCorners(unsigned corners) {
    if (corners == roundedCorners_) return;
    roundedCorners_ = corners;
    rebuildBackground();
}

// Moves the label inside the present frame only; the view's own size stays until its owner asks
// sizeThatFits again and applies the answer.
void VQUOverlayTutorialMessageView::setLabelInsets(EdgeInsets insets) {
    if (insets == labelInsets_) return;
    labelInsets_ = insets;
    setNeedsLayout();
}

void VQUOverlayTutorialMessageView::layoutSubviews() {
    View::layoutSubviews();
    textLabel_->setFrame(bounds().insetBy(labelInsets_));
}

Size VQUOverlayTutorialMessageView::sizeThatFits(Size size) const {
    const EdgeInsets& i = labelInsets_;
    // The text gets at least 10 points of width, even when the offered width is smaller than the
    // insets. With 12 left and right and 20 offered: max(20, 34) - 24 = 10.
    const double available = std::max(size.width, i.left + 10 + i.right) - i.left - i.right;
    TextMetrics text = TextLayout::measure(textLabel_->text(), textLabel_->font(), available, 0, LineBreakMode::ByWordWrapping);
    // Rounded up so the label's frame holds the whole text; going through float first drops tiny
    // excesses, so 20.0000000001 gives 20 and not 21. The offered height plays no part.
    return {std::ceil(float(text.size.width)) + i.left + i.right, std::ceil(float(text.size.height)) + i.top + i.bottom};
}

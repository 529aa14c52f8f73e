/*
 * Shows an annotation's image centred on its point and, while selected, builds a callout bubble as
 * a subview above it. setImage sizes the view, drawRect paints the image through a cached surface,
 * and setSelected makes a new bubble from the annotation's texts and the accessories at each
 * selection.
 */
#include "platform/ui/MapAnnotationView.h"

#include "platform/ui/CachedImageSurface.h"

#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageDrawing.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace platform {

namespace {
constexpr double kMapCalloutHeight = 57;
constexpr double kMapCalloutMinWidth = 160;
} // namespace

MapAnnotationView::MapAnnotationView(std::shared_ptr<MapAnnotation> annotation, std::optional<std::string> reuseIdentifier)
    : annotation_(std::move(annotation)), reuseIdentifier_(std::move(reuseIdentifier)) {}

void MapAnnotationView::setImage(std::shared_ptr<const Image> image) {
    image_ = std::move(image);
    // Kept before the resize and put back after it, so the picture stays on its map point when an
    // image of another size arrives.
    const Point centre = center();
    const Size size = imageSize(image_.get());
    setBounds({0, 0, size.width, size.height});
    setCenter(centre);
    setNeedsDisplay();
}

void MapAnnotationView::setSelected(bool selected) {
    // Selecting a selected view does nothing, so changed titles or accessories appear only at the
    // next selection.
    if (selected == selected_) return;
    selected_ = selected;
    if (callout_) {
        callout_->removeFromSuperview();
        callout_.reset();
    }
    // The view counts as selected even when no bubble can be shown, so calloutView() may be null
    // while isSelected() is true.
    if (!selected || !canShowCallout_ || !annotation_) return;
    // The bubble: left accessory, title over subtitle, right accessory, centred above the pin.
    const double leftWidth = left_ ? left_->bounds().width() : 0;
    const double rightWidth = right_ ? right_->bounds().width() : 0;
    // The texts get at least 124 points after their margins: two accessories 32 wide give 204,
    // less 64 and 16. Without accessories the 140 is raised to the minimum of 160.
    const double width = std::max(kMapCalloutMinWidth, leftWidth + rightWidth + 140);
    // In the view's own coordinates: for a pin 40 wide and a bubble of 204, x is -82 and y is -61,
    // which leaves a gap of 4 above the pin.
    callout_ = std::make_shared<View>(Rect{(bounds().width() - width) / 2, -kMapCalloutHeight - 4, width, kMapCalloutHeight});
    callout_->setBackgroundColor(Color::whiteColor());
    callout_->setCornerRadius(8);
    auto title = std::make_shared<Label>(Rect{leftWidth + 8, 8, width - leftWidth - rightWidth - 16, 22});
    title->setText(annotation_->title().value_or(""));
    auto subtitle = std::make_shared<Label>(Rect{leftWidth + 8, 30, width - leftWidth - rightWidth - 16, 18});
    subtitle->setText(annotation_->subtitle().value_or(""));
    callout_->addSubview(title);
    callout_->addSubview(subtitle);
    if (left_) {
        left_->setFrame({2, (kMapCalloutHeight - left_->bounds().height()) / 2, leftWidth, left_->bounds().height()});
        callout_->addSubview(left_);
    }
    if (right_) {
        right_->setFrame(
            {width - rightWidth - 2, (kMapCalloutHeight - right_->bounds().height()) / 2, rightWidth, right_->bounds().height()});
        callout_->addSubview(right_);
    }
    addSubview(callout_);
}

void MapAnnotationView::drawRect(cairo_t* cr, const Rect& rect) {
    if (!image_) return;
    // setImage leaves the old surface in place; this check replaces it at the next draw, once it
    // no longer matches the image.
    if (!surface_ || !surface_->isFor(image_.get(), {})) surface_ = std::make_shared<CachedImageSurface>(image_, EdgeInsets{});
    surface_->draw(cr, bounds(), ContentMode::ScaleToFill);
}

std::string MapAnnotationView::dumpState() const {
    std::string state = "reuse=" + reuseIdentifier_.value_or("-");
    if (image_) state += " image=" + (image_->name().empty() ? std::string("(drawn)") : image_->name());
    if (selected_) state += " selected";
    return state;
}

} // namespace platform

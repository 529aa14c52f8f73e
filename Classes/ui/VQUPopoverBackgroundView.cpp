/*
 * Draws a popover's background as one stretched picture plus, when the arrow sits within its side,
 * a separate arrow picture. The setters only store a value and ask for layout; layoutSubviews()
 * then reads direction, offset and tint together and picks the pictures, their cap insets and the
 * arrow's place. Until the first layout there are no pictures and the arrow is hidden.
 */
#include "Classes/ui/VQUPopoverBackgroundView.h"

#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/UIImage+VQImageEffects.h"

#include <cmath>

using namespace platform;

namespace {

// A background picture and its caps, the edge strips that keep their size when the picture is
// stretched.
struct Choice {
    const char* image;
    EdgeInsets insets;
};

// By direction: before the start of the side, within it, past its end. The set has no corner
// image for an up or down arrow at the left; those take the neighbouring corner images.
Choice backgroundFor(unsigned direction, int where) {
    // In each row the 26 is on the arrow's side, and a 31 is at the end where a corner picture
    // carries the arrow: for up, {26, 31, 14, 14} is the left end and {26, 14, 14, 31} the right.
    switch (direction) {
    case PopoverArrowDirectionUp: {
        static const Choice c[] = {{"ios7_UIPopoverViewBlurMaskBackgroundArrowUpRight", {26, 31, 14, 14}},
                                   {"ios7_UIPopoverViewBlurMaskBackgroundArrowUp", {26, 14, 14, 14}},
                                   {"ios7_UIPopoverViewBlurMaskBackgroundArrowUpRight", {26, 14, 14, 31}}};
        return c[where];
    }
    case PopoverArrowDirectionDown: {
        static const Choice c[] = {{"ios7_UIPopoverViewBlurMaskBackgroundArrowLeftTop", {14, 31, 26, 14}},
                                   {"ios7_UIPopoverViewBlurMaskBackgroundArrowDown", {14, 14, 26, 14}},
                                   {"ios7_UIPopoverViewBlurMaskBackgroundArrowDownRight", {14, 14, 26, 31}}};
        return c[where];
    }
    case PopoverArrowDirectionLeft: {
        static const Choice c[] = {{"ios7_UIPopoverViewBlurMaskBackgroundArrowLeftTop", {31, 26, 14, 14}},
                                   {"ios7_UIPopoverViewBlurMaskBackgroundArrowLeft", {14, 26, 14, 14}},
                                   {"ios7_UIPopoverViewBlurMaskBackgroundArrowLeftBottom", {14, 26, 31, 14}}};
        return c[where];
    }
    // Reached only for right, since layoutSubviews() turns away values that are not one of the
    // four sides.
    default: {
        static const Choice c[] = {{"ios7_UIPopoverViewBlurMaskBackgroundArrowRightTop", {31, 14, 14, 26}},
                                   {"ios7_UIPopoverViewBlurMaskBackgroundArrowRight", {14, 14, 14, 26}},
                                   {"ios7_UIPopoverViewBlurMaskBackgroundArrowRightBottom", {14, 14, 31, 26}}};
        return c[where];
    }
    }
}

bool singleDirection(unsigned d) {
    return d == PopoverArrowDirectionUp || d == PopoverArrowDirectionDown || d == PopoverArrowDirectionLeft ||
           d == PopoverArrowDirectionRight;
}

} // namespace

std::shared_ptr<VQUPopoverBackgroundView> VQUPopoverBackgroundView::initWithFrame(const Rect& frame) {
    return std::make_shared<VQUPopoverBackgroundView>(frame);
}

VQUPopoverBackgroundView::VQUPopoverBackgroundView(Rect frame) : PopoverBackgroundView(frame) {
    backgroundTintColor_ = vqf_colorFromString("ch,303030");
    backImageView_ = std::make_shared<ImageView>(bounds());
    backImageView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight); // pinned to every edge
    addSubview(backImageView_);
    arrowImageView_ = std::make_shared<ImageView>();
    arrowImageView_->setHidden(true);
    // Added after the background, so the arrow is drawn on top of it.
    addSubview(arrowImageView_);
}

void VQUPopoverBackgroundView::setArrowDirection(unsigned direction) {
    arrowDirection_ = direction;
    setNeedsLayout();
}

void VQUPopoverBackgroundView::setArrowOffset(double offset) {
    arrowOffset_ = offset;
    setNeedsLayout();
}

void VQUPopoverBackgroundView::setBackgroundTintColor(ColorPtr color) {
    backgroundTintColor_ = std::move(color);
    setNeedsLayout();
}

std::shared_ptr<const Image> VQUPopoverBackgroundView::arrowImageWithArrowDirection(unsigned direction, const ColorPtr& tint) {
    const char* name = nullptr;
    switch (direction) {
    case PopoverArrowDirectionUp: name = "ios7_UIPopoverViewBlurMaskBackgroundArrowPointUp"; break;
    case PopoverArrowDirectionDown: name = "ios7_UIPopoverViewBlurMaskBackgroundArrowPointDown"; break;
    case PopoverArrowDirectionLeft: name = "ios7_UIPopoverViewBlurMaskBackgroundArrowPointLeft"; break;
    case PopoverArrowDirectionRight: name = "ios7_UIPopoverViewBlurMaskBackgroundArrowPointRight"; break;
    default: return nullptr;
    }
    auto image = Image::imageNamed(name);
    // Without a tint the picture is returned as loaded; one that cannot be found gives null, for
    // which layoutSubviews() uses an empty size.
    return tint && image ? vq_imageWithTintColor(image, tint) : image;
}

Rect VQUPopoverBackgroundView::rectForArrowWithImageSize(Size size, unsigned direction, double o) const {
    const double W = bounds().width(), H = bounds().height();
    // Rounds down to whole points in float precision. With a width of 321, a picture 26 wide and
    // an offset of 10, (321 - 26) * 0.5 + 10 = 157.5 becomes 157.
    auto floorf32 = [](double v) { return double(std::floor(float(v))); };
    switch (direction) {
    case PopoverArrowDirectionUp: return {floorf32((W - size.width) * 0.5 + o), 2, size.width, size.height};
    // Down and right place the arrow arrowHeight() in from the far edge, whatever the picture's
    // own size: a height of 100 gives y = 87.
    case PopoverArrowDirectionDown: return {floorf32((W - size.width) * 0.5 + o), H - arrowHeight(), size.width, size.height};
    case PopoverArrowDirectionLeft: return {0, floorf32((H - size.height) * 0.5 + o), size.width, size.height};
    case PopoverArrowDirectionRight: return {W - arrowHeight(), floorf32((H - size.height) * 0.5 + o), size.width, size.height};
    default: return {0, 0, size.width, size.height};
    }
}

void VQUPopoverBackgroundView::layoutSubviews() {
    const bool vertical = arrowDirection_ == PopoverArrowDirectionUp || arrowDirection_ == PopoverArrowDirectionDown;
    const double L = vertical ? bounds().width() : bounds().height();
    // The offset counts from the middle of the arrow's side, so p is the distance from the side's
    // start. On a side of 200, offset -120 gives p = -20 and the start corner, 0 gives 100 and the
    // plain side, and 100 gives 200, which still counts as within.
    const double p = L * 0.5 + arrowOffset_;
    const int where = p < 0 ? 0 : (p > L ? 2 : 1);
    // Any other direction leaves the pictures from the last layout as they are.
    if (!singleDirection(arrowDirection_)) return;
    const Choice choice = backgroundFor(arrowDirection_, where);
    // The tinted picture is kept unstretched; the image view gets the caps separately.
    currentBackImage_ = vq_imageWithTintColor(Image::imageNamed(choice.image), backgroundTintColor_);
    capInsets_ = choice.insets;
    backImageView_->setImage(currentBackImage_);
    backImageView_->setCapInsets(capInsets_);
    if (where == 1) {
        auto arrow = arrowImageWithArrowDirection(arrowDirection_, backgroundTintColor_);
        arrowImageView_->setImage(arrow);
        arrowImageView_->setFrame(rectForArrowWithImageSize(arrow ? arrow->size() : Size(), arrowDirection_, arrowOffset_));
        arrowImageView_->setHidden(false);
    } else {
        arrowImageView_->setHidden(true);
    }
}

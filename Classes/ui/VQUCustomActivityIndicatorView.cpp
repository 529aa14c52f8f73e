/*
 * Shows a dimmed overlay whose box carries a blurred picture of the view behind it and an image
 * that turns by quarter steps. initWithFrame builds the view and then its parts; joining a
 * superview resizes the overlay, blurs that parent into the box and starts the turning. Each
 * finished turn starts the next from its completion, and rotationGeneration_ tells a completion
 * whether its chain has been cut off since. The orientation observer just recentres the box.
 */
#include "Classes/ui/VQUCustomActivityIndicatorView.h"

#include "platform/ui/Image.h"
#include "platform/ui/ViewRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace platform;

namespace {

const char* const kOrientationChanged = "UIApplicationDidChangeStatusBarOrientationNotification";

// The light blur: a few box passes, then a veil of white.
std::shared_ptr<const Image> lightBlur(const Image& source, int x0, int y0, int w, int h, double scale) {
    // An empty box yields null, and the caller then leaves the container's background as it was.
    if (w <= 0 || h <= 0) return nullptr;
    std::vector<double> px(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Clamping repeats the edge pixels where the box reaches beyond the picture, so no
            // read falls outside the source.
            int sx = std::clamp(x0 + x, 0, source.pixelWidth() - 1), sy = std::clamp(y0 + y, 0, source.pixelHeight() - 1);
            const std::uint8_t* p = &source.rgba()[(std::size_t(sy) * std::size_t(source.pixelWidth()) + std::size_t(sx)) * 4];
            for (int c = 0; c < 4; ++c) px[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + std::size_t(c)] = p[c];
        }
    // At scale 2 the radius is 12 pixels, so each average spans 25 samples; the lower bound of 1
    // keeps some blur at tiny scales.
    const int radius = std::max(1, int(6 * scale));
    std::vector<double> tmp(px.size());
    // Each pass averages along rows, then along columns, which gives a square blur for far fewer
    // reads than a full square window. Results go to tmp and are swapped in afterwards, so an
    // average never mixes in values already blurred on the same axis.
    for (int pass = 0; pass < 3; ++pass)
        for (int axis = 0; axis < 2; ++axis) {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    for (int c = 0; c < 4; ++c) {
                        double sum = 0;
                        for (int k = -radius; k <= radius; ++k) {
                            int xx = axis == 0 ? std::clamp(x + k, 0, w - 1) : x;
                            int yy = axis == 1 ? std::clamp(y + k, 0, h - 1) : y;
                            sum += px[(std::size_t(yy) * std::size_t(w) + std::size_t(xx)) * 4 + std::size_t(c)];
                        }
                        tmp[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + std::size_t(c)] = sum / (2 * radius + 1);
                    }
            px.swap(tmp);
        }
    std::vector<std::uint8_t> out(px.size());
    for (std::size_t i = 0; i < px.size(); i += 4) {
        // The veil lifts dark tones and keeps white white: 101 becomes 70.7 + 76.5, rounded to
        // 147, and 255 stays 255, so the result fits a byte.
        for (std::size_t c = 0; c < 3; ++c) out[i + c] = std::uint8_t(std::lround(px[i + c] * 0.7 + 255 * 0.3));
        out[i + 3] = 255;
    }
    return std::make_shared<Image>(w, h, scale, std::move(out));
}

} // namespace

std::shared_ptr<VQUCustomActivityIndicatorView> VQUCustomActivityIndicatorView::initWithFrame(const Rect& frame) {
    // Set-up is a separate step because it calls shared_from_this, which needs a shared owner and
    // so cannot work in the constructor.
    auto view = std::make_shared<VQUCustomActivityIndicatorView>(frame);
    view->setUp();
    return view;
}

VQUCustomActivityIndicatorView::VQUCustomActivityIndicatorView(Rect frame) : View(frame) {}

void VQUCustomActivityIndicatorView::setUp() {
    std::weak_ptr<VQUCustomActivityIndicatorView> weak =
        std::static_pointer_cast<VQUCustomActivityIndicatorView>(shared_from_this());
    auto& center = NotificationCenter::defaultCenter();
    orientationObserver_ = ScopedObserver(center, center.addObserver(kOrientationChanged, nullptr, [weak](const Notification& n) {
        if (auto self = weak.lock()) self->handleOrientationNotification(n);
    }));
    setBackgroundColor(Color::colorWithWhite(0, 0.6));
    containerView_ = std::make_shared<View>();
    containerView_->setCornerRadius(10);
    containerView_->setClipsToBounds(true);
    addSubview(containerView_);
    customActivityIndicator_ = std::make_shared<ImageView>();
    containerView_->addSubview(customActivityIndicator_);
    // style_ starts at 0, so this call gets past the early return in setStyle and loads the ring.
    // It has to follow the creation of both views, which setStyle uses unchecked.
    setStyle(1);
}

void VQUCustomActivityIndicatorView::setStyle(long style) {
    if (style == style_) return;
    style_ = style;
    // The old chain is cut before the transform is reset, so the new image starts upright and a
    // leftover completion cannot turn it.
    cutRotation();
    customActivityIndicator_->setTransform(AffineTransform());
    if (style == 2)
        customActivityIndicator_->setImage(Image::imageNamed("ios7_ic-loading-success-medium"));
    else if (style == 1)
        customActivityIndicator_->setImage(Image::imageNamed("ios7_ic-loading-rotating-medium"));
    else
        customActivityIndicator_->setImage(nullptr);
    if (style == 1) startRotationAnimation();
    customActivityIndicator_->sizeToFit();
    // In an overlay 320 points wide the box starts at 160 - 63 = 97.
    containerView_->setFrame({bounds().midX() - kBoxWidth / 2, originY_, kBoxWidth, kBoxHeight});
    customActivityIndicator_->setCenter({kBoxWidth / 2, kBoxHeight / 2});
}

void VQUCustomActivityIndicatorView::startRotationAnimation() {
    std::weak_ptr<VQUCustomActivityIndicatorView> weak =
        std::static_pointer_cast<VQUCustomActivityIndicatorView>(shared_from_this());
    auto ring = customActivityIndicator_;
    // Captured by value to compare with the member once the turn ends.
    const unsigned generation = rotationGeneration_;
    View::animateWithDuration(
        0.4, 0, 0, [ring] { ring->setTransform(ring->transform().concat(AffineTransform::rotation(std::numbers::pi / 2))); },
        [weak, generation](bool finished) {
            // With animations finishing at once there is no time between turns: one turn is enough.
            if (!finished || !View::animationsRunOnClock()) return;
            if (auto self = weak.lock(); self && self->rotationGeneration_ != generation) return; // cut off
            // An overlay without a superview lets the chain end here; willMoveToSuperview starts a
            // new one when it is added again.
            if (auto self = weak.lock(); self && self->superview()) self->startRotationAnimation();
        });
}

void VQUCustomActivityIndicatorView::cutRotation() {
    // Raised before the removal, so a completion run from within it already finds its generation
    // out of date.
    ++rotationGeneration_;
    customActivityIndicator_->removeAllAnimations();
}

void VQUCustomActivityIndicatorView::willMoveToSuperview(View* newSuperview) {
    if (!newSuperview) return;
    // The order matters: the box is centred from the new bounds, and the blur then crops the
    // parent's picture at the box's frame. originY_ is read here too, so a value set before the
    // overlay is added takes effect.
    setFrame(newSuperview->bounds());
    containerView_->setFrame({bounds().midX() - kBoxWidth / 2, originY_, kBoxWidth, kBoxHeight});
    cutRotation();
    customActivityIndicator_->setTransform(AffineTransform());
    addBlurToContainer(*newSuperview);
    startRotationAnimation();
}

void VQUCustomActivityIndicatorView::addBlurToContainer(View& view) {
    const double scale = 2;
    auto png = ViewRenderer::renderToPNGData(view, scale);
    if (!png) return;
    auto snapshot = Image::imageWithData(*png, scale);
    if (!snapshot) return;
    Rect box = containerView_->frame();
    // Points become pixels at scale 2: a box at 97, 164 is cropped from 194, 328 at 252 by 200
    // pixels.
    auto blurred = lightBlur(**snapshot, int(box.x() * scale), int(box.y() * scale), int(box.width() * scale),
                             int(box.height() * scale), scale);
    if (!blurred) return;
    containerView_->setBackgroundColor(Color::colorWithPatternImage(blurred));
    containerView_->setAlpha(0.8);
}

void VQUCustomActivityIndicatorView::handleOrientationNotification(const Notification&) {
    // Centred across the view after a turn (taking the centre's y here would push the box aside).
    containerView_->setCenter({bounds().midX(), originY_ + kBoxHeight / 2});
}

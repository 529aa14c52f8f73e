/*
 * Loads artwork for a URL through the shared image manager and shows it so that it covers the
 * view's bounds. Setting a URL cancels the request for the one before, shows the fallback and asks
 * the manager; its answer comes back through the two delegate callbacks. Downloads, directly set
 * images and width changes meet in setAndResizeAlignImageIfNeeded, which keeps the unscaled
 * original and picks scale and content mode. The callbacks tell it through animatedImageChange_
 * whether to cross-dissolve.
 */
#include "Classes/net/VQUTransitionImageView.h"

#include "Classes/net/VQFImageManager.h"
#include "Classes/ui/NSString+VQImageURL.h"
#include "Classes/ui/VQUIShapeGenerator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ShapeLayer.h"

using platform::ContentMode;
using platform::Image;
using platform::Rect;

// Clipping is needed because a covering image usually overhangs the bounds on one axis.
VQUTransitionImageView::VQUTransitionImageView(Rect frame) : ImageView(frame) { setClipsToBounds(true); }

// Needs a view owned by a shared_ptr, since self() calls shared_from_this(); with no URL held it
// does nothing.
void VQUTransitionImageView::cancelRequest() {
    if (imageURL_) VQFImageManager::instance()->removeRequestsForTarget(self(), imageURL_);
}

void VQUTransitionImageView::setImageURL(std::optional<std::string> url) {
    if (url == imageURL_) return;
    // Must run before the assignment below: it finds the request by the URL still held.
    cancelRequest();
    imageURL_ = std::move(url);
    // Clearing the URL leaves the image on screen as it is; only a new URL brings up the fallback.
    if (!imageURL_) return;
    setAndResizeAlignImageIfNeeded(nullptr);
    VQFImageManager::instance()->addRequestForURL(*imageURL_, self());
}

// The width is in points: 100 at a screen scale of 2 asks for the 200-pixel variant, and a
// fraction of a pixel is cut off.
void VQUTransitionImageView::setImageURL(const std::optional<std::string>& url, long imageWidth) {
    if (!url) return setImageURL(std::nullopt);
    setImageURL(vqf_imageURLForPixelWidth(*url, std::int32_t(platform::Screen::scale() * double(imageWidth))));
}

void VQUTransitionImageView::setImage(std::shared_ptr<const Image> image) {
    removeAllAnimations();
    // Cancels the running request, so its answer does not replace the image set here.
    setImageURL(std::nullopt);
    animatedImageChange_ = false;
    setAndResizeAlignImageIfNeeded(std::move(image));
}

// Calls the base class's setImage, because this class's own would drop the URL.
void VQUTransitionImageView::animateToImage(std::shared_ptr<const Image> image, double duration) {
    // A cross-dissolve of the whole view: the new image is shown as the animation's end state.
    platform::View::animateWithDuration(duration, [&] { ImageView::setImage(image); });
}

void VQUTransitionImageView::setImageContentMode(ContentMode mode) {
    previousContentMode_ = mode;
    setContentMode(mode);
}

void VQUTransitionImageView::setResizeAndAlignImage(bool value) {
    // Recorded only when switching from off to on: while re-scaling is on, the current mode may be
    // the Center or Top chosen for an image.
    if (value && !resizeAndAlignImage_) previousContentMode_ = contentMode();
    resizeAndAlignImage_ = value;
    if (value)
        setAndResizeAlignImageIfNeeded(originalImage_);
    else
        setContentMode(previousContentMode_);
}

void VQUTransitionImageView::setFrame(const Rect& frame) {
    const double oldWidth = bounds().width();
    ImageView::setFrame(frame);
    if (bounds().width() == oldWidth) return;
    if (originalImage_) setAndResizeAlignImageIfNeeded(originalImage_);
    // The rewritten URL may equal the one held, and then nothing is requested again.
    if (imageURL_) setImageURL(imageURL_, long(bounds().width()));
}

void VQUTransitionImageView::setAndResizeAlignImageIfNeeded(std::shared_ptr<const Image> image) {
    // Keeps the image before scaling, so each later width change starts from the original and
    // factors do not pile up.
    originalImage_ = image;
    if (!image) {
        ImageView::setImage(fallbackImage_);
        return;
    }
    const double W = bounds().width(), H = bounds().height();
    // Raising the image's scale by a factor shrinks its size in points by it. An empty view skips
    // this, which also avoids dividing by zero.
    if (resizeAndAlignImage_ && W > 0 && H > 0) {
        const double w = image->size().width, h = image->size().height;
        double factor;
        ContentMode mode;
        // A square image takes the view's longer side: 200x200 in 100x50 gives factor 2, so
        // 100x100, centred with 25 cut off above and below.
        if (w == h) {
            factor = W <= H ? h / H : w / W;
            mode = ContentMode::Center;
        } else if (H * w > W * h) {
            // Image wider in proportion than the view: heights match and the sides are cut.
            // 300x200 in 100x100 gives factor 2, so 150x100 with 25 lost on each side.
            factor = h / H;
            mode = ContentMode::Center;
        } else {
            // Taller in proportion: widths match and the top is kept. 200x300 in 100x100 becomes
            // 100x150 and loses the lowest 50.
            factor = w / W;
            mode = ContentMode::Top;
        }
        image = std::make_shared<const Image>(image->pixelWidth(), image->pixelHeight(), image->scale() * factor, image->rgba(),
                                              image->name());
        // Not recorded: switching re-scaling off gives back the mode the view had before it.
        setContentMode(mode);
    }
    if (animatedImageChange_) {
        // The flag counts for one showing only; a later re-scale of the same image appears without
        // a dissolve.
        animatedImageChange_ = false;
        animateToImage(std::move(image));
    } else {
        ImageView::setImage(std::move(image));
    }
}

void VQUTransitionImageView::imageManagerDidDownloadImage(VQFImageManager&, std::shared_ptr<const Image> image,
                                                          const std::string& url, bool cached) {
    animatedImageChange_ = !cached;
    setAndResizeAlignImageIfNeeded(image);
    // Told last, so the delegate finds the image already set on the view.
    if (auto delegate = delegate_.lock()) delegate->imageViewDidDownloadImage(*this, image, url, cached);
}

void VQUTransitionImageView::imageManagerDidFailToDownloadImageFromURL(VQFImageManager&, const std::string& url,
                                                                       const platform::Error& error) {
    // Stored before the delegate is told, so imageLoadFailed() already holds in its callback if
    // the URL is still the one held.
    failedURL_ = url;
    setAndResizeAlignImageIfNeeded(nullptr);
    if (auto delegate = delegate_.lock()) delegate->imageViewDidFailToDownloadImageFromURL(*this, url, error);
}

void VQUTransitionImageView::maskRoundCorners(unsigned corners, double radius) {
    if (corners == 0 || radius == 0) return removeRoundedCornerMask();
    auto mask = std::make_shared<platform::ShapeLayer>();
    // The mask takes the bounds of this moment; setFrame does not rebuild it.
    mask->setFrame(bounds());
    if (corners == VQURectCornerAllCorners) {
        // The circle sits at the top left corner: radius 20 gives a 40x40 circle, which suits a
        // view of that size.
        mask->setPath(platform::BezierPath::pathWithOvalInRect({0, 0, 2 * radius, 2 * radius}));
    } else {
        mask->setPath(roundedRectPathWithCorners(corners, 0, 0, bounds().width(), bounds().height(), radius));
    }
    mask->setFillColor(platform::Color::whiteColor());
    setMaskLayer(std::move(mask));
}

void VQUTransitionImageView::removeRoundedCornerMask() {
    // maskRoundCorners sets no corner radius itself; this clears one set by other means.
    setCornerRadius(0);
    setMaskLayer(nullptr);
}

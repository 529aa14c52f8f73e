/*
 * Shows a gallery's pictures full screen, one per page, over a darkened blur of the background. It
 * opens by growing the tapped thumbnail into place, and until that ends the initial image view is
 * set, paging is off and no tap is attached. After that, pages take their pictures from the
 * gallery, and late ones arrive through imageCached. The tap, the close button and going to the
 * background all end in dismissFullscreenView, which hands over to the gallery. Subviews of a page
 * are found by tag, and the page in view is worked out from the scroll offset.
 */
#include "Classes/pages/VQUImageGalleryFullScreenImageViewController.h"

#include "Classes/pages/VQUImageGalleryViewController.h"
#include "Classes/ui/VQUBusyStateView.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQUWindowAlertPresenter.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/system/ApplicationDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageEffects.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Window.h"

#include <cmath>

using platform::IndexPath;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

constexpr unsigned kFlexibleSize = platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight;

// The picture turned a quarter to the left, as a landscape screen shows it.
std::shared_ptr<const platform::Image> viewerTurnedLeft(const platform::Image& image, double scale) {
    // The result is h wide and w high, so the loops run y up to w and x up to h.
    const int w = image.pixelWidth(), h = image.pixelHeight();
    std::vector<std::uint8_t> rgba(image.rgba().size());
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < h; ++x) {
            // Column w-1-y of source row x lands at (x, y), so the top right corner moves to the
            // top left. With w = 3 and h = 2, the target (1, 0) reads pixel 1*3+2 = 5 and writes
            // pixel 1; the factor 4 is the bytes per pixel.
            const std::size_t from = (std::size_t(x) * std::size_t(w) + std::size_t(w - 1 - y)) * 4;
            const std::size_t to = (std::size_t(y) * std::size_t(h) + std::size_t(x)) * 4;
            std::copy_n(&image.rgba()[from], 4, &rgba[to]);
        }
    return std::make_shared<const platform::Image>(h, w, scale, std::move(rgba));
}

} // namespace

std::shared_ptr<VQUImageGalleryFullScreenImageViewController>
VQUImageGalleryFullScreenImageViewController::initWithParentViewController(
    const std::shared_ptr<VQUImageGalleryViewController>& gallery, std::shared_ptr<platform::ImageView> initialImageView,
    ImagePtr originalImage, std::size_t initialImageIndex) {
    auto viewer = std::make_shared<VQUImageGalleryFullScreenImageViewController>();
    viewer->imageGalleryViewController_ = gallery;
    viewer->initialImageView_ = std::move(initialImageView);
    viewer->initialOriginalImage_ = std::move(originalImage);
    viewer->initialImageIndex_ = initialImageIndex;
    // The viewer owns both the recognizer and the observer, so their callbacks hold it weakly; a
    // strong pointer would keep it alive through its own members.
    std::weak_ptr<VQUImageGalleryFullScreenImageViewController> weak = viewer;
    viewer->tapGesture_ = std::make_unique<platform::GestureRecognizer>(platform::GestureKind::Tap);
    viewer->tapGesture_->setAction([weak](platform::GestureRecognizer& recognizer) {
        auto self = weak.lock();
        if (self && recognizer.state() == platform::GestureState::Ended) self->tapped();
    });
    auto& center = platform::NotificationCenter::defaultCenter();
    viewer->backgroundObserver_ =
        platform::ScopedObserver(center, center.addObserver(platform::UIApplicationDidEnterBackgroundNotification, nullptr,
                                                            [weak](const platform::Notification&) {
                                                                if (auto self = weak.lock()) self->appBackgrounded();
                                                            }));
    return viewer;
}

platform::ViewPtr VQUImageGalleryFullScreenImageViewController::appWideView() {
    // Falls back to the key window when there is no presenter or it has no view. The opening
    // animation converts the thumbnail's frame into this view's coordinates.
    if (auto presenter = VQUIAssistant::sharedInstance()->appWideWindowViewController())
        if (auto view = presenter->windowView()) return view;
    return platform::Window::keyWindow();
}

void VQUImageGalleryFullScreenImageViewController::viewDidLoad() {
    const auto& root = view();
    root->setAutoresizingMask(kFlexibleSize);
    const Rect bounds = root->bounds();
    blurImageView_ = std::make_shared<platform::ImageView>(bounds);
    // Starts transparent so that the background shows unblurred at first; the opening animation
    // fades it in.
    blurImageView_->setAlpha(0);
    blurImageView_->setAutoresizingMask(kFlexibleSize);
    root->addSubview(blurImageView_);

    auto layout = std::make_shared<platform::CollectionViewFlowLayout>();
    layout->setScrollDirection(platform::CollectionViewScrollDirection::Horizontal);
    // No spacing and items as wide as the view make one page equal one item, which itemInView
    // relies on when it divides the offset by the width.
    layout->setMinimumLineSpacing(0);
    layout->setItemSize(bounds.size);
    imageCollectionView_ = std::make_shared<platform::CollectionView>(bounds, layout);
    imageCollectionView_->setPagingEnabled(true);
    imageCollectionView_->setShowsHorizontalScrollIndicator(false);
    imageCollectionView_->setBackgroundColor(platform::Color::clearColor());
    // The opening animation lets touches in.
    imageCollectionView_->setUserInteractionEnabled(false);
    imageCollectionView_->setAutoresizingMask(kFlexibleSize);
    imageCollectionView_->setDataSource(std::static_pointer_cast<platform::CollectionViewDataSource>(self()));
    imageCollectionView_->setDelegate(std::static_pointer_cast<platform::CollectionViewDelegate>(self()));
    imageCollectionView_->registerCellFactory(kReuseIdentifier,
                                              [](Rect frame) { return std::make_shared<platform::CollectionViewCell>(frame); });
    root->addSubview(imageCollectionView_);
    // Jumps without animation, so the first page shown is the picture that was opened.
    imageCollectionView_->scrollToItemAtIndexPathCentredHorizontally({0, long(initialImageIndex_)}, false);

    // The close mark shows; a larger invisible button around it takes the touch.
    doneButton_ = platform::Button::buttonWithType(platform::ButtonType::Custom);
    doneButton_->setUserInteractionEnabled(false);
    doneButton_->setAutoresizingMask(platform::AutoresizingFlexibleLeftMargin | platform::AutoresizingFlexibleBottomMargin);
    doneButton_->setFrame({bounds.width() - 42, platform::Screen::statusBarHeight() + 9, 25, 25});
    doneButton_->setImage(platform::Image::imageNamed("ic_btn_gallery_close"), 0);
    doneButton_->setCornerRadius(12.5);
    root->addSubview(doneButton_);
    doneTapTarget_ = platform::Button::buttonWithType(platform::ButtonType::Custom);
    doneTapTarget_->setAutoresizingMask(doneButton_->autoresizingMask());
    // Both share a centre: in a view 320 wide the mark runs from 278 to 303, and the 44 point
    // target from 268.5 to 312.5. It is added last so that it lies above the mark and the pages.
    doneTapTarget_->setFrame({doneButton_->frame().midX() - 22, doneButton_->frame().midY() - 22, 44, 44});
    std::weak_ptr<VQUImageGalleryFullScreenImageViewController> weak = self();
    doneTapTarget_->addTarget(
        this,
        [weak](platform::Control&) {
            if (auto viewer = weak.lock()) viewer->doneButtonTapped();
        },
        platform::ControlEventTouchUpInside);
    root->addSubview(doneTapTarget_);
}

void VQUImageGalleryFullScreenImageViewController::setBackgroundImage(const ImagePtr& image) {
    // Without an image the old background and blur stay. The blur view is made in viewDidLoad, so
    // that must have run.
    if (!image) return;
    view()->setBackgroundColor(platform::Color::colorWithPatternImage(image));
    // Kept apart from the image view because rotation builds its turned copies from this one and
    // uses it as the backdrop of the still.
    blurImage_ = platform::ImageEffects::applyDarkEffect(*image);
    blurImageView_->setImage(blurImage_);
}

long VQUImageGalleryFullScreenImageViewController::numberOfItemsInSection(platform::CollectionView&, long) {
    auto gallery = imageGalleryViewController_.lock();
    // The gallery is held weakly; once it is gone there are no pages.
    return gallery ? long(gallery->totalImages()) : 0;
}

platform::CollectionViewCellPtr
VQUImageGalleryFullScreenImageViewController::cellForItemAtIndexPath(platform::CollectionView& collectionView,
                                                                     const IndexPath& indexPath) {
    auto cell = collectionView.dequeueReusableCellWithReuseIdentifier(kReuseIdentifier, indexPath);
    if (!cell) return nullptr;
    const auto& content = cell->contentView();
    content->setClipsToBounds(true);
    // The scroll view's tag tells a cell that has been built from a new one, so the subviews are
    // made once per cell and reused afterwards.
    auto scroll = std::dynamic_pointer_cast<platform::ScrollView>(content->viewWithTag(kScrollViewTag));
    if (scroll) {
        // A reused item starts unzoomed.
        scroll->setZoomScale(1.0);
        scroll->setContentSize(scroll->bounds().size);
    } else {
        content->setFrame(cell->bounds());
        content->setAutoresizingMask(kFlexibleSize);
        scroll = std::make_shared<platform::ScrollView>(content->bounds());
        scroll->setTag(kScrollViewTag);
        scroll->setAutoresizingMask(kFlexibleSize);
        scroll->setBounces(false);
        scroll->setShowsHorizontalScrollIndicator(false);
        scroll->setShowsVerticalScrollIndicator(false);
        scroll->setMinimumZoomScale(1.0);
        scroll->setMaximumZoomScale(2.0);
        scroll->setDecelerationRate(platform::ScrollView::kDecelerationRateFast);
        // The pages and the collection view share this delegate, so the scroll callbacks compare
        // the pointer to know which one moved.
        scroll->setScrollDelegate(std::static_pointer_cast<platform::ScrollViewDelegate>(self()));
        content->addSubview(scroll);
        auto picture = std::make_shared<platform::ImageView>(Rect{});
        picture->setTag(kImageViewTag);
        picture->setContentMode(platform::ContentMode::ScaleAspectFit);
        picture->setUserInteractionEnabled(true);
        scroll->addSubview(picture);
        auto spinner = std::make_shared<VQUBusyStateView::Spinner>();
        spinner->setTag(kSpinnerTag);
        spinner->setCenter({content->bounds().midX(), content->bounds().midY()});
        spinner->setHidden(true);
        content->addSubview(spinner);
        if (initialImageView_) {
            // The first picture stays invisible until the animation has placed it over the
            // thumbnail.
            picture->setAlpha(0);
            std::weak_ptr<VQUImageGalleryFullScreenImageViewController> weak = self();
            // Queued so that the cell is returned to the collection view before it is animated.
            // The block keeps the cell alive but not the viewer, which may be closed by then.
            platform::DispatchQueue::main()->async([weak, cell] {
                if (auto viewer = weak.lock()) viewer->openingAnimation(cell);
            });
            return cell;
        }
    }
    ImagePtr picture;
    // While the opening runs, the thumbnail's image stands in; afterwards the gallery is asked,
    // and an empty answer leaves the spinner turning until imageCached is called.
    if (initialImageView_) {
        picture = initialImageView_->image();
    } else if (auto gallery = imageGalleryViewController_.lock()) {
        picture = gallery->imageForIndex(std::size_t(indexPath.row));
    }
    showPicture(*content, picture, !initialImageView_);
    return cell;
}

void VQUImageGalleryFullScreenImageViewController::showPicture(platform::View& content, const ImagePtr& picture,
                                                               bool spinWithout) {
    auto scroll = std::dynamic_pointer_cast<platform::ScrollView>(content.viewWithTag(kScrollViewTag));
    auto spinner = std::dynamic_pointer_cast<VQUBusyStateView::Spinner>(content.viewWithTag(kSpinnerTag));
    if (!scroll) return;
    auto view = std::dynamic_pointer_cast<platform::ImageView>(scroll->viewWithTag(kImageViewTag));
    if (!view) return;
    // A null picture clears what a reused cell showed before, and its frame then fills the scroll
    // view.
    view->setImage(picture);
    view->setFrame(fittedFrame(scroll->bounds().size, picture, platform::StatusBar::isLandscape()));
    if (!spinner) return;
    // Spins just when the caller allows it and there is no picture. imageCached passes false, so
    // the spinner stops even if the load brought no image.
    const bool spin = spinWithout && !picture;
    spin ? spinner->startAnimating() : spinner->stopAnimating();
    spinner->setHidden(!spin);
}

Rect VQUImageGalleryFullScreenImageViewController::fittedFrame(Size scrollSize, const ImagePtr& picture, bool landscape) {
    const double W = scrollSize.width, H = scrollSize.height;
    // Also keeps the divisions below from dividing by zero.
    if (!picture || picture->size().width <= 0 || picture->size().height <= 0) return {0, 0, W, H};
    const Size image = picture->size();
    if (!landscape) {
        // Upright, the width decides, with two points free on each side: a 640x480 image in
        // 320x480 becomes 316 wide and 237 high, at y 121.5.
        const double height = image.height * (W - 4) / image.width;
        return {2, (H - height) / 2, W - 4, height};
    }
    // In landscape the height decides: a 400x400 image in 480x320 becomes 320x320, at x 80.
    const double width = image.width * H / image.height;
    return {(W - width) / 2, 0, width, H};
}

Point VQUImageGalleryFullScreenImageViewController::centredOrigin(Size scrollSize, Size pictureSize) {
    // Each axis is centred on its own, and one that overflows starts at 0 so it can be scrolled
    // from its edge. A 316x237 picture zoomed to 632x474 in 320x480 gets the origin (0, 3).
    return {pictureSize.width < scrollSize.width ? (scrollSize.width - pictureSize.width) / 2 : 0,
            pictureSize.height < scrollSize.height ? (scrollSize.height - pictureSize.height) / 2 : 0};
}

void VQUImageGalleryFullScreenImageViewController::openingAnimation(const platform::CollectionViewCellPtr& cell) {
    // The completion clears the initial view, so a call queued by another new cell does nothing
    // once the opening is over.
    if (!initialImageView_) return;
    auto scroll = std::dynamic_pointer_cast<platform::ScrollView>(cell->contentView()->viewWithTag(kScrollViewTag));
    auto picture = scroll ? std::dynamic_pointer_cast<platform::ImageView>(scroll->viewWithTag(kImageViewTag)) : nullptr;
    if (!picture) return;
    // The picture starts exactly over the thumbnail, whose frame is relative to its own superview
    // and has to be converted first. Without a superview it grows from the frame it has.
    if (auto superview = initialImageView_->superview())
        picture->setFrame(superview->convertRectToView(initialImageView_->frame(), appWideView().get()));
    // The larger original is optional; without it the thumbnail's own image is enlarged.
    ImagePtr original = initialOriginalImage_ ? initialOriginalImage_ : initialImageView_->image();
    std::weak_ptr<VQUImageGalleryFullScreenImageViewController> weak = self();
    platform::View::animateWithDuration(
        0.3,
        [&] {
            blurImageView_->setAlpha(1);
            picture->setImage(original);
            picture->setAlpha(1);
            picture->setFrame(fittedFrame(scroll->bounds().size, original, platform::StatusBar::isLandscape()));
        },
        [weak](bool) {
            auto viewer = weak.lock();
            if (!viewer) return;
            viewer->initialOriginalImage_.reset();
            // From here cellForItemAtIndexPath asks the gallery for pictures. Paging and the tap
            // are enabled in the same step, so neither can interrupt the opening.
            viewer->initialImageView_.reset();
            viewer->imageCollectionView_->setUserInteractionEnabled(true);
            viewer->attachTapGesture();
        });
}

std::size_t VQUImageGalleryFullScreenImageViewController::itemInView() const {
    const double width = imageCollectionView_ ? imageCollectionView_->bounds().width() : 0;
    if (width <= 0) return 0;
    // Rounds down and stops at 0: with pages 320 wide, an offset of 640 or 700 gives item 2, and a
    // negative one gives 0.
    return std::size_t(std::max(0.0, std::floor(imageCollectionView_->contentOffset().x / width)));
}

std::shared_ptr<platform::ScrollView> VQUImageGalleryFullScreenImageViewController::scrollViewOfItem(std::size_t item) const {
    if (!imageCollectionView_) return nullptr;
    auto cell = imageCollectionView_->cellForItemAtIndexPath({0, long(item)});
    // Null when the collection view has no cell for the item, so callers have to check.
    return cell ? std::dynamic_pointer_cast<platform::ScrollView>(cell->contentView()->viewWithTag(kScrollViewTag)) : nullptr;
}

std::shared_ptr<platform::ImageView> VQUImageGalleryFullScreenImageViewController::pictureViewOfItem(std::size_t item) const {
    auto scroll = scrollViewOfItem(item);
    return scroll ? std::dynamic_pointer_cast<platform::ImageView>(scroll->viewWithTag(kImageViewTag)) : nullptr;
}

void VQUImageGalleryFullScreenImageViewController::attachTapGesture() {
    const std::size_t item = itemInView();
    // A single recognizer serves all pages and moves to the picture in view, so this has to run
    // after each page change. If the page has no cell, it stays where it was.
    if (auto picture = pictureViewOfItem(item)) tapGesture_->setView(picture);
    // Keeps the gallery behind on the same page.
    if (auto gallery = imageGalleryViewController_.lock()) (void)gallery->imageForIndex(item);
}

void VQUImageGalleryFullScreenImageViewController::imageCached(const ImagePtr& image, std::size_t index) {
    // An image can arrive before the view is loaded or for a page without a cell. It is then
    // dropped here, and the page asks the gallery when its cell is made.
    if (!imageCollectionView_) return;
    auto cell = imageCollectionView_->cellForItemAtIndexPath({0, long(index)});
    if (cell) showPicture(*cell->contentView(), image, false);
}

void VQUImageGalleryFullScreenImageViewController::dismissFullscreenView(const IndexPath& indexPath) {
    auto gallery = imageGalleryViewController_.lock();
    if (!gallery) return;
    const auto visible =
        imageCollectionView_ ? imageCollectionView_->visibleCells() : std::vector<platform::CollectionViewCellPtr>{};
    std::shared_ptr<platform::ImageView> picture;
    // The front visible cell supplies the picture; with none on screen the gallery gets a null
    // picture and the page index alone decides.
    if (!visible.empty())
        if (auto scroll =
                std::dynamic_pointer_cast<platform::ScrollView>(visible.front()->contentView()->viewWithTag(kScrollViewTag)))
            picture = std::dynamic_pointer_cast<platform::ImageView>(scroll->viewWithTag(kImageViewTag));
    gallery->dismissFullscreenImageWithIndex(std::size_t(indexPath.row), blurImageView_, picture);
}

void VQUImageGalleryFullScreenImageViewController::tapped() {
    if (!imageCollectionView_) return;
    // The index comes from the visible items rather than the offset; with none visible the tap
    // does nothing.
    const auto visible = imageCollectionView_->indexPathsForVisibleItems();
    if (!visible.empty()) dismissFullscreenView(visible.front());
}

void VQUImageGalleryFullScreenImageViewController::doneButtonTapped() { tapped(); }

void VQUImageGalleryFullScreenImageViewController::appBackgrounded() {
    if (imageCollectionView_ && !imageCollectionView_->indexPathsForVisibleItems().empty()) tapped();
}

void VQUImageGalleryFullScreenImageViewController::didSelectItemAtIndexPath(platform::CollectionView&,
                                                                            const IndexPath& indexPath) {
    dismissFullscreenView(indexPath);
}

std::shared_ptr<platform::View>
VQUImageGalleryFullScreenImageViewController::viewForZoomingInScrollView(platform::ScrollView& scrollView) {
    // The collection view is a scroll view with this same delegate; null keeps the pages as a
    // whole from zooming.
    if (&scrollView == imageCollectionView_.get()) return nullptr;
    return scrollView.viewWithTag(kImageViewTag);
}

void VQUImageGalleryFullScreenImageViewController::scrollViewDidZoom(platform::ScrollView& scrollView) {
    auto picture = viewForZoomingInScrollView(scrollView);
    if (!picture) return;
    Rect frame = picture->frame();
    // Zooming changes the frame's size, so the origin is worked out again at each step to keep a
    // picture smaller than the screen in the middle.
    frame.origin = centredOrigin(scrollView.bounds().size, frame.size);
    picture->setFrame(frame);
}

void VQUImageGalleryFullScreenImageViewController::scrollViewDidEndZooming(platform::ScrollView& scrollView, platform::View*,
                                                                           double) {
    // Centres once more on the final size, after the last zoom step.
    scrollViewDidZoom(scrollView);
}

void VQUImageGalleryFullScreenImageViewController::scrollViewDidEndDragging(platform::ScrollView& scrollView,
                                                                            bool willDecelerate) {
    // A drag that stops dead brings no deceleration callback, so the page is settled here;
    // otherwise scrollViewDidEndDecelerating does it.
    if (&scrollView == imageCollectionView_.get() && !willDecelerate) attachTapGesture();
}

void VQUImageGalleryFullScreenImageViewController::scrollViewDidEndDecelerating(platform::ScrollView& scrollView) {
    if (&scrollView == imageCollectionView_.get()) attachTapGesture();
}

void VQUImageGalleryFullScreenImageViewController::willRotateToInterfaceOrientation(long orientation, double) {
    if (!isViewLoaded()) return;
    const bool landscape = orientation == 3 || orientation == 4;
    // Both cases start from the stored upright blur, so repeated rotations don't add up.
    if (blurImage_)
        blurImageView_->setImage(
            landscape ? viewerTurnedLeft(*blurImage_, platform::Screen::scale())
                      : std::make_shared<const platform::Image>(blurImage_->pixelWidth(), blurImage_->pixelHeight(),
                                                                platform::Screen::scale(), blurImage_->rgba()));
    // Must be read before the width changes: page 2 of 320 wide pages has the offset 640, which at
    // a width of 480 would round down to page 1.
    indexBeforeRotation_ = itemInView();
    auto still = std::make_shared<platform::ImageView>(view()->bounds());
    still->setTag(kStillViewTag);
    // The still covers the pages while they change size. It repeats the current picture over the
    // blur, or shows the backdrop alone if the page has no cell.
    if (auto picture = pictureViewOfItem(indexBeforeRotation_)) {
        still->setImage(picture->image());
        still->setContentMode(picture->contentMode());
    }
    still->setAutoresizingMask(kFlexibleSize | platform::AutoresizingFlexibleLeftMargin |
                               platform::AutoresizingFlexibleRightMargin | platform::AutoresizingFlexibleTopMargin |
                               platform::AutoresizingFlexibleBottomMargin);
    still->setBackgroundColor(blurImage_ ? platform::Color::colorWithPatternImage(blurImage_) : platform::Color::blackColor());
    view()->addSubview(still);
}

void VQUImageGalleryFullScreenImageViewController::didRotateFromInterfaceOrientation(long) {
    if (!isViewLoaded()) return;
    // Puts the remembered page back at the new width, such as 960 for page 2 at 480. This comes
    // before attachTapGesture, which finds its page from the offset.
    imageCollectionView_->setContentOffset({imageCollectionView_->bounds().width() * double(indexBeforeRotation_), 0});
    auto still = view()->viewWithTag(kStillViewTag);
    if (still && blurImage_) {
        if (auto scroll = scrollViewOfItem(indexBeforeRotation_)) {
            // The zoom is undone first because fittedFrame works out an unzoomed size.
            scroll->setZoomScale(1.0);
            scroll->setContentSize(scroll->bounds().size);
            if (auto picture = pictureViewOfItem(indexBeforeRotation_))
                picture->setFrame(fittedFrame(scroll->bounds().size, picture->image(), platform::StatusBar::isLandscape()));
        }
        // The still fades once the page beneath has its new frame. Without a blur it is removed at
        // once, and the page isn't refitted here.
        platform::View::animateWithDuration(
            0.2, [still] { still->setAlpha(0); }, [still](bool) { still->removeFromSuperview(); });
    } else if (still) {
        still->removeFromSuperview();
    }
    attachTapGesture();
}

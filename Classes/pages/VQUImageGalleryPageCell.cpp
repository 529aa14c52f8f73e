/*
 * Shows one collage page with five picture views that are made once and emptied for reuse.
 * setImage puts a picture in the first empty view, using the frames of the filled ones to find its
 * place. Counting is a separate step, because a picture that fails to come must also be counted
 * before the spinner can stop. The page's size, parity and picture count must be set before the
 * first picture.
 */
#include "Classes/pages/VQUImageGalleryPageCell.h"

#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/pages/VQUImageGalleryLayout.h"
#include "Classes/ui/UIImage+VQF.h"
#include "Classes/ui/VQUActivityIndicatorView.h"
#include "Classes/ui/VQUIAppearanceFactory.h"

using platform::Rect;

namespace {

// The picture's region in its own pixels.
VQUImageGalleryPageCell::ImagePtr galleryCut(const platform::Image& image, const Rect& region) {
    const double s = image.scale();
    // Null means nothing is cut off, and callers then show the picture itself instead of a copy.
    if (region.x() == 0 && region.y() == 0 && region.width() >= image.size().width && region.height() >= image.size().height)
        return nullptr;
    return cutBitmap(image, {region.x() * s, region.y() * s, region.width() * s, region.height() * s});
}

// An empty view names no slot, so a closing transition never lands on it.
void galleryClearView(VQUTransitionImageView& view) {
    view.setImage(nullptr);
    view.setAttachedObject(VQUImageGalleryPageCell::kImageCacheIndexKey, nullptr);
}

} // namespace

std::shared_ptr<VQUImageGalleryPageCell> VQUImageGalleryPageCell::initWithFrame(Rect frame) {
    auto cell = std::make_shared<VQUImageGalleryPageCell>(frame);
    cell->setUp();
    return cell;
}

void VQUImageGalleryPageCell::setUp() {
    const auto& content = contentView();
    for (auto& view : imageViews_) {
        view = std::make_shared<VQUTransitionImageView>();
        // Filling does not distort a cropped picture, since place gives its frame the proportions
        // of the region cut out.
        view->setContentMode(platform::ContentMode::ScaleToFill);
        view->setClipsToBounds(true);
        content->addSubview(view);
    }
    activityIndicator_ =
        VQUActivityIndicatorView::activityIndicatorWithStyle(2, VQUIAppearanceFactory::homePageLoadingLoadingColorTint());
    if (activityIndicator_) {
        activityIndicator_->setCenter({content->bounds().midX(), content->bounds().height() - 19});
        content->addSubview(activityIndicator_);
        activityIndicator_->startAnimating();
    }
    recalculateColumnWidthWithCellWidth(frame().width());
}

// The old frames may stay, because setImage reads only the frames of views that hold a picture.
void VQUImageGalleryPageCell::prepareForReuse() {
    CollectionViewCell::prepareForReuse();
    for (auto& view : imageViews_) {
        galleryClearView(*view);
        view->setResizeAndAlignImage(false);
    }
    numberOfImagesSet_ = 0;
    if (activityIndicator_) activityIndicator_->startAnimating();
}

VQUImageGalleryPageCell::ImagePtr VQUImageGalleryPageCell::croppedImage(const ImagePtr& image) {
    if (!image) return image;
    auto cut = galleryCut(*image, VQUImageGalleryLayout::croppedRegion(image->size()));
    return cut ? cut : image;
}

void VQUImageGalleryPageCell::setImage(const ImagePtr& image, long imageUrlIndex, std::size_t imageCacheIndex,
                                       const std::function<void(const ImagePtr&)>& cacheImage) {
    if (!image) return;
    const bool primary = !imageViews_[0]->image();
    const Rect bounds = contentView()->bounds();
    VQUImageGalleryLayout::Page page{bounds.width(), bounds.height(), numberOfImages_, oddPage_, reservedPage_};
    std::vector<Rect> placed;
    std::size_t k = 0;
    if (primary) {
        // Every other frame depends on the primary's, so a new primary starts the page afresh.
        for (auto& view : imageViews_) galleryClearView(*view);
    } else {
        k = 1;
        while (k < imageViews_.size() && imageViews_[k]->image()) ++k;
        if (k == imageViews_.size()) return; // the page is full
        for (std::size_t i = 0; i < k; ++i) placed.push_back(imageViews_[i]->frame());
    }
    const auto placement = VQUImageGalleryLayout::place(page, image->size(), placed);
    auto cut = galleryCut(*image, placement.region);
    ImagePtr shown = cut ? cut : image;
    auto& view = imageViews_[k];
    if (primary) view->setResizeAndAlignImage(true);
    view->setFrame(placement.frame);
    view->setImage(shown);
    // The two numbers can differ: pictures fill slots in the order they arrive, so the tag keeps
    // the URL to fetch and the attached object the slot.
    view->setTag(imageUrlIndex);
    view->setAttachedObject(kImageCacheIndexKey, std::make_shared<std::size_t>(imageCacheIndex));
    // This must stay last: the gallery may pass a reference to the very cache entry that the
    // callback overwrites, so `image` can change here.
    if (cacheImage) cacheImage(shown);
}

// Failed pictures count too: on a page of 5, three pictures and two failures stop the spinner.
void VQUImageGalleryPageCell::countImageSet() {
    ++numberOfImagesSet_;
    if (numberOfImagesSet_ == numberOfImages_ && activityIndicator_) activityIndicator_->stopAnimating();
}

std::optional<std::size_t> VQUImageGalleryPageCell::imageCacheIndexOfView(const platform::View& view) {
    // The unchecked cast holds because setImage stores a std::size_t under this key; anything else
    // put there would be misread.
    auto slot = std::static_pointer_cast<std::size_t>(view.attachedObject(kImageCacheIndexKey));
    if (!slot) return std::nullopt;
    return *slot;
}

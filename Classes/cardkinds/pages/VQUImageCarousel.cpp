/*
 * Pages a list of image URLs sideways through an inner collection view, for which the carousel is
 * both data source and delegate. The list feeds the item count and the cells. The active index
 * moves either from code, through setActiveImageIndexAnimated(), or from a swipe, through
 * settle(), which also tells the delegate. Carousels must come from initWithFrame(), since the
 * setters use the collection view that build() creates.
 */
#include "Classes/cardkinds/pages/VQUImageCarousel.h"

#include "Classes/net/VQUTransitionImageView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewFlowLayout.h"

#include <algorithm>

std::shared_ptr<VQUImageCarousel> VQUImageCarousel::initWithFrame(platform::Rect frame) {
    auto carousel = std::make_shared<VQUImageCarousel>(frame);
    carousel->build();
    return carousel;
}

VQUImageCarousel::VQUImageCarousel(platform::Rect frame) : platform::View(frame) {}

// Kept out of the constructor because shared_from_this() needs a shared_ptr that already owns the
// object. With no line spacing and items as wide as the view, page times width is an item's
// offset.
void VQUImageCarousel::build() {
    auto layout = std::make_shared<platform::CollectionViewFlowLayout>();
    layout->setScrollDirection(platform::CollectionViewScrollDirection::Horizontal);
    layout->setItemSize(frame().size);
    layout->setMinimumLineSpacing(0);
    imageCarousel_ = std::make_shared<platform::CollectionView>(bounds(), layout);
    auto self = std::static_pointer_cast<VQUImageCarousel>(shared_from_this());
    imageCarousel_->setDelegate(std::static_pointer_cast<platform::CollectionViewDelegate>(self));
    imageCarousel_->setDataSource(std::static_pointer_cast<platform::CollectionViewDataSource>(self));
    imageCarousel_->setShowsHorizontalScrollIndicator(false);
    imageCarousel_->setPagingEnabled(true);
    imageCarousel_->registerCellFactory(kCellIdentifier,
                                        [](platform::Rect f) { return std::make_shared<platform::CollectionViewCell>(f); });
    imageCarousel_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    addSubview(imageCarousel_);
}

void VQUImageCarousel::setImageURLs(std::optional<std::vector<std::string>> urls) {
    if (urls == imageURLs_) return;
    imageURLs_ = std::move(urls);
    imageCarousel_->reloadData();
}

void VQUImageCarousel::setActiveImageIndex(long index) {
    if (index == activeImageIndex_) return;
    setActiveImageIndexAnimated(index, false);
}

void VQUImageCarousel::setActiveImageIndexAnimated(long index, bool animated) {
    // The index is stored as given and just the page is clamped: with 4 images 320 wide, index 9
    // stays 9 while page 3 shows, at offset 960.
    activeImageIndex_ = index;
    const long count = imageURLs_ ? static_cast<long>(imageURLs_->size()) : 0;
    // Must come before the clamp, whose upper bound would be -1, below its lower bound, which
    // std::clamp does not allow.
    if (count == 0) return; // no page to show; the index waits for images
    const long page = std::clamp(index, 0L, count - 1);
    imageCarousel_->setContentOffset({double(page) * imageCarousel_->bounds().width(), 0}, animated);
}

long VQUImageCarousel::numberOfItemsInSection(platform::CollectionView&, long) {
    return imageURLs_ ? static_cast<long>(imageURLs_->size()) : 0;
}

platform::CollectionViewCellPtr VQUImageCarousel::cellForItemAtIndexPath(platform::CollectionView& collectionView,
                                                                         const platform::IndexPath& indexPath) {
    auto cell = collectionView.dequeueReusableCellWithReuseIdentifier(kCellIdentifier, indexPath);
    if (!cell) return cell;
    const auto& content = cell->contentView();
    // The image view is made once per cell and found again by its tag when the cell is reused.
    auto imageView = std::dynamic_pointer_cast<VQUTransitionImageView>(content->viewWithTag(kImageViewTag));
    if (!imageView) {
        imageView = std::make_shared<VQUTransitionImageView>(content->bounds());
        imageView->setTag(kImageViewTag);
        imageView->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
        content->addSubview(imageView);
    }
    // A reused cell shows nothing until its own image arrives.
    imageView->setImage(nullptr);
    const auto item = static_cast<std::size_t>(indexPath.item());
    if (imageURLs_ && item < imageURLs_->size())
        imageView->setImageURL((*imageURLs_)[item], static_cast<long>(content->bounds().width()));
    return cell;
}

void VQUImageCarousel::scrollViewDidEndDragging(platform::ScrollView&, bool willDecelerate) {
    // A drag that still coasts has not reached its page yet; scrollViewDidEndDecelerating()
    // settles that one.
    if (!willDecelerate) settle();
}

void VQUImageCarousel::scrollViewDidEndDecelerating(platform::ScrollView&) { settle(); }

void VQUImageCarousel::settle() {
    const double width = imageCarousel_->bounds().width();
    if (width <= 0) return;
    // The fraction is dropped: offset 750 at a width of 375 is page 2.
    const long page = static_cast<long>(imageCarousel_->contentOffset().x / width);
    if (page == activeImageIndex_) return;
    // The index is stored before the delegate hears of it, so a delegate that reads
    // activeImageIndex() gets the new page.
    setActiveImageIndex(page);
    if (auto delegate = delegate_.lock()) delegate->activeImageDidChangeWithActiveImageIndex(page);
}

void VQUImageCarousel::layoutSubviews() {
    platform::View::layoutSubviews();
    if (!imageCarousel_) return;
    const auto& layout = imageCarousel_->collectionViewLayout();
    // The collection view resizes with the carousel by its autoresizing mask, but the layout's
    // item size does not and is set here. An unchanged size returns early, so ordinary layout
    // passes do not invalidate the layout.
    if (layout->itemSize() == bounds().size) return;
    layout->setItemSize(bounds().size);
    layout->invalidateLayout();
    imageCarousel_->setNeedsLayout();
}

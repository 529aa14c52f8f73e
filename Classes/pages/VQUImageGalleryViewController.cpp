/*
 * Runs the paged strip of collages: it takes in the URLs, plans the pages, downloads pictures as
 * pages are built and opens and closes the full-screen viewer. The URL list, request states, both
 * picture caches and the slot-to-URL map are parallel lists that must grow and be reset together.
 * A download goes into the first free slot of its page, then to the viewer and the loaded cell;
 * pages built later are filled from the caches. Each new list raises generation_, so late answers
 * for an earlier list are dropped.
 */
#include "Classes/pages/VQUImageGalleryViewController.h"

#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/VQDDataObjectListGrabberOperation.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/Model/VQFImageLink.h"
#include "Classes/net/VQFImageManager.h"
#include "Classes/pages/VQUImageGalleryFullScreenImageViewController.h"
#include "Classes/pages/VQUImageGalleryLayout.h"
#include "Classes/pages/VQUImageGalleryPageCell.h"
#include "Classes/ui/NSString+VQImageURL.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQUWindowAlertPresenter.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"

#include <cmath>

using platform::IndexPath;
using platform::Rect;

namespace {

// The page control takes the upper 40 of these 70 points, which leaves 30 free below it.
constexpr double kStripBottomSpace = 70;
constexpr double kPageControlHeight = 40;

// The last path component of a URL, without its query or fragment.
std::string galleryLastPathComponent(const std::string& url) {
    // Without a query or fragment the search gives npos and substr keeps the whole string.
    // "a/b.jpg?w=9" gives "b.jpg", "a/b/" gives "b", and a string of slashes gives an empty one.
    std::string path = url.substr(0, url.find_first_of("?#"));
    while (!path.empty() && path.back() == '/') path.pop_back();
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::shared_ptr<VQUImageGalleryViewController>
VQUImageGalleryViewController::initWithInitialURLs(const std::vector<std::string>& urls, std::size_t totalURLs,
                                                   std::shared_ptr<PeravoItem> item, bool reserveFirstPage) {
    auto gallery = std::make_shared<VQUImageGalleryViewController>(std::move(item), reserveFirstPage);
    // With no URLs or a total of zero the gallery starts without pages; setInitialImageURLs can
    // still fill it later.
    if (totalURLs != 0 && !urls.empty()) gallery->setInitialImageURLs(urls, totalURLs);
    return gallery;
}

VQUImageGalleryViewController::VQUImageGalleryViewController(std::shared_ptr<PeravoItem> item, bool reserveFirstPage)
    : item_(std::move(item)), firstPageReserved_(reserveFirstPage) {}

VQUImageGalleryViewController::~VQUImageGalleryViewController() {
    if (operationQueue_) operationQueue_->cancelAllOperations();
}

std::optional<std::string> VQUImageGalleryViewController::keptURL(const std::string& url) const {
    std::string high = vqf_hiResImageURLFromLowRes(url);
    if (firstImageURL_) {
        const std::string header = galleryLastPathComponent(*firstImageURL_);
        // An empty header name matches nothing; otherwise URLs that also lack a last component
        // would be taken for the header picture and dropped.
        if (!header.empty() && header == galleryLastPathComponent(high)) return std::nullopt;
    }
    return high;
}

// Starts the gallery over with a new list. A total of zero returns first, so the list already
// there stays.
void VQUImageGalleryViewController::setInitialImageURLs(const std::vector<std::string>& urls, std::size_t totalNumberOfURLs) {
    if (totalNumberOfURLs == 0) return;
    // Raised before anything is fetched, so that answers carrying the old number no longer match.
    ++generation_;
    totalImages_ = totalNumberOfURLs + (firstPageReserved_ ? 1 : 0);
    std::size_t n = totalNumberOfURLs;
    std::vector<std::string> list;
    // The empty string holds slot 0 for the reserved page, so that the URL list and the slots are
    // numbered alike.
    if (firstPageReserved_) list.emplace_back();
    for (const auto& url : urls) {
        if (auto kept = keptURL(url)) {
            list.push_back(std::move(*kept));
        } else {
            // The header picture again: it already has the reserved page.
            if (totalImages_ > 0) --totalImages_;
            if (n > 0) --n;
        }
    }
    // The size is read here, before the next line moves the list away.
    requestMadeForURL_.assign(list.size(), kNotRequested);
    imageURLs_ = std::move(list);
    imageCache_.assign(imageURLs_.size(), nullptr);
    thumbnailImageCache_.assign(imageURLs_.size(), nullptr);
    imageCacheToImageURLMap_.assign(imageURLs_.size(), std::nullopt);
    // The plan uses the announced count, not the URLs at hand, so all pages exist while the rest
    // are fetched. With 12 announced, one of them the header picture, and a reserved page, n is 11
    // and the pages are 1, 5, 5, 1.
    imagesInPage_ = VQUImageGalleryLayout::planPages(n, firstPageReserved_);
    if (pageControl_) pageControl_->setNumberOfPages(long(imagesInPage_.size()));
    // The caches were just emptied, so a header picture that came earlier is put back.
    if (firstPageReserved_ && firstImage_) updateFirstImageInCache(firstImage_);
    // The old list's operation is cancelled before fetchMoreURLs makes a new queue; the other way
    // round would cancel the new request.
    if (operationQueue_) operationQueue_->cancelAllOperations();
    operationQueue_.reset();
    // The position counts the URLs as received, including those dropped as the header picture,
    // because it is a position in the source's list.
    if (totalNumberOfURLs > urls.size()) fetchMoreURLs(long(urls.size()), long(totalNumberOfURLs - urls.size()));
    reloadVisiblePages();
}

void VQUImageGalleryViewController::fetchMoreURLs(long position, long length) {
    std::weak_ptr<VQUImageGalleryViewController> weak = self();
    const unsigned generation = generation_;
    auto done = [weak, generation](std::vector<std::string> urls) {
        auto gallery = weak.lock();
        // An answer for a list the gallery has since started over from is not this list's.
        if (!gallery || gallery->generation_ != generation) return;
        if (!urls.empty()) gallery->addMoreURLs(urls);
        // Slots whose URLs were not there when their page was built are requested only when it is
        // built again.
        gallery->reloadVisiblePages();
    };
    // A source set for URLs takes over the whole request; without one an item is needed, or
    // nothing is fetched.
    if (sources_.urls) return sources_.urls(position, length, std::move(done));
    if (!item_) return;
    auto operation = VQDDataObjectListGrabberOperation::initWithMethodName("getImages", *item_, position, length);
    if (!operation) return;
    // The queue lets the operation go before its completion runs: the completion holds it.
    auto held = std::make_shared<std::shared_ptr<VQDDataObjectListGrabberOperation>>(operation);
    operation->setCompletionBlock([held, done = std::move(done)] {
        // The operation holds this block and the block holds the operation; emptying the holder
        // breaks that cycle.
        auto finished = std::exchange(*held, nullptr);
        if (!finished || finished->isCancelled()) return;
        const auto& list = finished->dataObjectList();
        done(list ? imageURLsOfList(*list) : std::vector<std::string>{});
    });
    // Kept as a member so that a new list or the destructor can cancel the request.
    operationQueue_ = platform::OperationQueue::create("com.varnello.image_gallery");
    operationQueue_->addOperation(operation);
}

// Entries that are not image links or have no URL are skipped, so the result can be shorter than
// the list; a list holding another kind of data gives none.
std::vector<std::string> VQUImageGalleryViewController::imageURLsOfList(const VQFDataObjectList& list) {
    std::vector<std::string> urls;
    if (const auto* objects = std::get_if<std::vector<std::shared_ptr<platform::Archivable>>>(&list.dataObjects()))
        for (const auto& object : *objects)
            if (auto link = std::dynamic_pointer_cast<VQFImageLink>(object); link && link->URL()) urls.push_back(*link->URL());
    return urls;
}

// The page plan is left alone, since setInitialImageURLs already planned slots for the announced
// URLs. Each kept URL adds one entry to all five parallel lists, which share one index.
void VQUImageGalleryViewController::addMoreURLs(const std::vector<std::string>& urls) {
    for (const auto& url : urls) {
        auto kept = keptURL(url);
        if (!kept) {
            if (totalImages_ > 0) --totalImages_;
            continue;
        }
        imageURLs_.push_back(std::move(*kept));
        requestMadeForURL_.push_back(kNotRequested);
        imageCache_.push_back(nullptr);
        thumbnailImageCache_.push_back(nullptr);
        imageCacheToImageURLMap_.push_back(std::nullopt);
    }
}

// The picture may come before or after the URLs. If it comes first it is only stored, and
// setInitialImageURLs puts it in slot 0. Without a reserved page it is ignored.
void VQUImageGalleryViewController::setFirstImage(ImagePtr image) {
    if (!image || !firstPageReserved_) return;
    firstImage_ = std::move(image);
    updateFirstImageInCache(firstImage_);
    if (loadedCell(0)) reloadVisiblePages();
}

void VQUImageGalleryViewController::updateFirstImageInCache(const ImagePtr& image) {
    if (imageCache_.empty()) return; // the URLs bring slot 0 and apply the stored picture
    imageCache_[0] = image;
    // With a thumbnail in slot 0, fetchImagesForPage places it directly and does not request the
    // empty placeholder URL.
    thumbnailImageCache_[0] = image;
    imageCacheToImageURLMap_[0] = 0;
}

void VQUImageGalleryViewController::goToFirstPage() {
    if (!gallery_ || gallery_->numberOfItemsInSection(0) == 0) return;
    gallery_->setContentOffset({gallery_->minimumContentOffset().x, gallery_->contentOffset().y}, false);
}

std::optional<std::size_t> VQUImageGalleryViewController::firstVisiblePage() const {
    if (!gallery_) return std::nullopt;
    const auto visible = gallery_->indexPathsForVisibleItems();
    if (visible.empty()) return std::nullopt;
    return std::size_t(visible.front().row);
}

// Null when the page has no cell at the moment. A download then goes only to the caches, and the
// cell is filled from them when it is built.
std::shared_ptr<VQUImageGalleryPageCell> VQUImageGalleryViewController::loadedCell(std::size_t page) const {
    if (!gallery_) return nullptr;
    return std::dynamic_pointer_cast<VQUImageGalleryPageCell>(gallery_->cellForItemAtIndexPath({0, long(page)}));
}

void VQUImageGalleryViewController::reloadVisiblePages() {
    if (!gallery_) return;
    // The visible pages are built again from the caches (all of them when none is visible).
    gallery_->reloadData();
    gallery_->layoutIfNeeded();
}

void VQUImageGalleryViewController::viewDidLoad() {
    auto layout = std::make_shared<platform::CollectionViewFlowLayout>();
    layout->setScrollDirection(platform::CollectionViewScrollDirection::Horizontal);
    // With no gap between pages, page p begins at p times the strip's width, which the offset sums
    // in viewWillLayoutSubviews and pageSettled rely on.
    layout->setMinimumLineSpacing(0);
    // The size is a placeholder; viewWillLayoutSubviews sets the real one.
    gallery_ = std::make_shared<platform::CollectionView>(Rect{0, 0, 5, 5}, layout);
    gallery_->setPagingEnabled(true);
    gallery_->setShowsHorizontalScrollIndicator(false);
    gallery_->setBackgroundColor(platform::Color::clearColor());
    gallery_->setDataSource(std::static_pointer_cast<platform::CollectionViewDataSource>(self()));
    gallery_->setDelegate(std::static_pointer_cast<platform::CollectionViewDelegate>(self()));
    gallery_->registerCellFactory(VQUImageGalleryPageCell::kReuseIdentifier,
                                  [](Rect frame) { return VQUImageGalleryPageCell::initWithFrame(frame); });
    view()->addSubview(gallery_);
    // cellForItemAtIndexPath uses the page control and the tap recogniser without a check, so both
    // must exist before the strip builds its first cell.
    pageControl_ = std::make_shared<platform::PageControl>(Rect{0, 0, 5, 5});
    pageControl_->setUserInteractionEnabled(false);
    pageControl_->setNumberOfPages(long(imagesInPage_.size()));
    view()->addSubview(pageControl_);
    // One tap recogniser, moved to the page in view.
    tapGesture_ = std::make_unique<platform::GestureRecognizer>(platform::GestureKind::Tap);
    // The gallery owns the recogniser, so a strong pointer in its action would keep the gallery
    // alive for good.
    std::weak_ptr<VQUImageGalleryViewController> weak = self();
    tapGesture_->setAction([weak](platform::GestureRecognizer& recognizer) {
        if (auto gallery = weak.lock()) gallery->imageViewTapped(recognizer);
    });
}

void VQUImageGalleryViewController::viewWillLayoutSubviews() {
    if (!gallery_) return;
    const Rect b = view()->bounds();
    const Rect old = gallery_->frame();
    const Rect strip{b.x(), b.y(), b.width(), b.height() - kStripBottomSpace};
    // Layout passes that leave the size alone stop here; otherwise each would rebuild the pages.
    if (old == strip) return;
    // The page in view is measured by the old width, so a new width keeps it in view.
    const double page = old.width() > 0 ? std::floor(gallery_->contentOffset().x / old.width() + 0.5) : 0;
    gallery_->setFrame(strip);
    gallery_->collectionViewLayout()->setItemSize(strip.size);
    pageControl_->setFrame({b.x(), b.y() + b.height() - kStripBottomSpace, b.width(), kPageControlHeight});
    gallery_->collectionViewLayout()->invalidateLayout();
    gallery_->reloadData();
    gallery_->layoutIfNeeded();
    // Set after the layout, when the content has its new width and the offset of a later page
    // exists.
    gallery_->setContentOffset({b.width() * page, 0});
    // Building cells moved the page control and the tap recogniser to the cell built last; this
    // brings them back to the page in view.
    pageSettled();
}

platform::CollectionViewCellPtr VQUImageGalleryViewController::cellForItemAtIndexPath(platform::CollectionView& collectionView,
                                                                                      const IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<VQUImageGalleryPageCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(VQUImageGalleryPageCell::kReuseIdentifier, indexPath));
    if (!cell) return nullptr;
    const std::size_t page = std::size_t(indexPath.row);
    // Placed before the pictures are, so a cell from before a resize lays them out at the new size.
    if (auto attributes = collectionView.layoutAttributesForItemAtIndexPath(indexPath)) cell->setFrame(attributes->frame);
    const auto& content = cell->contentView();
    content->setFrame(cell->bounds());
    content->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    cell->recalculateColumnWidthWithCellWidth(content->bounds().width());
    // The page's number, picture count and parity are set before fetchImagesForPage, because
    // setImage lays out cached pictures from them straight away.
    cell->setIndex(page);
    cell->setReservedPage(firstPageReserved_ && page == 0);
    cell->setNumberOfImages(page < imagesInPage_.size() ? imagesInPage_[page] : 0);
    // Counted from one, pages 0, 2 and 4 are the odd ones. They are mirrored, and
    // newIndexFromIndex swaps the first two slots on these same pages.
    cell->setOddPage(page % 2 == 0);
    tapGesture_->setView(cell);
    pageControl_->setCurrentPage(long(page));
    fetchImagesForPage(page, cell);
    auto delegate = delegate_.lock();
    // Loads the next page ahead without a cell, so its pictures go to the caches; a page past the
    // last returns at once.
    if (delegate && delegate->isGalleryActive()) fetchImagesForPage(page + 1, nullptr);
    if (delegate) delegate->imageGalleryViewControllerDidShowGalleryImage(*this, std::int64_t(page));
    return cell;
}

// Passes on the picture alone; the image manager's error is ignored. A source set for images is
// asked first, so it also receives the empty placeholder URL.
void VQUImageGalleryViewController::fetchImage(const std::string& url, std::function<void(ImagePtr)> done) {
    if (sources_.image) return sources_.image(url, std::move(done));
    if (url.empty()) {
        // The reserved page's place holder: finished without a picture.
        platform::DispatchQueue::main()->async([done = std::move(done)] { done(nullptr); });
        return;
    }
    VQFImageManager::instance()->addRequestForURL(
        url, [done = std::move(done)](std::shared_ptr<const platform::Image> image, const std::optional<platform::Error>&,
                                      const std::string&, bool) { done(std::move(image)); });
}

// Fills a cell from the thumbnails and requests what has not been asked for yet. Without a cell it
// only makes the requests.
void VQUImageGalleryViewController::fetchImagesForPage(std::size_t page, const std::shared_ptr<VQUImageGalleryPageCell>& cell) {
    if (page >= imagesInPage_.size()) return;
    std::size_t start = 0;
    for (std::size_t p = 0; p < page; ++p) start += imagesInPage_[p];
    // A planned slot can lie past the URLs that have arrived; it is left for a later build of the
    // page.
    for (std::size_t slot = start; slot < start + imagesInPage_[page] && slot < imageURLs_.size(); ++slot) {
        if (const auto& thumbnail = thumbnailImageCache_[slot]) {
            if (cell) placeInCell(*cell, thumbnail, imageCacheToImageURLMap_[slot].value_or(slot), slot);
            continue;
        }
        switch (requestMadeForURL_[slot]) {
        case kNotRequested: {
            // Marked before the fetch, so that building the page again does not ask twice and an
            // immediate answer's kFinished is not overwritten.
            requestMadeForURL_[slot] = kRequested;
            std::weak_ptr<VQUImageGalleryViewController> weak = self();
            const unsigned generation = generation_;
            fetchImage(imageURLs_[slot], [weak, generation, slot, page](ImagePtr image) {
                auto gallery = weak.lock();
                if (gallery && gallery->generation_ == generation) gallery->imageDownloaded(slot, page, image);
            });
            break;
        }
        // Still on its way: imageDownloaded will count it in the loaded cell.
        case kRequested: break;
        default:
            // Finished without a picture, or its picture went to an earlier slot of the page.
            if (cell) cell->countImageSet();
        }
    }
}

// The callback may hold `this` and `slot` directly, since setImage runs it before returning and
// does not keep it. It replaces the thumbnail with the cropped picture, while imageCache_ keeps
// the full one.
void VQUImageGalleryViewController::placeInCell(VQUImageGalleryPageCell& cell, const ImagePtr& image, std::size_t url,
                                                std::size_t slot) {
    cell.setImage(image, long(url), slot, [this, slot](const ImagePtr& shown) {
        if (slot < thumbnailImageCache_.size()) thumbnailImageCache_[slot] = shown;
    });
    cell.countImageSet();
}

// Here `url` is the index the request was made for, and the picture's slot may be another. If the
// page has slots 1 to 5 and URL 4 answers first, its picture takes slot 1 and the map records 4
// for slot 1.
void VQUImageGalleryViewController::imageDownloaded(std::size_t url, std::size_t page, const ImagePtr& image) {
    if (url >= requestMadeForURL_.size() || page >= imagesInPage_.size()) return;
    requestMadeForURL_[url] = kFinished;
    auto cell = loadedCell(page);
    if (!image) {
        if (cell) cell->countImageSet();
        return;
    }
    // The first empty slot of the URL's page: the page fills in the order its pictures arrive.
    const std::size_t start = VQUImageGalleryLayout::pageStartIndexForIndex(imagesInPage_, url);
    // The layout's end index is inclusive, so 1 is added to make it exclusive; the cache size caps
    // it while URLs are still missing.
    const std::size_t end = std::min(VQUImageGalleryLayout::pageEndIndexForIndex(imagesInPage_, url) + 1, imageCache_.size());
    std::size_t slot = start;
    while (slot < end && imageCache_[slot]) ++slot;
    if (slot >= end) return;
    imageCache_[slot] = image;
    imageCacheToImageURLMap_[slot] = url;
    // The uncropped picture stands in as the thumbnail, so a page without a cell finds it when it
    // is built; placing it in a cell swaps in the cropped one.
    thumbnailImageCache_[slot] = image;
    // The viewer counts in display order, so the slot is converted first.
    if (fullScreenImageViewController_)
        fullScreenImageViewController_->imageCached(
            image, VQUImageGalleryLayout::newIndexFromIndex(imagesInPage_, slot,
                                                            VQUImageGalleryLayout::pageForIndex(imagesInPage_, slot)));
    if (cell) placeInCell(*cell, image, url, slot);
}

// Gives the full picture rather than the thumbnail, or null while it is not there yet; imageCached
// brings it to the viewer later.
VQUImageGalleryViewController::ImagePtr VQUImageGalleryViewController::imageForIndex(std::size_t displayIndex) {
    const auto visible = firstVisiblePage();
    if (!visible) return nullptr;
    const std::size_t page = VQUImageGalleryLayout::pageForIndex(imagesInPage_, displayIndex);
    const std::size_t slot = VQUImageGalleryLayout::newIndexFromIndex(imagesInPage_, displayIndex, page);
    // The strip follows the viewer, because dismissFullscreenImageWithIndex looks for the view to
    // shrink into on the visible page.
    if (*visible != page && page < imagesInPage_.size()) {
        gallery_->scrollToItemAtIndexPathCentredHorizontally({0, long(page)}, true);
        reloadVisiblePages();
    }
    return slot < imageCache_.size() ? imageCache_[slot] : nullptr;
}

void VQUImageGalleryViewController::pageSettled() {
    const double width = gallery_->bounds().width();
    // Before the first layout there may be no width to divide by.
    if (width <= 0) return;
    const long page = long(std::floor(gallery_->contentOffset().x / width));
    pageControl_->setCurrentPage(page);
    // Pulled past its left edge, the strip has a negative offset; without the clamp, page -1 would
    // become a huge unsigned number.
    if (auto cell = loadedCell(std::size_t(std::max(0L, page)))) tapGesture_->setView(cell);
}

void VQUImageGalleryViewController::scrollViewDidEndDragging(platform::ScrollView&, bool willDecelerate) {
    // If the strip is still gliding, scrollViewDidEndDecelerating settles the page instead.
    if (!willDecelerate) pageSettled();
}

void VQUImageGalleryViewController::scrollViewDidEndDecelerating(platform::ScrollView&) { pageSettled(); }

void VQUImageGalleryViewController::imageViewTapped(platform::GestureRecognizer& recognizer) {
    if (recognizer.state() != platform::GestureState::Ended) return;
    auto cell = std::dynamic_pointer_cast<VQUImageGalleryPageCell>(recognizer.view());
    if (!cell) return;
    // The point can be compared with the picture frames because cellForItemAtIndexPath makes the
    // content view fill the cell, so both share one origin.
    const platform::Point point = recognizer.locationInView();
    std::shared_ptr<platform::ImageView> tapped;
    for (const auto& view : cell->imageViews())
        if (view->image() && view->frame().contains(point)) {
            tapped = view;
            break;
        }
    if (!tapped) return;
    if (auto delegate = delegate_.lock())
        delegate->imageGalleryViewControllerDidSelectGalleryImage(*this, std::int64_t(cell->index()));
    const auto visible = firstVisiblePage();
    const auto slot = VQUImageGalleryPageCell::imageCacheIndexOfView(*tapped);
    if (!visible || !slot) return;
    const std::size_t displayIndex = VQUImageGalleryLayout::newIndexFromIndex(imagesInPage_, *slot, *visible);
    // The reserved page's URL is an empty placeholder, so the viewer opens at once with the
    // picture on show.
    if (firstPageReserved_ && *visible == 0) return openViewer(tapped, tapped->image(), displayIndex);
    const std::size_t url = std::size_t(tapped->tag());
    if (url >= imageURLs_.size()) return;
    std::weak_ptr<VQUImageGalleryViewController> weak = self();
    // The view shows a cropped picture, so the URL behind it is fetched for the viewer, which
    // opens only when the answer comes.
    fetchImage(imageURLs_[url], [weak, tapped, displayIndex](ImagePtr image) {
        if (auto gallery = weak.lock()) gallery->openViewer(tapped, image, displayIndex);
    });
}

void VQUImageGalleryViewController::openViewer(const std::shared_ptr<platform::ImageView>& tapped, const ImagePtr& original,
                                               std::size_t displayIndex) {
    // Several taps can each start a fetch before the first one answers; only the first answer
    // opens a viewer.
    if (fullScreenImageViewController_) return;
    fullScreenImageViewController_ =
        VQUImageGalleryFullScreenImageViewController::initWithParentViewController(self(), tapped, original, displayIndex);
    // The backdrop: the screen as it is now, behind the viewer's blur.
    if (auto screen = VQUImageGalleryFullScreenImageViewController::appWideView())
        fullScreenImageViewController_->setBackgroundImage(
            platform::ViewRenderer::snapshotImage(*screen, platform::Screen::scale()));
    // If the viewer is not presented it must be let go, or the check above would turn away every
    // later tap.
    if (!presentViewController(fullScreenImageViewController_, false)) fullScreenImageViewController_.reset();
}

void VQUImageGalleryViewController::dismissFullscreenImageWithIndex(std::size_t displayIndex,
                                                                    const std::shared_ptr<platform::ImageView>& blurImageView,
                                                                    const std::shared_ptr<platform::ImageView>& imageView) {
    const auto visible = firstVisiblePage();
    auto cell = visible ? loadedCell(*visible) : nullptr;
    auto viewer = fullScreenImageViewController_;
    if (!cell || !viewer) return;
    const std::size_t slot = VQUImageGalleryLayout::newIndexFromIndex(imagesInPage_, displayIndex, *visible);
    // If no view shows the slot, the picture shrinks towards the cell's last view. Empty views
    // carry no slot and so do not match.
    std::shared_ptr<platform::ImageView> target = cell->imageViews().back();
    for (const auto& view : cell->imageViews())
        if (VQUImageGalleryPageCell::imageCacheIndexOfView(*view) == slot) {
            target = view;
            break;
        }
    // The backdrop and the picture stay on screen over the key window while the viewer goes.
    auto window = platform::Window::keyWindow();
    // The backdrop is added first so that the picture lies above it.
    for (const auto& moved : {blurImageView, imageView}) {
        if (!moved || !window) continue;
        // Converted before the view changes parent, since its frame is relative to the old one;
        // the view then stays where it was on screen.
        const Rect frame =
            moved->superview() ? moved->superview()->convertRectToView(moved->frame(), window.get()) : moved->frame();
        window->addSubview(moved);
        moved->setFrame(frame);
    }
    // Touches stay off until the animation ends, so the strip cannot be scrolled away from the
    // target meanwhile.
    gallery_->setUserInteractionEnabled(false);
    std::weak_ptr<VQUImageGalleryViewController> weak = self();
    // The viewer goes without animation; the two views left on the window carry the visible
    // transition.
    viewer->dismissViewControllerAnimated(false, [weak, target, window, blurImageView, imageView] {
        auto gallery = weak.lock();
        if (!gallery) return;
        platform::View::animateWithDuration(
            0.3,
            [&] {
                if (imageView && target->superview())
                    imageView->setFrame(target->superview()->convertRectToView(target->frame(), window.get()));
                if (blurImageView) blurImageView->setAlpha(0);
                if (imageView) imageView->setAlpha(0);
            },
            [weak, blurImageView, imageView](bool) {
                auto gallery = weak.lock();
                // The views are taken off the window even if the gallery has gone by now, as
                // nothing else here removes them.
                if (imageView) imageView->removeFromSuperview();
                if (gallery) {
                    gallery->gallery_->setUserInteractionEnabled(true);
                    // Released only now, so openViewer refuses a new viewer until the closing
                    // transition is over.
                    gallery->fullScreenImageViewController_.reset();
                }
                if (blurImageView) blurImageView->removeFromSuperview();
            });
    });
}

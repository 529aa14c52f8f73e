#pragma once

#include "Classes/pages/VQUImageGalleryViewControllerDelegate.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PeravoItem;
class VQFDataObjectList;
class VQUImageGalleryFullScreenImageViewController;
class VQUImageGalleryPageCell;
namespace platform {
class ImageView;
class OperationQueue;
class PageControl;
} // namespace platform

// An item's pictures as a paged strip of collage pages. Pages are planned from the total the
// server announced; URLs not given are fetched with one "getImages" request; pictures are
// downloaded only for the page shown (and the next one while the host says the gallery is
// active), each URL once, and fill their page's slots in the order they arrive. A tap opens the
// full-screen viewer. The first page may be reserved for the host's header picture. Main
// thread only.
class VQUImageGalleryViewController : public platform::ViewController,
                                      public platform::CollectionViewDataSource,
                                      public platform::CollectionViewDelegate {
public:
    using ImagePtr = std::shared_ptr<const platform::Image>;
    // Where pictures and further URLs come from: the image manager and the "getImages" list
    // unless replaced (tests record them). `urls` answers the URLs of the list slice.
    struct Sources {
        std::function<void(const std::string& url, std::function<void(ImagePtr)> done)> image;
        std::function<void(long position, long length, std::function<void(std::vector<std::string>)> done)> urls;
    };
    // Request states of the URLs.
    enum : std::uint8_t { kNotRequested = 0, kRequested = 1, kFinished = 2 };

    static std::shared_ptr<VQUImageGalleryViewController> initWithInitialURLs(const std::vector<std::string>& urls,
                                                                              std::size_t totalURLs,
                                                                              std::shared_ptr<PeravoItem> item,
                                                                              bool reserveFirstPage = true);
    explicit VQUImageGalleryViewController(std::shared_ptr<PeravoItem> item, bool reserveFirstPage);
    ~VQUImageGalleryViewController() override;
    std::string className() const override { return "VQUImageGalleryViewController"; }

    void setSourcesForTesting(Sources sources) { sources_ = std::move(sources); }
    void setDelegate(std::weak_ptr<VQUImageGalleryViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    // Starts the gallery over with these URLs and the server's total; a total of 0 changes nothing.
    void setInitialImageURLs(const std::vector<std::string>& urls, std::size_t totalNumberOfURLs);
    void addMoreURLs(const std::vector<std::string>& urls);
    void setFirstImageURL(std::optional<std::string> url) { firstImageURL_ = std::move(url); }
    void setFirstImage(ImagePtr image);
    void updateFirstImageInCache(const ImagePtr& image);
    void goToFirstPage();

    const std::shared_ptr<PeravoItem>& item() const { return item_; }
    bool firstPageReserved() const { return firstPageReserved_; }
    std::size_t totalImages() const { return totalImages_; }
    const std::vector<std::string>& imageURLs() const { return imageURLs_; }
    const std::vector<std::uint8_t>& requestMadeForURL() const { return requestMadeForURL_; }
    const std::vector<ImagePtr>& imageCache() const { return imageCache_; }
    const std::vector<ImagePtr>& thumbnailImageCache() const { return thumbnailImageCache_; }
    const std::vector<std::optional<std::size_t>>& imageCacheToImageURLMap() const { return imageCacheToImageURLMap_; }
    const std::vector<std::size_t>& imagesInPage() const { return imagesInPage_; }
    const std::shared_ptr<platform::CollectionView>& galleryScrollView() const { return gallery_; }
    const std::shared_ptr<platform::PageControl>& pageControl() const { return pageControl_; }
    platform::GestureRecognizer& tapGesture() { return *tapGesture_; }
    const std::shared_ptr<VQUImageGalleryFullScreenImageViewController>& fullScreenImageViewController() const {
        return fullScreenImageViewController_;
    }

    // The picture URLs of a "getImages" answer, in order.
    static std::vector<std::string> imageURLsOfList(const VQFDataObjectList& list);

    // The picture of a display index, bringing the strip to its page; none when not downloaded
    // or when no page is visible.
    ImagePtr imageForIndex(std::size_t displayIndex);
    // The viewer's close: flies the picture view back to its place in the page in view.
    void dismissFullscreenImageWithIndex(std::size_t displayIndex, const std::shared_ptr<platform::ImageView>& blurImageView,
                                         const std::shared_ptr<platform::ImageView>& imageView);
    // The first page in view; none without one.
    std::optional<std::size_t> firstVisiblePage() const;

    double contentViewReservedSpaceFromBottom() const { return -1; }
    unsigned supportedInterfaceOrientations() const override {
        return platform::InterfaceOrientationMaskPortrait | platform::InterfaceOrientationMaskPortraitUpsideDown;
    }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    long numberOfItemsInSection(platform::CollectionView&, long) override { return long(imagesInPage_.size()); }
    platform::CollectionViewCellPtr cellForItemAtIndexPath(platform::CollectionView& collectionView,
                                                           const platform::IndexPath& indexPath) override;
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(platform::ScrollView& scrollView) override;

private:
    std::shared_ptr<VQUImageGalleryViewController> self() {
        return std::static_pointer_cast<VQUImageGalleryViewController>(shared_from_this());
    }
    // The URL's high-resolution form, or none when it names the header picture.
    std::optional<std::string> keptURL(const std::string& url) const;
    void fetchMoreURLs(long position, long length);
    void reloadVisiblePages();
    void fetchImagesForPage(std::size_t page, const std::shared_ptr<VQUImageGalleryPageCell>& cell);
    void imageDownloaded(std::size_t url, std::size_t page, const ImagePtr& image);
    void placeInCell(VQUImageGalleryPageCell& cell, const ImagePtr& image, std::size_t url, std::size_t slot);
    std::shared_ptr<VQUImageGalleryPageCell> loadedCell(std::size_t page) const;
    void pageSettled();
    void imageViewTapped(platform::GestureRecognizer& recognizer);
    void openViewer(const std::shared_ptr<platform::ImageView>& tapped, const ImagePtr& original, std::size_t displayIndex);
    void fetchImage(const std::string& url, std::function<void(ImagePtr)> done);

    std::shared_ptr<PeravoItem> item_;
    bool firstPageReserved_;
    ImagePtr firstImage_;
    std::optional<std::string> firstImageURL_;
    std::size_t totalImages_ = 0;
    std::vector<std::string> imageURLs_;
    std::vector<std::uint8_t> requestMadeForURL_;
    std::vector<ImagePtr> imageCache_;
    std::vector<ImagePtr> thumbnailImageCache_;
    std::vector<std::optional<std::size_t>> imageCacheToImageURLMap_;
    std::vector<std::size_t> imagesInPage_;
    std::shared_ptr<platform::CollectionView> gallery_;
    std::shared_ptr<platform::PageControl> pageControl_;
    std::unique_ptr<platform::GestureRecognizer> tapGesture_;
    std::shared_ptr<platform::OperationQueue> operationQueue_;
    std::weak_ptr<VQUImageGalleryViewControllerDelegate> delegate_;
    std::shared_ptr<VQUImageGalleryFullScreenImageViewController> fullScreenImageViewController_;
    Sources sources_;
    // Drops the answers of a fetch the gallery started over from.
    unsigned generation_ = 0;
};

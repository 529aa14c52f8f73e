#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"

#include <cstddef>
#include <memory>

class VQUImageGalleryViewController;
namespace platform {
class Button;
class ImageView;
} // namespace platform

// The gallery's full-screen viewer: one picture at a time over a dark blur of the screen
// behind, paged sideways in the gallery's display order, zoomable to twice its size. It owns no
// pictures: it asks the gallery, which also tells it of each download. A tap, the close button
// or going to the background hands the close to the gallery. Main thread only.
class VQUImageGalleryFullScreenImageViewController : public platform::ViewController,
                                                     public platform::CollectionViewDataSource,
                                                     public platform::CollectionViewDelegate {
public:
    using ImagePtr = std::shared_ptr<const platform::Image>;
    static constexpr const char* kReuseIdentifier = "FullscreenImageCellIdentifier";
    // The views of an item's content view, by tag.
    enum : long { kImageViewTag = 1, kSpinnerTag = 2, kStillViewTag = 3, kScrollViewTag = 4 };

    static std::shared_ptr<VQUImageGalleryFullScreenImageViewController>
    initWithParentViewController(const std::shared_ptr<VQUImageGalleryViewController>& gallery,
                                 std::shared_ptr<platform::ImageView> initialImageView, ImagePtr originalImage,
                                 std::size_t initialImageIndex);
    VQUImageGalleryFullScreenImageViewController() = default;
    std::string className() const override { return "VQUImageGalleryFullScreenImageViewController"; }

    // The view of the app-wide window controller (the key window without one): the screen the
    // viewer opens over.
    static platform::ViewPtr appWideView();

    // The backdrop and its dark blur; none does nothing.
    void setBackgroundImage(const ImagePtr& image);
    // A picture the gallery downloaded: shown when its item is in view.
    void imageCached(const ImagePtr& image, std::size_t index);
    // Hands the close to the gallery with the item and the picture in view.
    void dismissFullscreenView(const platform::IndexPath& indexPath);
    void tapped();
    void doneButtonTapped();
    void appBackgrounded();

    const std::shared_ptr<platform::ImageView>& initialImageView() const { return initialImageView_; }
    std::size_t initialImageIndex() const { return initialImageIndex_; }
    const ImagePtr& blurImage() const { return blurImage_; }
    const std::shared_ptr<platform::ImageView>& blurImageView() const { return blurImageView_; }
    const std::shared_ptr<platform::CollectionView>& imageCollectionView() const { return imageCollectionView_; }
    platform::GestureRecognizer& tapGesture() { return *tapGesture_; }
    const std::shared_ptr<platform::Button>& doneButton() const { return doneButton_; }
    std::size_t indexBeforeRotation() const { return indexBeforeRotation_; }
    // The item in view: the whole part of the strip's offset by its width.
    std::size_t itemInView() const;
    // The picture view of an item in view; none otherwise.
    std::shared_ptr<platform::ImageView> pictureViewOfItem(std::size_t item) const;

    int preferredStatusBarStyle() const { return 1; } // light content
    unsigned supportedInterfaceOrientations() const override {
        return platform::InterfaceOrientationMaskPortrait | platform::InterfaceOrientationMaskPortraitUpsideDown |
               platform::InterfaceOrientationMaskLandscape;
    }

    void viewDidLoad() override;
    void willRotateToInterfaceOrientation(long orientation, double duration) override;
    void didRotateFromInterfaceOrientation(long fromOrientation) override;
    long numberOfItemsInSection(platform::CollectionView&, long) override;
    platform::CollectionViewCellPtr cellForItemAtIndexPath(platform::CollectionView& collectionView,
                                                           const platform::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(platform::CollectionView&, const platform::IndexPath& indexPath) override;
    std::shared_ptr<platform::View> viewForZoomingInScrollView(platform::ScrollView& scrollView) override;
    void scrollViewDidZoom(platform::ScrollView& scrollView) override;
    void scrollViewDidEndZooming(platform::ScrollView& scrollView, platform::View*, double) override;
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(platform::ScrollView& scrollView) override;

    // Fits a picture view into its scroll view: the width less 2-point margins in portrait, the
    // height in landscape, centred; the scroll view's bounds without a picture.
    static platform::Rect fittedFrame(platform::Size scrollSize, const ImagePtr& picture, bool landscape);
    // Where a zoomed picture sits: centred in each direction it is smaller than its scroll view.
    static platform::Point centredOrigin(platform::Size scrollSize, platform::Size pictureSize);

private:
    std::shared_ptr<VQUImageGalleryFullScreenImageViewController> self() {
        return std::static_pointer_cast<VQUImageGalleryFullScreenImageViewController>(shared_from_this());
    }
    void openingAnimation(const platform::CollectionViewCellPtr& cell);
    void attachTapGesture();
    std::shared_ptr<platform::ScrollView> scrollViewOfItem(std::size_t item) const;
    void showPicture(platform::View& content, const ImagePtr& picture, bool spinWithout);

    std::weak_ptr<VQUImageGalleryViewController> imageGalleryViewController_;
    std::shared_ptr<platform::ImageView> initialImageView_;
    ImagePtr initialOriginalImage_;
    std::size_t initialImageIndex_ = 0;
    ImagePtr blurImage_;
    std::shared_ptr<platform::ImageView> blurImageView_;
    std::shared_ptr<platform::CollectionView> imageCollectionView_;
    std::unique_ptr<platform::GestureRecognizer> tapGesture_;
    std::shared_ptr<platform::Button> doneButton_;
    std::shared_ptr<platform::Button> doneTapTarget_;
    std::size_t indexBeforeRotation_ = 0;
    platform::ScopedObserver backgroundObserver_;
};

#pragma once

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Image.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

class VQUActivityIndicatorView;
class VQUTransitionImageView;

// One collage page of the image gallery: up to five pictures in three columns, the primary one
// large, placed in the order they arrive, with a spinner until every picture of the page is
// accounted for. A picture's view carries its URL index as tag and its slot under
// "imageCacheIndex". Main thread only.
class VQUImageGalleryPageCell : public platform::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ImageGalleryPageCellIdentifier";
    static constexpr const char* kImageCacheIndexKey = "imageCacheIndex";
    using ImagePtr = std::shared_ptr<const platform::Image>;

    static std::shared_ptr<VQUImageGalleryPageCell> initWithFrame(platform::Rect frame);
    explicit VQUImageGalleryPageCell(platform::Rect frame) : CollectionViewCell(frame) {}
    std::string className() const override { return "VQUImageGalleryPageCell"; }

    double columnWidth() const { return columnWidth_; }
    void recalculateColumnWidthWithCellWidth(double width) { columnWidth_ = (width - 6) / 3; }
    bool oddPage() const { return oddPage_; }
    void setOddPage(bool value) { oddPage_ = value; }
    bool reservedPage() const { return reservedPage_; }
    void setReservedPage(bool value) { reservedPage_ = value; }
    std::size_t index() const { return index_; }
    void setIndex(std::size_t index) { index_ = index; }
    std::size_t numberOfImages() const { return numberOfImages_; }
    void setNumberOfImages(std::size_t count) { numberOfImages_ = count; }
    std::size_t numberOfImagesSet() const { return numberOfImagesSet_; }
    const std::array<std::shared_ptr<VQUTransitionImageView>, 5>& imageViews() const { return imageViews_; }
    const std::shared_ptr<VQUActivityIndicatorView>& activityIndicator() const { return activityIndicator_; }

    // Places the picture (cropped, except on the reserved page) in the next free view and hands
    // the picture as shown to the callback.
    void setImage(const ImagePtr& image, long imageUrlIndex, std::size_t imageCacheIndex,
                  const std::function<void(const ImagePtr&)>& cacheImage);
    // One more picture accounted for; the spinner stops when all of them are.
    void countImageSet();
    // The slot a picture view shows; none for an empty view.
    static std::optional<std::size_t> imageCacheIndexOfView(const platform::View& view);
    // The picture's part the page shows: cropped to a moderate shape.
    static ImagePtr croppedImage(const ImagePtr& image);

    void prepareForReuse() override;

private:
    void setUp();

    double columnWidth_ = 0;
    bool oddPage_ = false;
    bool reservedPage_ = false;
    std::size_t index_ = 0;
    std::size_t numberOfImages_ = 1;
    std::size_t numberOfImagesSet_ = 0;
    std::array<std::shared_ptr<VQUTransitionImageView>, 5> imageViews_;
    std::shared_ptr<VQUActivityIndicatorView> activityIndicator_;
};

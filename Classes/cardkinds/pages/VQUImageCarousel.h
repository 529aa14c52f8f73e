#pragma once

#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQUImageCarouselDelegate {
public:
    virtual ~VQUImageCarouselDelegate() = default;
    virtual void activeImageDidChangeWithActiveImageIndex(long index) {}
};

// A row of full-size images paged sideways, one in view. Only a user's swipe that settles on
// another page tells the delegate; setting the index from code scrolls silently. Main thread only.
class VQUImageCarousel : public platform::View,
                         public platform::CollectionViewDataSource,
                         public platform::CollectionViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "ImageCellID";
    static constexpr long kImageViewTag = 1;

    static std::shared_ptr<VQUImageCarousel> initWithFrame(platform::Rect frame);
    explicit VQUImageCarousel(platform::Rect frame);
    std::string className() const override { return "VQUImageCarousel"; }

    const std::optional<std::vector<std::string>>& imageURLs() const { return imageURLs_; }
    // A list equal to the current one changes nothing; any other reloads the pages.
    void setImageURLs(std::optional<std::vector<std::string>> urls);
    long activeImageIndex() const { return activeImageIndex_; }
    // A new index scrolls there without animation.
    void setActiveImageIndex(long index);
    // Stores the index and shows the page of it, or the last page for an index past the end.
    void setActiveImageIndexAnimated(long index, bool animated);
    void setDelegate(std::weak_ptr<VQUImageCarouselDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<platform::CollectionView>& imageCarousel() const { return imageCarousel_; }

    long numberOfItemsInSection(platform::CollectionView& collectionView, long section) override;
    platform::CollectionViewCellPtr cellForItemAtIndexPath(platform::CollectionView& collectionView,
                                                           const platform::IndexPath& indexPath) override;
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(platform::ScrollView& scrollView) override;
    void layoutSubviews() override;

private:
    void settle();
    void build();

    std::optional<std::vector<std::string>> imageURLs_;
    std::weak_ptr<VQUImageCarouselDelegate> delegate_;
    long activeImageIndex_ = 0;
    std::shared_ptr<platform::CollectionView> imageCarousel_;
};

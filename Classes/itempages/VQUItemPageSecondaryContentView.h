#pragma once

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>

class VQUItemPageContentTriggerButton;
class VQUItemPageHeaderTransitionView;
class VQUItemPageSecondaryContentView;

// What the item page answers its secondary content view; each optional.
class VQUItemPageSecondaryContentViewDelegate {
public:
    virtual ~VQUItemPageSecondaryContentViewDelegate() = default;
    virtual void secondaryContentViewUserTriggeredMoveToAlbumArtOffer(VQUItemPageSecondaryContentView&) {}
    virtual bool secondaryContentViewHasGallery(VQUItemPageSecondaryContentView&) { return false; }
    virtual bool secondaryContentViewCanTriggerMoveToAlbumArtOffer(VQUItemPageSecondaryContentView&) { return false; }
};

// The layer behind an item page's cards: the header picture in its offer step (at the top, the
// cards over it) and, in the take-over step, the picture or the gallery filling the page.
// Main thread only.
class VQUItemPageSecondaryContentView : public platform::View, public platform::ScrollViewDelegate {
public:
    using Completion = std::function<void()>;

    static std::shared_ptr<VQUItemPageSecondaryContentView> initWithFrame(const platform::Rect& frame);
    explicit VQUItemPageSecondaryContentView(platform::Rect frame);
    std::string className() const override { return "VQUItemPageSecondaryContentView"; }

    // 0 offer step, 1 take-over step.
    long contentState() const { return contentState_; }
    platform::Size pageSize() const { return pageSize_; }
    // A new size lays the contents out and applies the current step again at once.
    void setPageSize(platform::Size size);
    void moveToAlbumArtTakeOverStepAnimated(bool animated, Completion completion);
    void moveToAlbumArtOfferStepAnimated(bool animated, Completion completion);

    void setDelegate(std::weak_ptr<VQUItemPageSecondaryContentViewDelegate> delegate) { delegate_ = std::move(delegate); }
    bool hasGallery() const { return hasGallery_; }
    const std::shared_ptr<VQUItemPageHeaderTransitionView>& albumArtTransitionView() const { return albumArtTransitionView_; }
    const std::shared_ptr<platform::ScrollView>& scrollView() const { return scrollView_; }
    const platform::ViewPtr& galleryContentView() const { return galleryContentView_; }
    const std::shared_ptr<platform::ImageView>& galleryBackgroundImageView() const { return galleryBackgroundImageView_; }
    const std::shared_ptr<VQUItemPageContentTriggerButton>& downTriggerButton() const { return downTriggerButton_; }
    platform::GestureRecognizer& swipeUpRecognizer() { return *swipeUpRecognizer_; }

    // Geometry of the steps.
    platform::Size sizeOfAlbumArtTransitionView() const { return {pageSize_.width, pageSize_.width}; }
    platform::Rect albumArtTransitionViewFrame() const;
    platform::Point scrollContentOffestForContentState(long state) const;
    platform::Size scrollContentSizeForContentState(long state) const;
    platform::Rect frameForDownTriggerButton() const;

    // The scroll view's drag: dragging the gallery up by 50 points asks to return to the cards.
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;

private:
    void adjustScrollViewContents();
    void userAskedToReturn();
    std::shared_ptr<VQUItemPageSecondaryContentViewDelegate> delegate() const { return delegate_.lock(); }

    bool hasGallery_ = false;
    bool hasAlreadyConsideredTriggerItemArtOffer_ = false;
    std::shared_ptr<platform::ScrollView> scrollView_;
    platform::ViewPtr galleryContentView_;
    std::shared_ptr<platform::ImageView> galleryBackgroundImageView_;
    std::shared_ptr<VQUItemPageHeaderTransitionView> albumArtTransitionView_;
    std::shared_ptr<VQUItemPageContentTriggerButton> downTriggerButton_;
    std::shared_ptr<platform::GestureRecognizer> swipeUpRecognizer_;
    std::weak_ptr<VQUItemPageSecondaryContentViewDelegate> delegate_;
    double albumArtTransitionViewOffsetFromCenter_ = -30;
    long contentState_ = 0;
    platform::Size pageSize_;
};

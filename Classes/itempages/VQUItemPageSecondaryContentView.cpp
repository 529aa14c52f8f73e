/*
 * Lays out and animates the two steps of the layer behind the cards: a square picture at the top,
 * or that picture or a gallery filling the page. Both steps share one scroll view, so a change of
 * step is mainly a change of content offset, content size and opacity. setPageSize lays out the
 * contents and then applies the current step without animation. The swipe, the down button and a
 * drag of the gallery don't change the step themselves: they ask the delegate, and the item page
 * then calls moveToAlbumArtOfferStepAnimated.
 */
#include "Classes/itempages/VQUItemPageSecondaryContentView.h"

#include "Classes/itempages/VQUItemPageContentTriggerButton.h"
#include "Classes/itempages/VQUItemPageHeaderTransitionView.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "platform/ui/Image.h"

#include <cmath>

namespace {
constexpr unsigned kSecondaryViewEaseIn = 1u << 16;
constexpr unsigned kSecondaryViewEaseOut = 2u << 16;
constexpr double kSecondaryViewStepDuration = 0.3;
} // namespace

// The wiring waits until a shared pointer owns the view, since the handlers hold weak pointers to
// it and the scroll delegate needs a shared one. swipeUpRecognizer() dereferences a pointer that
// is set only here.
std::shared_ptr<VQUItemPageSecondaryContentView> VQUItemPageSecondaryContentView::initWithFrame(const platform::Rect& frame) {
    auto view = std::make_shared<VQUItemPageSecondaryContentView>(frame);
    std::weak_ptr<VQUItemPageSecondaryContentView> weakView = view;
    view->scrollView_->setScrollDelegate(std::static_pointer_cast<platform::ScrollViewDelegate>(view));
    view->swipeUpRecognizer_ = std::make_shared<platform::GestureRecognizer>(platform::GestureKind::Swipe, view);
    view->swipeUpRecognizer_->setDirection(platform::SwipeDirectionUp);
    view->swipeUpRecognizer_->setAction([weakView](platform::GestureRecognizer& recognizer) {
        auto self = weakView.lock();
        // Without a gallery a swipe up in the take-over returns to the cards.
        if (self && recognizer.state() == platform::GestureState::Ended && self->contentState_ == 1 && !self->hasGallery_)
            self->userAskedToReturn();
    });
    view->downTriggerButton_->button()->addTarget(
        view.get(),
        [weakView](platform::Control&) {
            if (auto self = weakView.lock(); self && self->contentState_ == 1) self->userAskedToReturn();
        },
        platform::ControlEventTouchUpInside);
    return view;
}

VQUItemPageSecondaryContentView::VQUItemPageSecondaryContentView(platform::Rect frame)
    : View(frame), scrollView_(std::make_shared<platform::ScrollView>(platform::Rect{0, 0, frame.width(), frame.height()})),
      galleryContentView_(std::make_shared<platform::View>(bounds())),
      galleryBackgroundImageView_(std::make_shared<platform::ImageView>()),
      albumArtTransitionView_(std::make_shared<VQUItemPageHeaderTransitionView>(bounds())),
      downTriggerButton_(std::make_shared<VQUItemPageContentTriggerButton>(platform::Rect{0, 0, 300, 64})) {
    const unsigned flexible = platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight;
    scrollView_->setScrollEnabled(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setAutoresizingMask(flexible);
    addSubview(scrollView_);

    galleryContentView_->setAutoresizingMask(flexible);
    galleryContentView_->setBackgroundColor(platform::Color::clearColor());
    galleryBackgroundImageView_->setImage(platform::Image::imageNamed("ItemPageGalleryBackgroundImage"));
    galleryBackgroundImageView_->setAutoresizingMask(flexible);
    galleryBackgroundImageView_->setContentMode(platform::ContentMode::ScaleAspectFill);
    galleryBackgroundImageView_->setClipsToBounds(true);
    galleryBackgroundImageView_->setFrame({0, 0, bounds().width(), bounds().width() * 1.5});
    galleryContentView_->addSubview(galleryBackgroundImageView_);
    galleryContentView_->setAlpha(0);
    scrollView_->addSubview(galleryContentView_);

    albumArtTransitionView_->setBackgroundColor(platform::Color::clearColor());
    scrollView_->addSubview(albumArtTransitionView_);

    downTriggerButton_->setHidden(true);
    // Runs the first layout and the offer step without animation. That path must not use
    // shared_from_this(), because no shared pointer owns the view during construction.
    setPageSize({frame.width(), frame.height()});
}

// Centres the square picture in the space below the navigation bar, then shifts it by the offset
// of -30. With a 320 by 568 page and a guide of 64, y is -30 + 64 + floor(184 / 2) = 126.
platform::Rect VQUItemPageSecondaryContentView::albumArtTransitionViewFrame() const {
    const platform::Size art = sizeOfAlbumArtTransitionView();
    const double guide = VQUIAppearanceFactory::defaultTopLayoutGuideLengthWithNavigationBarAndStatusBar();
    const double y = albumArtTransitionViewOffsetFromCenter_ + guide + std::floor((pageSize_.height - art.height - guide) / 2);
    return {0, y, art.width, art.height};
}

// The offer offset scrolls the picture's top edge to the top of the view. For a 320 by 568 page
// and a guide of 64 it is 32 - 30 + floor(248 / 2) = 126, equal to the picture's y, so both
// formulas have to change together.
platform::Point VQUItemPageSecondaryContentView::scrollContentOffestForContentState(long state) const {
    if (state == 1) return {0, 0};
    const double guide = VQUIAppearanceFactory::defaultTopLayoutGuideLengthWithNavigationBarAndStatusBar();
    return {0, guide / 2 + albumArtTransitionViewOffsetFromCenter_ +
                   std::floor((pageSize_.height - sizeOfAlbumArtTransitionView().height) / 2)};
}

// The offer size must leave room to scroll as far as the offer offset. With the same numbers it is
// 568 + 32 + 124 = 724, so the offset can reach 724 - 568 = 156, beyond the 126 needed.
platform::Size VQUItemPageSecondaryContentView::scrollContentSizeForContentState(long state) const {
    if (state == 1) return pageSize_;
    const double guide = VQUIAppearanceFactory::defaultTopLayoutGuideLengthWithNavigationBarAndStatusBar();
    return {pageSize_.width,
            pageSize_.height + guide / 2 + std::floor((pageSize_.height - sizeOfAlbumArtTransitionView().height) / 2)};
}

platform::Rect VQUItemPageSecondaryContentView::frameForDownTriggerButton() const {
    return {10, bounds().height() - 64, bounds().width() - 20, 64};
}

void VQUItemPageSecondaryContentView::setPageSize(platform::Size size) {
    // Layout passes can hand in the same size repeatedly. Without this test each pass would apply
    // the step again without animation, cutting into a running one and sending an open gallery
    // back to its top.
    if (size.width == pageSize_.width && size.height == pageSize_.height) return;
    pageSize_ = size;
    adjustScrollViewContents();
    if (contentState_ == 1)
        moveToAlbumArtTakeOverStepAnimated(false, nullptr);
    else
        moveToAlbumArtOfferStepAnimated(false, nullptr);
}

void VQUItemPageSecondaryContentView::adjustScrollViewContents() {
    albumArtTransitionView_->setFrame(albumArtTransitionViewFrame());
    galleryContentView_->setFrame({0, 0, pageSize_.width, pageSize_.height});
    scrollView_->setContentSize(
        {pageSize_.width, pageSize_.height + std::floor((pageSize_.height - sizeOfAlbumArtTransitionView().height) / 2)});
}

// The state changes before any animation, so contentState() reports the take-over from its start.
// The delegate is asked for a gallery on each call; without a delegate the answer is no. The
// completion runs once the step has settled, but is dropped if the view is destroyed during the
// animation.
void VQUItemPageSecondaryContentView::moveToAlbumArtTakeOverStepAnimated(bool animated, Completion completion) {
    contentState_ = 1;
    downTriggerButton_->setFrame(frameForDownTriggerButton());
    downTriggerButton_->setHidden(false);
    downTriggerButton_->setAlpha(0);
    auto owner = delegate();
    hasGallery_ = owner ? owner->secondaryContentViewHasGallery(*this) : false;
    // Swaps the picture for the gallery and allows scrolling only if there is a gallery; otherwise
    // the picture stays and can't be scrolled. In the animated case this waits until the picture
    // has moved into place.
    auto settle = [this] {
        scrollView_->setContentSize(pageSize_);
        scrollView_->setScrollEnabled(hasGallery_);
        if (hasGallery_) {
            albumArtTransitionView_->setAlpha(0);
            galleryContentView_->setAlpha(1);
        }
    };
    if (!animated) {
        scrollView_->setContentOffset({0, 0});
        downTriggerButton_->setAlpha(1);
        settle();
        if (completion) completion();
        return;
    }
    std::weak_ptr<VQUItemPageSecondaryContentView> weakSelf =
        std::static_pointer_cast<VQUItemPageSecondaryContentView>(shared_from_this());
    View::animateWithDuration(
        kSecondaryViewStepDuration, 0, kSecondaryViewEaseIn,
        [this] {
            scrollView_->setContentOffset({0, 0});
            downTriggerButton_->setAlpha(1);
        },
        [weakSelf, settle, completion = std::move(completion)](bool) {
            // settle holds a plain this, so it may run only while this lock keeps the view alive.
            auto self = weakSelf.lock();
            if (!self) return;
            settle();
            if (self->hasGallery_) {
                // The gallery is already opaque here, so only its background fades in, over
                // another 0.3 seconds. The completion doesn't wait for that fade.
                self->galleryBackgroundImageView_->setAlpha(0);
                View::animateWithDuration(kSecondaryViewStepDuration, [self] { self->galleryBackgroundImageView_->setAlpha(1); });
            }
            if (completion) completion();
        });
}

// Scrolling is disabled first, so that a drag can't compete with the way back. hasGallery_ keeps
// its last value; the checks of contentState_ are what turn the gallery's gestures off.
void VQUItemPageSecondaryContentView::moveToAlbumArtOfferStepAnimated(bool animated, Completion completion) {
    contentState_ = 0;
    downTriggerButton_->setHidden(true);
    scrollView_->setScrollEnabled(false);
    scrollView_->setContentOffset(scrollView_->contentOffset()); // a running scroll stops where it is
    if (!animated) {
        scrollView_->setContentOffset(scrollContentOffestForContentState(0));
        scrollView_->setContentSize(scrollContentSizeForContentState(0));
        galleryContentView_->setAlpha(0);
        albumArtTransitionView_->setAlpha(1);
        if (completion) completion();
        return;
    }
    std::weak_ptr<VQUItemPageSecondaryContentView> weakSelf =
        std::static_pointer_cast<VQUItemPageSecondaryContentView>(shared_from_this());
    View::animateWithDuration(
        kSecondaryViewStepDuration, 0, kSecondaryViewEaseOut,
        [this] {
            galleryContentView_->setAlpha(0);
            albumArtTransitionView_->setAlpha(1);
            scrollView_->setContentOffset(scrollContentOffestForContentState(0));
        },
        [weakSelf, completion = std::move(completion)](bool) {
            auto self = weakSelf.lock();
            if (!self) return;
            self->scrollView_->setContentSize(self->scrollContentSizeForContentState(0));
            self->scrollView_->setScrollEnabled(false);
            self->scrollView_->setContentOffset(self->scrollContentOffestForContentState(0));
            if (completion) completion();
        });
}

void VQUItemPageSecondaryContentView::scrollViewDidScroll(platform::ScrollView& scrollView) {
    // Only a drag by the finger counts, not the glide after it: at 49 points nothing happens, at
    // 50 the delegate is asked.
    if (contentState_ != 1 || !hasGallery_ || hasAlreadyConsideredTriggerItemArtOffer_ || scrollView.isDecelerating() ||
        scrollView.contentOffset().y < 50)
        return;
    // Setting the offset below can report a scroll again; the flag keeps such a nested call from
    // asking twice. It is cleared at the end, so that after a refusal a later scroll may ask
    // again.
    hasAlreadyConsideredTriggerItemArtOffer_ = true;
    auto owner = delegate();
    if (owner && owner->secondaryContentViewCanTriggerMoveToAlbumArtOffer(*this)) {
        scrollView_->setScrollEnabled(false);
        scrollView_->setContentOffset(scrollView_->contentOffset());
        owner->secondaryContentViewUserTriggeredMoveToAlbumArtOffer(*this);
    }
    hasAlreadyConsideredTriggerItemArtOffer_ = false;
}

void VQUItemPageSecondaryContentView::userAskedToReturn() {
    if (auto owner = delegate()) owner->secondaryContentViewUserTriggeredMoveToAlbumArtOffer(*this);
}
